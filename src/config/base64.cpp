/*
 * Converts between bytes and Base64 by gathering each group in one integer: three bytes make 24
 * bits, read out as four 6-bit indexes, and the reverse. The decoding table is built from the
 * encoding alphabet at compile time, so the two cannot disagree.
 */
#include "config/base64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte outside the alphabet maps to 0.
constexpr std::array<unsigned char, 256> kDecodeTable = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned char i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}();

}   // namespace

std::string Base64Encode(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        unsigned long group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // n bytes give n + 1 characters and "=" fills the rest: the single byte 0x41 makes group
        // 0x410000 and "QQ==".
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

int Base64Decode(std::string_view text, std::string& out, size_t capacity)
{
    out.clear();
    if (text.size() % 4 != 0)
        return kBase64BadLength;
    if (text.empty())
        return 0;
    // Three bytes per group, less one for each closing "=": "QQ==" gives 3 - 2 = 1.
    size_t count = text.size() / 4 * 3;
    if (text[text.size() - 1] == '=')
        --count;
    if (text[text.size() - 2] == '=')
        --count;
    if (count > capacity)
        return kBase64TooLong;
    for (size_t i = 0; i < text.size() && out.size() < count; i += 4) {
        unsigned long group = 0;
        for (size_t k = 0; k < 4; ++k)
            group = group << 6 | kDecodeTable[static_cast<unsigned char>(text[i + k])];
        // Stopping at count keeps the zero bits of the filling out of the result.
        for (size_t k = 0; k < 3 && out.size() < count; ++k)
            out += static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
    }
    return static_cast<int>(count);
}
