// The version answer of a terminal ("JUNT-12.84;"), parsed into the record the
// search keeps, and shown again.
#include "core/services/devrecords.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The answer reaches the parser as text of a byte buffer: it ends at a NUL.
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    TFirmwareVersion v;
    const bool ok = v.ParseVersion(text);
    const std::string shown = v.VersionToString();
    if (ok && v.Number != 0 && v.Family != "unk" && shown.compare(0, v.Family.size(), v.Family) != 0)
        __builtin_trap(); // the display text starts with the model tag
    return 0;
}
