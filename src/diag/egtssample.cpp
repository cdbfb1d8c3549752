/*
 * Builds the same EGTS packet on every call, byte by byte in little-endian order. The records are
 * gathered in a body first, because the header carries the body's length and the packet ends with
 * the body's check sum. The header is then put in front with a check sum of its own.
 */
#include "diag/egtssample.h"

#include <cstddef>

namespace {

void Put16(std::vector<uint8_t>& out, unsigned v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Works from the high bit down, starting from 0xFF with polynomial 0x31; it goes over the header
// bytes before the check sum.
uint8_t Crc8(const uint8_t* data, size_t size)
{
    uint8_t crc = 0xFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int b = 0; b < 8; ++b)
            crc = uint8_t(crc & 0x80 ? (crc << 1) ^ 0x31 : crc << 1);
    }
    return crc;
}

// Starts from 0xFFFF with polynomial 0x1021, high bit first; the text "123456789" gives 0x29B1.
uint16_t Crc16(const uint8_t* data, size_t size)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= uint16_t(data[i] << 8);
        for (int b = 0; b < 8; ++b)
            crc = uint16_t(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

} // namespace

std::vector<uint8_t> EgtsSamplePacket()
{
    // The limit for the loop is 6958 - 11 - 2 - 36 = 6909 bytes, which is exactly 141 records of
    // 49. The 36 are kept for the last record.
    constexpr size_t total = 6958;
    constexpr size_t header = 11;
    std::vector<uint8_t> body;
    uint16_t number = 1;
    // Records of 49 bytes: object, time, a position and a fuel level.
    while (body.size() + 49 <= total - header - 2 - 36) {
        Put16(body, 34);
        // The number is raised here, so the times and the level below use the next one: record 1
        // carries 1502 as its level.
        Put16(body, number++);
        body.push_back(0x05); // OBFE, TMFE
        Put32(body, 1234567);
        Put32(body, 472000000u + number * 30u);
        body.push_back(2);
        body.push_back(2);
        body.push_back(16); // position
        Put16(body, 21);
        Put32(body, 472000000u + number * 30u);
        Put32(body, 2576980377u);
        Put32(body, 1073741824u);
        body.push_back(0x81);
        body.push_back(0);
        Put16(body, 420);
        body.push_back(0);
        body.push_back(0);
        body.push_back(0);
        body.push_back(0);
        body.push_back(0);
        body.push_back(27); // fuel level
        Put16(body, 7);
        body.push_back(0x01);
        Put16(body, 1);
        Put32(body, 1500u + number);
    }
    // One last record of counters fills the packet to its size.
    Put16(body, 29);
    Put16(body, number);
    body.push_back(0);
    body.push_back(2);
    body.push_back(2);
    body.push_back(19);
    Put16(body, 26);
    for (int i = 0; i < 26; ++i)
        body.push_back(uint8_t(i));

    std::vector<uint8_t> packet = {1, 0, 0x03, uint8_t(header), 0};
    Put16(packet, unsigned(body.size()));
    Put16(packet, 1);
    packet.push_back(1); // application data
    // Ten bytes stand before this one, so the check sum completes the 11 announced as header
    // length.
    packet.push_back(Crc8(packet.data(), packet.size()));
    packet.insert(packet.end(), body.begin(), body.end());
    Put16(packet, Crc16(body.data(), body.size()));
    return packet;
}
