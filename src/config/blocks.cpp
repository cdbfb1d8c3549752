/*
 * Packs and unpacks the fixed record layouts at explicit offsets, byte by byte through Get and
 * Put, so the host's byte order and struct padding play no part. The Read and Write methods check
 * no length: the caller must supply at least Size bytes.
 */
#include "config/blocks.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t Get(const uint8_t* p, int width)
{
    uint32_t v = 0;
    // Starts at the highest byte, so 0x34 0x12 gives 0x1234.
    for (int i = width - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

void Put(uint8_t* p, uint32_t v, int width)
{
    for (int i = 0; i < width; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

} // namespace

TModbusExtEntry TModbusExtEntry::Read(const uint8_t* b)
{
    return {b[0], uint16_t(Get(b + 1, 2)), b[3], uint16_t(Get(b + 4, 2))};
}

void TModbusExtEntry::Write(uint8_t* b) const
{
    b[0] = Address;
    Put(b + 1, Register, 2);
    b[3] = CountAndCommand;
    Put(b + 4, Level, 2);
}

TCanExtEntry TCanExtEntry::Read(const uint8_t* b)
{
    return {Get(b, 4), Get(b + 4, 4), b[8], uint16_t(Get(b + 9, 2))};
}

void TCanExtEntry::Write(uint8_t* b) const
{
    Put(b, Id, 4);
    Put(b + 4, Mask, 4);
    b[8] = StartAndOrder;
    Put(b + 9, Type, 2);
}

TVehicleData TVehicleData::Read(const uint8_t* b)
{
    TVehicleData d;
    d.Vin.assign(reinterpret_cast<const char*>(b), 17);
    d.Type = int32_t(Get(b + 17, 4));
    d.Fuels = Get(b + 21, 4);
    return d;
}

void TVehicleData::Write(uint8_t* b) const
{
    // Clearing first pads a short Vin with zeros; a longer one is cut at 17 so it cannot run into
    // Type.
    std::memset(b, 0, 17);
    std::memcpy(b, Vin.data(), std::min<size_t>(Vin.size(), 17));
    Put(b + 17, uint32_t(Type), 4);
    Put(b + 21, Fuels, 4);
}
