// The terminal's CAN side: the frames it hears on the bus, and the requests
// it hands to the vehicle's bus.
#pragma once

#include "termsim/profile.h"

#include <optional>
#include <string>
#include <string_view>

namespace TermSim {

// "CANTEST=<active>,<speed>;$": the next poll's frames, 15 slots, empty ones 0.
std::optional<std::string> CanTest(Profile& profile, std::string_view body);
// "GVIN;" and "GCIN;": the identities the bus gave; none without one.
std::optional<std::string> CanVin(Profile& profile, std::string_view body);
std::optional<std::string> CanCin(Profile& profile, std::string_view body);
// "GVCH;", "GCANDM2;", "GCANFF;": handed to the bus, "<KEY>=OK;".
std::optional<std::string> CanBusRequest(Profile& profile, std::string_view body);
// "CLEARCANPARAMS;": both J1939 tables back to zero.
std::optional<std::string> ClearCanParams(Profile& profile, std::string_view body);

} // namespace TermSim
