/*
 * Builds the answers about tachograph, passenger counters and fuel dispensers from the lists in
 * profile.vehicle. Each handler has Next pick an entry and advance the cursor kept beside the
 * list, so every query moves the played sequence on. For an empty list the handlers fall back to a
 * default entry, or to a fixed reply for a controller.
 */
#include "termsim/livevehicle.h"

#include "termsim/profile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace TermSim {

namespace {

// The entry of this query; the last one again once the list is played.
template <class T>
const T* Next(const std::vector<T>& list, size_t& next)
{
    if (list.empty())
        return nullptr;
    // The cursor stops at list.size() and the clamp turns that into the last entry: three entries
    // are read as 0, 1, 2, 2, 2. The empty list must be gone by now, since size() - 1 would wrap
    // around.
    const T& entry = list[std::min(next, list.size() - 1)];
    if (next < list.size())
        ++next;
    return &entry;
}

} // namespace

std::optional<std::string> TachoInfo(Profile& profile, std::string_view)
{
    static const TachoReading absent;
    VehicleSide& v = profile.vehicle;
    const TachoReading* r = Next(v.tacho, v.tachoNext);
    if (!r)
        r = &absent;
    char head[64];
    std::snprintf(head, sizeof head, "TACHOINFO=%X,%X,%X,%X,", r->currentA, r->currentB, r->savedA, r->savedB);
    // Appended as a string, so the driver bytes are not bound by the size of head and a zero byte
    // does not cut them.
    return head + r->driver + ";";
}

std::optional<std::string> PassengerFlow(Profile& profile, std::string_view)
{
    VehicleSide& v = profile.vehicle;
    const DoorPoll* poll = Next(v.doors, v.doorsNext);
    const DoorPoll still{};
    if (!poll)
        poll = &still;
    std::string answer = "PPFLOW=";
    // Goes by field first, then by door: sixteen totalIn values, sixteen totalOut, and so on to
    // status.
    for (int group = 0; group < 5; ++group) {
        for (size_t d = 0; d < poll->size(); ++d) {
            const DoorCounts& door = (*poll)[d];
            const uint32_t values[5] = {door.totalIn, door.totalOut, door.in, door.out, door.status};
            char text[16];
            std::snprintf(text, sizeof text, "%X", values[group]);
            if (d > 0)
                answer += ',';
            else if (group > 0)
                answer += ':';
            answer += text;
        }
    }
    return answer + ";";
}

std::optional<std::string> DispenserLoad(Profile& profile, std::string_view)
{
    VehicleSide& v = profile.vehicle;
    const DispenserReport* r = Next(v.dispenser, v.dispenserNext);
    const DispenserReport none;
    if (!r)
        r = &none;
    char answer[128];
    std::snprintf(answer, sizeof answer, "ZAPRAV=%d,%d,%d,%d,%d,%d;", r->flag, r->packet, r->address, r->card,
                  r->volume, r->duration);
    return answer;
}

std::optional<std::string> ControllerLoad(Profile& profile, std::string_view body)
{
    // body: "G$FUEL=D3;"
    const std::string hex(body.substr(7, body.size() > 8 ? body.size() - 8 : 0));
    char* end = nullptr;
    const unsigned long address = std::strtoul(hex.c_str(), &end, 16);
    // This check guards the index below: D3 gives i = 3, but D8 would give 8, past the eight
    // lists.
    if (hex.empty() || *end != '\0' || address < 0xD0 || address > 0xD7)
        return "$FUEL=ERROR;";
    VehicleSide& v = profile.vehicle;
    const size_t i = address - 0xD0;
    const ControllerReport* r = Next(v.controllers[i], v.controllersNext[i]);
    if (!r)
        return "$FUEL=NC;";
    char answer[160];
    std::snprintf(answer, sizeof answer, "$FUEL=%u,%02lX,%d,%d,%llX,%llX;", unsigned(r->packet), address, r->volume,
                  r->duration, static_cast<unsigned long long>(r->vehicleCard),
                  static_cast<unsigned long long>(r->driverCard));
    return answer;
}

} // namespace TermSim
