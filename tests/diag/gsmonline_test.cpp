// The GSM ONLINE monitor: the ladder of stages as the terminal reports them,
// the error memory, the query the two combo boxes choose, the out-of-turn
// transmission.
#include "gsm_fixture.h"

#include "vcl/comctrls.h"

namespace {

class GsmOnline : public GsmTest {
protected:
    // The click starts the monitor, so each test begins with it running. The tests then call the
    // timer handler themselves, one call for each tick.
    void SetUp() override
    {
        GsmTest::SetUp();
        Attach(Modem());
        form->StartStopGSMClick(nullptr);
    }
    // One tick against an answer the terminal gives to the plain query.
    void Tick(const std::string& answer)
    {
        // The answer is tied to the plain query, so Tick works only while the combo boxes stand
        // where the window starts them; another choice sends a different command.
        terminal.Terminal().SetOverride("GGSMSTAGE;", answer);
        form->TimerGSMTimer(nullptr);
    }
    // Eleven labels, GSMSt00 to GSMSt10, with the index equal to the stage number. GSMStERR is not
    // among them and is checked on its own.
    std::vector<TLabel*> Stages() const
    {
        std::vector<TLabel*> stages;
        for (int i = 0; i <= 10; ++i)
            stages.push_back(form->FindControl<TLabel>(QStringLiteral("GSMSt%1").arg(i, 2, 10, QLatin1Char('0'))));
        return stages;
    }
    // "B" bold, "U" underlined, "BU" both, "-" plain, for each stage label.
    std::string Looks() const
    {
        // Each label adds its mark and a space, so an expected string ends in a space too.
        std::string looks;
        for (const TLabel* l : Stages()) {
            const QFont f = l->font();
            looks += f.bold() && f.underline() ? "BU " : f.bold() ? "B " : f.underline() ? "U " : "- ";
        }
        return looks;
    }
};

} // namespace

TEST_F(GsmOnline, LadderFollowsTheReport)
{
    EXPECT_TRUE(form->TimerGSM->Enabled());
    EXPECT_EQ(form->StartStopGSM->Caption(), "Stop");

    // The first number is the furthest stage, the second the SIM counted from 0, the third the
    // current stage. With 8,1,5 the labels 0 to 5 are bold and underlined, 6 to 8 only underlined,
    // and the SIM is shown as 2.
    Tick("GSMSTAGE=8,1,5;");
    EXPECT_EQ(Looks(), "BU BU BU BU BU BU U U U - - ");
    EXPECT_EQ(form->GSMSignalPanel->Caption(), "-"); // field 4 missing counts as 99
    EXPECT_EQ(form->GSMSignalBar->Position(), 0);
    EXPECT_EQ(form->CurrentSim->Caption(), "2");
    EXPECT_EQ(form->Label475->Caption(), "-");
    EXPECT_EQ(form->GSMBarCurrent->Position(), 5);
    EXPECT_EQ(form->GSMBarMax->Position(), 8);
    EXPECT_EQ(form->Memo4->Lines().Count(), 6); // stages 0..5, each once, newest on top
    EXPECT_EQ(form->Memo4->Lines().Strings(0), Stage("GSMSt05")->Caption());
    EXPECT_EQ(LogCount("GSM: "), 6);

    Tick("GSMSTAGE=10,0,10,20,0;");
    EXPECT_EQ(Looks(), "BU BU BU BU BU BU BU BU BU BU BU ");
    for (const TLabel* l : Stages())
        EXPECT_EQ(l->FontColor(), QColor(0, 0, 255));
    EXPECT_EQ(form->CurrentSim->Caption(), "1");
    // The level is shown as -113 + 2 * value: 20 gives -73, and the 0 further down gives -113.
    EXPECT_EQ(form->GSMSignalPanel->Caption(), "-73");
    EXPECT_EQ(form->GSMSignalBar->Position(), 20);
    // Six lines from the first tick and five more for stages 6 to 10; stages already listed are
    // not logged again.
    EXPECT_EQ(LogCount("GSM: "), 11);

    // The ladder also goes down: the furthest stage is taken from this report and not remembered
    // from the 10 before.
    Tick("GSMSTAGE=3,0,3,0;");
    EXPECT_EQ(form->GSMSignalPanel->Caption(), "-113");
    EXPECT_EQ(Looks(), "BU BU BU BU - - - - - - - ");

    // fewer than three numbers change nothing
    Tick("GSMSTAGE=4,0;");
    EXPECT_EQ(form->GSMBarCurrent->Position(), 3);
}

TEST_F(GsmOnline, ErrorsAreListedOnce)
{
    // 65545 is 0x10009, which is 65536 + 9 and far above the stages. Both bars then stand at 11,
    // one past the last stage, no ordinary stage is marked, and stage 4 turns red for this error.
    Tick("GSMSTAGE=65545,0,65545,99,99;");
    EXPECT_EQ(form->GSMBarCurrent->Position(), 11);
    EXPECT_EQ(form->GSMBarMax->Position(), 11);
    EXPECT_EQ(Looks(), "- - - - - - - - - - - ");
    EXPECT_TRUE(Stage("GSMStERR")->font().bold() && Stage("GSMStERR")->font().underline());
    EXPECT_EQ(Stage("GSMSt04")->FontColor(), QColor(255, 0, 0));
    EXPECT_EQ(form->Label475->Caption(), "Net is unregistered too long");
    ASSERT_EQ(form->Memo4->Lines().Count(), 2);
    EXPECT_EQ(form->Memo4->Lines().Strings(0), "Net is unregistered too long");
    EXPECT_EQ(form->Memo4->Lines().Strings(1), Stage("GSMStERR")->Caption());
    EXPECT_EQ(form->HistoryMemo->Lines().Strings(0), "GSM ERROR: 65545 (10009, Net is unregistered too long)");
    EXPECT_EQ(form->HistoryMemo->Lines().Strings(1), "GSM: " + Stage("GSMStERR")->Caption());

    // The whole log is compared, so a repeated error may not add a line of any kind.
    const QString log = Log();
    Tick("GSMSTAGE=65545,0,65545,99,99;");
    EXPECT_EQ(form->Memo4->Lines().Count(), 2);
    EXPECT_EQ(Log(), log);

    // an unknown code; stopping and starting again keeps the error memory
    Tick("GSMSTAGE=2,0,65554;");
    EXPECT_EQ(form->Memo4->Lines().Strings(0), "Unknown error");
    EXPECT_EQ(form->Label475->Caption(), "-");
    form->StartStopGSMClick(nullptr);
    EXPECT_FALSE(form->TimerGSM->Enabled());
    form->StartStopGSMClick(nullptr);
    // Counted after the restart, so the comparison holds whatever the restart itself does to the
    // list.
    const int lines = form->Memo4->Lines().Count();
    Tick("GSMSTAGE=2,0,65554;");
    EXPECT_EQ(form->Memo4->Lines().Count(), lines);
    Tick("GSMSTAGE=2,0,2;");
    EXPECT_EQ(form->Memo4->Lines().Count(), lines + 3); // stages 0..2 listed anew after the start
}

TEST_F(GsmOnline, QueryFollowsTheComboBoxes)
{
    // The second argument is the item index less one: 2 asks with 0,1 and 1 asks with 0,0.
    // Choosing the other modem replaces the command altogether, although ComboBox10 still stands
    // at 1.
    form->ComboBox10->SetItemIndex(2);
    form->TimerGSMTimer(nullptr);
    form->ComboBox10->SetItemIndex(1);
    form->TimerGSMTimer(nullptr);
    form->ComboBoxModemSelect->SetItemIndex(1);
    form->TimerGSMTimer(nullptr);
    EXPECT_EQ(terminal.Sent(), (std::vector<std::string>{"GGSMSTAGE=0,1$", "GGSMSTAGE=0,0$", "GGSM2STAGE;"}));
    EXPECT_TRUE(Stage("GSMSt00")->font().bold()); // the modem is off: stage 0
}

TEST_F(GsmOnline, FollowsTheModemAndStopsWithoutTerminal)
{
    form->GSMOffClick(nullptr); // the wizard stops the monitor
    EXPECT_FALSE(form->TimerGSM->Enabled());
    EXPECT_EQ(form->StartStopGSM->Caption(), "Start");
    // Switching the modem on is followed by a press of the monitor's own button, which starts the
    // polling again.
    form->GSMOnClick(nullptr);
    form->StartStopGSMClick(nullptr);
    form->TimerGSMTimer(nullptr);
    EXPECT_EQ(form->GSMBarCurrent->Position(), 2);
    EXPECT_EQ(form->GSMSignalPanel->Caption(), "-73");

    form->ForceGSMClick(nullptr);
    EXPECT_EQ(terminal.Sent().back(), "DATASEND");
    EXPECT_EQ(form->HistoryMemo->Lines().Strings(0), "<< DATASEND=0;");

    form->CloseDevice(form->FCurrentDevice);
    terminal.Link().Unplug();
    // Switched on by hand to show that a forced transmission without a terminal turns it off.
    form->TimerFlood->SetEnabled(true);
    form->ForceGSMClick(nullptr);
    EXPECT_FALSE(form->TimerFlood->Enabled());
    // A tick that finds no terminal stops the monitor itself, so the message is not repeated at
    // each tick.
    form->TimerGSMTimer(nullptr);
    EXPECT_FALSE(form->TimerGSM->Enabled());
    EXPECT_EQ(form->StartStopGSM->Caption(), "Start");
    EXPECT_TRUE(Log().startsWith("Device is not connected"));
}
