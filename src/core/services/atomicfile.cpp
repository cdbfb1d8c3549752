#include "core/services/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Our temporaries are named "<target>.zdtmp-" and six letters or digits; the
// writer holds a lock on its own while it lives.
constexpr char kTempMark[] = ".zdtmp-";
constexpr int kTempSuffixLength = 6;

QString ErrnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

bool IsOurTemporaryOf(const QString& name, const QString& prefix)
{
    if (name.size() != prefix.size() + kTempSuffixLength || !name.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

// A temporary of any file: "<target>.zdtmp-" and the six letters or digits.
bool IsOurTemporary(const QString& name)
{
    const qsizetype mark = name.size() - kTempSuffixLength - qsizetype(sizeof kTempMark - 1);
    return mark > 0 && name.mid(mark).startsWith(QLatin1String(kTempMark))
           && IsOurTemporaryOf(name, name.left(mark + qsizetype(sizeof kTempMark - 1)));
}

// Removes the plain file at native unless its writer still holds its lock.
bool RemoveUnlocked(const QByteArray& native)
{
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    bool removed = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        removed = ::unlink(native.constData()) == 0;
    ::close(fd);
    return removed;
}

// A write killed between writing and renaming leaves its temporary behind;
// the next write removes it. One whose lock is still held belongs to a live
// writer and stays.
void RemoveStaleTemporaries(const QString& path)
{
    const QFileInfo target(path);
    const QDir dir = target.absoluteDir();
    const QString prefix = target.fileName() + QLatin1String(kTempMark);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (IsOurTemporaryOf(name, prefix))
            RemoveUnlocked(QFile::encodeName(dir.filePath(name)));
}

// Creates and locks a fresh temporary beside the target; the mode is 0600 for
// owner-only files, else what the user's umask gives a new file.
int CreateTemporary(const QString& path, bool ownerOnly, QByteArray& tempName)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = QFile::encodeName(path) + kTempMark;
        for (int i = 0; i < kTempSuffixLength; ++i)
            tempName += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        const int fd = ::open(tempName.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                              ownerOnly ? 0600 : 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        struct stat st {};
        // A cleaner may have taken the file between its creation and the lock.
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const QByteArray& data)
{
    const char* p = data.constData();
    size_t left = size_t(data.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= size_t(n);
    }
    return true;
}

// Makes the rename itself durable.
void SyncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}   // namespace

bool WriteFileAtomic(const QString& path, const QByteArray& data, bool ownerOnly, QString* error)
{
    const auto fail = [error](const QString& what, int err) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(what, ErrnoText(err));
        return false;
    };

    RemoveStaleTemporaries(path);
    QByteArray temp;
    const int fd = CreateTemporary(path, ownerOnly, temp);
    if (fd < 0)
        return fail(QStringLiteral("cannot create a temporary file for %1").arg(path), errno);

    const auto failWithTemp = [&](const QString& what) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.constData());
        return fail(what, err);
    };
    // A plain rewrite keeps the mode the file has.
    struct stat old {};
    if (!ownerOnly && ::stat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode)
        && ::fchmod(fd, old.st_mode & 07777) != 0)
        return failWithTemp(QStringLiteral("cannot keep the permissions of %1").arg(path));
    if (!WriteAll(fd, data) || ::fsync(fd) != 0)
        return failWithTemp(QStringLiteral("cannot write %1").arg(path));
    if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0)
        return failWithTemp(QStringLiteral("cannot replace %1").arg(path));
    ::close(fd);   // the lock goes with it
    SyncFolderOf(path);
    return true;
}

int RemoveStaleTemporariesIn(const QString& folder)
{
    const QDir dir(folder);
    int removed = 0;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (IsOurTemporary(name))
            removed += RemoveUnlocked(QFile::encodeName(dir.filePath(name)));
    return removed;
}

bool EnsureDir(const QString& path, bool ownerOnly)
{
    if (path.isEmpty() || !QDir().mkpath(path))
        return false;
    if (ownerOnly)
        return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}
