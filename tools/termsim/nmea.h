// Sentences of a GPS receiver, for the case of a PC whose "GPS-mouse" driver
// has taken the terminal's port and mixes receiver output into the answers.
#pragma once

#include <string>
#include <string_view>

namespace TermSim {

// "$<body>*hh\r\n" with the XOR checksum of the body.
std::string NmeaSentence(std::string_view body);

// A few sentences as a receiver sends them once a second.
std::string NmeaNoise();

} // namespace TermSim
