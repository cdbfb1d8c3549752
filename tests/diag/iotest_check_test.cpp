// The input and output test against the simulated terminal: the displays, the
// outputs the terminal is told to set, the frequency tick, the three logs and
// the failures.
#include "diag_fixture.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QApplication>
#include <QPalette>

namespace {

// The bench terminal most tests here start from. Every counter has its own step, so a value shown
// on the wrong panel or in the wrong log column is noticed. The serial number must match the one
// in StreamLog's file name.
TermSim::Profile Bench()
{
    TermSim::Profile p;
    p.serial = "0250002";
    TermSim::IoBench& b = p.bench;
    b.power = 400;
    b.ain1 = 512;
    b.ain2 = 100;
    b.reserve = 400;
    b.inputs = {1, 0, 0, 1, 1, 0, 0, 1};
    b.highImpedance = 1;
    b.counterSteps = {10, 20, 30, 40, 50, 60, 70, 80};
    b.tickStep = 200;
    b.engineSpeed100 = 185050;
    return p;
}

// Drives the form without waiting for its timers: Start attaches a terminal and begins the check,
// Ticks calls the query handler directly, and the tests call Timer8Timer themselves when a
// frequency is due. The number of ticks is therefore exact, and so are the counter values and log
// sizes derived from it.
class IoTestCheck : public DiagTest {
protected:
    void SetUp() override
    {
        DiagTest::SetUp();
        // The tests count log lines and read them by index, so lines left by an earlier test with
        // the same serial number would shift them.
        for (const char* dir : {"AIN", "COUNT", "FREQUENCY"})
            QDir(ProgramPath(dir)).removeRecursively();
    }
    void Start(const TermSim::Profile& p)
    {
        Attach(p);
        // A number of 900 or more selects the 14.0 V reading of a raw 400; older firmware would
        // show 9.3 V.
        form->FFirmwareNumber = 1284;
        form->FSerialRangeA = false;
        // ProgramClick toggles the check, so a second click stops it. Start must be called while
        // the check is stopped.
        form->ProgramClick(nullptr);
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            form->ButtonWorkClick(nullptr);
    }
    template <class T>
    T* Control(const QString& name)
    {
        return form->FindControl<T>(name);
    }
    QString Caption(const QString& panel) { return Control<TPanel>(panel)->Caption(); }
    QStringList StreamLog(const char* kind)
    {
        // For "AIN" this is AIN/AINstream-0250002.txt: the kind names both the folder and the
        // file.
        return LogTexts(ProgramPath(kind) + QStringLiteral("/%1stream-0250002.txt").arg(kind));
    }
    // The unmarked panel colour comes from the palette in use, so it is asked for here rather than
    // written as a constant.
    static QColor Face() { return QApplication::palette().color(QPalette::Button); }
};

} // namespace

TEST_F(IoTestCheck, TicksShowValuesAndTellOutputs)
{
    Start(Bench());
    EXPECT_TRUE(form->WorkBox->Checked());
    EXPECT_TRUE(form->Timer3->Enabled());
    EXPECT_TRUE(form->Timer8->Enabled());
    EXPECT_EQ(form->Program->Caption(), form->TranslateText(QStringLiteral("Остановить проверку")));
    EXPECT_EQ(Caption("freq_5"), "wait...");

    form->OutBox2->SetChecked(true);
    EXPECT_EQ(form->OutShape2->BrushColor(), QColor(0, 255, 255));
    Ticks(2);
    form->OutBox2->SetChecked(false);
    form->OutBox->SetChecked(true);
    Ticks(3);
    // the terminal was told the boxes' states with every query
    const auto told = terminal.Terminal().CurrentProfile().bench.outputsTold;
    // Five ticks leave five entries: changing a box between ticks adds none of its own, and the
    // new state travels with the next query.
    ASSERT_EQ(told.size(), 5u);
    EXPECT_EQ(told[0], (std::array<int, 2>{0, 1}));
    EXPECT_EQ(told[4], (std::array<int, 2>{1, 0}));
    // Each tick ends with the ADD_TEST query, so it is the last thing sent.
    EXPECT_EQ(terminal.Sent().back(), "ADD_TEST$");

    EXPECT_EQ(form->VoltagePanel->Caption(), "400 (~14.0 V)");
    EXPECT_EQ(form->AinPanel1->Caption(), "512 (5.0 V)");
    // The step between is 2.35, which then goes up to 2.4; rounding once would show 2.3.
    EXPECT_EQ(form->AinPanel2->Caption(), "100 (2.4 V)"); // 2.3451 to three digits, then one decimal
    EXPECT_EQ(form->AkkPanel->Caption(), "400 (~9.3 V)");
    EXPECT_EQ(form->VoltageBar->Position(), 400);
    // the stored multipliers "0,035" and "0,0098" count on any desktop
    EXPECT_EQ(form->PanelRec1->Caption(), "14");
    // 512 times 0.0098, shown in full; the recalculated values are not cut to one decimal like the
    // voltages above.
    EXPECT_EQ(form->PanelRec2->Caption(), "5.0176");
    form->Mult3->SetText(QStringLiteral("oops"));
    // An unreadable multiplier counts as 1, so the raw 100 shows. This is the sixth tick, which
    // the counter values and the log sizes below depend on.
    Ticks(1);
    EXPECT_EQ(form->PanelRec3->Caption(), "100");

    // inputs 1-4 closed plain, open red; inputs 5-8 and the high-impedance one the reverse
    EXPECT_EQ(Control<TLabel>("in1")->Caption(), "1");
    EXPECT_EQ(Control<TPanel>("Panelv1")->Color(), Face());
    EXPECT_EQ(Control<TLabel>("in2")->Caption(), "0");
    // The picture ending in "z" is shown for an input at 0 and hidden for one at 1, whichever way
    // round the panel's colours go.
    EXPECT_FALSE(Control<TImage>("Image2z")->isHidden());
    EXPECT_EQ(Control<TPanel>("Panelv2")->Color(), QColor(255, 0, 0));
    EXPECT_EQ(Control<TLabel>("in4")->Caption(), "1");
    EXPECT_EQ(Control<TLabel>("in5")->Caption(), "1");
    EXPECT_TRUE(Control<TImage>("Image5z")->isHidden());
    EXPECT_EQ(Control<TPanel>("Panelv5")->Color(), QColor(255, 0, 0));
    EXPECT_EQ(Control<TPanel>("Panelv6")->Color(), Face());
    // The bar of the first analog input turns red at 512, while the second at 100 keeps its
    // colour.
    EXPECT_EQ(form->PorogAin1->palette().color(QPalette::Highlight), QColor(255, 0, 0));
    EXPECT_NE(form->PorogAin2->palette().color(QPalette::Highlight), QColor(255, 0, 0));
    EXPECT_EQ(form->inVO->Caption(), "1");
    EXPECT_EQ(form->PanelVO->Color(), QColor(255, 0, 0));
    // The terminal sends hundredths: 185050 is 1850.5.
    EXPECT_EQ(form->RPMPanel->Caption(), "1850.5");
    // Six ticks of 10 pulses; counter 8 gets six times 80.
    EXPECT_EQ(Caption("Count1"), "60");
    EXPECT_EQ(Caption("Count3"), "180");
    EXPECT_EQ(Caption("Count8"), "480");
    EXPECT_FALSE(Control<TPanel>("Count6")->isHidden());

    const QStringList ain = StreamLog("AIN");
    ASSERT_EQ(ain.size(), 6);
    EXPECT_EQ(ain[0], "AIN1= 512\tAIN2= 100\tPOWER= 400\tRESERV= 400");
    const QStringList count = StreamLog("COUNT");
    ASSERT_EQ(count.size(), 6);
    // Values are padded to four places, so the columns stay aligned as the counters grow.
    EXPECT_EQ(count[5], "COUNT1=  60\tCOUNT2= 120\tCOUNT3= 180\tCOUNT4= 240\tCOUNT5= 300\tCOUNT6= 360\tCOUNT7= 420\tCOUNT8= 480");
}

TEST_F(IoTestCheck, FrequenciesFromTheSecondTick)
{
    Start(Bench());
    Ticks(5);
    form->Timer8Timer(nullptr);
    // the first tick only takes the counts, every group alike
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(Caption(QStringLiteral("freq_%1").arg(k)), "wait...") << k;
    Ticks(5); // 1,000 terminal ticks later
    form->Timer8Timer(nullptr);
    // Counter 1 gained 5 times 10 pulses in 5 times 200 ticks: 50 per 1,000, halved to 25.0 Hz.
    // Counter 8 gained 400, hence 200.0 Hz.
    EXPECT_EQ(Caption("freq_1"), "=25.0 Hz");
    EXPECT_EQ(Caption("freq_2"), "=50.0 Hz");
    EXPECT_EQ(Caption("freq_3"), "=75.0 Hz");
    EXPECT_EQ(Caption("freq_5"), "=125.0 Hz");
    EXPECT_EQ(Caption("freq_8"), "=200.0 Hz");

    // a counter that stands keeps its last frequency; no new stamps, no line
    terminal.Terminal().UpdateProfile([](TermSim::Profile& p) { p.bench.counterSteps[0] = 0; });
    Ticks(5);
    form->Timer8Timer(nullptr);
    EXPECT_EQ(Caption("freq_1"), "=25.0 Hz");
    // No query ran since the last frequency tick, so the stamps are the same and nothing is
    // written. That is why three lines are expected after four calls.
    form->Timer8Timer(nullptr);

    const QStringList lines = StreamLog("FREQUENCY");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "F1 wait...\tF2 wait...\tF3 wait...\tF4 wait...\tF5 wait...\tF6 wait...\tF7 wait...\tF8 wait...");
    EXPECT_EQ(lines[1], "F1 =25.0 Hz\tF2 =50.0 Hz\tF3 =75.0 Hz\tF4 =100.0 Hz\tF5 =125.0 Hz\tF6 =150.0 Hz\tF7 =175.0 Hz\tF8 =200.0 Hz");

    // stopped: the frequency timer switches itself off at its next tick
    form->ProgramClick(nullptr);
    EXPECT_FALSE(form->Timer3->Enabled());
    EXPECT_EQ(form->Program->Caption(), form->TranslateText(QStringLiteral("Начать проверку")));
    form->Timer8Timer(nullptr);
    EXPECT_FALSE(form->Timer8->Enabled());
}

TEST_F(IoTestCheck, WithoutTerminalTicksThePcClockStamps)
{
    TermSim::Profile p = Bench();
    // The device test answer then has no "tt=" field and its scan returns 0, which hands the
    // stamping to the PC's clock.
    p.bench.tickInDeviceTest = false;
    clock.Advance(1000);
    Start(p);
    Ticks(2);
    form->Timer8Timer(nullptr);
    // The virtual clock has to move between the two frequency ticks, or the PC stamps would give
    // no interval to divide by.
    clock.Advance(10000);
    Ticks(2);
    form->Timer8Timer(nullptr);
    EXPECT_TRUE(Caption("freq_1").startsWith(QLatin1Char('~'))) << Caption("freq_1").toStdString();
    // Counter 3 keeps the exact mark: taking the tick count out of the device test answer does not
    // affect its stamps.
    EXPECT_EQ(Caption("freq_3").left(1), "=");
}

TEST_F(IoTestCheck, ShortAddTestAnswers)
{
    TermSim::Profile p = Bench();
    p.bench.addTestFields = 8;
    // Taken before the check starts, to prove that a short answer leaves the panel's text as it
    // was.
    const QString rpm = form->RPMPanel->Caption();
    Start(p);
    Ticks(1);
    EXPECT_EQ(Caption("Count3"), "30");
    EXPECT_EQ(Control<TLabel>("in8")->Caption(), "1");
    EXPECT_TRUE(Control<TPanel>("Count5")->isHidden());
    // engine speed and the high-impedance input only come with 18 fields
    EXPECT_EQ(form->RPMPanel->Caption(), rpm);
    EXPECT_NE(form->inVO->Caption(), "1");

    terminal.Terminal().UpdateProfile([](TermSim::Profile& q) { q.bench.addTestFields = 12; });
    // With 12 fields and this flag set, counter 5 appears but counter 6 stays hidden. After two
    // ticks of 50 it shows 100.
    form->FSerialRangeA = true;
    Ticks(1);
    EXPECT_FALSE(Control<TPanel>("Count5")->isHidden());
    EXPECT_TRUE(Control<TPanel>("Count6")->isHidden());
    EXPECT_EQ(Caption("Count5"), "100");

    // five fields: counters 3 and 4 are kept for the log, nothing is shown
    terminal.Terminal().UpdateProfile([](TermSim::Profile& q) { q.bench.addTestFields = 5; });
    Ticks(1);
    // The panel keeps the 60 of the second tick while the log already has the third tick's 90.
    EXPECT_EQ(Caption("Count3"), "60");
    EXPECT_TRUE(StreamLog("COUNT").last().contains("COUNT3=  90"));
}

TEST_F(IoTestCheck, LostTerminalStopsTheTest)
{
    Start(Bench());
    form->OutBox->SetChecked(true);
    Ticks(1);
    // The form's own connection is closed before the cable is pulled, so the next tick has to open
    // the device again and finds none.
    form->CloseDevice(form->FCurrentDevice);
    terminal.Link().Unplug();
    form->ButtonWorkClick(nullptr);
    // The newest log line comes first, so the start of the log is the message of this tick.
    EXPECT_TRUE(Log().startsWith("Device is not connected"));
    EXPECT_FALSE(form->WorkBox->Checked());
    EXPECT_FALSE(form->Timer3->Enabled());
    // The query button stays usable after the check has stopped itself.
    EXPECT_TRUE(form->ButtonWork->isEnabled());
    EXPECT_EQ(form->Program->Caption(), form->TranslateText(QStringLiteral("Начать проверку")));
    // stopped, a box only paints its lamp
    form->OutBox->SetChecked(false);
    EXPECT_EQ(form->OutShape->BrushColor(), QColor(Qt::white));
}
