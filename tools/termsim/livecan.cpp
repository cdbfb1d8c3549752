/*
 * Plays a scripted CAN bus and answers the requests meant for it. LoadCanScript reads a text file
 * into polls and rewinds the position; each CanTest then sends one poll and moves on, starting
 * over after the last. The remaining functions answer from the profile or simply confirm, and
 * ClearCanParams also resets two stored settings.
 */
#include "termsim/livecan.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace TermSim {

bool LoadCanScript(const std::string& path, Profile& profile, std::string* error)
{
    std::ifstream in(path);
    if (!in) {
        if (error)
            *error = "cannot read CAN script " + path;
        return false;
    }
    // One poll is open from the start and "--" opens the next. The profile is touched only after
    // the whole file has been read, so a bad line leaves the earlier polls in place.
    std::vector<std::vector<CanFrame>> polls(1);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line == "--") {
            polls.emplace_back();
            continue;
        }
        CanFrame f;
        char rest = 0;
        // The %c catches text after the third number: "1 2 3 x" converts four items and is
        // refused. The limit of 15 matters to CanTest, which copies a poll into 15 slots without
        // checking.
        if (std::sscanf(line.c_str(), "%x %x %x %c", &f.id, &f.a, &f.b, &rest) != 3 || polls.back().size() == 15) {
            if (error)
                *error = path + ":" + std::to_string(number) + ": expected \"<id> <A> <B>\", at most 15 a poll";
            return false;
        }
        polls.back().push_back(f);
    }
    // Drops the empty poll left by a closing "--" or an empty file. Empty polls in between stay
    // and are sent as blank slots.
    if (polls.back().empty())
        polls.pop_back();
    profile.canPolls = std::move(polls);
    profile.canPoll = 0;
    return true;
}

std::optional<std::string> CanTest(Profile& profile, std::string_view)
{
    std::vector<CanFrame> slots(15);
    if (!profile.canPolls.empty()) {
        const auto& poll = profile.canPolls[profile.canPoll % profile.canPolls.size()];
        std::copy(poll.begin(), poll.end(), slots.begin());
        ++profile.canPoll;
    }
    std::string answer = "CANTEST=\r\n";
    for (const CanFrame& f : slots) {
        char line[40];
        std::snprintf(line, sizeof line, "%x.%x.%x\r\n", f.id, f.a, f.b);
        answer += line;
    }
    return answer;
}

std::optional<std::string> CanVin(Profile& profile, std::string_view)
{
    if (profile.canVin.empty())
        return std::nullopt;
    return "VIN=" + profile.canVin + ";";
}

std::optional<std::string> CanCin(Profile& profile, std::string_view)
{
    if (profile.canCin.empty())
        return std::nullopt;
    return "CIN=" + profile.canCin + ";";
}

// Drops the first and last characters. The body must not be empty, or substr(1) would throw.
std::optional<std::string> CanBusRequest(Profile&, std::string_view body)
{
    // "GVCH;" -> "VCH=OK;"
    std::string key(body.substr(1, body.size() - 2));
    return key + "=OK;";
}

std::optional<std::string> ClearCanParams(Profile& profile, std::string_view)
{
    // Base64 of zero bytes: 282 = 94 x 3, 356 = 118 x 3 + 2.
    profile.settings.Set("CANPARAMS", std::string(376, 'A'));
    // The 118 full groups give 472 letters, and the two bytes left over give "AAA=", 476
    // characters together.
    profile.settings.Set("NEWCANPARAMS", std::string(472, 'A') + "AAA=");
    return std::string("CLEARCANPARAMS=OK;");
}

} // namespace TermSim
