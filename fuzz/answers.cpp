// Judging a terminal's answer to a command: the echo rules of setters, the
// old firmware's "SET_OK", the protection answers and the password text test.
// The input is a command and an answer, split at the first NUL.
#include "core/link/exchange.h"
#include "core/protection/protection.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string command = input.substr(0, cut);
    const std::string answer = cut == std::string::npos ? std::string() : input.substr(cut + 1);

    // Exact-size copies, so a read past either end is caught.
    auto copy = [](const std::string& s) {
        auto p = std::make_unique<char[]>(s.size() + 1);
        std::memcpy(p.get(), s.data(), s.size());
        p[s.size()] = 0;
        return p;
    };
    const auto c = copy(command);
    const auto a = copy(answer);
    const int length = static_cast<int>(command.size());
    const int count = static_cast<int>(answer.size());
    for (TEchoRule rule : {TEchoRule::Prefix, TEchoRule::Exact}) {
        const TEchoVerdict v = CheckEcho(rule, c.get(), length, a.get(), count);
        if (length >= 2 && answer == command.substr(0, length - 1) && v != TEchoVerdict::Accepted)
            __builtin_trap(); // the echo of the command less its end character is always taken
    }
    JudgeLegacyAnswer(a.get(), count);
    IsPasswordText(a.get(), count < 8 ? count : 8);
    const TProtectionJudgement j = JudgeProtectionAnswer(command, answer);
    if (j.Verdict == TProtectionVerdict::Refused && answer.compare(0, 14, "SUPERPASSWORD=") != 0)
        __builtin_trap();
    std::string line = answer;
    CutLineEnds(line);
    if (line.find_first_of("\r\n") != std::string::npos)
        __builtin_trap();
    return 0;
}
