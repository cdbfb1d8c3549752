// Hiding secrets in the log line of a wrong answer: the input is a password
// and an answer, split at the first newline. The answer may be any piece of
// the command's echo, or anything else the terminal sends.
#include "core/link/exchange.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\n');
    if (cut == std::string::npos || cut == 0)
        return 0;
    const std::string secret = input.substr(0, cut);
    const std::string answer = input.substr(cut + 1);
    const std::string command = "SUPERPASSWORD=2," + secret + "::Zed;";
    const std::string masked = MaskAnswerToSecretCommand(answer, command, {secret});
    if (masked.size() != answer.size())
        __builtin_trap(); // a masked answer keeps its length
    // Only a leading piece of the command's head, before the secret, may show
    // as it came; after it no letter, digit or character of the secret does.
    const size_t head = command.find(secret);
    size_t i = 0;
    while (i < head && i < masked.size() && masked[i] == command[i])
        ++i;
    for (; i < masked.size(); ++i) {
        const char c = masked[i];
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (c != '*' && (alnum || secret.find(c) != std::string::npos))
            __builtin_trap();
    }
    return 0;
}
