/*
 * Builds the texts and files of the configuration lock, without touching the device link or the
 * window. The caller sends the LockCommands strings one by one, while the file paths come from the
 * serial and the time of the lock, so both files share one folder per terminal.
 * PrepareLockRecordFile has to succeed before the first command is sent, and WriteUnlockFile
 * before the lock itself goes out.
 */
#include "core/protection/lockconfig.h"

#include "core/services/atomicfile.h"
#include "core/services/programdir.h"
#include "core/services/textformat.h"

#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int LockPort(const QString& portText)
{
    bool ok = false;
    const int port = portText.trimmed().toInt(&ok);
    return ok ? port : 2225;
}

std::vector<std::string> LockCommands(const std::string& server, int port, const std::string& code)
{
    // The lock has to stay last: the sender loops over all but the last entry, then calls again
    // with the fresh code and takes only back().
    return {
        Format("MAINDOMAIN=%s;$", server),
        Format("PORT=%d;$", port),
        "MAINTRANSPORT=0;$",
        "IP=1.1.1.1;$",
        "RESIP=255.255.255.255;$",
        "PARALLELIP=255.255.255.255;$",
        "PARALLELDOMAIN=;$",
        "RESDOMAIN=;$",
        "PARALLELPORT=-1;$",
        "RESPORT=-1;$",
        Format("EELOCK=%d,%s;$", LockServerBits, code),
    };
}

QString LockStamp(const QDateTime& when)
{
    const QTime t = when.time();
    return QStringLiteral("%1-%2%3%4")
        .arg(when.date().toString(QStringLiteral("dd.MM.yyyy")))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

QString LockFolder(int serial)
{
    // Serial 1234 gives the folder 0001234; a longer serial is not cut.
    return ProgramPath(QStringLiteral("EECONF/%1").arg(serial, 7, 10, QLatin1Char('0')));
}

QString LockRecordPath(int serial, const QDateTime& when)
{
    const QString s = QStringLiteral("%1").arg(serial, 7, 10, QLatin1Char('0'));
    return LockFolder(serial) + QStringLiteral("/%1-%2.zqc").arg(s, LockStamp(when));
}

QString LockUnlockPath(int serial, const QDateTime& when)
{
    const QString s = QStringLiteral("%1").arg(serial, 7, 10, QLatin1Char('0'));
    return LockFolder(serial) + QStringLiteral("/%1-EEULOCK-%2.zqc").arg(s, LockStamp(when));
}

bool PrepareLockRecordFile(const QString& path)
{
    EnsureDir(ProgramPath(QStringLiteral("EECONF")), true);
    EnsureDir(QFileInfo(path).absolutePath(), true);
    const QByteArray name = QFile::encodeName(path);
    const int fd = open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The mode passed to open counts only for a file it creates, so an existing record is narrowed
    // here.
    fchmod(fd, 0600);
    close(fd);
    return true;
}

bool WriteUnlockFile(const QString& path, const std::string& code)
{
    const std::string line = Format("EEULOCK=%d,%s;\r\n", LockServerBits, code);
    return WriteFileAtomic(path, QByteArray::fromStdString(line), /*ownerOnly=*/true);
}

std::string MaskLockCode(const std::string& text, const std::string& code)
{
    std::string out = text;
    // "EELOCK=<bits>,<code>;": everything after the comma.
    for (size_t at = out.find("EELOCK="); at != std::string::npos; at = out.find("EELOCK=", at + 1)) {
        size_t i = out.find(',', at);
        if (i == std::string::npos)
            break;
        for (++i; i < out.size() && out[i] != ';' && out[i] != '\r' && out[i] != '\n'; ++i)
            out[i] = '*';
    }
    // An empty code would match at the same position forever in the loop below.
    if (code.empty())
        return out;
    for (size_t at = out.find(code); at != std::string::npos; at = out.find(code, at + code.size()))
        out.replace(at, code.size(), std::string(code.size(), '*'));
    return out;
}
