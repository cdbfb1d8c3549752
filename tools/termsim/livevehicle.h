// The terminal's vehicle side: what its tachograph, passenger counters and
// fuel dispensers report. Each list is played one entry a query, then its
// last entry stays, as the terminal keeps the last value it heard.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TermSim {

struct Profile;

// Current and last saved tachograph words (A, B each) and the driver
// identification bytes as the tachograph gives them (code-page byte first).
struct TachoReading {
    uint32_t currentA = 0xFFFFFFFF;
    uint32_t currentB = 0xFFFFFFFF;
    uint32_t savedA = 0xFFFFFFFF;
    uint32_t savedB = 0xFFFFFFFF;
    std::string driver;
};

// One door's counts and status word.
struct DoorCounts {
    uint32_t totalIn = 0;
    uint32_t totalOut = 0;
    uint32_t in = 0;
    uint32_t out = 0;
    uint32_t status = 0;
};
using DoorPoll = std::array<DoorCounts, 16>;

// What the fuel dispenser on the bus reported last (flag 1: a load).
struct DispenserReport {
    int flag = 0;
    int packet = 0;
    int address = 0;
    int card = 0;
    int volume = 0;
    int duration = 0;
};

// The last load of one fuel-dispenser controller.
struct ControllerReport {
    uint32_t packet = 0;
    int volume = 0;
    int duration = 0;
    uint64_t vehicleCard = 0;
    uint64_t driverCard = 0;
};

struct VehicleSide {
    // Empty: no tachograph; the terminal answers with all words unset.
    std::vector<TachoReading> tacho;
    size_t tachoNext = 0;
    // Empty: no counters; every value 0.
    std::vector<DoorPoll> doors;
    size_t doorsNext = 0;
    std::vector<DispenserReport> dispenser;
    size_t dispenserNext = 0;
    // Per address 0xD0 + i; a controller without reports is not on the bus
    // and the terminal says so in its answer.
    std::array<std::vector<ControllerReport>, 8> controllers;
    std::array<size_t, 8> controllersNext{};
};

// "GTACHOINFO;": "TACHOINFO=<A>,<B>,<saved A>,<saved B>,<driver>;".
std::optional<std::string> TachoInfo(Profile& profile, std::string_view body);
// "GPPFLOW;": five groups of 16 values, "," inside, ":" between.
std::optional<std::string> PassengerFlow(Profile& profile, std::string_view body);
// "GZAPRAV;": the dispenser's last report.
std::optional<std::string> DispenserLoad(Profile& profile, std::string_view body);
// "G$FUEL=<address>;": a controller's last load, or "$FUEL=NC;" for an
// address with no controller.
std::optional<std::string> ControllerLoad(Profile& profile, std::string_view body);

} // namespace TermSim
