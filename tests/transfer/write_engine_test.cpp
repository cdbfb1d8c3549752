// The write engine against the simulated terminal, in virtual time: each
// answer rule under echoes, wrong, short and missing answers at the first,
// fourth and tenth attempt; what a failure logs, marks and records; secrets in
// failure lines; the split rule; the server-lock guard; and queue mode.
#include "transfer/write_fixture.h"
#include "common/filesizelimit.h"
#include "core/services/codec.h"
#include "server/serverwindows_form.h"
#include "vcl/checklst.h"

#include <QRegularExpression>
#include <algorithm>

#include <sys/resource.h>

namespace {

// A reduced board (bit 25) writes only the blocks every terminal has:
// PASSWORD, TELNUM, IP, PORT, PERIODSEND, ALIAS, PIN, SERNUM, APNFULL, RESIP,
// RESPORT, PERIODROAMING, ROAMINGMODE, the parallel server, TID, the
// transports, ALARM and the newest settings tested by firmware alone.
constexpr uint32_t ReducedBoard = 1u << 25;

class WriteEngine : public WriteTest {
protected:
    void AttachReduced(TermSim::Profile p = {})
    {
        Attach(1284, ReducedBoard, true, p);
        TGpsConfForm& f = *form;
        f.TelNum->SetText("+79001234567");
        f.ip->SetText("10.0.0.1");
        f.port->SetText("2225");
        f.Edit2->SetText("60");
        f.Alias->SetText("Car1");
        f.User->SetText("gdata");
        f.Button5->setProperty("ImageIndex", -1);
    }
    bool ReachedTail() const
    {
        return LogLines().filter("Data is successfully written to the device 0250000 for ").size() == 1;
    }
};

struct RuleCase {
    const char* name;
    const char* command;  // as framed by the terminal
    const char* answer;   // the faulty answer; empty: silence
    int times;            // attempts that get it before the echo (10: all)
    const char* super;    // CurrentSuper
    int sent;             // times the command went out
    bool tail;            // the write reached its end
    int image;            // Button5's image afterwards
    std::vector<const char*> lines; // log lines, in this order among the others
    const char* abort;    // the backup file's last line, or null when none is added
};

void PrintTo(const RuleCase& c, std::ostream* out)
{
    *out << c.name;
}

class Rules : public WriteEngine, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(Rules, AnswerRule)
{
    const RuleCase& c = GetParam();
    AttachReduced();
    form->CurrentSuper->SetCaption(c.super);
    terminal.Terminal().SetOverride(c.command, c.answer, c.times);
    form->WriteDeviceConfig(0);

    int sent = 0;
    for (const std::string& command : Sent())
        sent += command == c.command;
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(ReachedTail(), c.tail);
    EXPECT_EQ(Image(), c.image);
    const QStringList log = LogLines();
    int from = 0;
    for (const char* line : c.lines) {
        const int at = log.indexOf(QString::fromUtf8(line), from);
        EXPECT_GE(at, 0) << "missing or out of order: " << line << "\n" << log.join('\n').toStdString();
        from = at < 0 ? from : at + 1;
    }
    const QByteArray backup = BackupBytes();
    if (c.abort) {
        EXPECT_TRUE(backup.endsWith(c.abort)) << Shown(backup.toStdString());
    } else {
        EXPECT_FALSE(backup.contains("ANSWER")) << Shown(backup.toStdString());
    }
}

const char* const Tel = "TELNUM=+79001234567;\r";
const char* const Port = "PORT=2225;\r";
const char* const Ip = "IP=10.0.0.1;\r";
const char* const PinCommand = "PIN=1234;$";

INSTANTIATE_TEST_SUITE_P(
    WriteEngine, Rules,
    ::testing::Values(
        // prefix echo: wrong answers are tried again at once, short and none after a pause
        RuleCase{"PrefixEcho", Tel, "", 0, "0", 1, true, 6, {"Phone number is writing"}, nullptr},
        RuleCase{"PrefixWrongThrice", Tel, "TELNUM=+79001234568;", 3, "0", 4, true, 6, {}, nullptr},
        RuleCase{"PrefixWrongTenTimes", Tel, "TELNUM=+79001234568;", 10, "0", 10, false, 5,
                 {"Configuration error (wrong answer TELNUM=+79001234568;)", "Wait answer: TELNUM=+79001234567;"},
                 "TELNUM=+79001234567;\r\nWRONG ANSWER TELNUM=+79001234568\r\n"},
        RuleCase{"PrefixShortTenTimes", Tel, "TEL;", 10, "0", 10, false, 5,
                 {"Configuration error (wrong answer TEL;)", "Wait answer: TELNUM=+79001234567;",
                  "Configuration error"},
                 "NO ANSWER\r\n"},
        RuleCase{"PrefixSilentNineTimes", Tel, "", 9, "0", 10, true, 6, {}, nullptr},
        RuleCase{"PrefixSilentTenTimes", Tel, "", 10, "0", 10, false, 5,
                 {"No answer: TELNUM=+79001234567;", "Configuration error"}, "NO ANSWER\r\n"},
        // server echo: the first wrong answer goes to the server-protection test
        RuleCase{"ServerWrongProtected", Port, "PORT=2226;", 1, "1", 1, true, 6,
                 {"Configuration error (wrong answer PORT=2226;)", "The device is protected against changing server"},
                 nullptr},
        RuleCase{"ServerWrongUnprotected", Port, "PORT=2226;", 1, "0", 1, false, -1,
                 {"Configuration error (wrong answer PORT=2226;)"}, nullptr},
        RuleCase{"ServerSilentThrice", Port, "", 3, "0", 4, true, 6, {}, nullptr},
        RuleCase{"ServerSilentTenTimes", Port, "", 10, "0", 10, false, -1, {"Configuration error"}, nullptr},
        // server echo with retries: only the tenth wrong answer counts
        RuleCase{"ServerRetryWrongNineTimes", Ip, "IP=10.0.0.2;", 9, "0", 10, true, 6, {}, nullptr},
        RuleCase{"ServerRetryWrongTenTimes", Ip, "IP=10.0.0.2;", 10, "1", 10, true, 6,
                 {"Configuration error (wrong answer IP=10.0.0.2;)", "The device is protected against changing server"},
                 nullptr},
        // PIN echo: a wrong answer ends the write at once, with the PIN masked
        RuleCase{"PinWrong", PinCommand, "PIN=9999;", 1, "1", 1, false, -1,
                 {"Configuration error (wrong answer PIN=****;)"}, nullptr},
        RuleCase{"PinSilentTenTimes", PinCommand, "", 10, "1", 10, false, -1, {"Configuration error"}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Before it reads a control the write brings the options the ZDHIP rule
// forces in line: item 5 of CheckListBox1 sends ZDHIP, the longest level
// period and the wide level records.
TEST_F(WriteEngine, TheZdhipRuleRunsBeforeTheWriteReadsAControl)
{
    Attach(1284, 0xE0004C5Fu, true);
    form->FindControl<TCheckListBox>(QStringLiteral("CheckListBox1"))->SetChecked(5, true);
    form->ZDHIP->SetChecked(false);
    form->LLSWIDE->SetChecked(false);
    SetText("MODBUSLSPERIOD", "60");
    form->WriteDeviceConfig(0);
    EXPECT_TRUE(form->ZDHIP->Checked());
    EXPECT_EQ(form->MODBUSLSPERIOD->Text(), "65535");
    EXPECT_TRUE(form->LLSWIDE->Checked());
    const std::vector<std::string> sent = Sent();
    for (const char* command : {"ZDHIP=1;", "MODBUSLSPERIOD=65535;", "LLSWIDE=1;"})
        EXPECT_NE(std::find_if(sent.begin(), sent.end(), [&](const std::string& s) { return s.rfind(command, 0) == 0; }),
                  sent.end())
            << command;
}

TEST_F(WriteEngine, PausesFollowShortAnswersAndLateAcceptances)
{
    // Silent three times, then the echo: three 100 ms pauses, three silent
    // budgets, and 200 ms before the drain read.
    AttachReduced();
    terminal.Terminal().SetOverride(Tel, "", 3);
    const int64_t start = clock.NowMs();
    form->WriteDeviceConfig(0);
    const int64_t withLateEcho = clock.NowMs() - start;

    NextCase();
    AttachReduced();
    const int64_t again = clock.NowMs();
    form->WriteDeviceConfig(0);
    const int64_t plain = clock.NowMs() - again;
    // budgets of this serial: 100 ms + 50 per attempt
    EXPECT_EQ(withLateEcho - plain, 3 * 100 + (100 + 150 + 200) + 200);
}

TEST_F(WriteEngine, SecretsNeverReachTheLogOrTheBackup)
{
    AttachReduced();
    form->Password->SetText("Apn5ecret");
    terminal.Terminal().SetOverride("PASSWORD=Abcd2345;$", "", -1);
    form->WriteDeviceConfig(0);
    EXPECT_TRUE(Logged("No answer: PASSWORD=********;$")) << LogLines().join('\n').toStdString();

    NextCase();
    AttachReduced();
    form->Password->SetText("Apn5ecret");
    terminal.Terminal().SetOverride("APNFULL=\"\",\"\",\"Apn5ecret\";\r", "APNFULL=\"\",\"\",\"Apn5ecreX\";", -1);
    form->Apn->SetText("");
    form->User->SetText("");
    form->WriteDeviceConfig(0);
    form->FlushLog();
    const QString log = LogLines().join('\n');
    EXPECT_TRUE(log.contains("Wait answer: APNFULL=\"\",\"\",\"*********\";")) << log.toStdString();
    EXPECT_FALSE(log.contains("Apn5ecre"));
    QFile dialog(ProgramPath("dialog.txt"));
    ASSERT_TRUE(dialog.open(QIODevice::ReadOnly));
    const QByteArray text = dialog.readAll();
    EXPECT_FALSE(text.contains("Abcd2345"));
    EXPECT_FALSE(text.contains("Apn5ecre"));
    // the backup keeps the setter (its format) but never the terminal password or the PIN
    const QByteArray backup = BackupBytes();
    EXPECT_FALSE(backup.contains("Abcd2345"));
    EXPECT_FALSE(backup.contains("PIN="));
    EXPECT_FALSE(backup.contains("SERNUM="));
}

TEST_F(WriteEngine, ValueThatWouldSplitTheCommandIsNeitherSentNorRecorded)
{
    struct Case {
        const char* control;
        const char* text;
        const char* line; // the refusal, or null when the value is sent
    } cases[] = {
        {"Alias", "Car;IP=1.2.3.4", "The value is not sent, it would split the command: ALIAS (Alias: ;)"},
        {"Alias", "Car$", "The value is not sent, it would split the command: ALIAS (Alias: $)"},
        {"Alias", "Car\rX", "The value is not sent, it would split the command: ALIAS (Alias: CR)"},
        {"Alias", "Car\nX", "The value is not sent, it would split the command: ALIAS (Alias: LF)"},
        {"User", "a\",\"b", "The value is not sent, it would split the command: APNFULL (User: \")"},
        {"Alias", "Car, \"1\"", nullptr}, // commas and quotes outside a quoted field are the terminal's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NextCase();
        AttachReduced();
        SetText(c.control, c.text);
        form->WriteDeviceConfig(0);
        const std::string key = std::string(c.control) == "User" ? "APNFULL" : "ALIAS";
        if (!c.line) {
            EXPECT_EQ(SentCount(key), 1);
            EXPECT_TRUE(ReachedTail()) << LogLines().join('\n').toStdString();
            continue;
        }
        EXPECT_TRUE(Logged(QString::fromUtf8(c.line))) << LogLines().join('\n').toStdString();
        EXPECT_EQ(SentCount(key), 0);
        EXPECT_FALSE(BackupBytes().contains(QByteArray(key.c_str()) + "="));
        EXPECT_EQ(Image(), 5);
        EXPECT_FALSE(ReachedTail());
        EXPECT_FALSE(Logged("Storing the device record in the database is not built yet"));
    }
}

TEST_F(WriteEngine, ServerLockSkipsTheServerBlocksBeforeTheyAreRecorded)
{
    AttachReduced();
    ParameterLockMask = 2;
    form->RESSERV->SetChecked(true);
    form->RESIP->SetText("10.0.0.9");
    form->WriteDeviceConfig(0);
    for (const char* key : {"IP", "PORT", "RESIP", "RESPORT", "MAINDOMAIN", "RESDOMAIN"})
        EXPECT_EQ(SentCount(key), 0) << key;
    const QByteArray backup = BackupBytes();
    EXPECT_FALSE(backup.contains("IP=")) << Shown(backup.toStdString());
    EXPECT_FALSE(backup.contains("PORT="));
    // blocks 3-4, 31-32, the domain names 119-120, the parallel server and the transports
    EXPECT_EQ(LogLines().count("Server configuration can not be changed"), 5);
    EXPECT_FALSE(Logged("Server IP is writing"));
    EXPECT_TRUE(Logged("Reserve server is writing"));
    EXPECT_TRUE(ReachedTail());
}

TEST_F(WriteEngine, BackupFileIsOwnerOnlyAndALineThatCannotBeWrittenIsSaidOnce)
{
    AttachReduced();
    form->WriteDeviceConfig(0);
    const QStringList files = BackupFiles();
    ASSERT_EQ(files.size(), 1);
    // <serial>-<dd.MM.yyyy>-<hhmmss>.zqc, whatever the locale's date
    EXPECT_TRUE(QRegularExpression("/0250000-\\d\\d\\.\\d\\d\\.\\d{4}-\\d{6}\\.zqc$").match(files.front()).hasMatch())
        << files.front().toStdString();
    EXPECT_EQ(QFile(files.front()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);

    // a folder in place of the file: each command goes out with "$", one line says so
    NextCase();
    AttachReduced();
    QDir(ProgramPath("CONF")).removeRecursively();
    QFile::remove(ProgramPath("CONF"));
    QFile blocker(ProgramPath("CONF"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    form->WriteDeviceConfig(0);
    EXPECT_EQ(SentCount("TELNUM"), 1);
    EXPECT_EQ(Sent()[1], "TELNUM=+79001234567;$");
    int said = 0;
    for (const QString& line : LogLines())
        said += line.startsWith("Error opening file ");
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(ReachedTail());
    QFile::remove(ProgramPath("CONF"));

    // a full disk: the file opens but takes no byte; said once, nothing half written
    NextCase();
    AttachReduced();
    {
        const TFileSizeLimit full(0);
        ASSERT_TRUE(full.Set());
        form->WriteDeviceConfig(0);
    }
    const QStringList written = BackupFiles();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(QFileInfo(written.front()).size(), 0);
    EXPECT_EQ(Sent()[1], "TELNUM=+79001234567;$");
    EXPECT_EQ(LogLines().count("Error opening file " + written.front()), 1);
    EXPECT_TRUE(ReachedTail());

    // the disk fills just before the line a write that ends unanswered adds
    const auto unanswered = [&](rlim_t limit) {
        NextCase();
        AttachReduced();
        terminal.Terminal().SetOverride(Tel, "", 10);
        {
            const TFileSizeLimit cut(limit);
            form->WriteDeviceConfig(0);
        }
        return BackupBytes();
    };
    struct rlimit unlimited {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const QByteArray whole = unanswered(unlimited.rlim_cur);
    ASSERT_TRUE(whole.endsWith("\r\nNO ANSWER\r\n")) << Shown(whole.toStdString());
    EXPECT_EQ(LogLines().filter("Error opening file ").size(), 0);
    const QByteArray cut = unanswered(rlim_t(whole.size() - 11));
    EXPECT_EQ(cut, whole.left(whole.size() - 11));
    EXPECT_EQ(LogLines().filter("Error opening file ").size(), 1);
}

TEST_F(WriteEngine, QueueModeFillsTheQueueAndTouchesNoTerminalOrFile)
{
    AttachReduced();
    TRecordingQueue queue;
    LoadFromServer = &queue;
    form->WriteDeviceConfig(1);
    LoadFromServer = nullptr;
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(QDir(ProgramPath("CONF")).exists());
    const std::vector<std::string> expected = {
        "PASSWORD=Abcd2345;$", "TELNUM=+79001234567;$", "IP=10.0.0.1;$", "PORT=2225;$", "PERIODSEND=60;$",
        "ALIAS=Car1;$", "PIN=1234;$", "APNFULL=\"" + form->Apn->Text().toStdString() + "\",\"" +
            form->User->Text().toStdString() + "\",\"" + form->Password->Text().toStdString() + "\";$",
        "RESIP=255.255.255.255;$", "RESPORT=0;$", "PERIODROAMING=" + form->Edit3->Text().toStdString() + ";$",
        "ROAMINGMODE=" + std::string(form->ROAMINGMODE->Checked() ? "R" : "N") + ";$"};
    ASSERT_GE(queue.Queued.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(queue.Queued.begin(), queue.Queued.begin() + long(expected.size())), expected);
    EXPECT_TRUE(Logged("Send commands via server, version 1284 (2000000)"));
    EXPECT_EQ(LogLines().back(), "Command list is completed");
    EXPECT_FALSE(Logged("Serial number  is writing"));
    EXPECT_FALSE(Logged("Storing the device record in the database is not built yet"));

    // The queue holds what a write to the terminal sends, each command ending
    // in "$", less the serial number, which only goes to a terminal at hand.
    form->WriteDeviceConfig(0);
    std::vector<std::string> direct;
    for (std::string command : Sent()) {
        if (command.rfind("SERNUM=", 0) == 0)
            continue;
        if (command.back() == '\r')
            command.back() = '$';
        direct.push_back(command);
    }
    EXPECT_EQ(queue.Queued, direct);

    // without the server window, which owns the queue, the write stops at
    // once and says why
    NextCase();
    AttachReduced();
    form->WriteDeviceConfig(1);
    EXPECT_TRUE(Logged("Writing to the server command queue needs the configuration-server window"));
    EXPECT_FALSE(Logged("Command list is completed"));
}

} // namespace
