// Configuration texts from files, servers and terminals: finding records by
// key, Base64 both ways, and the J1939 and extension blocks read from what a
// value decodes to.
#include "config/blocks.h"
#include "config/j1939.h"
#include "config/recordtext.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (InitBase64Table(), true);
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"IP=", "MODEM2IP=", "CANPARAMS=", "MODBUSEXT=", "VEHICLEDATA="}) {
        const auto record = FindConfigRecord(text, key, 300);
        if (!record)
            continue;
        if (record->size() > 300 || record->find_first_of(std::string(";\t\r\n\0", 5)) != std::string::npos)
            __builtin_trap(); // a copy never passes its limit or its record's end
        if (record->size() >= std::string(key).size() && record->compare(0, std::string(key).size(), key) != 0)
            __builtin_trap();
    }

    std::vector<uint8_t> bytes(1024, 0xFF);
    const int n = Base64Decode(text.data(), int(text.size()), bytes.data(), int(bytes.size()));
    if (n < -2 || n > int(bytes.size()))
        __builtin_trap();
    if (n >= CanParamsBlock().Size && FormatJ1939Block(CanParamsBlock(), bytes, QLocale::c()).size() != 21)
        __builtin_trap();
    if (n >= NewCanParamsBlock().Size && FormatJ1939Block(NewCanParamsBlock(), bytes, QLocale::c()).size() != 26)
        __builtin_trap();
    for (int k = 0; k + TModbusExtEntry::Size <= n; k += TModbusExtEntry::Size)
        (void)TModbusExtEntry::Read(bytes.data() + k);
    if (n >= TVehicleData::Size)
        (void)TVehicleData::Read(bytes.data());

    // Whatever is encoded decodes to the same bytes.
    std::vector<char> encoded((size + 2) / 3 * 4 + 1);
    const int length = Base64Encode(data, int(size), encoded.data(), int(encoded.size()));
    if (length != int(encoded.size()) - 1)
        __builtin_trap();
    std::vector<uint8_t> back(size + 1);
    if (Base64Decode(encoded.data(), length, back.data(), int(size)) != int(size) ||
        !std::equal(back.begin(), back.begin() + long(size), data))
        __builtin_trap();
    return 0;
}
