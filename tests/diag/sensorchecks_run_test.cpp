// The sensor checks run tick by tick against the simulated terminal on the
// virtual clock: what the pages show and what the check logs hold, through
// garbage and silence.
#include "common/goldenfile.h"
#include "sensor_fixture.h"

namespace {

QString Golden(const char* name) { return QStringLiteral(ZD_TEST_SOURCE_DIR "/golden/") + QLatin1String(name); }

class SensorRun : public SensorTest {
protected:
    // The clock just past a whole second, so seconds counted by the checks
    // are not blurred by the few milliseconds an exchange spends.
    void AlignClock() { clock.Advance(1100 - clock.NowMs() % 1000); }
};

TEST_F(SensorRun, WifiStagesClimbThroughGarbageAndSilence)
{
    TermSim::Profile p;
    p.sensors.wifiStages = {{0, 0}, {1, 1}, {3, 3}, {3, 3}, {5, 5}, {7, 7}, {10, 10}};
    AttachSensors(p);
    form->StartStopWiFiClick(nullptr);
    for (int tick = 0; tick < 3; ++tick) {
        form->TimerWiFiTimer(nullptr);
        clock.Advance(250);
    }
    // the module's answer is lost for a tick, then comes garbled
    terminal.Terminal().SetSilence(true);
    form->TimerWiFiTimer(nullptr);
    terminal.Terminal().SetSilence(false);
    terminal.Terminal().SetGarbage(TermSim::Garbage::Replace);
    form->TimerWiFiTimer(nullptr);
    terminal.Terminal().SetGarbage(TermSim::Garbage::Off);
    EXPECT_EQ(form->WifiBarCurrent->Position(), 3);
    EXPECT_TRUE(form->TimerWiFi->Enabled());
    for (int tick = 0; tick < 6; ++tick) {
        form->TimerWiFiTimer(nullptr);
        clock.Advance(250);
    }
    EXPECT_EQ(form->WifiBarCurrent->Position(), 10);
    EXPECT_EQ(form->WifiBarMax->Position(), 10);
    const QStringList stages = {"Отключено", "Подано питание", "Модуль включен", "Установка настроек",
                                "Подключение к сети...", "Сеть подключена", "Подключение к серверу...",
                                "Подключено к серверу", "Данные отправлены", "Получение ответа...", "Ответ получен"};
    // every stage is listed and logged once, in the order reached
    QStringList memo;
    for (int i = 0; i < form->Memo3->Lines().Count(); ++i)
        memo << form->Memo3->Lines()[i];
    EXPECT_EQ(memo, stages);
    const QStringList log = Log().replace("\r", "").split("\n");
    for (const QString& s : stages)
        EXPECT_EQ(log.count("WiFi: " + s), 1) << s.toStdString();
}

TEST_F(SensorRun, FuelSensorsAreScannedAndLogged)
{
    TermSim::Profile p;
    p.sensors.lls = {{"12", 1820, 22, 0x1E, 0x05, 0x10}, {"40", 70000, -4}, {"41", 300, 19, 0xFF, 0xFF, 0xFF, -1, 4}};
    AttachSensors(p);
    AlignClock();
    for (auto [n, address] : {std::pair{1, "12"}, {2, "40"}, {4, "41"}, {6, "77"}}) {
        Nth<TEdit>("LLSAddr", n)->SetText(address);
        Nth<TCheckBox>("LLS", n)->SetChecked(true);
    }
    form->LLSWIDE->SetChecked(true);
    form->Button17Click(nullptr);
    auto tick = [&] {
        form->Timer2Timer(nullptr);
        clock.Advance(500);
    };
    tick();
    terminal.Terminal().SetGarbage(TermSim::Garbage::Replace);
    tick();
    terminal.Terminal().SetGarbage(TermSim::Garbage::Off);
    terminal.Terminal().SetSilence(true);
    tick();
    terminal.Terminal().SetSilence(false);
    Sensors([](TermSim::LiveSensors& s) { s.lls[0].level = 1900; });
    tick();

    EXPECT_EQ(Level(1), "1900");
    EXPECT_EQ(Nth<TPanel>("LLSLevel", 1)->Color(), QApplication::palette().color(QPalette::Dark));
    EXPECT_EQ(Nth<TProgressBar>("LLSProgressBar", 1)->Max(), 4096);
    EXPECT_EQ(Nth<TLabel>("ucAccel", 1)->Caption(), "1");
    EXPECT_EQ(Level(2), "70000");
    EXPECT_EQ(Nth<TProgressBar>("LLSProgressBar", 2)->Max(), 65536);
    EXPECT_EQ(Nth<TLabel>("LLSTemper", 2)->Caption(), "-4");
    // a failed sensor and an address where nobody answers are red
    EXPECT_EQ(Nth<TPanel>("LLSLevel", 4)->Color(), QColor(255, 0, 0));
    EXPECT_EQ(Nth<TPanel>("LLSLevel", 6)->Color(), QColor(255, 0, 0));
    EXPECT_EQ(Level(8), "---");
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(Nth<TPanel>("BLELevel", n)->Caption(), Level(n));
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), 0);
    // one line per tick that got an answer; garbage and silence leave none
    ExpectGoldenFile(Golden("sensor_485stream.txt"), LogTexts(LlsLog()));
}

TEST_F(SensorRun, AStaleSensorTurnsRedAfterTwentySecondsAndNotBefore)
{
    TermSim::Profile p;
    p.sensors.lls = {{"5", 640, 18}};
    AttachSensors(p);
    AlignClock();
    const int64_t start = clock.NowMs();
    // fresh readings for the first three seconds, then none
    Sensors([&](TermSim::LiveSensors& s) { s.lls[0].staleFromMs = start + 2500; });
    Nth<TEdit>("LLSAddr", 1)->SetText("5");
    Nth<TCheckBox>("LLS", 1)->SetChecked(true);
    form->LLSScanContinuos->SetChecked(true);
    form->Button17Click(nullptr);
    TPanel* level = Nth<TPanel>("LLSLevel", 1);
    const QColor face = QApplication::palette().color(QPalette::Button);
    // ticks at 0, 1 and 2 s are fresh; the last fresh reading is at 2 s
    for (int second = 0; second <= 23; ++second) {
        clock.Advance(start + second * 1000 - clock.NowMs());
        form->Timer2Timer(nullptr);
        const int age = second <= 2 ? 0 : second - 2;
        SCOPED_TRACE(second);
        EXPECT_EQ(Nth<TLabel>("LastValue", 1)->Caption(), QString::number(age));
        if (second <= 2)
            EXPECT_EQ(level->Color(), QApplication::palette().color(QPalette::Dark));
        else if (age <= 20)
            EXPECT_EQ(level->Color(), face);
        else
            EXPECT_EQ(level->Color(), QColor(255, 0, 0));
        EXPECT_EQ(Nth<TProgressBar>("LLSProgressBar", 1)->property("barState").toInt(),
                  second <= 2 ? 0 : age <= 20 ? 1 : 2);
    }
    const QStringList lines = LogTexts(LlsLog());
    ASSERT_EQ(lines.size(), 24);
    EXPECT_TRUE(lines[22].startsWith("5(640,"));
    EXPECT_TRUE(lines[23].startsWith("5(640*,"));
    // a fresh reading again clears it
    Sensors([](TermSim::LiveSensors& s) { s.lls[0].staleFromMs = -1; });
    form->Timer2Timer(nullptr);
    EXPECT_EQ(Nth<TLabel>("LastValue", 1)->Caption(), "0");
}

TEST_F(SensorRun, BluetoothScanFollowsWhatTheTerminalHears)
{
    TermSim::Profile p;
    p.sensors.ble = {{123456, 10, 45}, {777, 61000, 12}, {9001, 3, 50}};
    p.sensors.markers = {{0xBEEF, 1, 2}};
    AttachSensors(p);
    form->FFirmwareNumber = 1240;
    Nth<TEdit>("BLEADDR", 5)->SetText("9001");
    form->Button81Click(nullptr);
    const int size = form->Button81->font().pointSize();
    form->TimerBLETimer(nullptr);
    EXPECT_NE(form->Button81->font().pointSize(), size);
    auto items = [](TListBox* list) {
        QStringList out;
        for (int i = 0; i < list->Items().Count(); ++i)
            out << list->Items()[i];
        return out;
    };
    EXPECT_EQ(items(form->ListBoxBLE), (QStringList{"123456 (45)", "9001 (50)"}));
    EXPECT_EQ(items(form->ListBoxMARKER), QStringList{"BEEF (2)"});

    // garbage and silence keep the lists
    terminal.Terminal().SetGarbage(TermSim::Garbage::Replace);
    form->TimerBLETimer(nullptr);
    terminal.Terminal().SetGarbage(TermSim::Garbage::Off);
    terminal.Terminal().SetSilence(true);
    form->TimerBLETimer(nullptr);
    terminal.Terminal().SetSilence(false);
    EXPECT_EQ(items(form->ListBoxBLE).size(), 2);

    Sensors([](TermSim::LiveSensors& s) { s.ble.erase(s.ble.begin()); });
    form->TimerBLETimer(nullptr);
    EXPECT_EQ(items(form->ListBoxBLE), QStringList{"9001 (50)"});
    // channel 5 is in use through its Bluetooth number; the others are not
    EXPECT_EQ(Nth<TPanel>("BLELevel", 5)->Caption(), "0");
    EXPECT_EQ(Nth<TPanel>("BLELevel", 4)->Caption(), "---");
    EXPECT_TRUE(form->TimerBLE->Enabled());
    // every Bluetooth tick that got an answer from the RS-485 query logs a line
    EXPECT_EQ(LogTexts(LlsLog()).size(), 2);
}

TEST_F(SensorRun, ThermometersAreReadInTurnAndLogged)
{
    TermSim::Profile p;
    p.sensors.thermometers = {{"28AB01020304", 21.5f}, {"28ab010203ff", -12.5f}};
    AttachSensors(p);
    const char* addresses[8] = {"28ab010203ff", "28ab01020304", "", "NC", "", "28ab0102aaaa", "", ""};
    for (int n = 1; n <= 8; ++n)
        form->FindControl<TLabeledEdit>(QStringLiteral("temper%1id").arg(n))->SetText(addresses[n - 1]);
    form->Button67Click(nullptr);
    // two full turns: 2, 3, ..., 8, 1, 2, ..., 8, 1
    for (int tick = 0; tick < 16; ++tick) {
        if (tick == 8)
            terminal.Terminal().SetSilence(true);
        if (tick == 9)
            terminal.Terminal().SetSilence(false);
        form->Timer1wireTimer(nullptr);
        clock.Advance(form->Timer1wire->Interval());
    }
    EXPECT_TRUE(form->Timer1wire->Enabled());
    EXPECT_EQ(Nth<TLabel>("TemperLabel", 1)->Caption(), Dec("-12", "5"));
    EXPECT_EQ(Nth<TTrackBar>("TrackBart", 1)->Position(), 12);
    EXPECT_EQ(Nth<TLabel>("TemperLabel", 2)->Caption(), Dec("21", "5"));
    EXPECT_EQ(Nth<TLabel>("TemperLabel", 6)->Caption(), "0");
    // the latest tick read sensor 1: only its column is solid
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(Nth<TShape>("TempOk", n)->BrushStyle(), n == 1 ? Qt::SolidPattern : Qt::DiagCrossPattern) << n;
    // the silent tick (sensor 2 of the second turn) logged nothing
    ExpectGoldenFile(Golden("sensor_1wirestream.txt"), LogTexts(OneWireLog()));
}

} // namespace
