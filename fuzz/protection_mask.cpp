// Hiding protection passwords in log lines: the input is a secret and a text
// (a terminal's answer), split at the first newline.
#include "core/protection/protection.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\n');
    const std::string secret = cut == std::string::npos ? std::string() : input.substr(0, cut);
    const std::string text = cut == std::string::npos ? input : input.substr(cut + 1);
    const bool plain = !secret.empty() &&
                       std::all_of(secret.begin(), secret.end(), [](unsigned char c) { return std::isalnum(c); });
    const std::vector<std::string> secrets = plain ? std::vector<std::string>{secret} : std::vector<std::string>{};
    const std::string masked = MaskProtectionText(text, secrets);
    if (masked.size() != text.size())
        __builtin_trap(); // a masked line keeps its length
    if (plain && masked.find(secret) != std::string::npos)
        __builtin_trap(); // a given secret never shows
    return 0;
}
