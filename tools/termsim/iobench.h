// The terminal's inputs and outputs, position fix, clock and accelerometer as
// a bench test sees them, and the few modem replies of the AT console.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TermSim {

struct Profile;

struct IoBench {
    // Raw converter values 0-1023.
    int power = 780, ain1 = 0, ain2 = 0, reserve = 850, antenna = 1000;
    // Discrete inputs 1 to 8 (0 or 1) and the high-impedance input.
    std::array<int, 8> inputs{};
    int highImpedance = 0;
    // Pulse counters 1 to 8; each DEVICE_TEST query adds counterSteps.
    std::array<int, 8> counters{};
    std::array<int, 8> counterSteps{};
    // The terminal's tick count (advanced by tickStep each DEVICE_TEST);
    // with tickInDeviceTest the DEVICE_TEST answer carries it as ",tt=".
    int ticks = 0;
    int tickStep = 0;
    bool tickInDeviceTest = true;
    // How many ADD_TEST fields the terminal sends (up to 18).
    int addTestFields = 18;
    int engineSpeed100 = 0;
    // The output states of every DEVICE_TEST, oldest first, and the latest.
    std::vector<std::array<int, 2>> outputsTold;
    std::array<int, 2> outputs{};

    // The last fix: the words of "POINT=", three or four of them.
    std::vector<int32_t> point = {0x08000000 | (5 << 21) | (6 << 17) | 45296, 553001232, 373704560 | 2, 0};
    // The real-time clock's seven bytes, as set by "TIMER=".
    std::array<int, 7> clock = {0x45, 0x59, 0x23, 3, 0x21, 0x11, 0x24};
    // Accelerometer readings (x, y, z) in turn, from the first again; none:
    // the accelerometer does not answer.
    std::vector<std::array<int, 3>> accelSamples = {{0, 0, 64}};
    size_t accelNext = 0;
};

std::optional<std::string> DeviceTest(Profile& profile, std::string_view body);
std::optional<std::string> AddTest(Profile& profile, std::string_view body);
std::optional<std::string> QueryPoint(Profile& profile, std::string_view body);
std::optional<std::string> QueryClock(Profile& profile, std::string_view body);
std::optional<std::string> SetClock(Profile& profile, std::string_view body);
std::optional<std::string> QueryAccel(Profile& profile, std::string_view body);
// "GVERSION;", the command console's default: the version record.
std::optional<std::string> ConsoleVersion(Profile& profile, std::string_view body);

} // namespace TermSim
