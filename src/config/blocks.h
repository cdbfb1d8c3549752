// The setting blocks that travel as Base64 of packed little-endian records:
// the Modbus sensor extension table, the CAN extension table and the vehicle
// data. The pages' composers write these layouts and the decoder reads them.
#pragma once

#include <cstdint>
#include <string>

struct TModbusExtEntry {
    static constexpr int Size = 6;
    static constexpr int Capacity = 84; // entries in a block of 504 bytes
    uint8_t Address = 0xFF;             // 0x00 or 0xFF: an empty entry
    uint16_t Register = 0xFFFF;
    uint8_t CountAndCommand = 0xFF;     // byte count low half, read command high half
    uint16_t Level = 0xFFFF;            // adaptive level

    bool Empty() const { return Address == 0x00 || Address == 0xFF; }
    int ByteCount() const { return CountAndCommand & 0x0F; }
    int Command() const { return CountAndCommand >> 4; }
    static TModbusExtEntry Read(const uint8_t* bytes);
    void Write(uint8_t* bytes) const;
};

struct TCanExtEntry {
    static constexpr int Size = 11;
    static constexpr int Capacity = 50; // entries in a block of 550 bytes
    uint32_t Id = 0xFFFFFFFF;           // 0 or 0xFFFFFFFF: an empty entry
    uint32_t Mask = 0xFFFFFFFF;
    uint8_t StartAndOrder = 0xFF;       // start bit low 7 bits, byte order top bit
    uint16_t Type = 0xFFFF;

    bool Empty() const { return Id == 0 || Id == 0xFFFFFFFF; }
    int StartBit() const { return StartAndOrder & 0x7F; }
    int ByteOrder() const { return StartAndOrder >> 7; }
    static TCanExtEntry Read(const uint8_t* bytes);
    void Write(uint8_t* bytes) const;
};

struct TVehicleData {
    static constexpr int Size = 25;
    std::string Vin;          // 17 ASCII characters, no terminator in the block
    int32_t Type = -1;        // item of the vehicle-type list
    uint32_t Fuels = 0;       // bit i: item i of the fuel-type list

    static TVehicleData Read(const uint8_t* bytes);
    void Write(uint8_t* bytes) const;
};
