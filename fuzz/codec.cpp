// The Windows-1251 codec at the edge: every byte survives a round trip, and
// any text converts without fault.
#include "core/services/codec.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (ToAnsi(FromAnsi(bytes)) != bytes)
        __builtin_trap();
    // The same bytes taken as UTF-16 text (lone surrogates included).
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    const QString text = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
    const std::string ansi = ToAnsi(text);
    if (ansi.size() > static_cast<size_t>(text.size()))
        __builtin_trap(); // one byte at most per UTF-16 unit
    return 0;
}
