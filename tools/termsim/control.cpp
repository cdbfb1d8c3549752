/*
 * Turns one line of text into a change of the simulated terminal's behaviour. The line is split
 * into words, the first word picks a branch together with the number of arguments, and that branch
 * calls the matching setter on the terminal. Arguments are checked before the setter is called, so
 * a refused line leaves the terminal as it was. No state is kept here between lines.
 */
#include "termsim/control.h"

#include "termsim/escape.h"
#include "termsim/terminal.h"

#include <charconv>
#include <vector>

namespace TermSim {

namespace {

// The words are views into the line, so they are valid only as long as its text. Runs of blanks
// count as one separator, and no word is ever empty.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t pos = 0;
    while (true) {
        pos = line.find_first_not_of(" \t\r\n", pos);
        if (pos == std::string_view::npos)
            break;
        const size_t end = line.find_first_of(" \t\r\n", pos);
        words.push_back(line.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        if (end == std::string_view::npos)
            break;
        pos = end;
    }
    return words;
}

// The whole word must be a number in int range: "12x" is refused, though out already holds 12 by
// then, and so is "+5". Callers use the value only after a true result.
bool ToInt(std::string_view text, int& out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

ControlResult Error(std::string why)
{
    return ControlResult {false, false, std::move(why)};
}

} // namespace

ControlResult ApplyControlLine(Terminal& terminal, std::string_view line)
{
    const auto words = Words(line);
    if (words.empty())
        return {};
    const std::string_view verb = words[0];
    const size_t args = words.size() - 1;
    int number = 0;

    if (verb == "quit" && args == 0)
        return ControlResult {true, true, {}};
    if ((verb == "silence" || verb == "nmea") && args == 1 && (words[1] == "on" || words[1] == "off")) {
        if (verb == "silence")
            terminal.SetSilence(words[1] == "on");
        else
            terminal.SetNmeaNoise(words[1] == "on");
        return {};
    }
    if (verb == "delay" && args == 1 && ToInt(words[1], number) && number >= 0) {
        terminal.SetDelay(number);
        return {};
    }
    // A first number that fails the test, as in "pieces 0", skips the branch and gets the general
    // error at the end; only a bad gap has its own message.
    if (verb == "pieces" && (args == 1 || args == 2) && ToInt(words[1], number) && number >= 1) {
        int gap = 50;
        if (args == 2 && (!ToInt(words[2], gap) || gap < 0))
            return Error("pieces: the gap must be a number of milliseconds");
        terminal.SetPieces(number, gap);
        return {};
    }
    if (verb == "garbage" && (args == 1 || args == 2)) {
        int count = 0;
        if (args == 2 && (!ToInt(words[2], count) || count < 0))
            return Error("garbage: the count must be a number of bytes");
        if (words[1] == "off")
            terminal.SetGarbage(Garbage::Off);
        else if (words[1] == "replace")
            terminal.SetGarbage(Garbage::Replace, size_t(count));
        else if (words[1] == "before")
            terminal.SetGarbage(Garbage::Before, size_t(count));
        else
            return Error("garbage: off, replace or before");
        return {};
    }
    if (verb == "vanish" && args <= 1) {
        // A bare "vanish" counts as 1, while an explicit 0 is accepted too.
        number = 1;
        if (args == 1 && (!ToInt(words[1], number) || number < 0))
            return Error("vanish: the count must be a number of commands");
        terminal.VanishAfter(number);
        return {};
    }
    if (verb == "override" && (args == 2 || args == 3)) {
        const auto command = Unescape(words[1]);
        // Words cannot yield an empty word, so "-" stands for an empty answer.
        const auto answer = words[2] == "-" ? std::optional<std::string>("") : Unescape(words[2]);
        // -1 marks a count that was not given; a typed one must be at least 1, so the two cannot
        // be confused.
        int times = -1;
        if (!command || command->empty() || !answer)
            return Error("override: broken escape in the command or the answer");
        if (args == 3 && (!ToInt(words[3], times) || times < 1))
            return Error("override: times must be a positive number");
        terminal.SetOverride(*command, *answer, times);
        return {};
    }
    if (verb == "clear" && args <= 1) {
        if (args == 0) {
            terminal.ClearFaults();
            return {};
        }
        // Unescaped just as in "override", so the same spelling names the same command.
        const auto command = Unescape(words[1]);
        if (!command)
            return Error("clear: broken escape in the command");
        terminal.ClearOverride(*command);
        return {};
    }
    return Error("unknown or malformed control line: " + Escape(line));
}

} // namespace TermSim
