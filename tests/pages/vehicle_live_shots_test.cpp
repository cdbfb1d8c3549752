// Pictures of the tachograph, passenger-flow and fuel-dispenser pages while
// their checks run against the simulated terminal. Only when a folder is named.
#include "common/pageshot.h"
#include "common/quietlink.h"
#include "common/simlink.h"
#include "core/services/clock.h"
#include "frame/frame_fixture.h"

namespace {

class VehicleLiveChecks : public FrameTest {};

TermSim::Profile VehicleTerminal()
{
    TermSim::Profile p;
    p.serial = "0260000";
    TermSim::TachoReading reading;
    reading.currentA = 3 | 1 << 6 | 1 << 12 | 0x3 << 20;
    reading.currentB = 0x3C000000 | 0x2A80 << 8;
    reading.savedA = 1 | 1 << 8;
    reading.savedB = 0x00FFFF00;
    reading.driver = "\x05\xB8\xD2\xD0\xDD\xDE\xD2 \xB8\xD2\xD0\xDD"; // "Иванов Иван" in ISO-8859-5
    p.vehicle.tacho = {reading};
    TermSim::DoorPoll doors{};
    for (size_t d = 0; d < 4; ++d) {
        doors[d] = {uint32_t(120 + 7 * d), uint32_t(110 + 5 * d), uint32_t(d), uint32_t(d % 2), uint32_t(0x21 + d * 0x20)};
    }
    doors[2].status = 0xC01;
    p.vehicle.doors = {doors};
    p.vehicle.dispenser = {{1, 10, 1, 11259375, 120, 75}};
    p.vehicle.controllers[0] = {{7, 250, 95, 0x00ABCDEF01ULL, 0x0012345678ULL}};
    return p;
}

TEST_F(VehicleLiveChecks, Screenshots)
{
    const QString folder = PageShotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "ZD_PAGE_SHOTS names no folder";
    WriteQuietSettings();
    TVirtualClock clock;
    TClock* real = SetClock(&clock);
    TGpsConfForm form;
    form.resize(1280, 700);
    form.show();
    {
        TSimLink sim(TSimBranch::Zdusb, VehicleTerminal());
        TQuietSimLink quiet(form.ExchangeLink(), sim.Terminal());
        form.SetExchangeLink(&quiet);
        form.FCurrentDevice = sim.Entry();
        form.SerNum->SetCaption("0260000");
        form.FFirmwareNumber = 1272;
        form.Button64Click(nullptr);
        form.TimerTachoTimer(nullptr);
        form.Button72Click(nullptr);
        form.TimerPPTimer(nullptr);
        form.Button77Click(nullptr);
        form.TimerZapravTimer(nullptr);
        form.CloseDevice(form.FCurrentDevice);
        form.SetExchangeLink(nullptr);
    }

    for (int language : {0, 1}) {
        language == 0 ? form.N5Click(nullptr) : form.English1Click(nullptr);
        const char* tag = language == 0 ? "ru" : "en";
        for (const char* sheet : {"TabSheet47", "TabSheet49", "TabSheet50"})
            EXPECT_TRUE(SavePageShot(form, sheet, folder, QStringLiteral("%1_running_%2").arg(sheet, tag))) << sheet;
    }
    for (TTimer* timer : {form.TimerTacho, form.TimerPP, form.TimerZaprav})
        timer->SetEnabled(false);
    SetClock(real);
}

} // namespace
