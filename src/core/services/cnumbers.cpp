/*
 * Turns numbers into text and back in a form that does not depend on the locale. The string_view
 * parsers do the work: integers go through the long long parser and are then narrowed to 32 bits,
 * while the QString and char pointer overloads only convert their argument and forward it. A
 * parser writes its result only on success, so the caller's variable keeps its old value when the
 * text is refused.
 */
#include "core/services/cnumbers.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Text that holds no character outside Latin-1 converts byte for byte; anything
// else cannot be a number, and a character that is not Latin-1 fails as '?'.
std::string Narrow(const QString& s)
{
    return s.toLatin1().toStdString();
}

}   // namespace

std::string IntToStr(long long v)
{
    // The longest value, -9223372036854775808, takes 20 characters, so it fits; to_chars adds no
    // terminator, hence the end pointer below.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

bool TryStrToInt(std::string_view s, long long& out)
{
    s = TrimBlanks(s);
    bool negative = false;
    // The sign comes before the base prefix, so "-$10" gives -16 while "$-10" is refused.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    unsigned base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty())
        return false;

    // Accumulate the magnitude unsigned so that the most negative value fits.
    const unsigned long long limit =
        negative ? static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + 1
                 : static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    unsigned long long magnitude = 0;
    for (char c : s) {
        const int digit = base == 16 ? HexValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0)
            return false;
        // Tested before multiplying, so the magnitude cannot overflow. With 922337203685477580
        // read and 8 next, the positive bound is 922337203685477579 and the text is refused; with
        // a minus sign the bound is 922337203685477580 and the digit fits.
        if (magnitude > (limit - unsigned(digit)) / base)
            return false;
        magnitude = magnitude * base + unsigned(digit);
    }
    // Negating while unsigned lets a magnitude of 2^63 become the lowest long long, which has no
    // positive signed counterpart.
    out = negative ? static_cast<long long>(0ULL - magnitude) : static_cast<long long>(magnitude);
    return true;
}

bool TryStrToInt32(std::string_view s, int& out)
{
    long long v = 0;
    if (!TryStrToInt(s, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    out = int(v);
    return true;
}

bool TryStrToInt32(const QString& s, int& out)
{
    // The narrowed string is a temporary that lives until the call returns, long enough for the
    // view.
    return TryStrToInt32(std::string_view(Narrow(s)), out);
}

bool TryStrToInt32(const char* s, int& out)
{
    // A null pointer counts as empty text, which is refused.
    return TryStrToInt32(std::string_view(s ? s : ""), out);
}

bool TryStrToDecimalInt32(std::string_view s, int& out)
{
    // Only this copy loses its sign; the full text goes on to the 32-bit parser, which applies the
    // sign and checks the range.
    std::string_view digits = TrimBlanks(s);
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    if (digits.empty())
        return false;
    for (char c : digits)
        if (c < '0' || c > '9')
            return false;
    return TryStrToInt32(s, out);
}

bool TryStrToDecimalInt32(const QString& s, int& out)
{
    return TryStrToDecimalInt32(std::string_view(Narrow(s)), out);
}

int StrToIntDef(std::string_view s, int def)
{
    int v = 0;
    return TryStrToInt32(s, v) ? v : def;
}

int StrToIntDef(const QString& s, int def)
{
    return StrToIntDef(std::string_view(Narrow(s)), def);
}

int StrToIntDef(const char* s, int def)
{
    return StrToIntDef(std::string_view(s ? s : ""), def);
}

std::string FloatToStrC(double v)
{
    // NaN is the one value unequal to itself. The float parser below does not read these three
    // texts back.
    if (v != v)
        return "nan";
    if (v == std::numeric_limits<double>::infinity())
        return "inf";
    if (v == -std::numeric_limits<double>::infinity())
        return "-inf";

    // The shortest digits that round-trip, then laid out as "%.17g" would.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view sci(buf, size_t(res.ptr - buf));   // "-d.ddde+XX"

    std::string out;
    if (sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    const size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.')
            digits += c;
    const int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());

    if (exponent < -4 || exponent >= 17) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'e';
        out += exponent < 0 ? '-' : '+';
        const int absExp = exponent < 0 ? -exponent : exponent;
        if (absExp < 10)
            out += '0';
        out += std::to_string(absExp);
    } else if (exponent < 0) {
        // For 0.00015 the digits are "15" and the exponent is -4, so three zeros follow the point.
        out += "0.";
        out.append(size_t(-exponent - 1), '0');
        out += digits;
    } else if (size_t(exponent) + 1 >= digits.size()) {
        // A whole number: 100 has the digit "1" and exponent 2, so two zeros are added.
        out += digits;
        out.append(size_t(exponent) + 1 - digits.size(), '0');
    } else {
        // For 123.45 the digits "12345" with exponent 2 are split after the third.
        out.append(digits, 0, size_t(exponent) + 1);
        out += '.';
        out.append(digits, size_t(exponent) + 1);
    }
    return out;
}

bool TryStrToFloatC(std::string_view s, double& out)
{
    s = TrimBlanks(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Digits or a point must come first: no "inf", "nan", or a second sign.
    if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.'))
        return false;
    double v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The whole text must be used, which refuses "1.5x"; a value beyond the range of double, such
    // as "1e999", fails through the error code.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size())
        return false;
    out = negative ? -v : v;
    return true;
}

bool TryStrToFloatC(const QString& s, double& out)
{
    return TryStrToFloatC(std::string_view(Narrow(s)), out);
}

bool TryStrToFloatC(const char* s, double& out)
{
    return TryStrToFloatC(std::string_view(s ? s : ""), out);
}
