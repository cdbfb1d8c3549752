// The tachograph, passenger-flow and fuel-dispenser checks against the
// simulated terminal: what their pages show, their log files, bad answers and
// a terminal that goes away.
#include "core/services/codec.h"
#include "diag_fixture.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

namespace {

constexpr char kSerial[] = "0260001";

class VehicleChecks : public DiagTest {
protected:
    void SetUp() override
    {
        DiagTest::SetUp();
        for (const char* folder : {"TACHO", "PFLOW", "FUEL"})
            QDir(ProgramPath(folder)).removeRecursively();
    }
    QString LogFile(const char* folder, const char* suffix) const
    {
        return ProgramPath(folder) + QLatin1Char('/') + kSerial + suffix;
    }
    // Each line of a check log after its " | ", bytes as written.
    static QList<QByteArray> LoggedAnswers(const QString& path)
    {
        QList<QByteArray> texts;
        for (const QByteArray& line : FileBytes(path).split('\n'))
            if (!line.isEmpty())
                texts << line.mid(line.indexOf(" | ") + 3).chopped(1);
        return texts;
    }
    QString Label(int number) const { return form->FindControl<TLabel>(QStringLiteral("Label%1").arg(number))->Caption(); }
    static bool Bold(const TButton* button) { return button->font().bold(); }
    void Unplug()
    {
        form->CloseDevice(form->FCurrentDevice);
        terminal.Link().Unplug();
    }
};

TEST_F(VehicleChecks, TachographShowsConvertsAndLogs)
{
    TermSim::Profile p;
    p.serial = kSerial;
    TermSim::TachoReading driving;
    driving.currentA = 3 | 1 << 6 | 1 << 12;  // drive, moving, card present
    driving.currentB = 0x0028FF00;            // shaft 1311.875, speed 0
    driving.savedA = 0;
    driving.savedB = 0x5A000000 | 0x1234 << 8; // speed 90, shaft 582.5
    driving.driver = "\x05\xB8\xD2\xD0\xDD\xDE\xD2"; // byte 5, "Иванов" in ISO-8859-5
    TermSim::TachoReading unset; // all words unset, no name
    TermSim::TachoReading latin = driving;
    latin.driver = "PETROV";
    p.vehicle.tacho = {driving, unset, latin};
    Attach(p);

    form->Button64Click(nullptr);
    EXPECT_TRUE(form->TimerTacho->Enabled());
    EXPECT_EQ(form->Button64->Caption(), "Stop");
    const bool boldAtStart = Bold(form->Button64);

    form->TimerTachoTimer(nullptr);
    EXPECT_EQ(Label(482), QString::fromUtf16(u"011 Drive \u2013 behind wheel"));
    EXPECT_EQ(Label(488), "01 Vehicle motion detected");
    EXPECT_EQ(Label(494), "01 - Driver card present");
    EXPECT_EQ(Label(518), "1311.875");
    EXPECT_EQ(Label(521), "0");
    EXPECT_EQ(Label(483), "000 Rest - sleeping");
    EXPECT_EQ(Label(519), "582.5");
    EXPECT_EQ(Label(522), "90");
    EXPECT_EQ(form->Label524->Caption(), " Иванов ");
    EXPECT_NE(Bold(form->Button64), boldAtStart);

    // unset words: "--" for the speeds, "---" for the name, and no log line
    form->TimerTachoTimer(nullptr);
    EXPECT_EQ(Label(518), "--");
    EXPECT_EQ(Label(521), "--");
    EXPECT_EQ(Label(482), "111 Not available");
    EXPECT_EQ(form->Label524->Caption(), "---");
    EXPECT_EQ(Bold(form->Button64), boldAtStart);

    form->TimerTachoTimer(nullptr);
    EXPECT_EQ(form->Label524->Caption(), "PETROV");

    // garbage and silence change nothing on the page and write nothing; the
    // log says once that the answers cannot be read
    terminal.Terminal().SetGarbage(TermSim::Garbage::Replace);
    form->TimerTachoTimer(nullptr);
    terminal.Terminal().SetGarbage(TermSim::Garbage::Off);
    terminal.Terminal().SetSilence(true);
    form->TimerTachoTimer(nullptr);
    terminal.Terminal().SetSilence(false);
    // (random bytes may begin with a zero byte: then it reads as no answer)
    EXPECT_EQ(LogCount("Tachograph: answer not understood: ") + LogCount("Tachograph: no answer"), 1);
    EXPECT_EQ(form->Label524->Caption(), "PETROV");
    EXPECT_EQ(Label(482), QString::fromUtf16(u"011 Drive \u2013 behind wheel"));
    EXPECT_TRUE(form->TimerTacho->Enabled());
    EXPECT_EQ(terminal.Terminal().Commands().size(), 5u);
    EXPECT_EQ(terminal.Terminal().Commands().front(), "GTACHOINFO;");

    // the whole answer as converted, in Windows-1251, CR LF ended
    const QList<QByteArray> golden = {
        QByteArray("TACHOINFO=1043,28FF00,0,5A123400, ") + ToAnsi(QStringLiteral("Иванов")).c_str() + " ",
        "TACHOINFO=1043,28FF00,0,5A123400,PETROV;",
    };
    EXPECT_EQ(LoggedAnswers(LogFile("TACHO", "-TACHO.txt")), golden);
    EXPECT_TRUE(FileBytes(LogFile("TACHO", "-TACHO.txt")).endsWith(";\r\n"));

    // leaving the page does not stop it; a lost terminal does
    form->SwitchToPanel(QStringLiteral("Проверка MODBUS"));
    EXPECT_TRUE(form->TimerTacho->Enabled());
    Unplug();
    form->TimerTachoTimer(nullptr);
    EXPECT_FALSE(form->TimerTacho->Enabled());
    EXPECT_EQ(form->Button64->Caption(), "Start");
    EXPECT_TRUE(Log().startsWith("Device is not connected"));
}

TEST_F(VehicleChecks, TachographNavigation)
{
    for (int language : {0, 1}) {
        language == 0 ? form->N5->Click() : form->English1->Click();
        form->Button65Click(nullptr);
        EXPECT_EQ(form->PageControl1->ActivePage()->Caption(), form->TranslateText(QStringLiteral("Расширения CAN")));
        form->Button66Click(nullptr);
        EXPECT_EQ(form->PageControl1->ActivePage()->Caption(), form->TranslateText(QStringLiteral("Тахограф")));
    }
}

TermSim::DoorPoll StillDoors()
{
    TermSim::DoorPoll doors{};
    for (size_t d = 0; d < doors.size(); ++d)
        doors[d].totalIn = doors[d].totalOut = uint32_t(100 + d);
    return doors;
}

TEST_F(VehicleChecks, PassengerFlowLogsOnMovementErrorsAndEveryElevenSeconds)
{
    TermSim::Profile p;
    p.serial = kSerial;
    const TermSim::DoorPoll still = StillDoors();
    TermSim::DoorPoll boarding = still;
    boarding[4].in = 1; // door 5
    TermSim::DoorPoll sabotage = still;
    sabotage[1].status = 0xC01; // door 2
    // five quiet polls, one with a boarding, one with sabotage, then quiet again
    p.vehicle.doors = {still, still, still, still, still, boarding, sabotage, still};
    Attach(p);
    form->LanguageBox->SetItemIndex(1);

    form->Button72Click(nullptr);
    EXPECT_EQ(form->Button72->Caption(), "Stop");
    const auto tick = [&](int64_t afterMs) {
        clock.Advance(afterMs);
        form->TimerPPTimer(nullptr);
    };
    tick(0);       // the first tick after start-up logs
    EXPECT_EQ(form->GPPFLOW->Cells(1, 1), "100");
    EXPECT_EQ(form->GPPFLOW->Cells(2, 16), "115");
    EXPECT_EQ(form->GPPFLOW->Cells(3, 5), "0");
    EXPECT_EQ(form->GPPFLOW->Cells(5, 2), "Closed, cat. 0");
    tick(500);     // still: not logged
    tick(9500);    // 10 s after the line: not yet
    tick(1000);    // 11 s: logged
    tick(500);     // still again: not logged
    tick(500);     // boarding on door 5: logged
    EXPECT_EQ(form->GPPFLOW->Cells(3, 5), "1");
    form->LanguageBox->SetItemIndex(0);
    form->FLanguage = 1;
    tick(500);     // sabotage on door 2: logged, in the language of the box
    EXPECT_EQ(form->GPPFLOW->Cells(5, 2), "Откр., кат. 0, саботаж");
    tick(500);     // quiet: not logged

    // 79 values: nothing changes, nothing is logged, the button still blinks
    std::string seventyNine = "PPFLOW=";
    for (int i = 0; i < 79; ++i)
        seventyNine += std::string(i == 0 ? "" : i % 16 == 0 ? ":" : ",") + "7";
    terminal.Terminal().SetOverride("GPPFLOW;", seventyNine + ";", 1);
    const bool bold = Bold(form->Button72);
    tick(20000);
    EXPECT_NE(Bold(form->Button72), bold);
    EXPECT_EQ(form->GPPFLOW->Cells(1, 1), "100");
    EXPECT_EQ(form->GPPFLOW->Cells(5, 2), "Закр., кат. 0");
    EXPECT_EQ(LogCount(": PPFLOW=7,7,7"), 1);

    const QList<QByteArray> lines = LoggedAnswers(LogFile("PFLOW", "-PFLOW.txt"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_TRUE(lines[0].startsWith("PPFLOW=64,65,66,67,68,69,6A,6B,6C,6D,6E,6F,70,71,72,73:64,65,"));
    EXPECT_TRUE(lines[0].endsWith(":0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0;"));
    EXPECT_TRUE(lines[2].contains("72,73:0,0,0,0,1,0,")); // boarding, after the total alighting
    EXPECT_TRUE(lines[3].endsWith(":0,C01,0,0,0,0,0,0,0,0,0,0,0,0,0,0;"));

    // a log that cannot be written is tried again at the next tick
    QDir(ProgramPath("PFLOW")).removeRecursively();
    QFile blocker(ProgramPath("PFLOW"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    tick(20000);
    blocker.remove();
    tick(500);
    EXPECT_EQ(LoggedAnswers(LogFile("PFLOW", "-PFLOW.txt")).size(), 1);

    Unplug();
    tick(500);
    EXPECT_FALSE(form->TimerPP->Enabled());
    EXPECT_EQ(form->Button72->Caption(), "Start");
}

TEST_F(VehicleChecks, PassengerFlowNavigationAndMirror)
{
    // each button opens the page whose caption it bears, in either language
    for (int language : {0, 1}) {
        language == 0 ? form->N5->Click() : form->English1->Click();
        for (TButton* button : {form->Button73, form->Button74, form->Button75, form->Button76}) {
            form->SwitchToPanel(QStringLiteral("Тахограф"));
            button->Click();
            EXPECT_EQ(form->PageControl1->ActivePage()->Caption(), button->Caption()) << language;
        }
    }
    EXPECT_EQ(form->Button73->Caption(), "RS485 extensions");
    form->HISENSE1->SetChecked(true);
    EXPECT_TRUE(form->HISENSE->Checked());
    form->HISENSE->SetChecked(false);
    EXPECT_FALSE(form->HISENSE1->Checked());
}

TEST_F(VehicleChecks, FuelDispenserNewLoadsOnly)
{
    TermSim::Profile p;
    p.serial = kSerial;
    p.vehicle.dispenser = {
        {1, 10, 1, 11259375, 120, 75},
        {1, 10, 1, 11259375, 120, 75}, // the same load again
        {0, 11, 1, 5, 5, 5},          // nothing to show
        {1, 11, 2, 42, 30, 20},
    };
    // D0: packet 0 at first, then 5, then 65541 (the same as 5 in 16 bits);
    // D1 begins at 65535, the packet that stands for none yet; the rest absent
    p.vehicle.controllers[0] = {{0, 100, 60, 0xAB, 0xCD}, {5, 200, 70, 0xAB, 0xCD}, {65541, 300, 80, 0xAB, 0xCD}};
    p.vehicle.controllers[1] = {{65535, 10, 10, 1, 2}};
    Attach(p);
    form->LanguageBox->SetItemIndex(1);

    // firmware 12.30: the dispenser only
    form->FFirmwareNumber = 1230;
    form->Button77Click(nullptr);
    EXPECT_EQ(form->Button77->Caption(), "Stop");
    form->TimerZapravTimer(nullptr);
    EXPECT_EQ(terminal.Terminal().Commands(), std::vector<std::string>{"GZAPRAV;"});
    ASSERT_EQ(form->GZAPRAV->Lines().Count(), 1);

    // from 12.31 on the eight controllers too
    form->FFirmwareNumber = 1231;
    form->TimerZapravTimer(nullptr);
    const auto sent = terminal.Terminal().Commands();
    ASSERT_EQ(sent.size(), 10u);
    EXPECT_EQ(sent[1], "GZAPRAV;");
    EXPECT_EQ(sent[2], "G$FUEL=D0;");
    EXPECT_EQ(sent[9], "G$FUEL=D7;");
    EXPECT_EQ(LogCount("$FUEL=NC;"), 6);
    form->TimerZapravTimer(nullptr);
    form->TimerZapravTimer(nullptr);

    // newest first: dispenser 11, D0 packet 5, D0 packet 0, dispenser 10
    QStringList memo;
    for (int i = 0; i < form->GZAPRAV->Lines().Count(); ++i)
        memo << form->GZAPRAV->Lines()[i];
    const QStringList expected = {
        "Fuel load: packet 0B, address 02, driver ID 0000002A (42), volume 30, duration 20",
        "ZDFC load: packet 05, address D0, volume 200, duration 70, vehicle ID 000000AB (171), driver ID 000000CD "
        "(205),",
        "ZDFC load: packet 00, address D0, volume 100, duration 60, vehicle ID 000000AB (171), driver ID 000000CD "
        "(205),",
        "Fuel load: packet 0A, address 01, driver ID 00ABCDEF (11259375), volume 120, duration 75",
    };
    ASSERT_EQ(memo.size(), expected.size());
    QList<QByteArray> logged;
    for (const QByteArray& line : FileBytes(LogFile("FUEL", "-FUEL.txt")).split('\n'))
        if (!line.isEmpty())
            logged.prepend(line.chopped(1));
    ASSERT_EQ(logged.size(), expected.size());
    for (int i = 0; i < memo.size(); ++i) {
        // "<date and time> <load>": no " | " in this log
        EXPECT_TRUE(memo[i].endsWith(QLatin1Char(' ') + expected[i])) << memo[i].toStdString();
        EXPECT_FALSE(memo[i].contains(" | "));
        EXPECT_EQ(logged[i], QByteArray::fromStdString(ToAnsi(memo[i])));
    }

    // in Russian, from the box's choice at each tick
    form->LanguageBox->SetItemIndex(0);
    form->FLanguage = 1; // the message log stays English
    terminal.Terminal().SetOverride("GZAPRAV;", "ZAPRAV=1,12,1,7,8,9;", 1);
    form->TimerZapravTimer(nullptr);
    EXPECT_TRUE(form->GZAPRAV->Lines()[0].endsWith(" Заправка: пакет 0C, адрес 01, карта 00000007 (7), объём 8, время 9"));

    // a silent terminal: one line for the dispenser, the controllers' empty
    // answers raw, the check goes on
    terminal.Terminal().SetSilence(true);
    form->TimerZapravTimer(nullptr);
    terminal.Terminal().SetSilence(false);
    EXPECT_EQ(LogCount("Fuel dispenser: no answer"), 1);
    EXPECT_EQ(form->GZAPRAV->Lines().Count(), 5);
    EXPECT_TRUE(form->TimerZaprav->Enabled());

    Unplug();
    form->TimerZapravTimer(nullptr);
    EXPECT_FALSE(form->TimerZaprav->Enabled());
    EXPECT_EQ(form->Button77->Caption(), "Start");
    // stopped and started again: a load already shown is not shown again
    form->Button77Click(nullptr);
    EXPECT_EQ(form->Button77->Caption(), "Stop");
    form->Button77Click(nullptr);
    EXPECT_EQ(form->Button77->Caption(), "Start");
}

} // namespace
