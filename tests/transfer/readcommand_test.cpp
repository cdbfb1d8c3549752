// The read command's handshake against the simulated terminal: protection
// levels and the unlock by firmware band, the version and what it sets, the
// protected terminal of the search and the unstable-firmware warning. The
// settings are skipped ("do not read") unless a case reads them, so each
// case shows the handshake alone.
#include "readfixture.h"

#include "core/link/exchange.h"

namespace {

struct TPairLine {
    const char* ru;
    const char* en;
    // Language 0 gives the Russian text and any other number the English one, in step with the
    // form's FLanguage.
    QString In(int language) const { return QString::fromUtf8(language == 0 ? ru : en); }
};

// These texts are compared with whole log lines, not searched for inside them, so a changed word
// or an added full stop breaks the match.
const TPairLine ProtectedAll{"Параметры защищены паролем, снимите защиту в \"Безопасности\"",
                             "Parameters are password protected. Remove the protection in the Security tab"};
const TPairLine Unlocked{"Защита отключена на время подключения прибора",
                         "Protection is disabled at the time of connecting the device"};
const TPairLine ProtectedServer{"IP и порт сервера защищены паролем, снимите защиту в \"Безопасности\"",
                                "Server parameters are password protected. Remove the protection in the Security tab"};
// With the settings skipped by option, this line is the sign that the read got past the handshake.
const TPairLine NotRead{"Параметры не были считаны", "Settings are not read"};
const TPairLine NoPassword{
    "Пароль защиты не задан или содержит недопустимые символы, защита не снята",
    "The protection password is not set or holds characters that are not allowed; the protection is not lifted"};

class ReadCommand : public ReadFixture {};

} // namespace

TEST_F(ReadCommand, HandshakeByBandLevelAndPassword)
{
    // The old query opens each handshake, before the version is known. The version then decides
    // what follows: 7.23 gets the old query a second time, while 7.24 gets the current one.
    const std::string old = "GSM_GET_SPASSWORD$", version = "FL_READ_VERSION$", state = "GSUPERPASSWORD";
    struct Case {
        const char* name;
        std::string version;
        // The level decides what a refused password does. At level 2 the read stops; at level 1 it
        // goes on after the line about the server parameters, and at level 3 it goes on without a
        // protection line.
        int level;
        // An empty password, or one holding characters that commands use themselves such as ";",
        // "=" and "$", is never sent. The read then logs NoPassword and goes on even at level 2,
        // unlike after a refused password.
        QString typed; // protection password on the Security page
        std::vector<std::string> sent;
        std::vector<TPairLine> logged;
        std::vector<TPairLine> notLogged;
        QString superLevel;
        bool goesOn; // the read reaches its end (here: the skip by option)
        // The terminal's own password as the old query reported it, kept
        // for the Security page's comparison; the current query's level
        // replaces it.
        std::string reported;
    } cases[] = {
        {"OldBandLevel1", "JUNT-7.23;", 1, "", {old, version, old}, {NotRead}, {ProtectedAll}, "1", true, "Pass2345"},
        {"OldBandLevel2", "JUNT-7.23;", 2, "", {old, version, old}, {ProtectedAll, NotRead}, {Unlocked}, "2", true,
         "Pass2345"},
        {"CurrentBandUnprotected", "JUNT-7.24;", 0, "Pass2345", {old, version, state}, {NotRead}, {Unlocked}, "0", true, ""},
        {"Level2RightPassword", "JUNT-12.84;", 2, "Pass2345",
         {old, version, state, "ENTERSPASSWORD=Pass2345;"}, {Unlocked, NotRead}, {}, "2", true, ""},
        // stopped before the current query's level is kept: the old query's state stays
        {"Level2WrongPassword", "JUNT-12.84;", 2, "Wrong234",
         {old, version, state, "ENTERSPASSWORD=Wrong234;"}, {ProtectedAll}, {NotRead, Unlocked}, "2", false,
         "Pass2345"},
        {"Level2NoPassword", "JUNT-12.84;", 2, "", {old, version, state}, {NoPassword, NotRead}, {Unlocked}, "2", true, ""},
        {"Level2PasswordOfBadCharacters", "JUNT-12.84;", 2, "Pass;=$1", {old, version, state},
         {NoPassword, NotRead}, {Unlocked}, "2", true, ""},
        {"Level1WrongPassword", "JUNT-12.84;", 1, "Wrong234",
         {old, version, state, "ENTERSPASSWORD=Wrong234;"}, {ProtectedServer, NotRead}, {Unlocked}, "1", true, ""},
        {"Level3WrongPassword", "JUNT-12.84;", 3, "Wrong234",
         {old, version, state, "ENTERSPASSWORD=Wrong234;"}, {NotRead}, {Unlocked, ProtectedServer, ProtectedAll}, "3",
         true, ""},
    };
    for (const Case& c : cases)
        for (int language : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (language == 0 ? " ru" : " en"));
            // This has to come first: it detaches the last terminal, empties the log, unticks the
            // skip option and clears the typed password. Anything set before it would be lost.
            NextCase(language);
            Attach(Terminal(c.version, c.level));
            form->UnReadBox->SetChecked(true);
            form->qwbnmzpk->SetText(c.typed);
            // No level is shown as "?", so a caption the read failed to write cannot pass for one
            // left by the row before.
            form->SuperLevel->SetCaption("?");
            // The result is true even for Level2WrongPassword, where the read stops. It does not
            // tell a refused unlock from a finished read; the log and the button image checked
            // below do.
            EXPECT_TRUE(form->Button1Click(nullptr));
            // The handshake's own commands; the board read follows them when
            // the read goes on.
            std::vector<std::string> handshake = Sent();
            // If the read stopped early, GHARDWARE$ is not found, nothing is cut off, and the
            // whole list is compared. A command sent after the refusal would therefore show up.
            handshake.erase(std::find(handshake.begin(), handshake.end(), "GHARDWARE$"), handshake.end());
            EXPECT_EQ(handshake, c.sent);
            for (const TPairLine& line : c.logged)
                EXPECT_TRUE(Logged(line.In(language))) << line.en << "\n" << Lines().join('\n').toStdString();
            for (const TPairLine& line : c.notLogged)
                EXPECT_FALSE(Logged(line.In(language))) << line.en;
            EXPECT_EQ(form->SuperLevel->Caption(), c.superLevel);
            // The level digit alone: no password in a control.
            EXPECT_EQ(form->CurrentSuper->Caption(), c.superLevel);
            EXPECT_EQ(form->FReportedSuperPassword, c.reported);
            // The version line comes only when the handshake let the read go on.
            EXPECT_EQ(Lines().filter(language == 0 ? QString::fromUtf8("Версия прошивки") : "Firmware version").size(),
                      c.goesOn ? 1 : 0);
            // The window is reused, and the case before Level2WrongPassword ends with image 7. The
            // -1 therefore means that the old mark was taken away, not just that no new one was
            // set.
            EXPECT_EQ(form->Button5->ImageIndex(), c.goesOn ? 7 : -1);
        }
}

TEST_F(ReadCommand, InstallerOfTheProtectionIsShown)
{
    for (int language : {0, 1}) {
        NextCase(language);
        TermSim::Profile p = Terminal("JUNT-12.84;", 2);
        p.installer = "ACME";
        Attach(p);
        form->UnReadBox->SetChecked(true);
        // The right password lets the read pass level 2, so the installer is checked on a read
        // that is not refused.
        form->qwbnmzpk->SetText("Pass2345");
        EXPECT_TRUE(form->Button1Click(nullptr));
        const QString line = QString::fromUtf8(language == 0 ? "Защиту установил: ACME;" : "Protected by: ACME;");
        // The whole content is compared, and NextCase does not clear these two memos. The second
        // language must therefore replace the line of the first rather than add to it.
        EXPECT_EQ(form->MemoInstaller->Lines().ToStringList(), QStringList{line});
        EXPECT_EQ(form->Memo2->Lines().ToStringList(), QStringList{line});
        EXPECT_TRUE(Logged(line));
    }
}

TEST_F(ReadCommand, RefusedUnlockAtLevel2KeepsTheFields)
{
    Attach(Terminal("JUNT-12.84;", 2));
    // The skip option is not ticked here, so it is the refusal, not the option, that has to keep
    // the read away from the fields.
    form->qwbnmzpk->SetText("Wrong234");
    form->Edit1->SetText("777");
    EXPECT_TRUE(form->Button1Click(nullptr));
    EXPECT_EQ(Text("Edit1"), "777"); // no reset ran
    EXPECT_FALSE(Lines().join('\n').contains("not built yet"));
}

TEST_F(ReadCommand, ProtectionAnswersThatFail)
{
    // Protection queries are given up after five sends. StateShortButOurs is the exception: its
    // answer carries the full key, so it is taken at once, and with no digit after the key the
    // level counts as 0. "SUPERPASSWOR=2;" holds a digit, but its key is wrong, so it is asked
    // again.
    struct Case {
        const char* name;
        std::string command;
        std::string answer; // empty: silence
        size_t times;       // the command sent
        const char* logged;
        // The two queries stand in for each other. When the old one is silent the current one
        // still gives level 2, and when the current one is silent the level from the old one
        // remains.
        QString superLevel;
    } cases[] = {
        {"OldQuerySilent", "GSM_GET_SPASSWORD$", "", 5, "Error reading additional password", "2"},
        // the level of the old query stays
        {"StateSilent", "GSUPERPASSWORD", "", 5, "Error reading level of protection", "2"},
        {"StateShortAndNotOurs", "GSUPERPASSWORD", "SUPERPASSWOR=2;", 5, "Error reading level of protection", "2"},
        {"StateShortButOurs", "GSUPERPASSWORD", "SUPERPASSWORD=", 1, "Settings are not read", "0"},
        {"UnlockSilent", "ENTERSPASSWORD=Pass2345;", "", 5, "Error temporarily unprotect", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        Attach(Terminal("JUNT-12.84;", 2));
        form->UnReadBox->SetChecked(true);
        form->qwbnmzpk->SetText("Pass2345");
        form->SuperLevel->SetCaption("?");
        terminal.Terminal().SetOverride(c.command, c.answer);
        // None of these failures turns the result of the command to false; they are told apart by
        // the logged line and the number of sends.
        EXPECT_TRUE(form->Button1Click(nullptr));
        const std::vector<std::string> sent = Sent();
        EXPECT_EQ(size_t(std::count(sent.begin(), sent.end(), c.command)), c.times);
        EXPECT_TRUE(Logged(c.logged)) << Lines().join('\n').toStdString();
        EXPECT_EQ(form->SuperLevel->Caption(), c.superLevel);
    }
}

TEST_F(ReadCommand, VersionSetsNumberAndModelFlags)
{
    struct Case {
        std::string version;
        // The number is the version's digits with the dot dropped, so it does not follow version
        // order: 12.5 gives 125, which is below the 910 border, while 12.10 gives 1210, which is
        // above it.
        int32_t number;
        int glonass;
        bool hexlJunt;
        // This holds what is expected of the model apart from its number. HEXL-12.10 has false
        // here, yet the flag ends up set because 1210 is not below 910.
        bool gated;
    } cases[] = {
        {"DURM-7.3;", 73, 1, false, false},
        {"HEXL-12.10;", 1210, 0, true, false},
        {"GORT-12.5;", 125, 0, false, false},
        {"FENX-12.84;", 1284, 0, false, true},
        {"CORV-4.5;", 45, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        NextCase();
        Attach(Terminal(c.version));
        form->UnReadBox->SetChecked(true);
        EXPECT_TRUE(form->Button1Click(nullptr));
        EXPECT_EQ(form->FFirmwareNumber, c.number);
        EXPECT_EQ(form->FInternalGlonass, c.glonass);
        EXPECT_EQ(form->FModelHexlJunt, c.hexlJunt);
        // From firmware 910 on the board read counts every option by its bit.
        EXPECT_EQ(form->FHardwareGated, c.gated || c.number >= 910);
        // Ten bytes are read, line ends shown as ";".
        QString shown = QString::fromStdString(c.version + "\r\n").left(10);
        shown.replace('\r', ';').replace('\n', ';');
        EXPECT_EQ(form->PanelFirmware->Caption(), shown);
        EXPECT_EQ(form->Panel16->Caption(), "Ver. " + shown);
        EXPECT_TRUE(Logged(QString("Firmware version %1 (%2)").arg(shown).arg(c.number)));
        if (c.gated) {
            EXPECT_TRUE(form->Label159->isHidden());
        }
    }
}

TEST_F(ReadCommand, VersionAnswersThatFail)
{
    // A version that is too short may be a broken transfer and is asked again, five times in all.
    // A complete one with an unknown model is final after the first answer, since asking again
    // would bring the same text.
    struct Case {
        const char* name;
        std::string answer;
        size_t times;
        TPairLine logged;
    } cases[] = {
        {"EightBytesRetried", "FENX-7.3", 5, {"Ошибка чтения версии устройства", "Error reading version of the device"}},
        {"UnknownModelAtOnce", "ABCD-1.2;", 1, {"Неизвестная версия ABCD-1.2;", "Unknown version ABCD-1.2;"}},
    };
    for (const Case& c : cases)
        for (int language : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (language == 0 ? " ru" : " en"));
            NextCase(language);
            Attach(Terminal("JUNT-12.84;"));
            terminal.Terminal().SetOverride("FL_READ_VERSION$", c.answer);
            // Unlike a failed protection query, a failed version query makes the command return
            // false: the steps after it depend on the firmware number.
            EXPECT_FALSE(form->Button1Click(nullptr));
            const std::vector<std::string> sent = Sent();
            EXPECT_EQ(size_t(std::count(sent.begin(), sent.end(), "FL_READ_VERSION$")), c.times);
            EXPECT_EQ(sent.back(), "FL_READ_VERSION$"); // nothing after it
            EXPECT_TRUE(Logged(c.logged.In(language))) << Lines().join('\n').toStdString();
        }
}

TEST_F(ReadCommand, SerialRangesAndTheLockMaskComeFromTheRead)
{
    // The rows sit on the borders. Range A is off at 2000000 and on from 2000001; B is off at
    // 2200000 and on at 2200001. At 8210000 only A is left, and at 8220000 both are off.
    struct Case {
        const char* serial;
        bool a;
        bool b;
    } cases[] = {
        {"2000000", false, false}, {"2000001", true, false}, {"2200000", true, false},
        {"2200001", true, true},   {"8210000", true, false}, {"8220000", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        NextCase();
        TermSim::Profile p = Terminal("JUNT-12.84;");
        // Attach swaps only the profile's default serial for a short-budget one, so the serials
        // set here reach the window unchanged.
        p.serial = c.serial;
        Attach(p);
        form->UnReadBox->SetChecked(true);
        // These stand for what an earlier terminal left behind. They are not zero, so the zeros
        // expected below can only come from this read.
        ParameterLockMask = 3;
        form->FHardwareMask = 0xFF;
        EXPECT_TRUE(form->Button1Click(nullptr));
        EXPECT_EQ(form->FSerialRangeA, c.a);
        EXPECT_EQ(form->FSerialRangeB, c.b);
        // The lock and the hardware word are the board read's to fill again.
        EXPECT_EQ(ParameterLockMask, 0u);
        EXPECT_EQ(form->FHardwareMask, 0u);
    }
}

TEST_F(ReadCommand, TerminalTheSearchFoundProtectedShowsTheSecurityPage)
{
    for (int language : {0, 1}) {
        NextCase(language);
        Attach(Terminal("JUNT-12.84;", 2));
        // The family name is the only mark of a protected terminal here. The same version and
        // level without it get the full handshake, as in the table above. NextCase clears the
        // family, so it is set afterwards in each pass.
        form->FCurrentDevice.Firmware.Family = "LOCK";
        EXPECT_TRUE(form->Button1Click(nullptr));
        EXPECT_EQ(Sent(), std::vector<std::string>{"GSM_GET_SPASSWORD$"});
        EXPECT_TRUE(Logged(TPairLine{"Считывание версии устройства невозможно", "Unable to read firmware version"}.In(
            language)));
        EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet14);
    }
}

TEST_F(ReadCommand, UnstableFirmwareIsWarnedOf)
{
    // The rows stand at the edges of the warned versions: 9.50 to 9.59 are warned of and 9.49 and
    // 9.60 are not; 12.11 is still warned of and 12.12 no longer.
    struct Case {
        std::string version;
        bool warned;
    } cases[] = {{"JUNT-9.49;", false}, {"JUNT-9.50;", true},  {"JUNT-9.59;", true},
                 {"JUNT-9.60;", false}, {"JUNT-12.11;", true}, {"JUNT-12.12;", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        NextCase();
        // The fake dialogs keep their record across cases and NextCase does not empty it. Without
        // this line a warning from one version would be counted again for the next.
        dialogs->Calls.clear();
        Attach(Terminal(c.version));
        form->UnReadBox->SetChecked(true);
        EXPECT_TRUE(form->Button1Click(nullptr));
        EXPECT_EQ(dialogs->Count(TDialogCall::Message), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_EQ(dialogs->Last(TDialogCall::Message)->text,
                      "This version of firmware is unstable. We recommend you to update firmware.");
            EXPECT_EQ(dialogs->Last(TDialogCall::Message)->caption, "Firmware update");
        }
    }
}

TEST_F(ReadCommand, OpenFailureEndsAtOnce)
{
    Attach(Terminal("JUNT-12.84;"));
    // The link is pulled after Attach, so the window still has a current device and the failure
    // comes from opening it, not from having none selected.
    terminal.Link().Unplug();
    EXPECT_FALSE(form->Button1Click(nullptr));
    EXPECT_TRUE(Logged("Error opening USB port"));
}

TEST_F(ReadCommand, ConnectionReadsTheTerminal)
{
    Attach(Terminal("JUNT-12.84;"));
    // The skip option is not ticked, so each attempt goes on into the settings and fails there.
    // The connection then repeats the whole read, version query included, before it gives up.
    form->SuperUpdateClick(nullptr);
    const std::vector<std::string> sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "FL_READ_VERSION$"), 3); // three reads, each failed
    // The serial is the one Attach puts in place of the profile's default.
    EXPECT_TRUE(Logged("Could not read the settings of device 0250000"));
    EXPECT_FALSE(Logged("Device with a serial number 0250000 has successfully connected"));

    NextCase();
    Attach(Terminal("JUNT-12.84;"));
    // With the settings skipped, the same terminal counts as connected: a read that ends by the
    // option is a success for the connection.
    form->UnReadBox->SetChecked(true);
    form->SuperUpdateClick(nullptr);
    EXPECT_TRUE(Logged("Device with a serial number 0250000 has successfully connected"));
}
