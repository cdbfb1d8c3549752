/*
 * Answers the live sensor queries from profile.sensors. WifiStage steps through prepared stages,
 * one per query, while the other answers leave the profile unchanged. LlsTest and TempFromAddr
 * take addresses from the body, split by Arguments, and search the configured sensors for them;
 * the two scans share Scan and differ in how the id is printed.
 */
#include "termsim/livesensors.h"

#include "termsim/profile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace TermSim {

namespace {

std::string Lower(std::string_view s)
{
    std::string out(s);
    // The lambda takes an unsigned char because tolower is undefined for negative values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// The arguments between the key and the closing ";".
std::vector<std::string> Arguments(std::string_view body, std::string_view key)
{
    // The body must start with key: removing more characters than the view holds is undefined.
    body.remove_prefix(key.size());
    if (!body.empty() && body.back() == ';')
        body.remove_suffix(1);
    std::vector<std::string> args;
    size_t start = 0;
    for (;;) {
        const size_t comma = body.find(',', start);
        // For the last argument comma is npos, and npos - start is still large enough for substr
        // to take the rest. Empty arguments are kept, so "a,,b" gives three and an empty list
        // gives one.
        args.emplace_back(body.substr(start, comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return args;
}

std::string Scan(const char* key, const std::vector<BleEntry>& entries, bool hex)
{
    std::string answer = key;
    for (size_t i = 0; i < entries.size(); ++i) {
        char item[64];
        std::snprintf(item, sizeof item, hex ? "%llX:%d:%d" : "%lld:%d:%d", static_cast<long long>(entries[i].id),
                      entries[i].second, entries[i].third);
        answer += (i ? "," : "") + std::string(item);
    }
    return answer + ";";
}

} // namespace

std::optional<std::string> WifiStage(Profile& profile, std::string_view)
{
    LiveSensors& s = profile.sensors;
    if (s.wifiStages.empty())
        return std::string("WIFISTAGE=ERROR;");
    // Stays on the last stage once the list is used up: three stages are read as 0, 1, 2, 2 and so
    // on. The check above is needed because size() - 1 would wrap on an empty list.
    const auto& [current, peak] = s.wifiStages[std::min(s.wifiPoll, s.wifiStages.size() - 1)];
    ++s.wifiPoll;
    return "WIFISTAGE=" + std::to_string(current) + "," + std::to_string(peak) + ";";
}

std::optional<std::string> LlsTest(Profile& profile, std::string_view body)
{
    const std::vector<std::string> args = Arguments(body, "LLSTEST=");
    // The answer has a fixed place for each of eight addresses, so a query with another number of
    // them gets none.
    if (args.size() != 8)
        return std::nullopt;
    const LiveSensors& s = profile.sensors;
    // Without a clock the time stays 0, so a sensor set to go stale at a later time never does.
    const int64_t now = s.clock ? s.clock() : 0;
    std::string pairs, states, angles1, angles2, accels;
    for (size_t i = 0; i < 8; ++i) {
        // "255" marks an unused place and is never looked up. Addresses are compared as text, so
        // "01" does not find "1".
        const auto found = std::find_if(s.lls.begin(), s.lls.end(),
                                        [&](const LlsSensor& l) { return args[i] != "255" && l.address == args[i]; });
        const char* sep = i ? "," : "";
        char hex[3][16];
        if (found == s.lls.end()) {
            // nobody asked, or nobody answering at that address
            pairs += (i ? ":" : "") + std::string("0,0");
            // State 0 is a place not asked for, 2 an address where no sensor answers.
            states += sep + std::string(args[i] == "255" ? "0" : "2");
            for (auto& h : hex)
                std::snprintf(h, sizeof h, "%x", 0xFF);
        } else {
            pairs += (i ? ":" : "") + std::to_string(found->level) + "," + std::to_string(found->temper);
            // A negative staleFromMs means the sensor never goes stale.
            const bool stale = found->staleFromMs >= 0 && now >= found->staleFromMs;
            // A set failState wins over staleness; otherwise 3 is stale and 1 is working. Level
            // and temperature are sent in each case.
            states += sep + std::to_string(found->failState ? found->failState : stale ? 3 : 1);
            std::snprintf(hex[0], sizeof hex[0], "%x", found->angle1);
            std::snprintf(hex[1], sizeof hex[1], "%x", found->angle2);
            std::snprintf(hex[2], sizeof hex[2], "%x", found->accel);
        }
        angles1 += sep + std::string(hex[0]);
        angles2 += sep + std::string(hex[1]);
        accels += sep + std::string(hex[2]);
    }
    // The eight pairs are themselves joined by ":", so the answer has twelve parts between colons:
    // eight pairs, then the states, two angle lists and the accelerations, eight values each.
    return "LLSTEST=" + pairs + ":" + states + ":" + angles1 + ":" + angles2 + ":" + accels + ";";
}

std::optional<std::string> BleScan(Profile& profile, std::string_view)
{
    return Scan("BLESCAN=", profile.sensors.ble, false);
}

std::optional<std::string> BleLabelScan(Profile& profile, std::string_view)
{
    return Scan("BLELABELSCAN=", profile.sensors.markers, true);
}

std::optional<std::string> TempFromAddr(Profile& profile, std::string_view body)
{
    const std::vector<std::string> args = Arguments(body, "GTEMPFROMADDR=");
    const LiveSensors& s = profile.sensors;
    // This value is what goes out when no thermometer matches, as "TEMPFROMADDR=-55.0;".
    float t = -55.0f;
    // Address "0" asks for the sole thermometer, without searching the list.
    if (args.size() == 1 && args[0] == "0") {
        if (s.soleThermometer)
            t = *s.soleThermometer;
    } else if (args.size() == 1) {
        // Letter case is ignored on both sides. The loop does not stop at a match, so of two equal
        // addresses the later one counts.
        for (const auto& [address, value] : s.thermometers)
            if (Lower(address) == Lower(args[0]))
                t = value;
    }
    char answer[48];
    std::snprintf(answer, sizeof answer, "TEMPFROMADDR=%.1f;", static_cast<double>(t));
    return std::string(answer);
}

} // namespace TermSim
