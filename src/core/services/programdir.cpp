/*
 * Picks the folder that holds the program's working files and builds full paths in it. ProgramDir
 * makes the choice; the other functions add a name to it, the settings path being the executable's
 * name with its extension changed.
 */
#include "core/services/programdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString ExecutablePath()
{
    // applicationFilePath needs the application object; before there is one, the /proc link is
    // resolved instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

}   // namespace

QString ProgramDir()
{
    const QString home = qEnvironmentVariable("ZD_HOME");
    if (!home.isEmpty()) {
        if (!QDir().mkpath(home))
            qWarning("Cannot create the program folder %s", qPrintable(home));
        return QDir::cleanPath(QDir(home).absolutePath());
    }

    const QString exeDir = QFileInfo(ExecutablePath()).absolutePath();
    if (!exeDir.isEmpty() && QFileInfo(exeDir).isWritable())
        return exeDir;

    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!QDir().mkpath(data))
        qWarning("Cannot create the program folder %s", qPrintable(data));
    return data;
}

QString ProgramPath(const QString& fileName)
{
    return ProgramDir() + QLatin1Char('/') + fileName;
}

QString ProgramFileName()
{
    return ProgramPath(QFileInfo(ExecutablePath()).fileName());
}

QString SettingsFilePath()
{
    const QString path = ProgramFileName();
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    // A dot in a folder name does not count: in "/a.b/prog" it is at 2 and the name starts at 5,
    // so ".ini" is appended.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot >= nameStart)
        return path.left(dot + 1) + QStringLiteral("ini");
    return path + QStringLiteral(".ini");
}
