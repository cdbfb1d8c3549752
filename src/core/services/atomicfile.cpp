#include "core/services/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

constexpr QFileDevice::Permissions kOwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}   // namespace

bool WriteFileAtomic(const QString& path, const QByteArray& data, bool ownerOnly, QString* error)
{
    QSaveFile file(path);
    const auto fail = [&](const QString& what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(what, file.errorString());
        file.cancelWriting();
        return false;
    };

    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot create a temporary file for %1").arg(path));
    // Narrow the mode before a single byte is written.
    if (ownerOnly && !file.setPermissions(kOwnerReadWrite))
        return fail(QStringLiteral("cannot restrict the permissions of %1").arg(path));
    if (file.write(data) != data.size())
        return fail(QStringLiteral("cannot write %1").arg(path));
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("cannot replace %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool EnsureDir(const QString& path, bool ownerOnly)
{
    if (path.isEmpty() || !QDir().mkpath(path))
        return false;
    if (ownerOnly)
        return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}
