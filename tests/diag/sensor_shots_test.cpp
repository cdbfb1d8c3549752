// Pictures of the Wi-Fi, RS-485, Bluetooth and 1-Wire check pages while their
// checks run against the simulated terminal. Only when a folder is named.
#include "common/shots_fixture.h"
#include "sensor_fixture.h"

namespace {

// Pictures are taken once, at the end: the profile is attached, the fields are filled, each check
// is started and its timer handler called by hand, so the pages hold readings when ShootPages
// runs.
class SensorShots : public ShotsTest<SensorTest> {};

TEST_F(SensorShots, Screenshots)
{
    TermSim::Profile p;
    p.sensors.wifiStages = {{4, 7}};
    p.sensors.lls = {{"1", 640, 21, 0x12, 0x03, 0x10}, {"2", 2900, 19, 0xFF, 0xFF, 0xFF}, {"3", 120, 23, 0x05, 0x40, 0x11, 0}};
    p.sensors.ble = {{123456, 10, 45}, {654321, 12, 38}, {777001, 9, 61}};
    p.sensors.markers = {{0xA1B2C3, 1, 3}};
    p.sensors.thermometers = {{"28ab01020304", 21.5f}, {"28ab010203ff", -12.25f}, {"28ab01020399", 3.5f}};
    AttachSensors(p);
    // The marker list needs firmware 1236 or later; below that the Bluetooth tick leaves it empty.
    form->FFirmwareNumber = 1240;
    for (int n = 1; n <= 3; ++n) {
        Nth<TEdit>("LLSAddr", n)->SetText(QString::number(n));
        Nth<TCheckBox>("LLS", n)->SetChecked(true);
    }
    form->LLSWIDE->SetChecked(true);
    Nth<TEdit>("BLEADDR", 5)->SetText("123456");
    // Not in the profile's order: sensor 1 gets the -12.25 thermometer and sensor 2 the 21.5 one.
    const char* addresses[3] = {"28ab010203ff", "28ab01020304", "28ab01020399"};
    for (int n = 1; n <= 3; ++n)
        form->FindControl<TLabeledEdit>(QStringLiteral("temper%1id").arg(n))->SetText(addresses[n - 1]);

    form->StartStopWiFiClick(nullptr);
    form->TimerWiFiTimer(nullptr);
    form->Button17Click(nullptr);
    form->Timer2Timer(nullptr);
    form->Button81Click(nullptr);
    form->TimerBLETimer(nullptr);
    form->Button67Click(nullptr);
    // Eight ticks make one full turn, from slot 2 round to slot 1, so all three thermometers are
    // read.
    for (int tick = 0; tick < 8; ++tick)
        form->Timer1wireTimer(nullptr);

    ShootPages({"TabSheet43", "TabSheet26", "Bluetooth", "TabSheet20"}, "running");
    for (TTimer* t : {form->TimerWiFi, form->Timer2, form->TimerBLE, form->Timer1wire})
        t->SetEnabled(false);
}

} // namespace
