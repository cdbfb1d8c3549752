// Byte-exact text in a printable form for the control channel and the log:
// "\r", "\n", "\t", "\\", "\s" (blank) and "\xHH" for any other byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace TermSim {

// Printable form: bytes 0x21-0x7E as they are, blank as "\s", others escaped.
std::string Escape(std::string_view bytes);

// The bytes of an escaped text; nullopt for a broken escape.
std::optional<std::string> Unescape(std::string_view text);

} // namespace TermSim
