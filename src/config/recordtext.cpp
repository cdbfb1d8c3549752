/*
 * Cuts "KEY=value" records out of configuration text, checks vehicle numbers and converts Base64
 * both ways. FindConfigKey is a C-string shell around FindConfigRecord. Base64Decode reads the
 * shared Base64DecodeTable, so InitBase64Table has to run first; until then every character
 * decodes as 0. Base64Encode works straight from the alphabet and needs no such call.
 */
#include "config/recordtext.h"

#include <cstring>

int8_t Base64DecodeTable[256];

bool StartsRecord(char c)
{
    return c == '\t' || c == ' ' || c == '\r' || c == '\n' || c == ';';
}

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Unlike in StartsRecord, the blank is missing here, so a value may contain blanks.
bool EndsValue(char c)
{
    return c == ';' || c == '\t' || c == '\n' || c == '\r' || c == '\0';
}

} // namespace

void InitBase64Table()
{
    // The zeros matter beyond tidiness: "=" must count as 0 when Base64Decode shifts a padded
    // group together.
    std::memset(Base64DecodeTable, 0, sizeof Base64DecodeTable);
    for (int i = 0; i < 64; ++i)
        Base64DecodeTable[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
}

std::optional<std::string> FindConfigRecord(std::string_view text, std::string_view key, size_t maxLength)
{
    // A text is read up to its NUL, as the terminal's answers are.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    if (key.empty())
        return std::nullopt;
    size_t start = 0;
    if (text.substr(0, key.size()) != key) {
        start = text.find(key);
        if (start == std::string_view::npos || start == 0 || !StartsRecord(text[start - 1]))
            return std::nullopt;
    }
    size_t end = start;
    while (end < text.size() && !EndsValue(text[end]) && end - start < maxLength)
        ++end;
    return std::string(text.substr(start, end - start));
}

char* FindConfigKey(const char* text, const char* key, int keyLength, int maxLength, char* out)
{
    if (!text || !key || keyLength <= 0 || maxLength < 0 || !out)
        return nullptr;
    // The key ends at keyLength or at its NUL, whichever comes first.
    const std::optional<std::string> record =
        FindConfigRecord(text, std::string_view(key, std::strlen(key)).substr(0, size_t(keyLength)), size_t(maxLength));
    if (!record)
        return nullptr;
    std::memcpy(out, record->data(), record->size());
    out[record->size()] = '\0';
    return out;
}

bool IsValidVin(const char* text)
{
    if (!text)
        return false;
    for (int i = 0; i < 17; ++i) {
        const char c = text[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false; // a shorter text fails at its NUL
    }
    return true;
}

int Base64Encode(const uint8_t* input, int length, char* output, int capacity)
{
    if (length < 0)
        return -1;
    // 4 bytes give 8 characters, and the NUL raises the capacity needed to 9.
    const int textLength = (length + 2) / 3 * 4;
    if (capacity < textLength + 1)
        return -1;
    for (int i = 0, o = 0; i < length; i += 3, o += 4) {
        const uint32_t b0 = input[i];
        const uint32_t b1 = i + 1 < length ? input[i + 1] : 0;
        const uint32_t b2 = i + 2 < length ? input[i + 2] : 0;
        const uint32_t n = b0 << 16 | b1 << 8 | b2;
        output[o] = kAlphabet[n >> 18 & 63];
        output[o + 1] = kAlphabet[n >> 12 & 63];
        output[o + 2] = kAlphabet[n >> 6 & 63];
        output[o + 3] = kAlphabet[n & 63];
    }
    // Missing input bytes were encoded as 0, and their characters are now overwritten: 4 bytes
    // leave 1 in the last group, so fill is 2.
    const int fill = (3 - length % 3) % 3;
    for (int k = 0; k < fill; ++k)
        output[textLength - 1 - k] = '=';
    output[textLength] = '\0';
    return textLength;
}

int Base64Decode(const char* text, int length, uint8_t* output, int capacity)
{
    if (length < 0 || length % 4 != 0)
        return -1;
    if (length == 0)
        return 0;
    // 8 characters ending in "==" give 6 - 2 = 4 bytes. With the count known beforehand, the
    // capacity is checked before anything is written.
    int count = length / 4 * 3;
    if (text[length - 1] == '=') {
        --count;
        if (text[length - 2] == '=')
            --count;
    }
    if (count > capacity)
        return -2;
    int produced = 0;
    for (int i = 0; i < length && produced < count; i += 4) {
        uint32_t n = 0;
        for (int k = 0; k < 4; ++k)
            n = n << 6 | static_cast<uint32_t>(Base64DecodeTable[static_cast<uint8_t>(text[i + k])] & 63);
        // Stops at count inside the last group, so the zero bytes that stand for "=" are not put
        // out.
        for (int shift = 16; shift >= 0 && produced < count; shift -= 8)
            output[produced++] = static_cast<uint8_t>(n >> shift);
    }
    return produced;
}
