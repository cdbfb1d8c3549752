// Start-up to a shown main window with every page, measured over several
// starts in one run (each a fresh window over the same program folder).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_startup [starts] [--screenshot file.png]
//
// With --screenshot the last window is saved as a picture (run it under
// xvfb-run for a screenshot of the real window system).
#include "app/headlessdialogs.h"
#include "core/frame/gpsconfform.h"
#include "core/services/programdir.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("ZD_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    SetDialogService(std::make_unique<THeadlessDialogs>());

    int starts = 10;
    QString screenshot;
    for (int i = 1; i < argc; ++i) {
        if (QString(argv[i]) == "--screenshot" && i + 1 < argc)
            screenshot = argv[++i];
        else
            starts = std::max(1, std::atoi(argv[i]));
    }
    // No network at start, and a database named so that no dialog asks for one.
    QFile ini(SettingsFilePath());
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[FILE]\r\nLastVornDB=" + QFile::encodeName(ProgramPath("bench.zdb")) +
                  "\r\n[MISC]\r\nCheckUpdate=0\r\nCheckFirmware=0\r\nAutoCheckUpdates=0\r\n");
    ini.close();

    std::vector<double> ms;
    for (int i = 0; i < starts; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        auto* form = new TGpsConfForm;
        form->show();
        QApplication::processEvents();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (i + 1 == starts && !screenshot.isEmpty()) {
            for (int k = 0; k < 20; ++k)
                QApplication::processEvents();
            form->grab().save(screenshot);
        }
        delete form;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("start-up to a shown window with %d pages: median %.1f ms, fastest %.1f ms, slowest %.1f ms (%d starts)\n",
                63, ms[ms.size() / 2], ms.front(), ms.back(), starts);
    return 0;
}
