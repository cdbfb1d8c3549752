/*
 * Builds the answers to the bench queries from profile.bench, which the functions share.
 * DeviceTest is the one that moves time on: it steps the counters and ticks that AddTest then
 * reports as they stand. SetClock replaces the clock that QueryClock shows, and QueryAccel walks
 * through the prepared samples.
 */
#include "termsim/iobench.h"

#include "termsim/profile.h"

#include <cstdio>

namespace TermSim {

// Nine values: supply, inputs 1-2, analog 1-2, counters 1-2, backup battery,
// inputs 3-4 as digits. Discovery only checks that nine numbers come.
std::optional<std::string> DeviceTest(Profile& profile, std::string_view body)
{
    IoBench& b = profile.bench;
    // "DEVICE_TEST,<o1>,<o2>": the outputs the tool wants set.
    int o1 = 0, o2 = 0;
    // Without both numbers the outputs stay as they were and nothing is recorded, but the query is
    // still answered.
    if (std::sscanf(std::string(body).c_str(), "DEVICE_TEST,%d,%d", &o1, &o2) == 2) {
        b.outputs = {o1, o2};
        b.outputsTold.push_back(b.outputs);
    }
    // Counters advance before the answer is built, so a counter at 0 with step 5 shows 5 in the
    // first answer.
    for (size_t i = 0; i < b.counters.size(); ++i)
        b.counters[i] += b.counterSteps[i];
    b.ticks += b.tickStep;
    char text[160];
    // The last value packs two inputs as decimal digits: input 3 alone gives 1, input 4 alone 10,
    // both 11.
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d,%d,%d,%d", b.power, b.inputs[0], b.inputs[1], b.ain1, b.ain2,
                  b.counters[0], b.counters[1], b.reserve, b.inputs[2] + 10 * b.inputs[3]);
    std::string answer = text;
    if (b.tickInDeviceTest && b.ticks > 0)
        answer += ",tt=" + std::to_string(b.ticks);
    return answer + ";";
}

std::optional<std::string> AddTest(Profile& profile, std::string_view)
{
    const IoBench& b = profile.bench;
    const int fields[18] = {b.counters[2], b.counters[3], b.antenna, b.inputs[4], b.inputs[5], b.inputs[6],
                            b.inputs[7],   b.ticks,       b.counters[4], b.counters[5], b.counters[6], b.counters[7],
                            b.highImpedance, 0, 0, 0, 0, b.engineSpeed100};
    std::string answer = "ADD_TEST=";
    // A smaller addTestFields drops fields from the end: with 17 the engine speed is missing.
    for (int i = 0; i < b.addTestFields && i < 18; ++i)
        answer += (i ? "," : "") + std::to_string(fields[i]);
    return answer + "\r\n";
}

std::optional<std::string> QueryPoint(Profile& profile, std::string_view)
{
    std::string answer = "POINT=";
    for (size_t i = 0; i < profile.bench.point.size(); ++i)
        answer += (i ? "," : "") + std::to_string(profile.bench.point[i]);
    return answer + ";";
}

namespace {

std::string ClockRecord(const std::array<int, 7>& c)
{
    char text[64];
    std::snprintf(text, sizeof text, "TIMER=%d:%d:%d:%d:%d:%d:%d;", c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
    return text;
}

} // namespace

std::optional<std::string> QueryClock(Profile& profile, std::string_view)
{
    return ClockRecord(profile.bench.clock);
}

std::optional<std::string> SetClock(Profile& profile, std::string_view body)
{
    // Parsed into a local array first, so a malformed body leaves the stored clock unchanged.
    std::array<int, 7> c{};
    if (std::sscanf(std::string(body).c_str(), "TIMER=%d:%d:%d:%d:%d:%d:%d;", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5],
                    &c[6]) != 7)
        return std::string("ERROR;");
    profile.bench.clock = c;
    return ClockRecord(c);
}

std::optional<std::string> QueryAccel(Profile& profile, std::string_view)
{
    IoBench& b = profile.bench;
    if (b.accelSamples.empty() || profile.modemError)
        return std::string("ERROR;");
    // The check for an empty list must come first, as the modulo would divide by zero. With three
    // samples the fourth query gives the first again.
    const auto& s = b.accelSamples[b.accelNext++ % b.accelSamples.size()];
    char text[80];
    // The fourth value is the squared length of the vector: 0, 0, 64 gives 4096.
    std::snprintf(text, sizeof text, "ACCELERATE=%d,%d,%d,%d;", s[0], s[1], s[2], s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    return std::string(text);
}

std::optional<std::string> ConsoleVersion(Profile& profile, std::string_view)
{
    return "VERSION=" + profile.version;
}

} // namespace TermSim
