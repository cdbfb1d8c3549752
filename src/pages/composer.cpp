/*
 * Turns the text of page controls into numbers. Each reader converts the text with ToAnsi and then
 * uses a library conversion, a ScanC format or, for 64-bit hexadecimal, its own digit loop.
 */
#include "pages/composer.h"

#include "core/services/cnumbers.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"

#include <cctype>

int IntField(const QString& text, int def)
{
    return StrToIntDef(ToAnsi(text), def);
}

int HexField(const QString& text, int def)
{
    return StrToIntDef("0x" + ToAnsi(text), def);
}

uint32_t HexField32(const QString& text, uint32_t def)
{
    // The 64-bit type holds FFFFFFFF as a positive number, so the range can be checked before
    // narrowing.
    long long v = 0;
    if (!TryStrToInt("0x" + ToAnsi(text), v) || v < 0 || v > 0xFFFFFFFFLL)
        return def;
    return uint32_t(v);
}

int ScanIntField(const QString& text, int def)
{
    // Preset because a scan that matches nothing leaves v untouched.
    int v = def;
    ScanC(ToAnsi(text).c_str(), "%d", &v);
    return v;
}

unsigned ScanHexField(const QString& text, unsigned def)
{
    unsigned v = def;
    ScanC(ToAnsi(text).c_str(), "%X", &v);
    return v;
}

// A bare "0x" gives 0, not def, because its zero was read.
uint64_t LeadingHexField(const QString& text, uint64_t def)
{
    const std::string s = ToAnsi(text);
    size_t at = 0;
    // The cast matters: isspace is undefined for negative char values.
    while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at])))
        ++at;
    const bool prefix = at + 1 < s.size() && s[at] == '0' && (s[at + 1] == 'x' || s[at + 1] == 'X');
    if (prefix)
        at += 2;
    uint64_t value = 0;
    bool read = prefix; // the 0 of "0x" counts as a digit read
    for (; at < s.size(); ++at) {
        const char c = s[at];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            break;
        // Above UINT64_MAX >> 4 another shift would lose bits, so the value sticks at the maximum.
        value = value > (UINT64_MAX >> 4) ? UINT64_MAX : (value << 4) | uint64_t(digit);
        read = true;
    }
    return read ? value : def;
}

float ScanFloatField(const QString& text, float def)
{
    float v = def;
    ScanC(ToAnsi(text).c_str(), "%g", &v);
    return v;
}

std::array<int, 4> ScanIPv4Field(const QString& text)
{
    std::array<int, 4> octets{255, 255, 255, 255};
    ScanC(ToAnsi(text).c_str(), "%d.%d.%d.%d", &octets[0], &octets[1], &octets[2], &octets[3]);
    return octets;
}
