// The old per-parameter protocol of terminals below firmware 50: queries
// answered with a fixed number of bytes, setters confirmed mostly by
// "SET_OK". The answers live in Profile::legacy.
#pragma once

#include "termsim/profile.h"

#include <optional>
#include <string>
#include <string_view>

namespace TermSim {

// The firmware number as the tool computes it from the version text
// (major x 10, x 10 again for a two-digit minor, + minor); 0 without one.
int ToolFirmwareNumber(const Profile& profile);

// Bytes the terminal answers to an old query ("GSM_GET_PIN"); 0 for a body
// that is no old query.
size_t LegacyAnswerSize(const Profile& profile, std::string_view body);

std::optional<std::string> LegacyQuery(Profile& profile, std::string_view body);
std::optional<std::string> LegacySetter(Profile& profile, std::string_view body);

} // namespace TermSim
