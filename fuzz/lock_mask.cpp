// Hiding the configuration lock code in log lines: the input is a code and a
// text (a terminal's answer), split at the first newline.
#include "core/protection/lockconfig.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\n');
    const std::string code = cut == std::string::npos ? std::string() : input.substr(0, cut);
    const std::string text = cut == std::string::npos ? input : input.substr(cut + 1);
    const bool plain =
        !code.empty() && std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalnum(c); });
    const std::string masked = MaskLockCode(text, plain ? code : std::string());
    if (masked.size() != text.size())
        __builtin_trap(); // a masked line keeps its length
    if (plain && masked.find(code) != std::string::npos)
        __builtin_trap(); // the code never shows
    return 0;
}
