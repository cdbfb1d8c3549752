/*
 * Converts the old protocol's settings between structs and fixed-size byte blocks, and holds small
 * helpers for its commands and answers. Numbers are built byte by byte with shifts, so the layout
 * does not depend on the machine's byte order. Encode and Decode must keep the same offsets. The
 * block decoders first copy what was received into a zeroed array, so a short answer is not read
 * past its end.
 */
#include "transfer/legacyblocks.h"

#include <algorithm>
#include <cstring>

namespace {

void PutU32(uint8_t* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// A zero-padded 16-byte phone field; the text ends at its first zero byte
// and keeps at most 15 characters, so the field is always terminated.
void PutPhone(uint8_t* at, const std::string& phone)
{
    std::memset(at, 0, 16);
    std::memcpy(at, phone.data(), std::min<size_t>(phone.size(), 15));
}

std::string GetPhone(const uint8_t* at)
{
    return std::string(reinterpret_cast<const char*>(at), strnlen(reinterpret_cast<const char*>(at), 16));
}

} // namespace

std::array<uint8_t, TSmsInputBlock::Size> TSmsInputBlock::Encode() const
{
    std::array<uint8_t, Size> b{};
    // Only seven flag bits are defined; bit 7 goes out as zero, though Decode keeps it as
    // received.
    b[0] = Flags & 0x7F;
    PutPhone(&b[1], Phone);
    PutU32(&b[17], Thresholds);
    return b;
}

TSmsInputBlock TSmsInputBlock::Decode(const uint8_t* bytes, int count)
{
    std::array<uint8_t, Size> b{};
    std::memcpy(b.data(), bytes, size_t(std::clamp(count, 0, Size)));
    TSmsInputBlock block;
    block.Flags = b[0];
    block.Phone = GetPhone(&b[1]);
    block.Thresholds = GetU32(&b[17]);
    return block;
}

TLegacyInputMode LegacyInputMode(uint8_t flags)
{
    // Flags 0 give PulseCounter, 64 Counter and 96 Simple, so the order of the tests matters.
    if (!(flags & TSmsInputBlock::NotPulseCounter))
        return TLegacyInputMode::PulseCounter;
    if (!(flags & TSmsInputBlock::NotCounter))
        return TLegacyInputMode::Counter;
    return TLegacyInputMode::Simple;
}

uint32_t TLegacyCoordinate::Encode() const
{
    // 55 degrees, 45 minutes and fraction 12345 give 550000000 + 4500000 + 12345 = 554512345;
    // Decode takes the parts back by division and remainder.
    const uint32_t v = uint32_t(Degrees) * 10000000u + uint32_t(Minutes) * 100000u + uint32_t(Fraction);
    return (v & 0x7FFFFFFFu) | (Negative ? 0x80000000u : 0u);
}

TLegacyCoordinate TLegacyCoordinate::Decode(uint32_t word)
{
    const uint32_t v = word & 0x7FFFFFFFu;
    TLegacyCoordinate c;
    c.Negative = (word & 0x80000000u) != 0;
    c.Degrees = int(v / 10000000u);
    c.Minutes = int(v % 10000000u / 100000u);
    c.Fraction = int(v % 100000u);
    return c;
}

std::array<uint8_t, TControlPointBlock::Size> TControlPointBlock::Encode() const
{
    std::array<uint8_t, Size> b{};
    // Little-endian order puts Unticked into byte 0, where Decode reads it.
    PutU32(&b[0], 0xFFFFFF00u | Unticked);
    PutU32(&b[4], Latitude.Encode());
    PutU32(&b[8], Longitude.Encode());
    PutU32(&b[12], uint32_t(Radius));
    PutPhone(&b[16], Phone);
    return b;
}

TControlPointBlock TControlPointBlock::Decode(const uint8_t* bytes, int count)
{
    std::array<uint8_t, Size> b{};
    std::memcpy(b.data(), bytes, size_t(std::clamp(count, 0, Size)));
    TControlPointBlock block;
    block.Unticked = b[0];
    block.Latitude = TLegacyCoordinate::Decode(GetU32(&b[4]));
    block.Longitude = TLegacyCoordinate::Decode(GetU32(&b[8]));
    block.Radius = int32_t(GetU32(&b[12]));
    block.Phone = GetPhone(&b[16]);
    return block;
}

int AppendCommandBytes(TCommandBuffer& buffer, const void* bytes, int count)
{
    const auto* from = static_cast<const char*>(bytes);
    // The last place is kept for the closing zero. Length marks the end of the command, since the
    // bytes themselves may contain zeros.
    for (int i = 0; i < count && buffer.Length < TCommandBuffer::Capacity - 1; ++i)
        buffer.Text[buffer.Length++] = from[i];
    buffer.Text[buffer.Length] = '\0';
    return 0;
}

uint16_t LegacyU16(const char* bytes)
{
    // Unsigned bytes keep values from 0x80 up from being sign-extended into the high byte.
    const auto* b = reinterpret_cast<const uint8_t*>(bytes);
    return uint16_t(b[0] | b[1] << 8);
}

uint32_t LegacyU32(const char* bytes)
{
    return GetU32(reinterpret_cast<const uint8_t*>(bytes));
}

// "123" becomes "00123"; five or more characters stay as they are.
std::string PadFraction(std::string text)
{
    if (text.size() < 5)
        text.insert(0, 5 - text.size(), '0');
    return text;
}
