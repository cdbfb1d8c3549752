#pragma once
// The binary blocks of the old per-parameter protocol (terminals below
// firmware 50), shared by its read and its write: the input block and the
// control-point block, both packed little-endian, and the coordinate word
// both blocks' points use.
#include "core/link/exchange.h"

#include <array>
#include <cstdint>
#include <string>

// One input's settings: 21 bytes.
struct TSmsInputBlock {
    static constexpr int Size = 21;
    // Flag bits of byte 0; a set bit turns the option off or picks item 1.
    enum : uint8_t {
        LevelClosed = 1,     // input level "closed to -"
        SmsOff = 2,
        GprsOff = 4,
        AnalogWriteOff = 8,
        AnalogMethodItem1 = 16,
        NotCounter = 32,     // clear: counter mode
        NotPulseCounter = 64 // clear: pulse-counter mode (wins over bit 5)
    };
    uint8_t Flags = 0;
    std::string Phone;       // at most 15 characters go into the block
    uint32_t Thresholds = 0; // bits 0-9 analog threshold, bits 10-15 averaging

    int Threshold() const { return int(Thresholds & 1023); }
    int Averaging() const { return int((Thresholds >> 10) & 63); }
    static uint32_t PackThresholds(int threshold, int averaging)
    {
        return (uint32_t(threshold) & 1023) | ((uint32_t(averaging) & 63) << 10);
    }

    std::array<uint8_t, Size> Encode() const;
    // Bytes as received (count may be short: the rest counts as zero).
    static TSmsInputBlock Decode(const uint8_t* bytes, int count);
};

// The input mode the flags give.
enum class TLegacyInputMode { Simple, Counter, PulseCounter };
TLegacyInputMode LegacyInputMode(uint8_t flags);

// A coordinate as the old protocol packs it: bit 31 south or west; bits 0-30
// degrees x 10,000,000 + whole minutes x 100,000 + the minute's fraction in
// 1/100,000.
struct TLegacyCoordinate {
    bool Negative = false; // south or west
    int Degrees = 0;
    int Minutes = 0;
    int Fraction = 0;

    uint32_t Encode() const;
    static TLegacyCoordinate Decode(uint32_t word);
};

// One control point: 32 bytes.
struct TControlPointBlock {
    static constexpr int Size = 32;
    // Bits 0-7 of the flags word, a set bit meaning the box is not ticked:
    // entry output 1, entry data, entry SMS, exit output 1, exit data, exit
    // SMS, entry output 2, exit output 2. Bits 8-31 are always set.
    uint8_t Unticked = 0xFF;
    TLegacyCoordinate Latitude;
    TLegacyCoordinate Longitude;
    int32_t Radius = 50;
    std::string Phone; // at most 15 characters go into the block

    std::array<uint8_t, Size> Encode() const;
    static TControlPointBlock Decode(const uint8_t* bytes, int count);
};

// Adds bytes to the end of the command, zero bytes included; the command
// never grows beyond 2,047 bytes. Returns 0.
int AppendCommandBytes(TCommandBuffer& buffer, const void* bytes, int count);

// Little-endian numbers of an answer.
uint16_t LegacyU16(const char* bytes);
uint32_t LegacyU32(const char* bytes);

// Pads a minute fraction on the left with "0" to at least 5 characters.
std::string PadFraction(std::string text);
