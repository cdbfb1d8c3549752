// The AT console and the command console with its flood mode, against the
// simulated terminal; what they log is masked.
#include "diag_fixture.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

class Consoles : public DiagTest {
protected:
    void SetUp() override
    {
        DiagTest::SetUp();
        TermSim::Profile p;
        p.serial = "0250005";
        p.password = "Zx81Qw7e";
        // a modem switched on and started, signal 18
        p.modem.powered = true;
        p.modem.started = true;
        p.modem.script.signal = 18;
        Attach(p);
    }
    TShape* Lamp() { return form->FindControl<TShape>(QStringLiteral("Mode11")); }
};

} // namespace

TEST_F(Consoles, AtCommandThroughTheTerminal)
{
    form->TimerGSM->SetEnabled(true);
    form->ATCommand->SetText("AT+CSQ");
    const int64_t start = clock.NowMs();
    form->ATButtonClick(nullptr);
    EXPECT_FALSE(form->TimerGSM->Enabled());
    EXPECT_EQ(terminal.Sent().back(), "GSMCOMMAND=1000,AT+CSQ\r\n;");
    EXPECT_GE(clock.NowMs() - start, 1100);
    EXPECT_TRUE(Log().contains("> AT+CSQ"));
    EXPECT_TRUE(Log().contains("+CSQ: 18,0"));

    // a reply time that is no number counts as 1000; "15" waits 16 ms
    form->ATTimeOut->SetText("abc");
    form->ATButtonClick(nullptr);
    EXPECT_EQ(terminal.Sent().back(), "GSMCOMMAND=1000,AT+CSQ\r\n;");
    form->ATTimeOut->SetText("15");
    form->ATButtonClick(nullptr);
    EXPECT_EQ(terminal.Sent().back(), "GSMCOMMAND=15,AT+CSQ\r\n;");
    form->ATTimeOut->SetText("99999999");
    form->ATButtonClick(nullptr);
    EXPECT_EQ(terminal.Sent().back(), "GSMCOMMAND=60000,AT+CSQ\r\n;");

    // a PIN typed into the console never reaches the log
    form->ATTimeOut->SetText("100");
    form->ATCommand->SetText("AT+CPIN=\"4711\"");
    form->ATButtonClick(nullptr);
    EXPECT_EQ(terminal.Sent().back(), "GSMCOMMAND=100,AT+CPIN=\"4711\"\r\n;");
    EXPECT_FALSE(Log().contains("4711"));

    // no "GSMCOMMAND=" in the answer
    terminal.Terminal().SetOverride("GSMCOMMAND=100,AT+CPIN=\"4711\"\r\n;", "ERROR;");
    form->ATButtonClick(nullptr);
    EXPECT_TRUE(Log().startsWith("No answer from the device"));
}

// The modem takes command names in any case: a PIN typed in lower case, and
// the PINs of a SIM lock and a PIN change, reach neither the log pane nor
// "dialog.txt", in the typed line and in the modem's echo alike.
TEST_F(Consoles, PinsInAnyCaseNeverReachTheLogFile)
{
    terminal.Terminal().UpdateProfile([](TermSim::Profile& p) { p.modem.script.pin = {"4921", "7777"}; });
    form->ATTimeOut->SetText("100");
    for (const char* typed : {"at+cpin=\"4921\"", "at+clck=\"SC\",1,\"4921\"", "At+CpWd=\"SC\",\"4921\",\"5830\""}) {
        form->ATCommand->SetText(typed);
        form->ATButtonClick(nullptr);
        EXPECT_EQ(terminal.Sent().back(), std::string("GSMCOMMAND=100,") + typed + "\r\n;");
    }
    EXPECT_TRUE(terminal.Terminal().CurrentProfile().modem.simReady); // the PIN went as typed
    form->FlushLog();
    EXPECT_TRUE(Log().contains("> at+cpin=\"*\""));
    EXPECT_TRUE(Log().contains("< at+cpin=\"*\""));
    EXPECT_TRUE(Log().contains("> at+clck=\"SC\",1,\"*\""));
    EXPECT_TRUE(Log().contains("> At+CpWd=\"SC\",\"*\",\"*\""));
    const QByteArray dialog = FileBytes(ProgramPath("dialog.txt"));
    EXPECT_TRUE(dialog.contains("at+cpin="));
    for (const char* secret : {"4921", "5830"}) {
        EXPECT_FALSE(Log().contains(secret)) << secret;
        EXPECT_FALSE(dialog.contains(secret)) << secret;
    }
}

TEST_F(Consoles, AtCommandRefusals)
{
    const size_t sent = terminal.Sent().size();
    form->ATCommand->SetText("");
    form->ATButtonClick(nullptr);
    EXPECT_TRUE(Log().startsWith("Enter AT command first"));
    // "GSMCOMMAND=1000," and CR LF ";" around 493 characters, and the
    // terminating zero, are one byte too many for the 512-byte buffer
    form->ATTimeOut->SetText("1000");
    form->ATCommand->SetText(QString(493, QLatin1Char('A')));
    form->ATButtonClick(nullptr);
    EXPECT_TRUE(Log().startsWith("Command is too long"));
    EXPECT_EQ(terminal.Sent().size(), sent);
    // the longest that fits goes whole
    form->ATCommand->SetText(QString(492, QLatin1Char('A')));
    form->ATButtonClick(nullptr);
    EXPECT_EQ(terminal.Sent().back().size(), 511u);
}

TEST_F(Consoles, CommandConsoleSendsTheTextAsTyped)
{
    form->sms->SetText("GVERSION;");
    const int64_t start = clock.NowMs();
    form->GSMCommandClick(nullptr);
    EXPECT_EQ(terminal.Sent().back(), "GVERSION;");
    EXPECT_EQ(terminal.Terminal().RawInput().substr(terminal.Terminal().RawInput().size() - 9), "GVERSION;");
    EXPECT_GE(clock.NowMs() - start, 1100);
    EXPECT_TRUE(Log().contains("> GVERSION;"));
    EXPECT_TRUE(Log().contains("< "));
    EXPECT_EQ(Lamp()->BrushColor(), QColor(0, 128, 0));
    EXPECT_EQ(Lamp()->BrushStyle(), Qt::DiagCrossPattern);

    // passwords typed or answered are masked in the log
    form->sms->SetText("PASSWORD=87654321;$");
    form->GSMCommandClick(nullptr);
    form->sms->SetText("GSM_GET_SPASSWORD$");
    form->GSMCommandClick(nullptr);
    EXPECT_FALSE(Log().contains("87654321"));
    EXPECT_FALSE(Log().contains(QString::fromStdString(terminal.Terminal().CurrentProfile().password)));
    EXPECT_TRUE(Log().contains("PASSWORD=*;$"));

    form->sms->SetText(QString(1024, QLatin1Char('G')));
    form->GSMCommandClick(nullptr);
    EXPECT_TRUE(Log().startsWith("Command is too long"));
    EXPECT_EQ(Lamp()->BrushColor(), QColor(255, 0, 0));
}

TEST_F(Consoles, FloodEndsAtTheFirstSilence)
{
    form->sms->SetText("GVERSION;");
    form->Button57->Click();
    EXPECT_TRUE(form->TimerFlood->Enabled());
    const int64_t start = clock.NowMs();
    form->GSMCommandClick(nullptr);
    EXPECT_LT(clock.NowMs() - start, 1000); // the short wait
    EXPECT_TRUE(form->TimerFlood->Enabled());
    terminal.Terminal().SetSilence(true);
    form->GSMCommandClick(nullptr);
    EXPECT_FALSE(form->TimerFlood->Enabled());
    EXPECT_EQ(LogCount("No answer from the device"), 1);
    EXPECT_EQ(Lamp()->BrushColor(), QColor(255, 0, 0));

    // a second press ends what the first started; the hidden twin on the
    // recording page does the same
    form->Button25Click(nullptr);
    form->Button25Click(nullptr);
    EXPECT_FALSE(form->TimerFlood->Enabled());
    EXPECT_FALSE(form->Button25->isVisibleTo(form->TabSheet4));
    form->Button25->Click();
    EXPECT_TRUE(form->TimerFlood->Enabled());
    form->Button25->Click();
    EXPECT_FALSE(form->TimerFlood->Enabled());

    terminal.Terminal().SetSilence(false);
    form->Button25Click(nullptr);
    form->CloseDevice(form->FCurrentDevice);
    terminal.Link().Unplug();
    form->GSMCommandClick(nullptr);
    EXPECT_FALSE(form->TimerFlood->Enabled());
    EXPECT_TRUE(Log().startsWith("Device is not connected"));
}
