/*
 * Makes random passwords, builds the commands that set or clear a terminal's protection, judges
 * the answers and keeps each password on disk. The firmware number picks a band through
 * ProtectionBandFor, and the input check and both command builders must be given that same band,
 * since it decides the syntax and which inputs count. SavePasswordFile and LoadPasswordFile meet
 * through PasswordFilePath, which also refuses unsuitable serial texts.
 */
#include "core/protection/protection.h"

#include "core/services/atomicfile.h"
#include "core/services/codec.h"
#include "core/link/exchange.h"
#include "core/services/programdir.h"
#include "core/services/secrets.h"
#include "core/protection/splitrule.h"
#include "core/services/textformat.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <cerrno>
#include <sys/random.h>

const char PasswordAlphabet[] = "QWERTYUPASDFGHJKLZXCVBNMqwertyuiopasdfghjkzxcvbnm23456789";
// The extra one is the terminating zero that sizeof counts. A change of the alphabet's length also
// affects Limit in RandomPasswordCode, which must not exceed 256.
static_assert(sizeof PasswordAlphabet == PasswordAlphabetSize + 1);

namespace {

bool SecureBytes(void* buffer, size_t size)
{
    auto* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so it is called
    // until the buffer is full. On false the buffer may be partly filled and must not be used.
    while (done < size) {
        const ssize_t got = getrandom(out + done, size - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(got);
    }
    return true;
}

} // namespace

uint32_t MixedRandom(bool* ok)
{
    uint32_t value = 0;
    const bool got = SecureBytes(&value, sizeof value);
    if (ok)
        *ok = got;
    // Zero is also a possible random value, so only the ok flag tells a failure apart.
    return got ? value : 0;
}

std::string RandomPasswordCode()
{
    // A byte below 228 (4 x 57) maps to the alphabet without bias; others are
    // drawn again.
    constexpr unsigned Limit = 4 * PasswordAlphabetSize;
    std::string code;
    unsigned char pool[32];
    while (code.size() < ProtectionPasswordLength) {
        if (!SecureBytes(pool, sizeof pool))
            return {};
        // Byte 200 gives 200 % 57 = 29, the letter "y"; byte 230 is skipped. Bytes left over once
        // the code is full are ignored, and a pool with too few usable bytes leads to another
        // round.
        for (unsigned char b : pool)
            if (b < Limit && code.size() < ProtectionPasswordLength)
                code += PasswordAlphabet[b % PasswordAlphabetSize];
    }
    return code;
}

TProtectionBand ProtectionBandFor(int firmwareNumber)
{
    // 719 is Legacy, 720 to 1019 TwoField, and 1020 upward FourField.
    if (firmwareNumber < 720)
        return TProtectionBand::Legacy;
    return firmwareNumber < 1020 ? TProtectionBand::TwoField : TProtectionBand::FourField;
}

std::string ProtectionSetCommand(TProtectionBand band, int level, const std::string& password,
                                 const std::string& installer)
{
    switch (band) {
    case TProtectionBand::Legacy:
        return Format("GSM_SET_SPASSWORD,%d%s$", level, password);
    case TProtectionBand::TwoField:
        return Format("SUPERPASSWORD=%d,%s;", level, password);
    case TProtectionBand::FourField:
        break;
    }
    return Format("SUPERPASSWORD=%d,%s:%s:%s;", level, password, ProtectionThirdText, installer);
}

std::string ProtectionClearCommand(TProtectionBand band, const std::string& password,
                                   const std::string& clearPassword)
{
    // Legacy firmware is cleared with the separate clear password, later firmware with the
    // password itself; level 0 means clearing in both.
    if (band == TProtectionBand::Legacy)
        return Format("GSM_SET_SPASSWORD,0%s$", clearPassword);
    return Format("SUPERPASSWORD=0,%s;", password);
}

std::string ProtectionInputFault(TProtectionBand band, const std::string& password, const std::string& installer,
                                 const std::string& clearPassword, bool clearing)
{
    // Checks run in order and only the first fault is returned; empty means the inputs fit. The
    // clear password and the installer text are checked only when the command about to be built
    // contains them.
    if (password.size() != ProtectionPasswordLength || !IsPasswordText(password.c_str(), ProtectionPasswordLength))
        return "qwbnmzpk";
    if (band == TProtectionBand::Legacy && clearing &&
        (clearPassword.size() != ProtectionPasswordLength ||
         !IsPasswordText(clearPassword.c_str(), ProtectionPasswordLength)))
        return "ClearPassword";
    if (band == TProtectionBand::FourField && !clearing && CommandSplitter(installer) != 0)
        return "Installer";
    return {};
}

TLegacyVerdict JudgeLegacyAnswer(const char* answer, int count)
{
    // Tested before the buffer is read, so a short answer is never read past its end. Bytes after
    // the expected ones are ignored.
    if (count < static_cast<int>(LegacyAnswerBytes))
        return TLegacyVerdict::Short;
    return std::string(answer, LegacyAnswerBytes) == "SET_OK" ? TLegacyVerdict::SetOk : TLegacyVerdict::Other;
}

TProtectionJudgement JudgeProtectionAnswer(const std::string& command, const std::string& answer)
{
    static const std::string Head = "SUPERPASSWORD=";
    TProtectionJudgement j;
    if (answer.size() < Head.size() + 1) // "SUPERPASSWORD=0"
        return j;
    // The echo may be cut short, so any leading part of the command counts once it reaches the
    // level digit. For a command starting "SUPERPASSWORD=0,", the answer "SUPERPASSWORD=0" is an
    // echo, while "SUPERPASSWORD=2" falls to the next test and reports "2" as the kept level.
    if (answer.size() <= command.size() && command.compare(0, answer.size(), answer) == 0) {
        j.Verdict = TProtectionVerdict::Echo;
        return j;
    }
    if (answer.compare(0, Head.size(), Head) == 0) {
        j.Verdict = TProtectionVerdict::Refused;
        j.KeptLevel = answer[Head.size()];
        return j;
    }
    j.Verdict = TProtectionVerdict::Wrong;
    return j;
}

uint32_t ProtectionReadMaximum(int commandLength)
{
    // One less than the command length, held within 0 to 199: 50 gives 49, 0 gives 0, 300 gives
    // 199.
    const int m = commandLength - 1;
    return static_cast<uint32_t>(m < 0 ? 0 : (m > 199 ? 199 : m));
}

QString PassLogPath()
{
    return ProgramPath(QStringLiteral("passlog.txt"));
}

std::string PassLogStamp(const QDateTime& when)
{
    const QLocale locale = QLocale::system();
    return ToAnsi(locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                  when.time().toString(QStringLiteral("HH:mm:ss")));
}

bool AppendPassLog(const std::string& line)
{
    QFile file(PassLogPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const std::string bytes = line + "\r\n";
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

QString PasswordFilePath(const QString& serialText)
{
    static const QRegularExpression Name(QStringLiteral("^[A-Za-z0-9]+$"));
    // Slashes and dots, which could lead out of the PASS folder, do not match, nor does empty
    // text; callers see an empty path.
    if (!Name.match(serialText).hasMatch())
        return {};
    return ProgramPath(QStringLiteral("PASS/%1/%1pass.txt").arg(serialText));
}

bool SavePasswordFile(const QString& serialText, const std::string& password, QString* path)
{
    const QString file = PasswordFilePath(serialText);
    // Set before any failure return, so the caller can name the file in its message.
    if (path)
        *path = file;
    if (file.isEmpty())
        return false;
    bool ok = false;
    // Sealing comes before the folders are made, so a failure here leaves nothing on disk.
    const QString sealed = ProtectSecret(FromAnsi(password), &ok);
    if (!ok || sealed.isEmpty())
        return false;
    if (!EnsureDir(ProgramPath(QStringLiteral("PASS")), true) || !EnsureDir(QFileInfo(file).absolutePath(), true))
        return false;
    return WriteFileAtomic(file, sealed.toLatin1(), /*ownerOnly=*/true);
}

std::optional<std::string> LoadPasswordFile(const QString& serialText, QString* path)
{
    const QString name = PasswordFilePath(serialText);
    if (path)
        *path = name;
    if (name.isEmpty())
        return std::nullopt;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.read(4096);
    const QString text = QString::fromLatin1(content).trimmed();
    if (IsProtectedSecret(text)) {
        bool ok = false;
        const std::string clear = ToAnsi(RevealSecret(text, &ok));
        // Protected for another user, or damaged: never read as clear bytes.
        if (!ok || clear.size() != ProtectionPasswordLength)
            return std::nullopt;
        return clear;
    }
    // Content without the sealed form is taken as the password itself: its first bytes, untrimmed,
    // with anything after them, such as a line end, ignored.
    if (content.size() < ProtectionPasswordLength)
        return std::nullopt;
    return std::string(content.constData(), ProtectionPasswordLength);
}
