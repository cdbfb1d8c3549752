// The sensor checks' answers and what each answer shows: Wi-Fi stages, the
// RS-485 fuel-level readings, the Bluetooth scan lists and drops, the 1-Wire
// thermometers.
#include "diag/sensorchecks.h"
#include "sensor_fixture.h"

#include <QMimeData>
#include <QtTest/QTest>

namespace {

// --- Wi-Fi --------------------------------------------------------------------

class WifiCheck : public SensorTest {
protected:
    // No profile is passed: these tests script the stage answers with SetOverride instead.
    void SetUp() override
    {
        SensorTest::SetUp();
        AttachSensors();
    }
    // "X" bold and underlined, "B" bold, "u" underlined, "." regular, per stage 0 to 10.
    QString Styles() const
    {
        QString s;
        for (int i = 0; i <= 10; ++i) {
            // The stage number is padded to two digits, so the labels run from WiFiSt00 to
            // WiFiSt10.
            const QFont f = form->FindControl<TLabel>(QStringLiteral("WiFiSt%1").arg(i, 2, 10, QLatin1Char('0')))->font();
            s += f.bold() && f.underline() ? 'X' : f.bold() ? 'B' : f.underline() ? 'u' : '.';
        }
        return s;
    }
    // The click toggles the check, so a running one takes two clicks, one to stop and one to
    // start; a stopped one takes only the second. The start also clears the stage styles, without
    // which a later case would find its stages already marked and log nothing.
    void Restart()
    {
        if (form->TimerWiFi->Enabled())
            form->StartStopWiFiClick(nullptr);
        form->StartStopWiFiClick(nullptr);
    }
};

TEST_F(WifiCheck, EachAnswerMarksTheStagesAndLogsThoseNewlyReached)
{
    struct Case {
        const char* answer;
        const char* styles;
        int current, peak; // track bar positions
        int logged;        // memo lines and "WiFi:" log lines
        bool blinked;
    };
    // An answer holds the current stage, then the peak. Stages up to the current one turn bold and
    // are logged, stages up to the peak are underlined: 5,7 gives six X, two u and six log lines.
    // A current stage of 12 is out of range and marks nothing, while 11 still moves the bar to 11
    // and marks all eleven labels. With the second number missing, nothing is taken from the
    // answer.
    const Case cases[] = {
        {"WIFISTAGE=5,7;", "XXXXXXuu...", 5, 7, 6, true},
        {"WIFISTAGE=12,3;", "uuuu.......", 0, 3, 0, true},
        {"WIFISTAGE=11,11;", "XXXXXXXXXXX", 11, 11, 11, true},
        {"WIFISTAGE=6,3;", "XXXXBBB....", 6, 3, 7, true},
        {"WIFISTAGE=4;", "...........", 0, 0, 0, false},
        {"", "...........", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        terminal.Terminal().SetOverride("GWIFISTAGE$", c.answer);
        // The button is made bold beforehand, so a tick that blinks leaves it regular and one with
        // an unreadable answer leaves it bold.
        QFont bold = form->StartStopWiFi->font();
        bold.setBold(true);
        form->StartStopWiFi->setFont(bold);
        // The case before the unreadable answers leaves 6 and 3 on the bars; zeroing them keeps
        // the expected 0 independent of that.
        form->WifiBarCurrent->SetPosition(0);
        form->WifiBarMax->SetPosition(0);
        Restart();
        // Both counts are taken after the restart, so only what the ticks add is compared.
        const int memo = form->Memo3->Lines().Count();
        const int logged = LogCount("WiFi: ");
        form->TimerWiFiTimer(nullptr);
        EXPECT_EQ(LastSent(), "GWIFISTAGE$");
        EXPECT_EQ(Styles(), c.styles);
        EXPECT_EQ(form->WifiBarCurrent->Position(), c.current);
        EXPECT_EQ(form->WifiBarMax->Position(), c.peak);
        EXPECT_EQ(form->Memo3->Lines().Count() - memo, c.logged);
        EXPECT_EQ(LogCount("WiFi: ") - logged, c.logged);
        EXPECT_EQ(form->StartStopWiFi->font().bold(), !c.blinked);
        // The same answer again logs nothing more.
        form->TimerWiFiTimer(nullptr);
        EXPECT_EQ(form->Memo3->Lines().Count() - memo, c.logged);
    }
    // The last two cases log no stage, so this text comes from an earlier one: the memo outlives a
    // restart.
    EXPECT_TRUE(form->Memo3->Lines().Text().contains(QStringLiteral("Сеть подключена")));
    EXPECT_TRUE(Log().contains(QStringLiteral("WiFi: Отключено")));
}

TEST_F(WifiCheck, APeakThatFallsBackLogsTheStageAgainWhenReachedAgain)
{
    Restart();
    terminal.Terminal().SetOverride("GWIFISTAGE$", "WIFISTAGE=2,2;");
    form->TimerWiFiTimer(nullptr);
    // Reaching stage 2 logs stages 0, 1 and 2.
    EXPECT_EQ(LogCount("WiFi: "), 3);
    // the module restarts: stage 2 leaves the logged style and comes back
    terminal.Terminal().SetOverride("GWIFISTAGE$", "WIFISTAGE=0,0;");
    form->TimerWiFiTimer(nullptr);
    terminal.Terminal().SetOverride("GWIFISTAGE$", "WIFISTAGE=2,2;");
    form->TimerWiFiTimer(nullptr);
    // Only stages 1 and 2 lost their style in between. Stage 0 kept it through the 0,0 answer and
    // is not logged again, so the count goes from 3 to 5, not to 6.
    EXPECT_EQ(LogCount("WiFi: "), 5);
}

TEST_F(WifiCheck, ThePageButtonsSwitchBetweenCheckAndSettings)
{
    // Rows are matched by their beginning, so one name covers a family: LLSPeriod stands for all
    // four period fields and LLSWIDE also for LLSWIDE_.
    for (const QString& row : form->FUnboundEvents)
        for (const char* name : {"StartStopWiFi", "TimerWiFi", "Image26", "Button48", "Timer2", "TimerBLE", "LLSPeriod",
                                 "LLSWIDE", "Button67", "Timer1wire"})
            EXPECT_FALSE(row.startsWith(QLatin1String(name))) << row.toStdString();
    // An assertion that ends the test, because the next line calls the handler directly and an
    // empty one cannot be called.
    ASSERT_TRUE(form->Image26->OnClick);
    form->Image26->OnClick(form->Image26);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->FindControl<TTabSheet>("TabSheet36"));
    form->Button48->Click();
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet43);
}

TEST_F(WifiCheck, WithoutATerminalTheCheckStops)
{
    Unplug();
    form->StartStopWiFiClick(nullptr);
    form->TimerWiFiTimer(nullptr);
    EXPECT_FALSE(form->TimerWiFi->Enabled());
    EXPECT_EQ(form->StartStopWiFi->Caption(), "Start");
    EXPECT_EQ(LogCount("Device is not connected"), 1);
}

// --- RS-485 -------------------------------------------------------------------

TEST(LlsAnswer, FieldsAreCountedAndMissingValuesShowADash)
{
    // Eight pairs of level and temperature make 16 fields; four groups of eight follow, the states
    // first, which gives 48. The angles are hexadecimal, so 1e is read as 30.
    const TLlsAnswer full = ParseLlsTest("LLSTEST=100,20:0,0:0,0:0,0:0,0:0,0:0,0:5000,-3:1,0,0,0,0,0,0,3:"
                                         "1e,ff,0,0,0,0,0,0:2,ff,0,0,0,0,0,0:10,14,ff,100,0,0,0,0;");
    EXPECT_EQ(full.Fields, 48);
    EXPECT_EQ(full.Level[7], 5000);
    EXPECT_EQ(full.Temper[7], -3);
    EXPECT_EQ(full.State[7], 3);
    EXPECT_EQ(full.Angle1[0], 0x1Eu);

    struct Case {
        const char* answer;
        int fields;
    };
    // Counting goes on into an incomplete group: 16 fields and three states give 19. An answer
    // with another key counts as 0 fields.
    const Case counts[] = {
        {"LLSTEST=1,2:3,4:5,6:7,8:9,10:11,12:13,14:15,16;", 16},
        {"LLSTEST=1,2:3,4:5,6:7,8:9,10:11,12:13,14:15,16:1,1,1;", 19},
        {"LLSTEST=1,2:3,4;", 4},
        {"CANTEST=1,2", 0},
        {"", 0},
    };
    for (const Case& c : counts) {
        const TLlsAnswer a = ParseLlsTest(c.answer);
        EXPECT_EQ(a.Fields, c.fields) << c.answer;
        // None of these answers reaches the acceleration group, so its value stays at the all-ones
        // mark that the text functions turn into a dash.
        EXPECT_EQ(a.Accel[0], 0xFFFFFFFFu) << c.answer;
    }

    EXPECT_EQ(LlsAngleText(0x1E), "30");
    EXPECT_EQ(LlsAngleText(0xFF), "-");
    EXPECT_EQ(LlsAngleText(0xFFFFFFFF), "-");
    // Acceleration is counted in sixteenths: 0x10 is 16/16 = 1, and 0x14 is 20/16 = 1.25. 0x100 no
    // longer fits a byte and shows as a dash.
    EXPECT_EQ(LlsAccelText(0x10), "1");
    EXPECT_EQ(LlsAccelText(0x14), Dec("1", "25"));
    EXPECT_EQ(LlsAccelText(0x100), "-");
}

TEST(LlsAnswer, ScaleGrowsStepByStepAndNeverShrinks)
{
    // The second argument is the scale in use. The steps are 1024, 4096, 16384 and 65536; a level
    // equal to a step still fits it, so 1024 stays while 1025 moves to 4096. Steps may be skipped,
    // as 20000 does from 4096, and a level beyond the last step stays at 65536.
    EXPECT_EQ(LlsBarMax(70000, 1024), 65536);
    EXPECT_EQ(LlsBarMax(5000, 1024), 16384);
    EXPECT_EQ(LlsBarMax(1025, 1024), 4096);
    EXPECT_EQ(LlsBarMax(1024, 1024), 1024);
    EXPECT_EQ(LlsBarMax(10, 65536), 65536);
    EXPECT_EQ(LlsBarMax(20000, 4096), 65536);
}

TEST(LlsAnswer, AStateWithoutAFreshReadingIsToleratedForTwentySeconds)
{
    struct Case {
        int state;
        int64_t age;
        TLlsState want;
    };
    // State 1 is fresh whatever the age. State 3 is tolerated up to and including 20 seconds and
    // fails at 21. The other states fail at once, even at age 0.
    const Case cases[] = {
        {1, 100, TLlsState::Fresh},     {3, 0, TLlsState::Tolerated}, {3, 20, TLlsState::Tolerated},
        {3, 21, TLlsState::Failed},     {0, 0, TLlsState::Failed},    {2, 0, TLlsState::Failed},
        {-1, 0, TLlsState::Failed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LlsChannelState(c.state, c.age), c.want) << c.state << " after " << c.age;
}

class LlsScan : public SensorTest {
protected:
    // The level of 5000 lies above the 4096 step, so a single reading is enough to widen the bar
    // to 16384 and raise the warning.
    void SetUp() override
    {
        SensorTest::SetUp();
        TermSim::Profile p;
        p.sensors.lls = {{"7", 5000, 21, 0x1E, 0xFF, 0x10}};
        AttachSensors(p);
    }
    // Puts channel n, counted from 1, in use with the given sensor address; channels left alone go
    // out as 255.
    void Use(int n, const QString& address)
    {
        Nth<TEdit>("LLSAddr", n)->SetText(address);
        Nth<TCheckBox>("LLS", n)->SetChecked(true);
    }
};

TEST_F(LlsScan, ChannelsNotInUseAskForNoSensorAndShowDashes)
{
    form->Button17Click(nullptr);
    form->Timer2Timer(nullptr);
    // The command has a place for each of the eight channels, used or not, so a sensor's position
    // in it tells its channel.
    EXPECT_EQ(LastSent(), "LLSTEST=255,255,255,255,255,255,255,255;$");
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(Level(n), "---");
        EXPECT_EQ(Nth<TPanel>("BLELevel", n)->Caption(), "---");
        EXPECT_EQ(Nth<TLabel>("LLSTemper", n)->Caption(), "-");
        EXPECT_EQ(Nth<TProgressBar>("LLSProgressBar", n)->Position(), 0);
    }
    // A Bluetooth sensor's number puts its channel in use.
    Nth<TEdit>("BLEADDR", 2)->SetText("123456");
    form->Timer2Timer(nullptr);
    // In use but without a reading, the channel shows 0 instead of dashes, on the RS-485 page and
    // on the Bluetooth page.
    EXPECT_EQ(Level(2), "0");
    EXPECT_EQ(Nth<TPanel>("BLELevel", 2)->Caption(), "0");
}

TEST_F(LlsScan, AHighLevelWarnsOncePerScanAndWidensTheBarAtOnce)
{
    Use(3, "7");
    // The warning is given only while the wide record is off, so the box is cleared before the
    // scan starts.
    form->LLSWIDE->SetChecked(false);
    form->Button17Click(nullptr);
    form->Timer2Timer(nullptr);
    EXPECT_EQ(LastSent(), "LLSTEST=255,255,7,255,255,255,255,255;$");
    EXPECT_EQ(Level(3), "5000");
    EXPECT_EQ(Nth<TLabel>("LLSTemper", 3)->Caption(), "21");
    EXPECT_EQ(Nth<TLabel>("ucAzimuth", 3)->Caption(), "30");
    EXPECT_EQ(Nth<TLabel>("ucIncl", 3)->Caption(), "-");
    EXPECT_EQ(Nth<TLabel>("ucAccel", 3)->Caption(), "1");
    EXPECT_EQ(Nth<TProgressBar>("LLSProgressBar", 3)->Max(), 16384);
    EXPECT_EQ(Nth<TProgressBar>("LLSProgressBar", 3)->Position(), 5000);
    ASSERT_EQ(dialogs->Count(TDialogCall::Message), 1);
    EXPECT_EQ(dialogs->Last(TDialogCall::Message)->caption, "ZD.Paramix");
    EXPECT_TRUE(dialogs->Last(TDialogCall::Message)->flags & MB_ICONWARNING);
    form->Timer2Timer(nullptr);
    // The level is still 5000, but this scan has already warned.
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), 1);

    // a new scan may warn again; never while the wide record is on
    form->Button17Click(nullptr);
    // The first click stopped the scan, this one starts the next and makes the warning possible
    // again.
    form->Button17Click(nullptr);
    form->Timer2Timer(nullptr);
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), 2);
    // Restarted once more, so that the wide record alone, and not the once-per-scan rule, is what
    // holds the warning back below.
    form->Button17Click(nullptr);
    form->Button17Click(nullptr);
    form->LLSWIDE->SetChecked(true);
    form->Timer2Timer(nullptr);
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), 2);
}

TEST_F(LlsScan, PartialAnswersShowWhatTheyHold)
{
    Use(1, "7");
    form->Button17Click(nullptr);
    // In whole seconds, the unit of the LastValue label. No case here brings a fresh reading, so
    // the age of the failed sensor is counted from the start of the scan.
    const int64_t started = clock.NowMs() / 1000;
    struct Case {
        const char* answer;
        const char* level;
        const char* age; // "*": the seconds since the scan started
        const char* angle;
        bool logged;
    };
    // The order matters: the second and third answers are expected to leave the 900 shown by the
    // first. The last holds 16 + 8 + 8 = 32 fields, so it ends after the first angle.
    const Case cases[] = {
        // levels only: states absent, angles missing
        {"LLSTEST=900,5:0,0:0,0:0,0:0,0:0,0:0,0:0,0;", "900", "-", "-", true},
        // fewer than 16 fields: the page keeps what it showed, no log line
        {"LLSTEST=12,5:0,0;", "900", "-", "-", false},
        {"garbage", "900", "-", "-", false},
        // a failed sensor
        {"LLSTEST=901,5:0,0:0,0:0,0:0,0:0,0:0,0:0,0:2,0,0,0,0,0,0,0:5,0,0,0,0,0,0,0;", "901", "*", "5", true},
    };
    int lines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The override is keyed by the whole command, so it must repeat exactly what channel 1
        // with address 7 sends.
        terminal.Terminal().SetOverride(
            "LLSTEST=7,255,255,255,255,255,255,255;$", c.answer);
        form->Timer2Timer(nullptr);
        EXPECT_EQ(Level(1), c.level);
        EXPECT_EQ(Nth<TLabel>("LastValue", 1)->Caption(),
                  QString(c.age) == "*" ? QString::number(clock.NowMs() / 1000 - started) : QString(c.age));
        EXPECT_EQ(Nth<TLabel>("ucAzimuth", 1)->Caption(), c.angle);
        // Adds 1 or 0, so the log is compared with a running total and a surplus line shows in the
        // case that caused it.
        lines += c.logged;
        EXPECT_EQ(LogTexts(LlsLog()).size(), lines);
    }
    EXPECT_EQ(Nth<TPanel>("LLSLevel", 1)->Color(), QColor(255, 0, 0));
    // The star marks the level of a failed channel; the two dashes are the second angle and the
    // acceleration, which the answer did not hold.
    EXPECT_TRUE(LogTexts(LlsLog()).last().startsWith("7(901*,5,-,-)\t2(---,"));
}

TEST_F(LlsScan, AnAddressThatWouldSplitTheCommandIsNotSent)
{
    // The semicolon would end the address list early and leave the rest to be taken as another
    // command. One such address holds back the whole command, not just its own channel.
    Use(2, "7;GPIN");
    form->Button17Click(nullptr);
    // Taken after the start click, so the comparison covers the tick alone.
    const size_t sent = terminal.Sent().size();
    form->Timer2Timer(nullptr);
    EXPECT_EQ(terminal.Sent().size(), sent);
    EXPECT_EQ(LogCount("Sensor 2 address would split the command: nothing sent"), 1);
    // a plain address goes out again
    Use(2, "7");
    form->Timer2Timer(nullptr);
    EXPECT_EQ(LastSent(), "LLSTEST=255,7,255,255,255,255,255,255;$");
}

TEST_F(LlsScan, TheScanLastsFortyTwoTicksUnlessContinuous)
{
    form->Button17Click(nullptr);
    EXPECT_EQ(form->Button17->Caption(), "Stop");
    // The handler is called directly and the clock is not moved: the limit counts ticks, not
    // seconds.
    for (int tick = 1; tick <= 41; ++tick)
        form->Timer2Timer(nullptr);
    EXPECT_TRUE(form->Timer2->Enabled());
    // Taken before tick 42, the one that ends the scan.
    const size_t sent = terminal.Sent().size();
    form->Timer2Timer(nullptr);
    EXPECT_FALSE(form->Timer2->Enabled());
    EXPECT_EQ(form->Button17->Caption(), "Start");
    // the last tick still makes its exchange
    EXPECT_EQ(terminal.Sent().size(), sent + 1);

    form->LLSScanContinuos->SetChecked(true);
    form->Button17Click(nullptr);
    for (int tick = 1; tick <= 100; ++tick)
        form->Timer2Timer(nullptr);
    EXPECT_TRUE(form->Timer2->Enabled());
    // Tag counts the ticks and is held at 42, so a continuous scan does not run it up to 100.
    EXPECT_EQ(form->Timer2->Tag(), 42);
}

// --- Bluetooth ----------------------------------------------------------------

TEST(BleScanAnswer, EntriesAreFilteredAndTheKeyIsFoundAnywhere)
{
    struct Case {
        const char* answer;
        bool found;
        QStringList entries;
    };
    // An entry has three numbers, and the list shows the first with the third in brackets. It is
    // dropped when the first is 0 or the second is 60000 or more, so 59999 stays. An entry cut
    // short is not listed, yet the key still counts as found. BLELABELSCAN= does not contain
    // BLESCAN=, so a marker answer is not mistaken for a sensor scan.
    const Case cases[] = {
        {"BLESCAN=123456:10:45,0:5:30,777:61000:12;", true, {"123456 (45)"}},
        {"BLESCAN=;", true, {}},
        {"noise\r\nBLESCAN=45:1:9,123:2:7;", true, {"45 (9)", "123 (7)"}},
        // a negative second number counts as too large
        {"BLESCAN=5:-1:1,6:59999:2;", true, {"6 (2)"}},
        // a malformed entry ends the reading
        {"BLESCAN=5:1:1,x:1:1,6:1:1;", true, {"5 (1)"}},
        {"BLESCAN=5:1", true, {}},
        {"BLELABELSCAN=AB:1:1;", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        // The list starts with an entry of its own, to tell an answer that replaces the list, even
        // with nothing, from one that leaves it untouched.
        QStringList entries{"kept"};
        EXPECT_EQ(ParseBleScan(c.answer, "BLESCAN=", false, entries), c.found) << c.answer;
        EXPECT_EQ(entries, c.found ? c.entries : QStringList{"kept"}) << c.answer;
    }
    QStringList markers;
    // The flag makes the first number hexadecimal: 00ab12 is shown as AB12, in capitals and
    // without leading zeros. The limits are the same, so the entry with 0 and the one with 60000
    // are dropped.
    EXPECT_TRUE(ParseBleScan("BLELABELSCAN=00ab12:3:4,0:1:1,ff:60000:2;", "BLELABELSCAN=", true, markers));
    EXPECT_EQ(markers, QStringList{"AB12 (4)"});
}

class BleScan : public SensorTest {
protected:
    void SetUp() override
    {
        SensorTest::SetUp();
        TermSim::Profile p;
        // In rising order as numbers, which differs from their order as text, so the sorting shows
        // in the list.
        p.sensors.ble = {{45, 1, 9}, {123, 2, 7}, {123456, 10, 45}};
        p.sensors.markers = {{0xA1B2, 1, 3}};
        AttachSensors(p);
    }
    QStringList Items(TListBox* list) const
    {
        QStringList items;
        for (int i = 0; i < list->Items().Count(); ++i)
            items << list->Items()[i];
        return items;
    }
    // A drop event as the window gets it from a drag that names its source list.
    bool Drop(TEdit* target, TListBox* source)
    {
        // The events keep only a pointer to the data, so it has to live until both have been sent.
        QMimeData mime;
        mime.setData("application/x-zdparamix-drag-source", source->objectName().toUtf8());
        QDragEnterEvent enter(QPoint(3, 3), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // As in a real drag, a target that refuses the enter event gets no drop.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(3, 3), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
};

TEST_F(BleScan, ListsAreSortedAsTextAndMarkersNeedFirmware1236)
{
    form->FFirmwareNumber = 1235;
    form->Button81Click(nullptr);
    form->TimerBLETimer(nullptr);
    // As text, 45 comes after 123456 because 4 sorts after 1; as a number it would come first.
    EXPECT_EQ(Items(form->ListBoxBLE), (QStringList{"123 (7)", "123456 (45)", "45 (9)"}));
    EXPECT_TRUE(Items(form->ListBoxMARKER).isEmpty());
    // Goes through everything sent so far, so it has to run before the firmware number is raised.
    for (const std::string& c : terminal.Sent())
        EXPECT_NE(c, "GBLELABELSCAN$");
    // every tick ends with an RS-485 tick
    EXPECT_EQ(LastSent(), "LLSTEST=255,255,255,255,255,255,255,255;$");

    // The firmware number is looked at on each tick, so the markers appear without restarting the
    // scan.
    form->FFirmwareNumber = 1236;
    form->TimerBLETimer(nullptr);
    EXPECT_EQ(Items(form->ListBoxMARKER), QStringList{"A1B2 (3)"});

    // an answer without the key leaves the list; an empty scan empties it
    terminal.Terminal().SetOverride("GBLESCAN$", "ERROR;", 1);
    form->TimerBLETimer(nullptr);
    EXPECT_EQ(Items(form->ListBoxBLE).size(), 3);
    terminal.Terminal().SetOverride("GBLESCAN$", "BLESCAN=;", 1);
    form->TimerBLETimer(nullptr);
    EXPECT_TRUE(Items(form->ListBoxBLE).isEmpty());
}

TEST_F(BleScan, OnlySensorsDropOntoTheSensorFieldsAndTheLastSelectedWins)
{
    form->FFirmwareNumber = 1236;
    // A single tick called by hand fills both lists; the check need not be started for the drops.
    form->TimerBLETimer(nullptr);
    TEdit* field = Nth<TEdit>("BLEADDR", 3);
    form->ListBoxMARKER->SetSelected(0, true);
    EXPECT_FALSE(Drop(field, form->ListBoxMARKER));
    EXPECT_EQ(field->Text(), "0");
    // the lists take no drops themselves
    bool accept = true;
    // The flag goes in as true, so the handler has to clear it itself.
    form->ListBoxBLE->OnDragOver(form->ListBoxBLE, form->ListBoxBLE, 1, 1, accept);
    EXPECT_FALSE(accept);

    form->ListBoxBLE->SetSelected(0, true); // 123 (7)
    // Both items are now selected. The drop takes the later one and only the number before the
    // bracket, hence 123456.
    form->ListBoxBLE->SetSelected(1, true); // 123456 (45)
    EXPECT_TRUE(Drop(field, form->ListBoxBLE));
    EXPECT_EQ(field->Text(), "123456");
    // the channel now counts as in use on both pages
    form->Timer2Timer(nullptr);
    EXPECT_EQ(Nth<TPanel>("BLELevel", 3)->Caption(), "0");

    // an item that does not begin with a number leaves the field
    form->ListBoxBLE->Items().Clear();
    form->ListBoxBLE->Items().Add("(none)");
    form->ListBoxBLE->SetSelected(0, true);
    // The drop itself is accepted; only the field's text stays as it was.
    EXPECT_TRUE(Drop(field, form->ListBoxBLE));
    EXPECT_EQ(field->Text(), "123456");
    // a drag from outside the tool names no source and is refused
    QMimeData foreign;
    foreign.setText("42");
    QDragEnterEvent enter(QPoint(3, 3), Qt::CopyAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// Each of these settings has a twin whose name ends in an underscore. One period is changed from
// the first page and the other from the second, and the wide box once from each, so copying is
// tried in both directions.
TEST_F(BleScan, TheSettingsOfBothPagesStayEqual)
{
    form->LLSPeriod1234->SetText("300");
    EXPECT_EQ(form->LLSPeriod1234_->Text(), "300");
    form->LLSPeriod5678_->SetText("600");
    EXPECT_EQ(form->LLSPeriod5678->Text(), "600");
    form->LLSWIDE_->SetChecked(true);
    EXPECT_TRUE(form->LLSWIDE->Checked());
    form->LLSWIDE->SetChecked(false);
    EXPECT_FALSE(form->LLSWIDE_->Checked());
}

TEST_F(BleScan, WithoutATerminalBothChecksStop)
{
    Unplug();
    form->Button17Click(nullptr);
    form->Button81Click(nullptr);
    // This tick ends with an RS-485 tick, so it stops both checks although Timer2Timer is not
    // called here; each logs its own line, which makes two.
    form->TimerBLETimer(nullptr);
    EXPECT_FALSE(form->TimerBLE->Enabled());
    EXPECT_FALSE(form->Timer2->Enabled());
    EXPECT_EQ(form->Button81->Caption(), "Start");
    EXPECT_EQ(form->Button17->Caption(), "Start");
    EXPECT_EQ(LogCount("Device is not connected"), 2);
}

// --- 1-Wire -------------------------------------------------------------------

TEST(OneWireAnswer, ValuesAndBarPositions)
{
    float t = 0;
    EXPECT_TRUE(ParseOneWireTemp("TEMPFROMADDR=23.9;", t));
    EXPECT_FLOAT_EQ(t, 23.9f);
    EXPECT_FALSE(ParseOneWireTemp("TEMPFROMADDR=;", t));
    EXPECT_FALSE(ParseOneWireTemp("1WIRE=1;", t));
    // The position is the temperature cut towards zero with its sign turned: 23.9 gives -23 and
    // -10.5 gives 10. Rounding down instead would put -0.7 at 1.
    EXPECT_EQ(OneWireBarPosition(-0.7f), 0);
    EXPECT_EQ(OneWireBarPosition(23.9f), -23);
    EXPECT_EQ(OneWireBarPosition(-10.5f), 10);
    EXPECT_EQ(OneWireTempText(23.9f), Dec("23", "9"));
    EXPECT_EQ(OneWireTempText(-55.0f), "-55");
}

class OneWire : public SensorTest {
protected:
    void SetUp() override
    {
        SensorTest::SetUp();
        TermSim::Profile p;
        p.sensors.thermometers = {{"28ab01020304", 23.9f}, {"28ab01020399", -0.7f}};
        p.sensors.soleThermometer = 5.5f;
        AttachSensors(p);
        // All addresses are emptied first, so a test asks only the slots it fills itself.
        for (int n = 1; n <= 8; ++n)
            Address(n, "");
    }
    void Address(int n, const QString& text)
    {
        form->FindControl<TLabeledEdit>(QStringLiteral("temper%1id").arg(n))->SetText(text);
    }
    // Ticks until the slot of sensor n has been asked.
    void TickTo(int n)
    {
        // OneWireSlot counts from 0 and moves before the sensor is asked, so the first tick after
        // the start reaches sensor 2. At least one tick is made: calling this again for the same
        // sensor takes a full turn of eight.
        for (int i = 0; i < 8; ++i) {
            form->Timer1wireTimer(nullptr);
            if (form->FSensorChecks->OneWireSlot + 1 == uint32_t(n))
                return;
        }
    }
};

TEST_F(OneWire, EmptySlotsCostATenthOfASecondAndNeverOpenTheTerminal)
{
    form->Button67Click(nullptr);
    // Two full turns, so each empty slot is passed twice.
    for (int i = 0; i < 16; ++i)
        form->Timer1wireTimer(nullptr);
    EXPECT_EQ(form->Timer1wire->Interval(), 100);
    EXPECT_TRUE(terminal.Sent().empty());
    // an address that is no hexadecimal number is skipped the same way
    Address(4, "NC");
    TickTo(4);
    EXPECT_EQ(form->Timer1wire->Interval(), 100);
    EXPECT_TRUE(terminal.Sent().empty());
}

TEST_F(OneWire, SensorsAreAskedInTurnAndShowTheirValues)
{
    Address(2, "28ab01020304ff"); // cut to its first 12 characters
    Address(3, "28ab01020399");
    Address(5, "28ab0102FFFF"); // nothing there: -55.0
    form->Button67Click(nullptr);
    TickTo(2);
    EXPECT_EQ(LastSent(), "GTEMPFROMADDR=28ab01020304;$");
    // A slot that was asked waits 1500 ms for the next tick, against 100 ms for an empty one.
    EXPECT_EQ(form->Timer1wire->Interval(), 1500);
    EXPECT_EQ(Nth<TLabel>("TemperLabel", 2)->Caption(), Dec("23", "9"));
    EXPECT_EQ(Nth<TTrackBar>("TrackBart", 2)->Position(), -23);
    EXPECT_EQ(Nth<TShape>("TempOk", 2)->BrushStyle(), Qt::SolidPattern);
    EXPECT_EQ(Nth<TShape>("TempOk", 2)->BrushColor(), QColor(0x9F, 0xFF, 0x9F));
    EXPECT_EQ(Nth<TShape>("ThermoBig", 2)->BrushColor(), QColor(0, 128, 0));
    EXPECT_EQ(Nth<TShape>("Check", 2)->BrushColor(), QColor(255, 0, 0));

    TickTo(3);
    EXPECT_EQ(Nth<TTrackBar>("TrackBart", 3)->Position(), 0);
    // only the latest sensor's column is solid; the others keep their values
    EXPECT_EQ(Nth<TShape>("TempOk", 2)->BrushStyle(), Qt::DiagCrossPattern);
    EXPECT_EQ(Nth<TShape>("Check", 2)->BrushColor(), QColor(Qt::white));
    EXPECT_EQ(Nth<TTrackBar>("TrackBart", 2)->Position(), -23);

    // A reading of -55.0 counts as no thermometer: the label stays at 0, the big shape white, and
    // no log line is written. Check is red all the same, since it marks the slot asked last.
    TickTo(5);
    EXPECT_EQ(Nth<TLabel>("TemperLabel", 5)->Caption(), "0");
    EXPECT_EQ(Nth<TShape>("Check", 5)->BrushColor(), QColor(255, 0, 0));
    EXPECT_EQ(Nth<TShape>("ThermoBig", 5)->BrushColor(), QColor(Qt::white));
    EXPECT_EQ(Nth<TShape>("TempOk", 5)->BrushStyle(), Qt::DiagCrossPattern);
    EXPECT_EQ(LogTexts(OneWireLog()), (QStringList{"TEMP(28ab01020304)=23.900", "TEMP(28ab01020399)=-0.700"}));
}

TEST_F(OneWire, OneThermometerOnTheLineIsAskedWithoutAnAddress)
{
    // In this mode the query carries address 0 and slot 0 is used on every tick. The text typed
    // for sensor 1 is not checked or sent; it only names the reading in the log.
    form->OnlyTemp->SetChecked(true);
    Address(1, "whatever");
    form->Timer1wireTimer(nullptr);
    EXPECT_EQ(LastSent(), "GTEMPFROMADDR=0;$");
    EXPECT_EQ(form->FSensorChecks->OneWireSlot, 0u);
    EXPECT_EQ(Nth<TLabel>("TemperLabel", 1)->Caption(), Dec("5", "5"));
    EXPECT_EQ(LogTexts(OneWireLog()), QStringList{"TEMP(whatever)=5.500"});
}

TEST_F(OneWire, AnswersThatDoNotParseEndTheCheckOnTheTenthAttempt)
{
    Address(2, "28ab01020304");
    form->Button67Click(nullptr);
    // short answers: ten attempts, nothing shown, the check goes on
    terminal.Terminal().SetOverride("GTEMPFROMADDR=28ab01020304;$", "SHORT;");
    TickTo(2);
    // The first tick already lands on sensor 2, so all ten commands belong to that one tick.
    EXPECT_EQ(terminal.Sent().size(), 10u);
    EXPECT_TRUE(form->Timer1wire->Enabled());
    // long garbage: ten attempts 100 ms apart, then the check stops
    terminal.Terminal().SetOverride("GTEMPFROMADDR=28ab01020304;$", "TEMPFROMADDR=x;;;;;;");
    const int64_t before = clock.NowMs();
    // A full turn this time: the seven empty slots send nothing, and the eighth tick makes ten
    // more attempts, 20 in all.
    TickTo(2);
    EXPECT_EQ(terminal.Sent().size(), 20u);
    // The test does not move the clock itself, so the time passed is that of the waits within the
    // tick, ten times 100 ms.
    EXPECT_GE(clock.NowMs() - before, 1000);
    EXPECT_FALSE(form->Timer1wire->Enabled());
    EXPECT_EQ(form->Button67->Caption(), "Start");
    EXPECT_EQ(Nth<TLabel>("TemperLabel", 2)->Caption(), "0");
}

TEST_F(OneWire, AnAddressThatWouldSplitTheCommandIsNotSent)
{
    // Nine characters long, so the cut to twelve would not remove the semicolon.
    Address(2, "28ab;GPIN");
    form->Button67Click(nullptr);
    TickTo(2);
    EXPECT_TRUE(terminal.Sent().empty());
    EXPECT_EQ(LogCount("Thermometer 2 address would split the command: nothing sent"), 1);
}

} // namespace
