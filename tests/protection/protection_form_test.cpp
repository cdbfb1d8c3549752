// The Security page's set and clear, the erase and the configuration lock,
// driven on the main window against the simulated terminal; and no secret in
// the files these operations write.
#include "common/simwindow.h"
#include "core/services/clock.h"
#include "core/frame/gpsconfform.h"
#include "core/protection/lockconfig.h"
#include "core/services/programdir.h"
#include "core/protection/protection.h"
#include "core/protection/trackerase.h"
#include "vcl/dialogs_fake.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Operates the Security page, erase and lock controls with a simulated terminal attached, and
// judges the outcome by the commands received, the terminal's profile, the history log and the
// files on disk. Attach has to come before an operation that sends, because it also sets the
// serial used in file names and the firmware number that selects the command form. Answers are
// overridden per exact command text before the click that sends it. Tables of cases share one
// window and reset it between cases. Waiting runs on a virtual clock installed for the lifetime of
// the fixture.
constexpr const char* Serial = "0250000"; // a short answer budget keeps silent cases brief

// A file that cannot be opened reads as empty, so a check that something is absent needs a
// separate check that the file has content.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives bare names in sorted order, and an empty list when the folder does not exist.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Holds the window, its terminal and the replaced clock. The program directory is shared by the
// tests, so files are wiped before a window is built and not afterwards.
class ProtectionForm : public ::testing::Test {
protected:
    // Pauses, time budgets and a silent terminal's reads cost virtual time.
    ProtectionForm() : realClock(SetClock(&clock)) {}
    // TearDown has destroyed the window by now; the former clock must be back before the virtual
    // one is destroyed with the members.
    ~ProtectionForm() override { SetClock(realClock); }

    void SetUp() override
    {
        // Leftovers of an earlier test would otherwise satisfy or break the checks on files.
        RemoveFiles();
        form = std::make_unique<TGpsConfForm>();
        // The expected log lines are the English ones.
        form->FLanguage = 1;
    }
    void TearDown() override
    {
        // The terminal is attached to the window, so it is detached while the window still exists.
        Detach();
        form.reset();
    }
    // The next case of a table on the same window (a window takes long to
    // build): no terminal, no files, an empty log and no failure mark.
    void NextCase()
    {
        // Tolerates a window with nothing attached, which is the state at the first case of a
        // table.
        Detach();
        RemoveFiles();
        form->HistoryMemo->Lines().Clear();
        // Setting an invalid QVariant removes a dynamic property, so a failure mark of the
        // previous case cannot be taken for one of the next.
        form->Button5->setProperty("ImageIndex", QVariant());
    }
    void RemoveFiles()
    {
        // Clears the log of attempts, the password files and the lock files.
        QFile::remove(PassLogPath());
        QDir(ProgramPath("PASS")).removeRecursively();
        QDir(ProgramPath("EECONF")).removeRecursively();
        // Covers a plain file under this name, which the recursive removal of a directory does not
        // deal with.
        QFile::remove(ProgramPath("EECONF"));
    }
    void Detach() { terminal.Detach(); }

    // A terminal of this version attached on the maker's branch and connected.
    void Attach(const std::string& version, int level = 0, const std::string& password = "Kept2345",
                TSimBranch branch = TSimBranch::Zdusb)
    {
        // The profile is filled before it is handed over; later changes go through UpdateProfile.
        TermSim::Profile p;
        p.serial = Serial;
        p.version = version;
        p.protectionLevel = level;
        p.password = password;
        terminal.Attach(*form, p, branch);
        TGpsConfForm& f = *form;
        // The caption is where the password file, the log of attempts and the lock folder get
        // their serial from.
        f.SerNum->SetCaption(Serial);
        // "JUNT-12.84;" has its dash at 4 and its dot at 7, giving 12 * 100 + 84 = 1284. stoi
        // stops at the ";". The minor part needs two digits, as in 7.00 for 700.
        const int dash = int(version.find('-'));
        const int dot = int(version.find('.'));
        f.FFirmwareNumber = std::stoi(version.substr(dash + 1, dot - dash - 1)) * 100 + std::stoi(version.substr(dot + 1));
    }

    QString Log() const { return form->HistoryMemo->Lines().Text(); }
    bool Logged(const char* text) const { return Log().contains(QString::fromUtf8(text)); }
    std::vector<std::string> Sent() const { return terminal.Sent(); }
    // Returned by value, so it is a snapshot: call it again after an operation to see the change.
    TermSim::Profile Terminal() const { return terminal.Terminal().CurrentProfile(); }

    // Declared before realClock, whose initialiser takes this object's address, and before the
    // window that waits on it.
    TVirtualClock clock;
    // The clock that was installed before the fixture, kept to be put back.
    TClock* realClock;
    TScopedDialogs dialogs;
    std::unique_ptr<TGpsConfForm> form;
    TSimWindow terminal;
};

// --- set and clear, by firmware band and answer -----------------------------

TEST_F(ProtectionForm, SetAcceptedInEveryBand)
{
    // The versions sit at the edges of the command forms. 7.00 runs level and password together,
    // as in "2Abcd2345"; 7.20 and 10.19 use SUPERPASSWORD with the two separated by a comma; 10.20
    // adds the installer text after "::".
    struct Case {
        std::string version;
        std::string command;
        const char* accepted;
    } cases[] = {
        {"JUNT-7.00;", "GSM_SET_SPASSWORD,2Abcd2345$", "Password is set"},
        {"JUNT-7.20;", "SUPERPASSWORD=2,Abcd2345;", "The device is protected"},
        {"JUNT-10.19;", "SUPERPASSWORD=2,Abcd2345;", "The device is protected"},
        {"JUNT-10.20;", "SUPERPASSWORD=2,Abcd2345::ACME, +7 900;", "The device is protected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        NextCase();
        Attach(c.version);
        TGpsConfForm& f = *form;
        f.SuperBox->SetItemIndex(2);
        f.qwbnmzpk->SetText("Abcd2345");
        // Filled in for the older versions too, which shows that the text stays out of their
        // commands.
        f.Installer->SetText("ACME, +7 900");
        f.CheckBox55->SetChecked(true);
        f.SetSuper->Click();
        ASSERT_FALSE(Sent().empty());
        EXPECT_EQ(Sent().front(), c.command);
        EXPECT_TRUE(Logged(c.accepted)) << Log().toStdString();
        EXPECT_TRUE(Logged("Protection is installed, reconnect the device"));
        // The log could claim success by itself; the profile shows that the terminal took level
        // and password.
        EXPECT_EQ(Terminal().protectionLevel, 2);
        EXPECT_EQ(Terminal().password, "Abcd2345");
        // the password file and the log of attempts
        EXPECT_EQ(LoadPasswordFile(Serial), std::optional<std::string>("Abcd2345"));
        // The attempt is written first and the result on a line of its own, which the leading line
        // break in the check confirms. The password must appear in neither.
        const QByteArray passlog = FileBytes(PassLogPath());
        EXPECT_TRUE(passlog.startsWith("0250000 try to setup password - "));
        EXPECT_TRUE(passlog.contains("\r\n0250000 protected (level 2) - "));
        EXPECT_FALSE(passlog.contains("Abcd2345"));
    }
}

TEST_F(ProtectionForm, SetAndClearAnswersOfNewerFirmware)
{
    // The count of commands tells two failures apart. A silent or too short answer is retried
    // until ten commands have gone out, while an answer of sufficient length is judged at once, so
    // a refusal or a wrong answer costs one command.
    struct Case {
        const char* name;
        bool clear;
        int terminalLevel;
        std::string override; // answer to the command; "-" silent
        const char* logged;
        const char* passlog;  // a line the log of attempts must hold, or ""
        int commands;         // sent in all
    } cases[] = {
        {"SetRefused", false, 2, "", "Password does not match, remains level of protection 2",
         "password does not match - remains level 2", 1},
        {"SetSilent", false, 0, "-", "Failed to configure device password", "", 10},
        {"SetShort", false, 0, "SUPERPASSWORD=", "Failed to configure device password", "", 10},
        {"SetWrong", false, 0, "XUPERPASSWORD=1,Abcd2345;", "(wrong answer *************=*,********;)", "", 1},
        {"ClearAccepted", true, 2, "", "Password is cleared, reconnect the device", "protection cleared (level 0)", 1},
        {"ClearRefused", true, 3, "SUPERPASSWORD=3;\r\n", "Password does not match, remains level of protection 3",
         "password does not match - remains level 3", 1},
        {"ClearSilent", true, 2, "-", "Error clearing password", "", 10},
        {"ClearWrong", true, 2, "NO SUCH COMMAND, SORRY;",
         "Error removing device password (wrong answer ** **** *******, *****;)", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        // A clear needs the terminal's password to equal the typed one. For a set the terminal
        // keeps another, so SetRefused, with level 2 already active, is turned down by the
        // simulator itself.
        Attach("JUNT-12.84;", c.terminalLevel, c.clear ? "Abcd2345" : "Kept2345");
        TGpsConfForm& f = *form;
        f.SuperBox->SetItemIndex(1);
        f.qwbnmzpk->SetText("Abcd2345");
        f.CheckBox55->SetChecked(true);
        // Must match the sent text exactly for the override to apply. With no installer entered
        // the set still carries the "::", while the clear has no such part.
        const std::string command = c.clear ? "SUPERPASSWORD=0,Abcd2345;" : "SUPERPASSWORD=1,Abcd2345::;";
        // "-" registers an empty answer, which makes the terminal silent; an empty entry in the
        // table leaves the simulator's own answer in place.
        if (!c.override.empty())
            terminal.Terminal().SetOverride(command, c.override == "-" ? std::string() : c.override);
        (c.clear ? f.ClearSuper : f.SetSuper)->Click();
        // Wrong answers are logged with letters and digits starred and punctuation kept:
        // "XUPERPASSWORD=1," shows as "*************=*,".
        EXPECT_TRUE(Logged(c.logged)) << Log().toStdString();
        EXPECT_EQ(int(Sent().size()), c.commands);
        if (*c.passlog) {
            EXPECT_TRUE(FileBytes(PassLogPath()).contains(c.passlog));
        }
        EXPECT_FALSE(Log().contains("Abcd2345"));
        // The advice to reconnect belongs to success alone; after a failure it would suggest that
        // the change had been made.
        EXPECT_FALSE(Logged("reconnect the device") && !QString(c.name).endsWith("Accepted"));
    }
}

TEST_F(ProtectionForm, EchoesCutAnywhereShowNoPieceOfTheSecrets)
{
    Attach("JUNT-10.20;");
    TGpsConfForm& f = *form;
    f.SuperBox->SetItemIndex(2);
    // Has no character in common with the installer text below, case considered. The final check
    // relies on that to tell a leaked password character from a permitted installer one.
    f.qwbnmzpk->SetText("w7Er8Ty5");
    f.Installer->SetText("Zed Co");
    // 33 characters long, so the loop cuts at 1 to 18. At 18 the piece is "Er8Ty5::Zed Co;", which
    // begins inside the password, where masking cannot go by the command's head.
    const std::string command = "SUPERPASSWORD=2,w7Er8Ty5::Zed Co;";
    const std::string echo = command + "\r\n";
    // the echo cut at every place after the head's first character that
    // still leaves an answer long enough to be judged (read up to its ";"):
    // a wrong answer, logged
    for (size_t from = 1; from + 15 <= command.size(); ++from) {
        const std::string piece = echo.substr(from);
        SCOPED_TRACE(piece);
        // The last argument limits the override to one use, so it is set again for each cut.
        terminal.Terminal().SetOverride(command, piece, 1);
        // Emptied so that the search below finds the line of this cut and not an earlier one.
        f.HistoryMemo->Lines().Clear();
        f.SetSuper->Click();
        const QString log = Log();
        const qsizetype at = log.indexOf("(wrong answer ");
        ASSERT_GE(at, 0) << log.toStdString();
        // "(wrong answer " has 14 characters; the text from there to the next closing bracket is
        // what the user sees of the answer.
        const QString shown = log.mid(at + 14, log.indexOf(')', at) - at - 14);
        // a leading piece of the command's head may show; nothing after it
        qsizetype i = 0;
        // Skips at most 16 characters, the length of "SUPERPASSWORD=2,", and stops at the first
        // difference from the command.
        while (i < shown.size() && i < 16 && shown[i] == QLatin1Char(command[size_t(i)]))
            ++i;
        // What remains may contain punctuation, stars and characters of the installer text, but no
        // other letter or digit.
        for (; i < shown.size(); ++i)
            EXPECT_FALSE(shown[i].isLetterOrNumber() || QString("Zed Co").contains(shown[i])) << shown.toStdString();
    }
}

TEST_F(ProtectionForm, OldFirmware)
{
    // 7.19 lies just below the change to SUPERPASSWORD at 7.20. Here the program itself compares
    // the typed password with the one the terminal reported.
    Attach("JUNT-7.19;", 2, "Kept2345");
    TGpsConfForm& f = *form;
    // the read finds level 2 and the terminal's own password, which no
    // control shows
    f.UnReadBox->SetChecked(true);
    // The read has to come first, because it fills the reported password that the set and the
    // clear are compared with.
    ASSERT_TRUE(f.Button1Click(nullptr));
    EXPECT_EQ(f.CurrentSuper->Caption(), "2");
    EXPECT_EQ(f.SuperLevel->Caption(), "2");
    // Drops the commands of the read, so Sent() shows just what the buttons cause.
    terminal.Terminal().ClearLog();

    // another password than the reported one: nothing is sent
    f.qwbnmzpk->SetText("Abcd2345");
    f.CheckBox55->SetChecked(true);
    f.SetSuper->Click();
    f.ClearSuper->Click();
    EXPECT_TRUE(Sent().empty());
    // One refusal from the set and one from the clear.
    EXPECT_EQ(Log().count("Password in the program and the device does not match"), 2);
    const QByteArray passlog = FileBytes(PassLogPath());
    EXPECT_TRUE(passlog.contains("0250000 does not match - "));
    EXPECT_TRUE(passlog.contains("0250000 password does not match - "));

    // the reported password sets the protection again
    f.qwbnmzpk->SetText("Kept2345");
    f.SuperBox->SetItemIndex(1);
    f.SetSuper->Click();
    ASSERT_EQ(Sent().size(), 1u);
    // The old form has no separator: the level digit 1 is followed directly by the password.
    EXPECT_EQ(Sent()[0], "GSM_SET_SPASSWORD,1Kept2345$");
    EXPECT_TRUE(Logged("Password is set"));
    EXPECT_EQ(Terminal().protectionLevel, 1);

    // and the clear sends the clearing password of the settings
    terminal.Terminal().ClearLog();
    // The typed password still has to match the reported one, but what goes out after the digit 0
    // is this setting.
    f.FSettings.ClearPassword = "Zz9Zz9Zz";
    f.ClearSuper->Click();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], "GSM_SET_SPASSWORD,0Zz9Zz9Zz$");
    EXPECT_TRUE(Logged("Password is cleared, reconnect the device"));
    EXPECT_FALSE(Log().contains("Zz9Zz9Zz"));
    EXPECT_EQ(Terminal().protectionLevel, 0);

    // six other bytes; then fewer than six ten times
    terminal.Terminal().ClearLog();
    // Six bytes are enough for the old command's answer to be judged, so this one fails without a
    // retry and is logged as five stars and the "!".
    terminal.Terminal().SetOverride("GSM_SET_SPASSWORD,2Kept2345$", "ERROR!", 1);
    f.SuperBox->SetItemIndex(2);
    f.CurrentSuper->SetCaption("0");
    f.SetSuper->Click();
    EXPECT_TRUE(Logged("Failed to configure additional password: *****!"));
    // Four bytes are too few, so the command is repeated ten times. With the single attempt before
    // it that makes the 11 counted below.
    terminal.Terminal().SetOverride("GSM_SET_SPASSWORD,2Kept2345$", "SET_");
    f.SetSuper->Click();
    EXPECT_TRUE(Logged("Error sending data to the device"));
    EXPECT_EQ(Sent().size(), 11u);

    // the reported password goes with the connection
    EXPECT_EQ(f.FReportedSuperPassword, "Kept2345");
    // Without this a password reported by one device would be compared with the input for the
    // next.
    f.ClearDeviceStatus();
    EXPECT_TRUE(f.FReportedSuperPassword.empty());
}

TEST_F(ProtectionForm, RefusedBeforeAnythingIsSent)
{
    Attach("JUNT-12.84;");
    TGpsConfForm& f = *form;
    f.CheckBox55->SetChecked(true);
    // Seven characters, one short of the required length.
    f.qwbnmzpk->SetText("Abcd234");
    EXPECT_FALSE(f.SetSuper->Enabled());
    EXPECT_FALSE(f.ClearSuper->Enabled());
    // A disabled button ignores Click, so the handler is called directly to reach its own length
    // check.
    f.SetSuperClick(nullptr);
    EXPECT_TRUE(Logged("Password must be 8 characters long"));
    // The attempt is noted before the password is judged, so refused attempts are in the log as
    // well.
    EXPECT_TRUE(FileBytes(PassLogPath()).startsWith("0250000 try to setup password - "));

    f.qwbnmzpk->SetText("Abcd2345");
    EXPECT_TRUE(f.SetSuper->Enabled() && f.ClearSuper->Enabled());
    f.Installer->SetText("ACME; IP=1.2.3.4");
    f.SetSuper->Click();
    EXPECT_TRUE(Logged("Field Installer holds characters that cannot be sent to the device"));
    f.Installer->SetText("ACME");
    // From 10.20 on, colons separate the password from the installer text, so a colon inside the
    // password would make the command ambiguous.
    f.qwbnmzpk->SetText("Abc:2345"); // set by code: no key filter
    f.SetSuper->Click();
    EXPECT_TRUE(Logged("Field qwbnmzpk holds characters"));
    // Covers the three refusals together: length, installer and password characters.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ProtectionForm, RandomPasswordAndLevelZero)
{
    Attach("JUNT-12.84;");
    TGpsConfForm& f = *form;
    // Starts unticked to show that making a random password ticks it, as checked below.
    f.CheckBox55->SetChecked(false);
    f.RandomPassword->SetChecked(true);
    f.SuperBox->SetItemIndex(1);
    f.qwbnmzpk->SetText("Abcd2345");
    f.SetSuper->Click();
    const std::string made = f.qwbnmzpk->Text().toStdString();
    ASSERT_EQ(made.size(), 8u);
    EXPECT_NE(made, "Abcd2345");
    // The made password keeps to the alphabet, so it holds nothing that the commands or the
    // character check would refuse.
    for (char c : made)
        EXPECT_NE(std::string(PasswordAlphabet).find(c), std::string::npos);
    EXPECT_TRUE(f.CheckBox55->Checked());
    // The edit, the terminal and the password file must agree, or the user could not clear the
    // protection later.
    EXPECT_EQ(Terminal().password, made);
    EXPECT_EQ(LoadPasswordFile(Serial), std::optional<std::string>(made));
    // the attempt line came before the password was made, so the option was still off
    EXPECT_FALSE(FileBytes(PassLogPath()).contains("try to setup"));

    // level 0 through the set: cleared, and no password file written
    f.RandomPassword->SetChecked(false);
    // Removes the file saved by the first half; otherwise the check that none is written could not
    // tell old from new.
    QDir(ProgramPath("PASS")).removeRecursively();
    // Setting level 0 takes the clearing path, and it succeeds because the edit still holds the
    // terminal's current password.
    f.SuperBox->SetItemIndex(0);
    f.SetSuper->Click();
    EXPECT_TRUE(Logged("Password is cleared"));
    EXPECT_TRUE(Logged("Protection is removed, reconnect the device"));
    EXPECT_TRUE(FileBytes(PassLogPath()).contains("0250000 protection cleared (level 0) - "));
    EXPECT_FALSE(QFile::exists(PasswordFilePath(Serial)));
    EXPECT_EQ(Terminal().protectionLevel, 0);
}

// No level chosen (a stored level the box does not offer) must not become
// level 0, which would clear a protected terminal.
TEST_F(ProtectionForm, SetWithNoLevelChosenSendsNothing)
{
    // One version for each command form, the old GSM one and SUPERPASSWORD.
    for (const char* version : {"JUNT-7.00;", "JUNT-12.84;"}) {
        SCOPED_TRACE(version);
        // Called by hand to get a new window for each version; the first call replaces the one the
        // framework has just set up.
        SetUp();
        // The terminal is protected with the very password typed below, so a level 0 sent by
        // mistake would really clear it.
        Attach(version, 2, "Abcd2345");
        TGpsConfForm& f = *form;
        // -1 means that no item is selected.
        f.SuperBox->SetItemIndex(-1);
        f.qwbnmzpk->SetText("Abcd2345");
        f.SetSuper->Click();
        EXPECT_TRUE(Logged("No protection level is selected; the command is not sent"));
        EXPECT_FALSE(Logged("cleared"));
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Terminal().protectionLevel, 2);
        // The framework calls TearDown once more at the end, which finds nothing attached and an
        // empty pointer.
        TearDown();
    }
}

TEST_F(ProtectionForm, LongInstallerJudgedOverWhatIsRead)
{
    Attach("JUNT-12.84;");
    TGpsConfForm& f = *form;
    f.SuperBox->SetItemIndex(1);
    f.qwbnmzpk->SetText("Abcd2345");
    f.Installer->SetText(QString(240, 'i'));
    f.SetSuper->Click();
    ASSERT_EQ(Sent().size(), 1u);
    // 16 characters for "SUPERPASSWORD=1,", 8 for the password, 2 for "::", 240 for the installer
    // and 1 for ";" make 267. A single command sent means that an answer of this length is
    // accepted at the first attempt.
    EXPECT_EQ(Sent()[0].size(), 267u);
    EXPECT_TRUE(Logged("The device is protected"));
    EXPECT_EQ(Terminal().installer, std::string(240, 'i'));
}

TEST_F(ProtectionForm, NoTerminal)
{
    TGpsConfForm& f = *form;
    f.CheckBox55->SetChecked(true);
    f.qwbnmzpk->SetText("Abcd2345");
    // Set by hand because Attach, which would derive it from the version, is not used here.
    f.FFirmwareNumber = 1284;
    f.SetSuper->Click();
    EXPECT_TRUE(Logged("Error opening USB port"));
    // Without Attach the serial caption was not filled in, so the line opens with "Number" in
    // place of a serial.
    EXPECT_TRUE(FileBytes(PassLogPath()).startsWith("Number try to setup password - "));
}

TEST_F(ProtectionForm, PasswordFileLoadedIntoTheEdit)
{
    TGpsConfForm& f = *form;
    f.SerNum->SetCaption(Serial);
    ASSERT_TRUE(SavePasswordFile(Serial, "Zx9yWv8u"));
    // Emptied so that the text found afterwards can only come from the file.
    f.qwbnmzpk->SetText("");
    f.Button19Click(nullptr);
    EXPECT_EQ(f.qwbnmzpk->Text(), "Zx9yWv8u");
    EXPECT_TRUE(f.SetSuper->Enabled()); // its OnChange ran
    EXPECT_TRUE(Logged("Password has been read from the file"));
}

// --- erase -------------------------------------------------------------------

TEST_F(ProtectionForm, Erase)
{
    // The first two numbers of a script are the count of sectors and the first sector: {2, 200,
    // ...} logs 200 and 201. The fourth is the point of silence, with -1 for none, and the last
    // tells whether the end byte is sent. Sector 200 taken as a signed byte would be 200 - 256 =
    // -56, the text that case forbids. A message box is due only after a finished erase.
    struct Case {
        const char* name;
        TermSim::EraseScript script;
        std::vector<const char*> logged;
        const char* notLogged;
        bool box;
    } cases[] = {
        {"Complete", {3, 0, 5, -1, true},
         {"Sector 0 is erased", "Sector 2 is erased", "Wait for the shutdown of the red LED"}, "Sector 3 ", true},
        {"UnsignedSectorNumbers", {2, 200, 5, -1, true}, {"Sector 200 is erased", "Sector 201 is erased"}, "-56", true},
        {"SilentMidway", {5, 0, 5, 2, true}, {"Sector 1 is erased", "Erase error"}, "Wait for the shutdown", false},
        {"SilentFromTheStart", {2, 0, 5, 0, true}, {"Erase error"}, "Sector 0", false},
        {"NoEndByte", {EraseMaxReads, 40, 0, -1, false}, {"Erase is not finished"}, "Erase error", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        Attach("JUNT-12.84;");
        // Attach builds a profile of its own, so the script is put in afterwards.
        terminal.Terminal().UpdateProfile([&](TermSim::Profile& p) { p.erase = c.script; });
        // Suppresses the question, so a message box counted below is the closing one.
        form->DeleteRecordsNotAsk->SetChecked(true);
        form->N2->Click();
        EXPECT_EQ(Sent(), std::vector<std::string>{"FL_ERASE_NUM,17000$"});
        EXPECT_EQ(dialogs->Count(TDialogCall::Message), c.box ? 1 : 0);
        if (c.box) {
            EXPECT_EQ(dialogs->Last(TDialogCall::Message)->flags, MB_OK | MB_ICONERROR);
        }
        for (const char* line : c.logged)
            EXPECT_TRUE(Logged(line)) << line << "\n" << Log().toStdString();
        EXPECT_FALSE(Logged(c.notLogged));
        // The fake records calls across the cases, and NextCase does not reset it.
        dialogs->Calls.clear();
    }
}

TEST_F(ProtectionForm, EraseAsksFirst)
{
    Attach("JUNT-12.84;");
    form->DeleteRecordsNotAsk->SetChecked(false);
    // Queued before the click, as the question is asked and answered within the call.
    dialogs->MessageAnswers = {IDNO};
    form->Button11Click(nullptr);
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(dialogs->Count(TDialogCall::Message), 1);
    EXPECT_EQ(dialogs->Last(TDialogCall::Message)->caption, "ZD.Paramix");
    EXPECT_TRUE(dialogs->Last(TDialogCall::Message)->text.startsWith("Please unplug external power"));
    EXPECT_FALSE(Logged("Erasing"));
}

// --- configuration lock --------------------------------------------------------

QString OnlyFile(const QString& folder, const QString& part)
{
    // Takes the first match in name order; an absent folder or no match gives an empty string,
    // which callers test for.
    for (const QString& name : FilesIn(folder))
        if (name.contains(part))
            return folder + "/" + name;
    return {};
}

TEST_F(ProtectionForm, LockWithBothFiles)
{
    Attach("JUNT-12.84;");
    TGpsConfForm& f = *form;
    f.EESERVER->SetText("srv.example.com");
    // An empty port field falls back to 2225, seen in the second command.
    f.EEPORT->SetText("");
    f.Button111->Click();
    EXPECT_TRUE(Logged("Ready!")) << Log().toStdString();
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 11u);
    // LockCommands ends its texts with "$"; on the wire that character is replaced by a carriage
    // return.
    EXPECT_EQ(sent[0], "MAINDOMAIN=srv.example.com;\r");
    EXPECT_EQ(sent[1], "PORT=2225;\r");
    // The 2 is the number that EELOCK=2 carries before the code.
    EXPECT_EQ(Terminal().lockMask, 2u);
    // Taken from the terminal, so the files are compared with the code that really locks it.
    const std::string code = Terminal().lockCode;
    ASSERT_EQ(code.size(), 8u);

    const QString folder = ProgramPath("EECONF/0250000");
    const QString unlock = OnlyFile(folder, "EEULOCK");
    ASSERT_FALSE(unlock.isEmpty());
    EXPECT_EQ(FileBytes(unlock), QByteArray::fromStdString("EEULOCK=2," + code + ";\r\n"));
    QString record;
    for (const QString& name : FilesIn(folder))
        if (!name.contains("EEULOCK"))
            record = folder + "/" + name;
    EXPECT_TRUE(QFileInfo(record).fileName().contains(QRegularExpression("^0250000-\\d\\d\\.\\d\\d\\.\\d{4}-\\d{6}\\.zqc$")));
    const QList<QByteArray> lines = FileBytes(record).split('\n');
    // Splitting at "\n" yields one element more than there are line ends, so eleven commands give
    // twelve parts.
    ASSERT_EQ(lines.size(), 12); // eleven lines and the empty rest
    // Index 10 is the eleventh command. The carriage return stays in the part because only the
    // "\n" is removed.
    EXPECT_EQ(lines[10], QByteArray::fromStdString("EELOCK=2," + code + ";\r"));
    // Both files contain the code in clear, so neither may be readable by others.
    for (const QString& path : {record, unlock}) {
        struct stat st {};
        stat(QFile::encodeName(path).constData(), &st);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << path.toStdString();
    }
    EXPECT_FALSE(Log().contains(QString::fromStdString(code)));

    // every lock makes its own code
    f.Button111->Click();
    // A code reused between locks would let an old unlock file open a later one.
    EXPECT_NE(Terminal().lockCode, code);
}

TEST_F(ProtectionForm, LockEndsAtAnyFailedCommand)
{
    // Builds the same texts the window will send for this server and the default port. The last
    // one differs, since its code is made at random, and so the loop stops before it.
    const std::vector<std::string> commands = LockCommands("srv", 2225, "x");
    for (size_t failing = 0; failing + 1 < commands.size(); ++failing) {
        SCOPED_TRACE(commands[failing]);
        NextCase();
        Attach("JUNT-12.84;");
        form->EESERVER->SetText("srv");
        // a wrong echo of the same length, on every attempt
        std::string sent = commands[failing];
        // Swaps the "$" for the carriage return of the wire; otherwise the override would not
        // match.
        sent.back() = '\r';
        terminal.Terminal().SetOverride(sent, std::string(sent.size() - 1, 'Z') + "\r\n");
        form->Button111->Click();
        // Commands before the failing one go out once and the failing one ten times: with index 3
        // that is 3 + 10 = 13.
        EXPECT_EQ(Sent().size(), failing + 10);
        EXPECT_TRUE(Logged("Configuration error (wrong answer ZZZ")) << Log().toStdString();
        EXPECT_TRUE(Logged("Wait answer: "));
        EXPECT_FALSE(Logged("Ready!"));
        const QString folder = ProgramPath("EECONF/0250000");
        // An unlock file without a lock behind it would mislead, so none may remain.
        EXPECT_TRUE(OnlyFile(folder, "EEULOCK").isEmpty());
        // value(0) gives an empty name when the folder has no file, where an index would be out of
        // range.
        const QByteArray record = FileBytes(folder + "/" + FilesIn(folder).value(0));
        // The ten attempts take a single line: with index 3 there are four commands and the
        // marker, five line ends.
        EXPECT_EQ(record.count("\r\n"), int(failing) + 2); // the commands sent and the marker
        EXPECT_TRUE(record.contains("WRONG ANSWER ZZZ"));
        // The mark for a failure. NextCase removes it, so it belongs to this case.
        EXPECT_EQ(form->Button5->property("ImageIndex").toInt(), 5);
        // The lock command comes last and is not reached, so the terminal stays unlocked.
        EXPECT_EQ(Terminal().lockMask, 0u);
    }
}

TEST_F(ProtectionForm, LockCommandSilentOrShort)
{
    // PARALLELDOMAIN is the seventh command, so the failure falls in the middle of the sequence.
    struct Case {
        const char* name;
        std::string answer;
        const char* logged;
    } cases[] = {
        {"Silent", "", "No answer: PARALLELDOMAIN=;"},
        {"Short", "PARALLELDOMAIN", "Configuration error (wrong answer PARALLELDOMAIN)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        Attach("JUNT-12.84;");
        form->EESERVER->SetText("srv");
        // An empty answer means silence here as well.
        terminal.Terminal().SetOverride("PARALLELDOMAIN=;\r", c.answer);
        form->Button111->Click();
        EXPECT_TRUE(Logged(c.logged)) << Log().toStdString();
        bool closing = false;
        // Looks for a line that ends with these words; the line carrying the wrong answer
        // continues after them and does not count.
        for (const QString& line : Log().split('\n'))
            closing = closing || line.trimmed().endsWith("Configuration error");
        EXPECT_TRUE(closing);
        EXPECT_FALSE(Logged("Ready!"));
        EXPECT_EQ(Sent().size(), 16u); // six confirmed, ten attempts of the seventh
        // commands 1 to 6 stay in the terminal
        EXPECT_EQ(Terminal().settings.Get("RESIP").value_or(""), "255.255.255.255");
        const QString folder = ProgramPath("EECONF/0250000");
        ASSERT_EQ(FilesIn(folder).size(), 1);
        const QByteArray record = FileBytes(folder + "/" + FilesIn(folder)[0]);
        // Seven commands and the marker, one line end each.
        EXPECT_EQ(record.count("\r\n"), 8);
        // The short answer is recorded as NO ANSWER too, although the log shows its text.
        EXPECT_TRUE(record.endsWith("PARALLELDOMAIN=;\r\nNO ANSWER\r\n"));
    }
}

TEST_F(ProtectionForm, LockCommandRefusedHidesItsCode)
{
    Attach("JUNT-12.84;");
    // Makes the simulator turn down just the final command, which the loop over failing commands
    // cannot cover because the code is random.
    terminal.Terminal().UpdateProfile([](TermSim::Profile& p) { p.refuseLock = true; });
    form->EESERVER->SetText("srv");
    form->Button111->Click();
    // Ten confirmed commands, then ten attempts at EELOCK.
    EXPECT_EQ(Sent().size(), 20u);
    EXPECT_TRUE(Logged("Configuration error (wrong answer EELOCK=2,********;)")) << Log().toStdString();
    EXPECT_TRUE(Logged("Wait answer: EELOCK=2,********;"));
    EXPECT_FALSE(Logged("Ready!"));
    // the unlock file goes with the failed lock; the record file keeps the attempt and its code
    const QString folder = ProgramPath("EECONF/0250000");
    EXPECT_TRUE(OnlyFile(folder, "EEULOCK").isEmpty());
    ASSERT_EQ(FilesIn(folder).size(), 1);
    const QList<QByteArray> lines = FileBytes(folder + "/" + FilesIn(folder)[0]).split('\n');
    ASSERT_EQ(lines.size(), 13); // eleven commands, the marker and the empty rest
    ASSERT_TRUE(lines[10].startsWith("EELOCK=2,"));
    // "EELOCK=2," has 9 characters and the code the 8 after it. The record is the one place to
    // learn the code of a refused lock.
    const QByteArray code = lines[10].mid(9, 8);
    EXPECT_TRUE(lines[11].startsWith("WRONG ANSWER EELOCK=2,"));
    EXPECT_FALSE(Log().contains(QString::fromLatin1(code)));
    // Writes out buffered log text before the file is read.
    form->FlushLog();
    EXPECT_FALSE(FileBytes(ProgramPath("dialog.txt")).contains(code));
}

TEST_F(ProtectionForm, LockRefusedBeforeSending)
{
    TGpsConfForm& f = *form;
    // no terminal
    f.Button111->Click();
    EXPECT_TRUE(Logged("Device is not connected"));
    // With no terminal the serial would be zeros; nothing may be left in that folder.
    EXPECT_TRUE(FilesIn(ProgramPath("EECONF/0000000")).isEmpty());

    Attach("JUNT-12.84;");
    // a server name that would end the record
    f.EESERVER->SetText("srv;IP=6.6.6.6");
    f.Button111->Click();
    EXPECT_TRUE(Logged("Field EESERVER holds the character ;"));
    // a record file that cannot be opened
    f.EESERVER->SetText("srv");
    QDir().mkpath(ProgramPath("EECONF"));
    // A plain file where the serial's folder belongs, so the folder cannot be created and the
    // record cannot be opened.
    QFile blocker(ProgramPath("EECONF/0250000"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.Button111->Click();
    EXPECT_TRUE(Logged("Error opening file"));
    // The lock must have its record file before the first command goes out, so no refusal here may
    // reach the terminal.
    EXPECT_TRUE(Sent().empty());
}

} // namespace

namespace {

// Every file these operations write, read back: the logs hold no password and
// no lock code; the password file holds none in clear; the lock's own files
// keep theirs private.
TEST_F(ProtectionForm, NoSecretInTheLogs)
{
    // Uses the other connection branch, so its logging is searched as well.
    Attach("JUNT-12.84;", 0, "Kept2345", TSimBranch::Ftdi);
    TGpsConfForm& f = *form;
    f.CheckBox55->SetChecked(true);
    f.RandomPassword->SetChecked(true);
    f.SuperBox->SetItemIndex(2);
    f.SetSuper->Click();
    // The password is made at random during the set, so it has to be read back before it can be
    // searched for.
    const std::string password = f.qwbnmzpk->Text().toStdString();
    ASSERT_TRUE(Logged("The device is protected"));
    // Switched off so that the password stays the one the overrides below are built from.
    f.RandomPassword->SetChecked(false);
    // a refused and a wrong answer, both of which carry the password
    terminal.Terminal().SetOverride("SUPERPASSWORD=0," + password + ";", "SUPERPASSWORD=2," + password + ";", 1);
    // The answer names level 2 instead of 0, which counts as a refusal. Its override is used up by
    // this click.
    f.ClearSuper->Click();
    // The command has 25 characters, so 24 are read. The "?" and the 16 characters of the head
    // take 17, which leaves 7 of the password, hence seven stars.
    terminal.Terminal().SetOverride("SUPERPASSWORD=0," + password + ";", "?SUPERPASSWORD=0," + password + ";", 1);
    f.ClearSuper->Click();
    // read up to the command length less one; no head of the command leads it
    ASSERT_TRUE(Logged("wrong answer ?*************=*,*******)")) << Log().toStdString();
    // No override is left, so the terminal answers for itself and the clear succeeds.
    f.ClearSuper->Click();
    ASSERT_TRUE(Logged("Protection is cleared"));
    f.EESERVER->SetText("srv");
    f.Button111->Click();
    ASSERT_TRUE(Logged("Ready!"));
    const std::string code = Terminal().lockCode;
    // Loads the password file, so the log lines of that action are searched too.
    f.Button19Click(nullptr);
    f.FlushLog();

    for (const QString& log : {ProgramPath("dialog.txt"), PassLogPath()}) {
        const QByteArray bytes = FileBytes(log);
        // Needed because an unreadable log would come back empty and pass the two checks below.
        EXPECT_FALSE(bytes.isEmpty()) << log.toStdString();
        EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(password))) << log.toStdString();
        EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(code))) << log.toStdString();
    }
    EXPECT_FALSE(Log().contains(QString::fromStdString(password)));
    // The file must be able to give the password back, yet not hold it as plain text.
    EXPECT_FALSE(FileBytes(PasswordFilePath(Serial)).contains(QByteArray::fromStdString(password)));
    for (const QString& name : FilesIn(ProgramPath("EECONF/0250000"))) {
        struct stat st {};
        stat(QFile::encodeName(ProgramPath("EECONF/0250000/" + name)).constData(), &st);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name.toStdString();
    }
}

TEST_F(ProtectionForm, EraseOnTheFtdiBranch)
{
    Attach("JUNT-12.84;", 0, "Kept2345", TSimBranch::Ftdi);
    form->DeleteRecordsNotAsk->SetChecked(true);
    // No erase script is set, so the simulator's default one runs; it gets at least as far as
    // sector 3 and sends its end byte.
    form->Button11Click(nullptr);
    EXPECT_TRUE(Logged("Sector 3 is erased"));
    EXPECT_TRUE(Logged("Wait for the shutdown of the red LED"));
}

} // namespace
