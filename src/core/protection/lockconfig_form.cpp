// The configuration lock: the terminal is tied to one data server, the
// choice is locked with a fresh code, and the unlock command is kept on the PC.
#include "core/services/clock.h"
#include "core/services/codec.h"
#include "core/frame/gpsconfform.h"
#include "core/protection/lockconfig.h"
#include "core/protection/protection.h"
#include "core/protection/splitrule.h"

#include <cstring>

namespace {

enum class TLockOutcome { Short, Silent, Wrong };

// One lock command, recorded and confirmed by its prefix echo; a failure is
// logged and marked in the record file. code: shown as "*" in the log.
bool SendLockCommand(TGpsConfForm& f, const QString& recordPath, const std::string& command, const std::string& code)
{
    TCommandBuffer& FCommand = f.FCommand;
    FormatAndSaveCommand(FCommand, recordPath, "%s", command);
    const int length = FCommand.Length;
    char answer[SetterAnswerBytes + 1];
    int count = 0;
    TLockOutcome outcome = TLockOutcome::Silent;
    for (int attempt = 0; attempt < SetterAttempts; ++attempt) {
        std::memset(answer, 0, sizeof answer);
        f.PurgeCurrentDevice();
        f.SendCommand();
        f.ReadAnswer(attempt, answer, static_cast<uint32_t>(length) < SetterAnswerBytes ? length : SetterAnswerBytes);
        count = f.FTransferCount;
        const TEchoVerdict v = CheckEcho(TEchoRule::Prefix, FCommand.Text, length, answer, count);
        if (v == TEchoVerdict::Accepted) {
            CutLineEnds(answer);
            if (attempt >= 1) {
                // Echoes of the earlier attempts may still be on their way.
                Clock().SleepMs(200);
                f.ReadDevice(f.FCurrentDevice, answer, SetterAnswerBytes);
            }
            return true;
        }
        if (v == TEchoVerdict::Short) {
            outcome = count > 0 ? TLockOutcome::Short : TLockOutcome::Silent;
            if (attempt + 1 < SetterAttempts)
                Clock().SleepMs(100);
        } else {
            outcome = TLockOutcome::Wrong;
        }
    }

    std::string received(answer, static_cast<size_t>(count > 0 ? count : 0));
    CutLineEnds(received);
    std::string sent = FCommand.Str();
    CutLineEnds(sent);
    const QString shownAnswer = FromAnsi(MaskLockCode(received, code));
    const QString shownCommand = FromAnsi(MaskLockCode(sent, code));
    if (outcome == TLockOutcome::Silent)
        f.LogBilingual("Нет ответа на команду: %s", "No answer: %s", shownCommand);
    else {
        f.LogBilingual("Ошибка настройки (неверный ответ %s)", "Configuration error (wrong answer %s)", shownAnswer);
        f.LogBilingual("Ожидаемый ответ :%s", "Wait answer: %s", shownCommand);
    }
    if (outcome == TLockOutcome::Wrong) {
        f.Button5->setProperty("ImageIndex", 5);
        FormatAndSaveCommand(FCommand, recordPath, "WRONG ANSWER %s", received);
    } else {
        Clock().SleepMs(100);
        f.LogBilingual("Ошибка настройки", "Configuration error");
        f.Button5->setProperty("ImageIndex", 5);
        FormatAndSaveCommand(FCommand, recordPath, "%s", "NO ANSWER!");
    }
    return false;
}

} // namespace

void TGpsConfForm::Button111Click(TObject*)
{
    LogBilingual("------", "=======");
    LogBilingual("Настройка прибора %07d, %s", "Configuration of device %07d, %s", FConnectedSerial, Panel16->Caption());
    const int32_t serial = FConnectedSerial;
    const QString recordPath = LockRecordPath(serial, QDateTime::currentDateTime());
    LogBilingual("Запись конфигурации в файл %s", "Write config to file %s", recordPath);

    const std::string server = ToAnsi(EESERVER->Text());
    if (const char c = CommandSplitter(server)) {
        LogBilingual("Поле %s содержит символ %s, который нельзя передать в прибор; блокировка не выполнена",
                     "Field %s holds the character %s, which cannot be sent to the device; the lock is not made",
                     "EESERVER", SplitterName(c));
        return;
    }
    if (!OpenCurrentDevice()) {
        LogBilingual("Устройство не подключено", "Device is not connected");
        return;
    }
    // Without its record the lock code could be lost: nothing goes out then.
    if (!PrepareLockRecordFile(recordPath)) {
        LogBilingual("Ошибка открытия файла %s", "Error opening file %s", recordPath);
        CloseDevice(FCurrentDevice);
        return;
    }

    const std::vector<std::string> commands = LockCommands(server, LockPort(EEPORT->Text()), std::string());
    for (size_t i = 0; i + 1 < commands.size(); ++i)
        if (!SendLockCommand(*this, recordPath, commands[i], std::string())) {
            CloseDevice(FCurrentDevice);
            return;
        }

    const std::string code = RandomPasswordCode();
    if (code.empty()) {
        LogBilingual("Не удалось получить случайный код", "Could not make a random code");
        CloseDevice(FCurrentDevice);
        return;
    }
    // The unlock record is kept before the lock goes out, so a lock the
    // terminal took can always be lifted.
    const QString unlockPath = LockUnlockPath(serial, QDateTime::currentDateTime());
    if (!WriteUnlockFile(unlockPath, code)) {
        LogBilingual("Ошибка открытия файла %s", "Error opening file %s", unlockPath);
        CloseDevice(FCurrentDevice);
        return;
    }
    const bool locked = SendLockCommand(*this, recordPath, LockCommands(server, 0, code).back(), code);
    CloseDevice(FCurrentDevice);
    if (locked)
        LogBilingual("Готово", "Ready!");
}
