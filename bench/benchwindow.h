#pragma once
// The shown main window the benchmarks of the configuration text run on:
// offscreen without a display, a program folder of its own, no dialog, no
// network at start and a database named so that no dialog asks for one.
#include "app/headlessdialogs.h"
#include "core/frame/gpsconfform.h"
#include "core/services/programdir.h"
#include "vcl/vcl.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// Call before the application object is made.
inline void PrepareBenchEnvironment(const QTemporaryDir& home)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZD_HOME", home.path().toLocal8Bit());
}

inline std::unique_ptr<TGpsConfForm> MakeBenchWindow()
{
    SetDialogService(std::make_unique<THeadlessDialogs>());
    QFile ini(SettingsFilePath());
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[FILE]\r\nLastVornDB=" + QFile::encodeName(ProgramPath("bench.zdb")) +
                  "\r\n[MISC]\r\nCheckUpdate=0\r\nCheckFirmware=0\r\nAutoCheckUpdates=0\r\n");
    ini.close();
    auto form = std::make_unique<TGpsConfForm>();
    form->show();
    QApplication::processEvents();
    return form;
}
