// The sensors around the terminal as its live queries report them: the Wi-Fi
// module's stages, the fuel-level sensors on RS-485, the Bluetooth sensors
// and markers it hears, and the 1-Wire thermometers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TermSim {

struct Profile;

// A fuel-level sensor on the RS-485 bus, found by its address.
struct LlsSensor {
    std::string address;
    int level = 0;
    int temper = 0;
    // Angles and acceleration (1/16 g); 255 and above: the sensor has none.
    uint32_t angle1 = 0xFF;
    uint32_t angle2 = 0xFF;
    uint32_t accel = 0xFF;
    // From this moment on (sensor clock, ms) the sensor gives no fresh
    // reading (state 3); -1: always fresh.
    int64_t staleFromMs = -1;
    // A state other than 1 or 3 (a failed sensor); 0: none.
    int failState = 0;
};

// An entry of a Bluetooth scan: identifier, second and third number.
struct BleEntry {
    int64_t id = 0;
    int second = 0;
    int third = 0;
};

struct LiveSensors {
    // The sensors' clock in ms (the tests give it the virtual clock); none:
    // the sensors never go stale.
    std::function<int64_t()> clock;
    // Wi-Fi stages, one (current, peak) pair per query, the last one repeated;
    // empty: the module reports nothing ("WIFISTAGE=ERROR;").
    std::vector<std::pair<int, int>> wifiStages;
    size_t wifiPoll = 0;
    std::vector<LlsSensor> lls;
    std::vector<BleEntry> ble;
    std::vector<BleEntry> markers;
    // 1-Wire thermometers by address (any case); a missing one reads -55.0.
    std::map<std::string, float> thermometers;
    // The one thermometer asked without an address ("0").
    std::optional<float> soleThermometer;
};

// "GWIFISTAGE$" -> "WIFISTAGE=<current>,<peak>;"
std::optional<std::string> WifiStage(Profile& profile, std::string_view body);
// "LLSTEST=<a1>,...,<a8>;$": levels and temperatures, states, two angles and
// the acceleration of the eight addresses asked (255: none asked).
std::optional<std::string> LlsTest(Profile& profile, std::string_view body);
// "GBLESCAN$", "GBLELABELSCAN$": what the terminal hears.
std::optional<std::string> BleScan(Profile& profile, std::string_view body);
std::optional<std::string> BleLabelScan(Profile& profile, std::string_view body);
// "GTEMPFROMADDR=<address>;$" -> "TEMPFROMADDR=<t>;"
std::optional<std::string> TempFromAddr(Profile& profile, std::string_view body);

} // namespace TermSim
