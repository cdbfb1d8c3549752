// The GSM check wizard against the simulated modem: the whole road from
// switch-off to the call on the virtual clock, the failures a bench meets, and
// logs free of the PIN and passwords typed.
#include "gsm_fixture.h"

#include "core/services/inifile.h"

namespace {

class GsmWizard : public GsmTest {
protected:
    void SetUp() override
    {
        GsmTest::SetUp();
        Attach(Modem());
        TypeSettings();
    }
    // Switch-off, switch-on and, for a SIM that asks one, the PIN.
    void PowerUp(bool enterPin = true)
    {
        form->GSMOffClick(nullptr);
        form->GSMOnClick(nullptr);
        if (enterPin)
            form->GSMEnterPinClick(nullptr);
    }
    QString Newest() const { return form->HistoryMemo->Lines().Strings(0); }
};

} // namespace

TEST_F(GsmWizard, RunsFromSwitchOffToTheCall)
{
    EXPECT_EQ(form->GSMPinText->Text(), kPin); // the mirror of the first SIM
    const int64_t start = clock.NowMs();

    form->GSMOffClick(nullptr);
    EXPECT_TRUE(Log().contains("Turned off: WORKGSM=0;"));
    EXPECT_TRUE(form->GSMOn->Enabled());
    EXPECT_FALSE(form->GSMCheckPin->Enabled());
    EXPECT_GE(clock.NowMs() - start, 13500);

    form->GSMOnClick(nullptr);
    EXPECT_TRUE(Sent("WORKGSM=1,0;$"));
    EXPECT_TRUE(Log().contains("Power on: WORKGSM=1,0;"));
    EXPECT_TRUE(Log().contains("GSM modem is turned on"));
    EXPECT_TRUE(Green(Lamp(1)));
    EXPECT_TRUE(form->GSMCheckPin->Enabled() && form->GSMEnterPin->Enabled() && form->ATTimeOut->Enabled());
    EXPECT_FALSE(form->GSMEnterConfig->Enabled());

    form->GSMCheckPinClick(nullptr);
    EXPECT_EQ(Newest(), "SIM PIN required");
    EXPECT_TRUE(Red(Lamp(2)) && Red(Lamp(3)));
    EXPECT_FALSE(form->GSMEnterConfig->Enabled());

    // the PIN, then the status step on its own: ready
    form->GSMEnterPinClick(nullptr);
    EXPECT_TRUE(Sent("GSMCOMMAND=4000,AT+CPIN=\"4921\"\r;$"));
    EXPECT_EQ(Newest(), "SIM READY");
    EXPECT_TRUE(Green(Lamp(2)) && Green(Lamp(3)));
    EXPECT_TRUE(form->GSMEnterConfig->Enabled());

    form->GSMEnterConfigClick(nullptr);
    EXPECT_EQ(Newest(), "Config entered");
    EXPECT_TRUE(Green(Lamp(4)));
    EXPECT_TRUE(form->GSMCheckRegister->Enabled());
    const auto at = ModemNow().received;
    EXPECT_EQ(std::count_if(at.begin(), at.end(), [](const std::string& s) { return s == "AT#SHSSD=1"; }), 1);

    form->GSMCheckRegisterClick(nullptr);
    EXPECT_EQ(Newest(), "Registered, home network");
    EXPECT_TRUE(form->GSMCheckGPRS->Enabled() && form->GSMCallNumber->Enabled());

    form->GSMCheckGPRSClick(nullptr);
    EXPECT_EQ(Newest(), "GPRS attached");
    EXPECT_TRUE(Green(Lamp(6)) && form->GSMConnectGPRS->Enabled());

    form->GSMConnectGPRSClick(nullptr);
    EXPECT_TRUE(Sent("GSMCOMMAND=5000,AT+CGDCONT=1,\"IP\",\"fleet.apn\",\"0.0.0.0\",0,0\r;$"));
    EXPECT_TRUE(Sent("GSMCOMMAND=60000,AT#SGACT=1,1,\"fleet\",\"Zq7pass\"\r;$"));
    EXPECT_TRUE(Log().contains("Config entered, please wait..."));
    EXPECT_TRUE(Log().contains("Get IP: : 10.64.12.7"));
    EXPECT_TRUE(Green(Lamp(7)) && form->GSMConnectServer->Enabled());

    form->GSMConnectServerClick(nullptr);
    EXPECT_TRUE(Log().contains("Connecting to server 203.0.113.5 port 2225"));
    EXPECT_TRUE(Sent("GSMCOMMAND=40000,AT#SD=1,0,2225,\"203.0.113.5\"\r;$"));
    EXPECT_TRUE(Sent("GSMCOMMAND=2000,+++;$"));
    EXPECT_EQ(Newest(), "Connection established!");
    EXPECT_TRUE(Green(Lamp(8)) && form->GSMDisconnectServer->Enabled());

    form->GSMDisconnectServerClick(nullptr);
    EXPECT_EQ(Newest(), "Connection closed");
    EXPECT_TRUE(Red(Lamp(8))); // a closed connection is not a passed step
    EXPECT_TRUE(form->GSMConnectServer->Enabled() && form->GSMDisconnectServer->Enabled());
    EXPECT_FALSE(ModemNow().socketOpen);

    form->GSMCallNumberClick(nullptr);
    EXPECT_TRUE(Sent("GSMCOMMAND=500,AT+FCLASS=8\r;"));
    EXPECT_TRUE(Sent("GSMCOMMAND=10000,ATD+79160000000\r;"));
    EXPECT_TRUE(Log().contains("Call started"));
    EXPECT_TRUE(Green(Lamp(10)));
    EXPECT_TRUE(ModemNow().calling);

    // minutes of the steps' waits, spent on the virtual clock
    EXPECT_GE(clock.NowMs() - start, 13500 + 13110 + 1320 + 4620 + 4620 + 220 + 77000 + 48400 + 3300 + 11550);

    // a later failed call leaves the lamp green; only the switch-off resets it
    ChangeModem([](TermSim::ModemScript& s) { s.callAnswers = false; });
    form->GSMCallNumberClick(nullptr);
    EXPECT_TRUE(Log().contains("NO CARRIER"));
    EXPECT_TRUE(Green(Lamp(10)));
    form->GSMOffClick(nullptr);
    for (int lamp : {1, 2, 4, 7, 10, 11})
        EXPECT_TRUE(Red(Lamp(lamp))) << lamp;
    EXPECT_FALSE(form->GSMCallNumber->Enabled());
    EXPECT_TRUE(form->GSMOn->Enabled());
}

TEST_F(GsmWizard, SimFailuresStopAtThePinSteps)
{
    // a wrong PIN three times locks the card
    form->GSMPinText->SetText("1111");
    PowerUp(false);
    for (int i = 0; i < 3; ++i) {
        form->GSMEnterPinClick(nullptr);
        EXPECT_TRUE(Log().contains("Incorrect PIN!"));
    }
    EXPECT_EQ(Newest(), "SIM PUK required");
    EXPECT_TRUE(Red(Lamp(2)));
    EXPECT_FALSE(form->GSMEnterConfig->Enabled());
    EXPECT_EQ(Log().count("Incorrect PIN!"), 3);

    // the second SIM's slot is empty: "CME ERROR: 10"
    ChangeModem([](TermSim::ModemScript& s) { s.sim[1] = TermSim::SimCard::Absent; });
    form->SIMComboBox->SetItemIndex(1);
    form->SIMComboBoxChange(nullptr);
    EXPECT_EQ(form->GSMPinText->Text(), form->SIM2PIN->Text());
    form->GSMOffClick(nullptr);
    form->GSMOnClick(nullptr);
    EXPECT_TRUE(Sent("WORKGSM=1,1;$"));
    form->GSMCheckPinClick(nullptr);
    EXPECT_EQ(Newest(), "SIM not inserted");
    EXPECT_FALSE(form->GSMEnterConfig->Enabled());
}

TEST_F(GsmWizard, NetworkAndServerFailuresNameTheirCause)
{
    struct Case {
        int registration;
        const char* line;
        bool passes;
    };
    for (const Case& c : {Case{0, "Not registered, ME is not currently searching a new operator to register to", false},
                          Case{2, "Not registered, but ME is currently searching a new operator to register to", false},
                          Case{3, "Registration denied", false}, Case{4, "Unknown registration error", false},
                          Case{5, "Registered, roaming", true}}) {
        ChangeModem([&](TermSim::ModemScript& s) { s.registration = c.registration; });
        PowerUp();
        form->GSMEnterConfigClick(nullptr);
        form->GSMCheckRegisterClick(nullptr);
        EXPECT_EQ(Newest(), c.line) << c.registration;
        EXPECT_EQ(Green(Lamp(5)), c.passes) << c.registration;
        EXPECT_EQ(form->GSMCheckGPRS->Enabled(), c.passes) << c.registration;
        EXPECT_EQ(form->GSMCallNumber->Enabled(), c.passes) << c.registration;
    }

    // registered in roaming; no GPRS offered by the base station
    ChangeModem([](TermSim::ModemScript& s) { s.gprs = false; });
    form->GSMCheckGPRSClick(nullptr);
    EXPECT_EQ(Newest(), "GPRS detached");
    EXPECT_FALSE(form->GSMConnectGPRS->Enabled());

    // GPRS back; a context already active passes; the server refuses the socket
    ChangeModem([](TermSim::ModemScript& s) {
        s.gprs = true;
        s.serverAccepts = false;
    });
    form->GSMConnectGPRSClick(nullptr);
    form->GSMConnectGPRSClick(nullptr);
    EXPECT_EQ(Newest(), "GPRS is already connected");
    EXPECT_TRUE(Green(Lamp(7)));
    form->GSMConnectServerClick(nullptr);
    EXPECT_EQ(Newest(), "Connection error!");
    EXPECT_TRUE(Log().contains("NO CARRIER")); // the reply's "< %s" line
    EXPECT_TRUE(Red(Lamp(8)));
    EXPECT_FALSE(form->GSMDisconnectServer->Enabled());
    EXPECT_FALSE(Sent("GSMCOMMAND=2000,+++;$"));
}

TEST_F(GsmWizard, SetupCommandsCountAsTheyShould)
{
    PowerUp();
    // a failing LED or error-mode command, and a failing AT#CAP=1, do not fail the step
    for (const char* at : {"GSMCOMMAND=200,AT#SLED=2,10,10\r;$", "GSMCOMMAND=200,AT+CMEE=1\r;$",
                           "GSMCOMMAND=200,AT#CAP=1\r;$"})
        terminal.Terminal().SetOverride(at, "GSMCOMMAND=\r\nERROR\r\n;");
    form->GSMEnterConfigClick(nullptr);
    EXPECT_EQ(Newest(), "Config entered");
    EXPECT_EQ(Log().count(">AT#SLED=2,10,10"), 1);
    EXPECT_EQ(Log().count(">AT+CMEE=1"), 1);
    EXPECT_EQ(Log().count(">AT#CAP"), 0);

    // a failing ATE0 fails it, and all 21 commands still go out
    terminal.Terminal().SetOverride("GSMCOMMAND=200,ATE0\r;$", "GSMCOMMAND=\r\nERROR\r\n;");
    terminal.Terminal().ClearLog();
    form->GSMEnterConfigClick(nullptr);
    EXPECT_EQ(Newest(), "Error");
    EXPECT_TRUE(Red(Lamp(4)));
    EXPECT_EQ(terminal.Sent().size(), 21u);
    EXPECT_EQ(terminal.Sent().back(), "GSMCOMMAND=200,AT#SHSSD=1\r;$");
}

TEST_F(GsmWizard, TerminalAbsentOrSilent)
{
    form->CloseDevice(form->FCurrentDevice);
    terminal.Link().Unplug();
    form->GSMOn->SetEnabled(true);
    form->GSMCheckRegister->SetEnabled(true);
    form->GSMOffClick(nullptr);
    EXPECT_EQ(Newest(), "Device is not connected");
    EXPECT_FALSE(form->GSMOn->Enabled());
    EXPECT_FALSE(form->GSMCheckRegister->Enabled());
    EXPECT_TRUE(form->GSMOff->Enabled());
    EXPECT_TRUE(Red(Lamp(1)) && Red(Lamp(11)));

    // a switch-off answer that is no record, then a modem that says nothing
    Attach(Modem());
    terminal.Terminal().SetOverride("WORKGSM=0;$", "ERROR");
    form->GSMOffClick(nullptr);
    EXPECT_EQ(Newest(), "Error: ERROR");
    EXPECT_FALSE(form->GSMOn->Enabled());
    terminal.Terminal().ClearFaults();
    form->GSMOnClick(nullptr);
    terminal.Terminal().SetSilence(true);
    form->GSMCheckRegisterClick(nullptr);
    EXPECT_EQ(Newest(), "No answer from device");
    form->GSMDisconnectServerClick(nullptr);
    EXPECT_EQ(Newest(), "No answer from the device");
}

TEST_F(GsmWizard, UnsendableValuesAreRefusedWhole)
{
    PowerUp();
    form->GSMEnterConfigClick(nullptr);
    // a quote would end the AT argument early; a number past the buffer is not cut
    form->apnapn->SetText("fleet\",\"evil");
    terminal.Terminal().ClearLog();
    form->GSMConnectGPRSClick(nullptr);
    EXPECT_TRUE(Newest().startsWith("Field APN holds the character \""));
    EXPECT_TRUE(terminal.Sent().empty());
    EXPECT_TRUE(Red(Lamp(7)));

    form->GSMCallNum->SetText(QString(120, QLatin1Char('7')));
    form->GSMCallNumberClick(nullptr);
    EXPECT_EQ(Newest(), "Command is too long");
    for (const std::string& s : terminal.Sent())
        EXPECT_EQ(s.find("ATD"), std::string::npos);

    form->GSMCallNum->SetText("+7916;GSMCOMMAND=1");
    terminal.Terminal().ClearLog();
    form->GSMCallNumberClick(nullptr);
    EXPECT_TRUE(Newest().startsWith("Field Number holds the character ;"));
    EXPECT_TRUE(terminal.Sent().empty());
}

TEST_F(GsmWizard, CallFailureCarriesTheReplyInBothLanguages)
{
    PowerUp();
    terminal.Terminal().SetOverride("GSMCOMMAND=10000,ATD+79160000000\r;", "GSMCOMMAND=NO CARRIER;");
    for (int language : {1, 0}) {
        form->FLanguage = language;
        form->GSMCallNumberClick(nullptr);
        EXPECT_EQ(Newest(), "< NO CARRIER;");
        EXPECT_EQ(form->HistoryMemo->Lines().Strings(1),
                  language ? "Error: NO CARRIER;" : "Ошибка набора номера: NO CARRIER;");
    }
}

TEST_F(GsmWizard, NoLogShowsThePinOrThePasswords)
{
    // The modem echoes until ATE0: the PIN and the GPRS login come back in its
    // replies, and a terminal's answer can carry a protection password.
    PowerUp(false);
    form->GSMEnterPinClick(nullptr);       // the echo of AT+CPIN="4921" is logged
    form->GSMConnectGPRSClick(nullptr);    // refused before set-up: the echo of AT#SGACT is logged
    terminal.Terminal().SetOverride("GSMCOMMAND=100,AT+CREG?\r;$",
                                    std::string("GSMCOMMAND=PASSWORD=") + kTerminalPassword + ";");
    form->GSMCheckRegisterClick(nullptr);
    terminal.Terminal().SetOverride("GSMCOMMAND=200,ATE0\r;$", std::string("GSMCOMMAND=PIN=") + kPin + ";");
    form->GSMEnterConfigClick(nullptr);
    form->FlushLog();

    EXPECT_TRUE(Log().contains("AT+CPIN=\"*\""));
    EXPECT_TRUE(Log().contains("AT#SGACT=1,1,\"*\",\"*\""));
    const QByteArray dialog = FileBytes(ProgramPath("dialog.txt"));
    EXPECT_FALSE(dialog.isEmpty());
    for (const char* secret : {kPin, kApnPassword, kTerminalPassword}) {
        EXPECT_FALSE(Log().contains(secret)) << secret;
        EXPECT_FALSE(dialog.contains(secret)) << secret;
        EXPECT_FALSE(form->StatusBar->Panels().Items(1)->Text().contains(secret)) << secret;
    }
    // the mirrors still show what the engineer is checking
    EXPECT_EQ(form->hjkxcv->Text(), kApnPassword);
}

TEST_F(GsmWizard, StoredMirrorTextsComeFromTheSettingsFile)
{
    EXPECT_EQ(form->GSMPortText->Text(), "2225");
    terminal.Detach();
    // a window built anew shows the stored texts until its first mirror update
    const auto storedTexts = [this] {
        form.reset();
        form = std::make_unique<TGpsConfForm>();
        return QStringList{form->GSMPinText->Text(), form->qzrtyu->Text(), form->hjkxcv->Text()};
    };
    EXPECT_EQ(storedTexts(), (QStringList{"0624", "fjvw", "fjvw"}));
    {
        TIniFile ini(SettingsFilePath());
        ini.WriteString("MISC", "GsmCheckPin", "1357");
        ini.WriteString("MISC", "GsmCheckPassword", "bench");
        ini.UpdateFile();
    }
    EXPECT_EQ(storedTexts(), (QStringList{"1357", "fjvw", "bench"}));
}
