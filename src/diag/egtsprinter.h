#pragma once
// The EGTS packet printer of the developer tools: one packet of the
// telematics protocol as indented text lines. Every field is read only when
// it lies inside the bytes given; a packet that runs short says so in the
// text, with a dump, and decoding ends there.
#include "core/services/textformat.h"

#include <cstdint>
#include <string>
#include <vector>

// level × 4 blanks, then the formatted text.
template <class... A>
std::string FormatIndentedLine(int level, const char* format, const A&... values)
{
    return std::string(size_t(level > 0 ? level : 0) * 4, ' ') + Format(format, values...);
}

const char* EgtsSubrecordTypeName(int type);

// The lines (UTF-8) of one packet: result is whether it was sent or received
// successfully, incoming its direction.
std::vector<std::string> FormatEgtsPacket(const uint8_t* data, int length, bool result, bool incoming);
