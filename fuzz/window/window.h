// The window the decoder and the read table fill: one offscreen main window,
// built once and shown as at a quiet start (no update checks, no database, no
// dialog waiting), to which every input is applied in turn.
#pragma once

#include "quiet.h"

#include "core/frame/gpsconfform.h"
#include "core/services/programdir.h"
#include "vcl/dialogs_fake.h"
#include "vcl/vcl.h"

#include <QApplication>
#include <QFile>

inline TGpsConfForm& FuzzWindow()
{
    static TGpsConfForm* form = [] {
        QuietFuzzSetup();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv); // never destroyed: the window outlives every input
        // Every question is answered "cancel" at once.
        SetDialogService(std::make_unique<TScriptedDialogs>());
        QFile settings(SettingsFilePath());
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[FILE]\r\nLastVornDB=" + QFile::encodeName(ProgramPath("fuzz.zdb")) +
                           "\r\n[MISC]\r\nCheckUpdate=0\r\nCheckFirmware=0\r\nAutoCheckUpdates=0\r\n");
        settings.close();
        auto* window = new TGpsConfForm; // lives as long as the process
        window->show();
        window->FindDevTimer->SetEnabled(false);
        window->FCurrentDevice.Serial = -1;
        return window;
    }();
    return *form;
}

// The log of one input goes with it, so a long run does not grow.
inline void ForgetFuzzLog(TGpsConfForm& form)
{
    form.HistoryMemo->Lines().Clear();
    static int runs = 0;
    if (++runs % 1000 == 0)
        QFile::remove(ProgramPath("dialog.txt"));
}

// The font library keeps a few bytes of its configuration for good: not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// The window is built before the first input, so its start-up is no input's.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzWindow();
    return 0;
}
