/*
 * Turns raw bytes into printable text and back. Escape writes a form free of blanks and control
 * characters, and Unescape reads it, taking unescaped bytes as they are, so Unescape(Escape(x))
 * gives x for any bytes.
 */
#include "termsim/escape.h"

#include <cstdio>

namespace TermSim {

std::string Escape(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    // The unsigned type keeps bytes from 0x80 up positive: a negative char would print as FFFFFFxx
    // with %02X and be cut off in hex[5].
    for (unsigned char c : bytes) {
        switch (c) {
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        case ' ': out += "\\s"; break;
        default:
            if (c > 0x20 && c < 0x7F) {
                out += char(c);
            } else {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            }
        }
    }
    return out;
}

std::optional<std::string> Unescape(std::string_view text)
{
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size())
            return std::nullopt;
        switch (text[i]) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 's': out += ' '; break;
        case '\\': out += '\\'; break;
        case 'x': {
            // Both digits must be present: for "\x4" i is 1 and the size 3, so the text is refused
            // before text[i + 2] is read.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out += char(high * 16 + low);
            // Skips the two digits; the loop's own ++i then steps past the last one.
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

} // namespace TermSim
