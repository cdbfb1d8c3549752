// The terminal's answers, one row per command. Later commands are added as
// rows; the first row that matches a command answers it.
#pragma once

#include "termsim/profile.h"

#include <optional>
#include <string>
#include <string_view>

namespace TermSim {

// How a row recognises a command. Rows see the command without its end
// character, since the terminal takes "$" and CR alike.
enum class Match {
    Exact,  // the body equals the row's text
    Prefix, // the body begins with the row's text
    Query,  // "G<KEY>": a settings query
    Setter, // "<KEY>=<value>": a settings record
};

// The answer bytes, or nullopt for no answer at all.
using Handler = std::optional<std::string> (*)(Profile& profile, std::string_view body);

struct CommandRow {
    Match match;
    std::string_view text;
    Handler handler;
};

// Answers one framed command (end character included, as received) from the
// profile, changing it as the command says. nullopt: the terminal keeps
// silent, as it does for a command it does not know (known then says false).
std::optional<std::string> AnswerCommand(Profile& profile, std::string_view command, bool* known = nullptr);

// The line end of answers that the tool reads as text lines.
inline constexpr std::string_view kLineEnd = "\r\n";

} // namespace TermSim
