#pragma once
// A sample EGTS packet of the developer tools' printer: one transport packet
// of 6,958 bytes carrying records of positions and fuel-level readings.
#include <cstdint>
#include <vector>

std::vector<uint8_t> EgtsSamplePacket();
