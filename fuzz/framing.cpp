// The simulator's framing of the bytes the tool writes into commands: any
// stream is taken apart without fault, every command taken is non-empty, and
// the bytes only ever shrink.
#include "termsim/framing.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte says after which bytes the tool paused (idle), the rest is the stream.
    if (size == 0)
        return 0;
    const uint8_t pauses = data[0];
    std::string pending;
    for (size_t i = 1; i < size; ++i) {
        pending.push_back(static_cast<char>(data[i]));
        const bool idle = ((pauses >> (i % 8)) & 1) != 0 || i + 1 == size;
        std::string command;
        size_t before = pending.size();
        while (TermSim::TakeCommand(pending, idle, command)) {
            if (command.empty() || pending.size() >= before)
                __builtin_trap();
            TermSim::CommandBody(command);
            before = pending.size();
        }
    }
    return 0;
}
