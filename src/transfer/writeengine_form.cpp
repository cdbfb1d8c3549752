// The write of every setting: a head, one loop over the setter table, a tail.
// In mode 0 each setter goes to the open terminal and is taken only when the
// terminal echoes it; in mode 1 the same commands go into the configuration
// server's command queue.
#include "core/frame/gpsconfform.h"
#include "config/decoderapply_form.h"
#include "core/protection/lockconfig.h"
#include "core/protection/splitrule.h"
#include "core/services/atomicfile.h"
#include "core/services/clock.h"
#include "core/services/programdir.h"
#include "pages/composer.h"
#include "server/serverwindows_form.h"
#include "transfer/progress_form.h"
#include "transfer/writetable.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---- the row type --------------------------------------------------------------

std::string TWriteValues::Text(const char* control, bool quoted)
{
    return Checked(ToAnsi(ControlText(Form, control)), quoted, control);
}

std::string TWriteValues::Secret(const char* control, bool quoted)
{
    // The text goes through the same check as any other value, and the copy kept here lets Send
    // star it out of the log lines when the command fails.
    std::string text = Text(control, quoted);
    FSecrets.push_back(text);
    return text;
}

std::string TWriteValues::Value(std::string value, const char* control, bool quoted)
{
    return Checked(std::move(value), quoted, control);
}

std::string TWriteValues::Checked(std::string value, bool quoted, const char* control)
{
    // Nothing is judged here. The value goes back unchanged and is remembered with its control
    // name, so a function that builds a command needs no error path; Command asks Fault once the
    // whole command is made.
    FChecked.push_back({control, value, quoted});
    return value;
}

// Values are tested in the order they were taken, and the first bad one is reported. A double
// quote counts only for a value taken as quoted, where it would close the quoted text early; a
// value such as AB"C taken unquoted is not refused by this test.
TWriteValues::TFault TWriteValues::Fault() const
{
    for (const TChecked& c : FChecked) {
        char splitter = CommandSplitter(c.Value, true);
        if (!splitter && c.Quoted && c.Value.find('"') != std::string::npos)
            splitter = '"';
        if (splitter)
            return {c.Control, splitter};
    }
    // A Splitter of 0 means no fault, and that is what Command tests.
    return {};
}

// Each call replaces the gate and does not add to it. With two If calls on one row only the second
// holds, so conditions must be combined before they are passed. Then works the same way for its
// own gate.
TWriteRow& TWriteRow::If(TGate reached)
{
    Reached = std::move(reached);
    return *this;
}

TWriteRow& TWriteRow::Then(TGate sent)
{
    Sent = std::move(sent);
    return *this;
}

TWriteRow& TWriteRow::Says(const char* ru, const char* en)
{
    StepRu = ru;
    StepEn = en;
    return *this;
}

// The step line is tied to its own gate as well as to Reached: Block looks at Step only after the
// row is reached.
TWriteRow& TWriteRow::SaysWhen(TGate step, const char* ru, const char* en)
{
    Step = std::move(step);
    return Says(ru, en);
}

TWriteRow& TWriteRow::Prepared(TWritePrepare prepare)
{
    Prepare = prepare;
    return *this;
}

TWriteRow& TWriteRow::Guarded(TServerLock lock)
{
    Lock = lock;
    return *this;
}

// The trailing underscore keeps the method apart from the field Rule, since a class cannot have
// both under one name.
TWriteRow& TWriteRow::Rule_(TWriteRule rule)
{
    Rule = rule;
    return *this;
}

TWriteRow& TWriteRow::Unrecorded()
{
    Recorded = false;
    return *this;
}

TWriteRow& TWriteRow::WrongLine(const char* ru)
{
    WrongRu = ru;
    return *this;
}

TWriteRow Setter(int block, const char* format, const char* control, const char* errorRu)
{
    TWriteRow row;
    row.Block = block;
    row.Format = format;
    row.Control = control;
    row.ErrorRu = errorRu;
    // The field's default is an empty string, not null, and KeyOf would return that as the key.
    // Null is what sends it to the format.
    row.Key = nullptr; // the format names it: "PERIODWR=%s;$" sets PERIODWR
    return row;
}

// Format and Control stay null, so Block must look at Compose before it formats anything.
TWriteRow Composed(int block, const char* key, TWriteCompose compose, const char* errorRu)
{
    TWriteRow row;
    row.Block = block;
    row.Key = key;
    row.Compose = compose;
    row.ErrorRu = errorRu;
    return row;
}

// Block takes the key of each line from the command itself, up to its "=", so one list may send
// different settings. The key given here is the one named when SendSetter reports a command as not
// sent.
TWriteRow Listed(int block, const char* key, TWriteLine line, const char* errorRu)
{
    TWriteRow row;
    row.Block = block;
    row.Key = key;
    row.Line = line;
    row.ErrorRu = errorRu;
    return row;
}

TGate ServerUnlocked()
{
    // The lock is asked each time the gate is tested, not when the table is built, so the static
    // table does not freeze its state.
    return TGate([](const TTerminalProfile&) { return !IsParameterLocked(1); });
}

TGate DirectWrite()
{
    return TGate([](const TTerminalProfile& p) { return p.WriteMode == 0; });
}

const std::vector<TWriteRow>& WriteTable()
{
    // Built on the first call and kept for the life of the program. The parts are joined in
    // ascending block order, and Run sends in exactly this order, so swapping two parts changes
    // the order on the wire.
    static const std::vector<TWriteRow> table = [] {
        std::vector<TWriteRow> rows;
        for (auto part : {WriteRows001to098(), WriteRows099to161(), WriteRows162to221()})
            rows.insert(rows.end(), part.begin(), part.end());
        return rows;
    }();
    return table;
}

// ---- the engine ------------------------------------------------------------------

namespace {

// The failure mark and the success mark of the write button.
constexpr int FailureImage = 5;
constexpr int SuccessImage = 6;

const char* SplitterShown(char c)
{
    // Fault adds the double quote on its own, beside what CommandSplitter finds, so it is given
    // its text here.
    return c == '"' ? "\"" : SplitterName(c);
}

std::string KeyOf(const TWriteRow& row)
{
    if (row.Key)
        return row.Key;
    const std::string text(row.Format ? row.Format : "");
    // For "PERIODWR=%s;$" the "=" is at index 8 and the key is "PERIODWR". Without a "=" the find
    // gives npos and the whole text is returned.
    return text.substr(0, text.find('='));
}

// Every character of a secret in a command shown in the log becomes "*".
std::string MaskSecrets(std::string text, const std::vector<std::string>& secrets)
{
    for (const std::string& secret : secrets) {
        // An empty text is found at every position and would not move the search forward, so the
        // loop below would never end.
        if (secret.empty())
            continue;
        // The stars have the length of the secret, so positions stay valid and the search goes on
        // behind them: "PIN=1234;$" with the secret "1234" becomes "PIN=****;$".
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + secret.size()))
            text.replace(at, secret.size(), std::string(secret.size(), '*'));
    }
    return text;
}

// The backup file of one write: CONF/<serial>/<serial>-<date>-<time>.zqc,
// owner-only, since setters carry access-point passwords and keys.
QString PrepareBackupFile(int32_t serial, const QDateTime& when)
{
    // The serial is filled with zeros to seven digits: 1234 gives the folder CONF/0001234.
    const QString s = QStringLiteral("%1").arg(serial, 7, 10, QLatin1Char('0'));
    const QString folder = ProgramPath(QStringLiteral("CONF/%1").arg(s));
    EnsureDir(ProgramPath(QStringLiteral("CONF")), true);
    EnsureDir(folder, true);
    const QString path = folder + QStringLiteral("/%1-%2.zqc").arg(s, LockStamp(when));
    const QByteArray name = QFile::encodeName(path);
    // The file is created before the first command is saved, so it has its narrow mode before it
    // has content. O_APPEND without O_TRUNC keeps what an existing file holds. If the open fails
    // the path is still returned, and SaveToBackup reports the failure at the first save that
    // fails.
    const int fd = open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // The mode given to open counts only for a file it creates; this sets it on one that
        // already existed too.
        fchmod(fd, 0600);
        close(fd);
    }
    return path;
}

// The state of one write, made anew for each call of WriteDeviceConfig. Run calls Head, then Block
// for each row, then Tail. The command being worked on is not held here but in the form's
// FCommand, which Command fills and the queue, the backup and SendSetter then use.
class TWriteRun {
public:
    TWriteRun(TGpsConfForm& form, int mode) : F(form), FMode(mode) {}

    void Run();

private:
    enum class TOutcome { Next, End };

    void Head();
    TOutcome Block(const TWriteRow& row);
    // What the gates and the server lock say of a block before it is reached.
    bool WillSend(const TWriteRow& row) const
    {
        // Used for the progress total. It cannot foresee a Prepare that skips its block, so fewer
        // blocks may be counted off than were announced.
        return row.Reached(F.FProfile) && row.Sent(F.FProfile) &&
               (row.Lock == TServerLock::None || !IsParameterLocked(1));
    }
    TOutcome Command(const TWriteRow& row, TWriteValues& values, const std::string& command, const std::string& key);
    TOutcome Send(const TWriteRow& row, const TWriteValues& values);
    TOutcome ServerProtectionTest();
    TOutcome Refuse(const TWriteRow& row, const std::string& what);
    void Record(const char* format, const std::string& text);
    void SaveToBackup();
    void Tail();
    void LogWrongAnswer(const TWriteRow& row, const std::string& answer);

    TGpsConfForm& F;
    int FMode;
    // The accepted answers, separated by tabs. Tail stores them, so a write that ends early leaves
    // no device record.
    std::string FDeviceRecord;
    int64_t FStartMs = 0;
    QString FBackupPath;
    bool FBackupFailureLogged = false;
};

void TWriteRun::Run()
{
    Head();
    // End leaves without Tail: no success mark, no stored record and no SaveClick. Commands sent
    // before that point are not taken back.
    for (const TWriteRow& row : WriteTable())
        if (Block(row) == TOutcome::End)
            return;
    Tail();
}

void TWriteRun::Head()
{
    FDeviceRecord.clear();
    FStartMs = Clock().NowMs();
    // This must come before any gate is tested: DirectWrite reads the mode from the profile, both
    // in the progress count below and in Block.
    F.FProfile.WriteMode = FMode;
    if (F.FFirmwareNumber < 1022 && F.ButtonCARD->Checked())
        F.ButtonConstant->SetChecked(true);
    // Values above 250 are cut in the form itself, before a row reads it: 280 becomes 250, while
    // 250 and 120 stay.
    for (const char* name : {"PointTime1", "PointTime2", "PointTime3"})
        if (IntField(ControlText(F, name), 300) > 250)
            SetControlText(F, name, QStringLiteral("250"));

    // Queue mode needs no terminal, so no device is opened and no backup file, progress total or
    // device record is begun.
    if (FMode != 0) {
        F.LogBilingual("Запись команд для отправки через сервер, версия %d (%x)",
                       "Send commands via server, version %d (%x)", F.FFirmwareNumber, F.FHardwareMask);
        return;
    }
    F.CloseDevice(F.FCurrentDevice);
    F.OpenCurrentDevice();
    // The progress window may be absent, and the write then runs without it. A list row counts as
    // one block, however many lines it sends.
    if (TTransferProgress* progress = TTransferProgress::Of(F))
        progress->SetTotal(int(std::count_if(WriteTable().begin(), WriteTable().end(),
                                                [this](const TWriteRow& row) { return WillSend(row); })));
    F.LogBilingual("------", "=======");
    F.LogBilingual("Настройка прибора %07d, %s", "Configuration of device %07d, %s", F.FConnectedSerial,
                   F.Panel16->Caption());
    // The handlers are called directly, without a sender, before the loop takes values from the
    // controls, so what they change in the form is already in place.
    F.CheckBoxTN1Click(nullptr);
    F.ZDHIPClick(nullptr);
    FDeviceRecord += ToAnsi(F.SerNum->Caption()) + ":\t";
    FBackupPath = PrepareBackupFile(F.FConnectedSerial, QDateTime::currentDateTime());
    F.LogBilingual("Запись конфигурации в файл %s", "Write config to file %s", FBackupPath);
    FDeviceRecord += "VERSION=" + ToAnsi(ControlText(F, "PanelFirmware")) + ";\t";
}

TWriteRun::TOutcome TWriteRun::Block(const TWriteRow& row)
{
    // A reference, so the Sent gate below sees what Prepare may have changed in the profile. This
    // is why the order Reached, Prepare, Sent matters.
    const TTerminalProfile& p = F.FProfile;
    if (!row.Reached(p))
        return TOutcome::Next;
    if (row.StepRu && row.Step(p))
        F.LogBilingual(row.StepRu, row.StepEn);
    // A false skips this block alone; the step line has been logged by then and the write goes on.
    if (row.Prepare && !row.Prepare(F))
        return TOutcome::Next;
    // The guard comes before the command is made, so a command the lock keeps
    // back is not in the backup file either.
    if (row.Lock != TServerLock::None && IsParameterLocked(1)) {
        if (row.Lock == TServerLock::Opens)
            F.LogBilingual("Смена сервера в приборе невозможна", "Server configuration can not be changed");
        return TOutcome::Next;
    }
    if (!row.Sent(p))
        return TOutcome::Next;
    // Counted after the last test that can skip the block, and only in mode 0, where Head has set
    // a total.
    if (TTransferProgress* progress = TTransferProgress::Of(F); FMode == 0 && progress)
        progress->NextBlock();

    if (row.Line) {
        // The loop has no limit of its own: a line function must return nothing at some point. An
        // empty command only skips its line, so the results "A=1;$", empty, nothing send one
        // command and end the block.
        for (int line = 0;; ++line) {
            // Fresh values for each line keep the faults, the secrets and a cleared Recorded flag
            // of one line away from the next.
            TWriteValues values(F);
            const std::optional<std::string> command = row.Line(values, line);
            if (!command)
                return TOutcome::Next;
            if (command->empty())
                continue;
            const std::string key = command->substr(0, command->find('='));
            if (Command(row, values, *command, key) == TOutcome::End)
                return TOutcome::End;
        }
    }
    TWriteValues values(F);
    // A plain row puts the control's text into its format: "PERIODWR=%s;$" with the text 60 gives
    // "PERIODWR=60;$".
    const std::string command =
        row.Compose ? row.Compose(values) : Format(row.Format, values.Text(row.Control));
    return Command(row, values, command, KeyOf(row));
}

// One command of a block: checked, then queued, or recorded and sent.
TWriteRun::TOutcome TWriteRun::Command(const TWriteRow& row, TWriteValues& values, const std::string& command,
                                       const std::string& key)
{
    // This runs in both modes, before the command reaches FCommand. The line names the key, the
    // control and the character but not the value, which may be a password.
    if (const TWriteValues::TFault fault = values.Fault(); fault.Splitter)
        return Refuse(row, Format("%s (%s: %s)", key, fault.Control, SplitterShown(fault.Splitter)));
    // A nonzero result means the text was not taken as a command. On success FCommand holds what
    // the steps below queue, save and send.
    if (FormatCommandText(F.FCommand, command) != 0)
        return Refuse(row, key);

    if (FMode != 0) {
        // The queue belongs to the configuration-server window, which is the
        // one that asks for this mode; without that window there is none.
        if (!LoadFromServer || !LoadFromServer->QueueCommand(F.FCommand)) {
            F.LogBilingual("Запись в очередь команд сервера требует окна сервера конфигураций",
                           "Writing to the server command queue needs the configuration-server window");
            return TOutcome::End;
        }
        return TOutcome::Next;
    }
    // Either flag keeps the command out: the row's for the whole block, the one in values for a
    // single command. The save comes before the send, so the backup also holds a command the
    // terminal then refuses.
    if (row.Recorded && values.Recorded)
        SaveToBackup();
    return Send(row, values);
}

// A value that would end or split the command: nothing is sent, recorded or
// queued, and the write ends as after a failed block.
TWriteRun::TOutcome TWriteRun::Refuse(const TWriteRow&, const std::string& what)
{
    F.LogBilingual("Значение не отправлено, оно разделило бы команду: %s",
                   "The value is not sent, it would split the command: %s", what);
    if (FMode == 0)
        F.Button5->setProperty("ImageIndex", FailureImage);
    return TOutcome::End;
}

void TWriteRun::Record(const char* format, const std::string& text)
{
    // This overwrites FCommand with a note for the backup file, so Send takes its copy of the
    // command first and calls this only after the exchange is over.
    if (FormatCommand(F.FCommand, format, text) == 0)
        SaveToBackup();
}

// A backup that cannot be written is said once per write.
void TWriteRun::SaveToBackup()
{
    // The order of the tests matters: the save is tried for each command, even after a failure was
    // logged, and only the message is held back.
    if (FBackupPath.isEmpty() || SaveCommandToFile(F.FCommand, FBackupPath) == 0 || FBackupFailureLogged)
        return;
    FBackupFailureLogged = true;
    F.LogBilingual("Ошибка открытия файла %s", "Error opening file %s", FBackupPath);
}

void TWriteRun::LogWrongAnswer(const TWriteRow& row, const std::string& answer)
{
    // The text is itself a format and needs a %s for the answer. Without a WrongRu of its own the
    // row's ErrorRu gets one appended, so ErrorRu must not hold a stray percent sign.
    const std::string ru = row.WrongRu ? std::string(row.WrongRu) : std::string(row.ErrorRu) + " (неверный ответ %s)";
    F.LogBilingual(ru.c_str(), "Configuration error (wrong answer %s)", answer);
}

TWriteRun::TOutcome TWriteRun::Send(const TWriteRow& row, const TWriteValues& values)
{
    const bool server = row.Rule != TWriteRule::Prefix;
    // ServerEchoRetry is left out on purpose of the rule: under it, as under Prefix, a wrong
    // answer does not stop the tries.
    const bool stopOnWrong = row.Rule == TWriteRule::ServerEcho || row.Rule == TWriteRule::ServerEchoNoDrain ||
                             row.Rule == TWriteRule::PinEcho;
    // A copy, since FCommand is reused by Record while the failure lines still need the command.
    const std::string sent = F.FCommand.Str();
    const TSetterResult r = F.SendSetter(server ? TEchoRule::Exact : TEchoRule::Prefix,
                                         row.Rule != TWriteRule::ServerEchoNoDrain, stopOnWrong);
    if (r.Accepted) {
        FDeviceRecord += r.Answer + "\t";
        return TOutcome::Next;
    }
    // The command never went out, so there is no answer to judge and it is handled like a value
    // that failed the check.
    if (!r.Sent)
        return Refuse(row, KeyOf(row));

    const std::vector<std::string>& secrets = values.Secrets();
    std::string answer = r.LastAnswer;
    CutLineEnds(answer);
    // The answer may echo the command and with it the secret, so both are masked before a line is
    // logged.
    const std::string shownAnswer = MaskAnswerToSecretCommand(answer, sent, secrets);
    std::string shownCommand = MaskSecrets(sent, secrets);
    CutLineEnds(shownCommand); // a recorded command ends in CR
    const bool wrong = r.Last == TEchoVerdict::Wrong;

    if (row.Rule == TWriteRule::Prefix) {
        if (wrong) {
            LogWrongAnswer(row, shownAnswer);
            F.LogBilingual("Ожидаемый ответ :%s", "Wait answer: %s", shownCommand);
            F.Button5->setProperty("ImageIndex", FailureImage);
            Record("WRONG ANSWER %s", shownAnswer);
            return TOutcome::End;
        }
        // The last try was not judged wrong, yet some text had come: it is shown as a wrong
        // answer. With nothing to show, the line says there was no answer. Both cases end the
        // write below.
        if (r.AnythingArrived && !r.LastAnswer.empty()) {
            LogWrongAnswer(row, shownAnswer);
            F.LogBilingual("Ожидаемый ответ :%s", "Wait answer: %s", shownCommand);
        } else {
            F.LogBilingual("Нет ответа на команду: %s", "No answer: %s", shownCommand);
        }
        Clock().SleepMs(100);
        F.LogBilingual(row.ErrorRu, "Configuration error");
        F.Button5->setProperty("ImageIndex", FailureImage);
        Record("%s", "NO ANSWER!");
        return TOutcome::End;
    }

    if (wrong) {
        LogWrongAnswer(row, shownAnswer);
    } else {
        Clock().SleepMs(100);
        F.LogBilingual(row.ErrorRu, "Configuration error");
    }
    // A refused PIN ends the write at once; the protection test would let it go on at level 1.
    if (row.Rule == TWriteRule::PinEcho)
        return TOutcome::End;
    return ServerProtectionTest();
}

// Level 1 protects the server settings: the terminal refuses them, and the
// write goes on without them; any other refusal ends it.
TWriteRun::TOutcome TWriteRun::ServerProtectionTest()
{
    if (F.CurrentSuper->Caption().startsWith(QLatin1Char('1'))) {
        F.LogBilingual("В приборе установлена защита от смены сервера",
                       "The device is protected against changing server");
        // Next moves on to the following row, or the following line of a list. The refused setting
        // is missing from the device record, as only accepted answers are added.
        return TOutcome::Next;
    }
    return TOutcome::End;
}

void TWriteRun::Tail()
{
    // No terminal has answered in queue mode, so there is nothing to store and no success to mark.
    if (FMode != 0) {
        F.LogBilingual("Очередь команд заполнена", "Command list is completed");
        return;
    }
    const QString imei = F.PanelIMEI->Caption();
    // A caption of 15 characters or fewer is left out of the record.
    if (imei.size() > 15)
        FDeviceRecord += " " + ToAnsi(imei);
    FDeviceRecord += " PARAMIX=" + ToAnsi(F.windowTitle()) + ";";
    const QString comment = ControlText(F, "Comment");
    if (!comment.isEmpty())
        FDeviceRecord += "//" + ToAnsi(comment);

    const std::string serial = ToAnsi(F.SerNum->Caption());
    // The division drops the rest: 12900 ms is shown as 12 seconds.
    F.LogBilingual("Данные успешно записаны в устройство %s за %d сек.",
                   "Data is successfully written to the device %s for %d sec.", serial,
                   static_cast<int>((Clock().NowMs() - FStartMs) / 1000));
    F.Button5->setProperty("ImageIndex", SuccessImage);
    const auto text = [this](const char* name) { return ToAnsi(ControlText(F, name)); };
    // Reached only when no block ended the write, so the stored record belongs to a complete pass
    // through the table.
    F.StoreDeviceRecord(serial, FDeviceRecord, text("USSD"), text("TelNum"), 0, text("port"), text("ip"),
                        text("Password"), text("User"), text("Apn"), IntField(ControlText(F, "Edit2"), 0),
                        IntField(ControlText(F, "Edit1"), 0), text("Edit6"), text("PIN"));
    F.SaveClick(nullptr);
}

} // namespace

void TGpsConfForm::WriteDeviceConfig(int mode)
{
    TWriteRun(*this, mode).Run();
}
