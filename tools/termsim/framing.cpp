#include "termsim/framing.h"

#include <algorithm>

namespace TermSim {

bool IsEndCharacter(char c)
{
    return c == '$' || c == '\r';
}

bool IsFixedCommand(std::string_view text)
{
    return std::find(std::begin(kFixedCommands), std::end(kFixedCommands), text)
           != std::end(kFixedCommands);
}

// Commands whose bytes may hold "$" or CR before their real end: these are
// taken as the whole burst the tool wrote.
bool CarriesInnerEnds(std::string_view text)
{
    static constexpr std::string_view prefixes[] = {"G$",           "$PMTK",          "GSMCOMMAND=",    "GSMRAW=",
                                                    "GSM_SET_SMS,", "GSM_SET_CPOINT", "GSM_SET_TELNUM,", "SIM2PIN="};
    for (std::string_view p : prefixes)
        if (text.substr(0, p.size()) == p || p.substr(0, text.size()) == text)
            return true;
    return false;
}

bool TakeCommand(std::string& pending, bool idle, std::string& command)
{
    const auto first = pending.find_first_not_of('\0');
    if (first == std::string::npos) {
        pending.clear();
        return false;
    }
    pending.erase(0, first);

    std::string_view text(pending);
    size_t length = 0;
    size_t consumed = 0;
    // A modem frame is always 595 bytes, whatever its bytes: the next frame
    // may follow at once; a shorter burst is taken whole when the tool stops.
    if (text.starts_with("GSMRAW=")) {
        if (text.size() >= kModemFrameBytes) {
            command.assign(pending, 0, kModemFrameBytes);
            pending.erase(0, kModemFrameBytes);
            return true;
        }
        if (!idle)
            return false;
    }
    // Commands queued behind one another (a busy terminal) are taken one by one.
    if (!CarriesInnerEnds(text)) {
        const size_t end = text.find_first_of(std::string_view("$\r", 2));
        const bool driverNul = end != std::string_view::npos && end + 2 == text.size() && text.back() == '\0';
        if (end != std::string_view::npos && end + 1 < text.size() && !driverNul) {
            command.assign(pending, 0, end + 1);
            pending.erase(0, end + 1); // a NUL the driver added is dropped with the next command's start
            return true;
        }
    }
    if (IsEndCharacter(text.back())) {
        length = consumed = text.size();
    } else if (text.size() >= 2 && text.back() == '\0' && IsEndCharacter(text[text.size() - 2])) {
        length = text.size() - 1;
        consumed = text.size();
    } else if (IsFixedCommand(text) || idle) {
        length = consumed = text.size();
        // A burst of a multiple of 64 bytes plus a NUL is the driver's extra
        // byte; any other trailing NUL (block filler) belongs to the command.
        if (idle && text.size() > 1 && text.back() == '\0' && (text.size() - 1) % 64 == 0)
            length = text.size() - 1;
    } else {
        return false;
    }
    command.assign(pending, 0, length);
    pending.erase(0, consumed);
    return true;
}

std::string_view CommandBody(std::string_view command)
{
    if (!command.empty() && IsEndCharacter(command.back()))
        command.remove_suffix(1);
    return command;
}

} // namespace TermSim
