// Hides what must not reach a log: PINs, passwords and keys in terminal
// records, APN passwords, and the PIN and GPRS login of modem commands.
#pragma once

#include <string>
#include <string_view>

// The text with every secret value's characters replaced by '*'; the rest,
// keys, quotes and separators included, stays as it was.
std::string MaskSecrets(std::string_view text);
// The answer to the protection query: its level digit, then the password.
std::string MaskProtectionAnswer(std::string_view answer);
