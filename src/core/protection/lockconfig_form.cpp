// The configuration lock: the terminal is tied to one data server, the
// choice is locked with a fresh code, and the unlock command is kept on the PC.
#include "core/services/codec.h"
#include "core/frame/gpsconfform.h"
#include "core/protection/lockconfig.h"
#include "core/protection/protection.h"
#include "core/protection/splitrule.h"

#include <QFile>

namespace {

// One lock command, recorded and confirmed by its prefix echo; a failure is
// reported as every unconfirmed setter is. code: the secret the command
// carries (empty for the server settings).
bool SendLockCommand(TGpsConfForm& f, const QString& recordPath, const std::string& command, const std::string& code)
{
    FormatAndSaveCommand(f.FCommand, recordPath, "%s", command);
    const TExchangeResult r =
        RunExchange(f.ExchangeLink(), f.FCommand, EchoPolicy(TEchoRule::Prefix, f.FCommand, f.FConnectedSerial));
    f.FTransferCount = static_cast<int32_t>(r.Count);
    if (r.Accepted)
        return true;
    std::string received = r.Answer;
    CutLineEnds(received);
    std::string sent = f.FCommand.Str();
    CutLineEnds(sent);
    // An answer to the lock command may be any piece of its echo.
    const std::string shownAnswer = MaskAnswerToSecretCommand(received, sent, {code});
    f.ReportSetterFailure(r, recordPath, FromAnsi(shownAnswer), FromAnsi(MaskLockCode(sent, code)));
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
    if (!locked) {
        // The record file keeps the attempt and its code.
        QFile::remove(unlockPath);
        return;
    }
    LogBilingual("Готово", "Ready!");
}
