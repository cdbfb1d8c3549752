// Pictures of the tachograph, passenger-flow and fuel-dispenser pages while
// their checks run against the simulated terminal. Only when a folder is named.
#include "common/shots_fixture.h"

namespace {

class VehicleLiveChecks : public ShotsTest<> {};

TermSim::Profile VehicleTerminal()
{
    TermSim::Profile p;
    p.serial = "0260000";
    TermSim::TachoReading reading;
    // Shifts bind tighter than the bitwise or, so this packs 3, 0x40, 0x1000 and 0x300000 into
    // 0x301043.
    reading.currentA = 3 | 1 << 6 | 1 << 12 | 0x3 << 20;
    reading.currentB = 0x3C000000 | 0x2A80 << 8;
    reading.savedA = 1 | 1 << 8;
    reading.savedB = 0x00FFFF00;
    reading.driver = "\x05\xB8\xD2\xD0\xDD\xDE\xD2 \xB8\xD2\xD0\xDD"; // "Иванов Иван" in ISO-8859-5
    p.vehicle.tacho = {reading};
    TermSim::DoorPoll doors{};
    for (size_t d = 0; d < 4; ++d) {
        // Each door gets its own numbers, so swapped columns or rows show in the picture: door 0
        // has 120, 110, 0, 0, 0x21 and door 3 has 141, 125, 3, 1, 0x81.
        doors[d] = {uint32_t(120 + 7 * d), uint32_t(110 + 5 * d), uint32_t(d), uint32_t(d % 2), uint32_t(0x21 + d * 0x20)};
    }
    // Has to follow the loop, which assigns whole entries and would overwrite it.
    doors[2].status = 0xC01;
    p.vehicle.doors = {doors};
    p.vehicle.dispenser = {{1, 10, 1, 11259375, 120, 75}};
    p.vehicle.controllers[0] = {{7, 250, 95, 0x00ABCDEF01ULL, 0x0012345678ULL}};
    return p;
}

TEST_F(VehicleLiveChecks, Screenshots)
{
    Attach(VehicleTerminal());
    form->FFirmwareNumber = 1272;
    form->Button64Click(nullptr);
    // Calling the timer's handler directly gives one tick at once, without waiting for the
    // interval.
    form->TimerTachoTimer(nullptr);
    form->Button72Click(nullptr);
    form->TimerPPTimer(nullptr);
    form->Button77Click(nullptr);
    form->TimerZapravTimer(nullptr);
    terminal.Detach();

    ShootPages({"TabSheet47", "TabSheet49", "TabSheet50"}, "running");
    // The timers stop only after the pictures, which are to show the checks still running.
    for (TTimer* timer : {form->TimerTacho, form->TimerPP, form->TimerZaprav})
        timer->SetEnabled(false);
}

} // namespace
