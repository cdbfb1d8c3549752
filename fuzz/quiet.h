// Fuzz targets that run Qt code: a folder of their own for files and the user
// configuration, and no warnings on the console (bad input warns by design).
#pragma once

#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdlib>

inline const QString& FuzzFolder()
{
    static QTemporaryDir folder;
    static const QString path = folder.path();
    return path;
}

inline void QuietFuzzSetup()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    setenv("XDG_CONFIG_HOME", FuzzFolder().toLocal8Bit().constData(), 1);
    setenv("ZD_HOME", FuzzFolder().toLocal8Bit().constData(), 1);
}
