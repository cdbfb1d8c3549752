/*
 * Reads a text record by a scanf format chosen at run time and returns the values as a vector, so
 * callers need no variable for each field. ScanRecord cuts the format into pieces of one
 * conversion each, Conversion tells which C type a piece needs, and ScanC reads it from where the
 * previous piece stopped. The first piece that fails ends the scan, and the fields read before it
 * are returned.
 */
#include "config/configrecord.h"

#include "core/services/textformat.h"

#include <cstring>

namespace {

// Selects the type of the variable ScanC writes to, so it must match the conversion exactly. None
// covers the end of the format and unsupported conversions such as "%s" or "%*d".
enum class TFieldKind { Int, Unsigned, Long, Char, Float, Double, None };

// The conversion at format[0] == '%': its length in the format and its kind.
TFieldKind Conversion(const char* format, size_t& length)
{
    // Skips the width, then the length letters: "%02X" gives length 4 and Unsigned, "%llx" length
    // 4 and Long.
    size_t i = 1;
    while (format[i] >= '0' && format[i] <= '9')
        ++i;
    bool isLong = false;
    while (format[i] == 'l' || format[i] == 'L') {
        isLong = true;
        ++i;
    }
    const char c = format[i];
    length = c ? i + 1 : i;
    switch (c) {
    case 'd': case 'i': return isLong ? TFieldKind::Long : TFieldKind::Int;
    case 'u': case 'x': case 'X': case 'o': return isLong ? TFieldKind::Long : TFieldKind::Unsigned;
    case 'c': return TFieldKind::Char;
    case 'g': case 'f': case 'e': return isLong ? TFieldKind::Double : TFieldKind::Float;
    default: return TFieldKind::None;
    }
}

}   // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
std::vector<TScanField> ScanRecord(std::string_view record, const char* format)
{
    // Each step reads the literal text before one conversion and the
    // conversion itself, then "%n" tells where the next step starts.
    const std::string text(record);
    std::vector<TScanField> fields;
    // For "12,FF" and "%d,%X", "%d%n" reads 12 and moves pos to 2, then ",%X%n" reads 255 and
    // moves it to 5.
    size_t pos = 0;
    const char* f = format;
    while (*f) {
        std::string piece;
        while (*f && !(f[0] == '%' && f[1] != '%')) {
            // "%%" is copied whole, so it stays a literal percent sign.
            if (f[0] == '%')
                piece += *f++;
            piece += *f++;
        }
        if (!*f)
            break;
        size_t length = 0;
        const TFieldKind kind = Conversion(f, length);
        if (kind == TFieldKind::None)
            break;
        // "%LX" is the 64-bit number of the terminal's records: "%llX" here.
        for (size_t k = 0; k < length; ++k)
            piece += f[k] == 'L' ? std::string("ll") : std::string(1, f[k]);
        piece += "%n";
        f += length;

        TScanField field;
        // Stays -1 if scanning stops before "%n", which itself does not add to the returned count.
        int consumed = -1;
        int read = 0;
        const char* at = text.c_str() + pos;
        const auto scan = [&](auto value, auto store) {
            read = ScanC(at, piece.c_str(), &value, &consumed);
            store(value);
        };
        switch (kind) {
        case TFieldKind::Int: scan(int(0), [&](int v) { field.Int = v; }); break;
        case TFieldKind::Unsigned: scan(0u, [&](unsigned v) { field.Int = v; }); break;
        case TFieldKind::Long:
            scan(0ull, [&](unsigned long long v) { field.Int = static_cast<long long>(v); });
            break;
        case TFieldKind::Char: scan(char(0), [&](char v) { field.Int = static_cast<unsigned char>(v); }); break;
        case TFieldKind::Float: scan(0.0f, [&](float v) { field.Real = v; }); break;
        case TFieldKind::Double: scan(0.0, [&](double v) { field.Real = v; }); break;
        case TFieldKind::None: break;
        }
        if (read != 1 || consumed < 0)
            break;
        fields.push_back(field);
        pos += size_t(consumed);
    }
    return fields;
}
#pragma GCC diagnostic pop
