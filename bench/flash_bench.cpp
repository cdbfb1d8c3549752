// The record dump of a large flash region (pages of 528 bytes, each with its
// CRC) against the simulator answering at once, on the maker's branch: the
// download rate, the simulator's own time for the same page commands (each
// written and its 530 bytes awaited on the pseudo-terminal with plain reads
// and writes), and what the tool adds beyond it.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_flash [pages] [runs]
#include "benchsim.h"
#include "core/frame/gpsconfform.h"
#include "core/services/programdir.h"
#include "diag/flashstore.h"
#include "termsim/profile.h"
#include "termsim/terminal.h"
#include "vcl/extctrls.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("ZD_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    const int pages = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;

    TermSim::Profile profile;
    profile.serial = "0250009";
    profile.storage.flash.pageWord = uint32_t(pages - 1) << 16;
    TermSim::Terminal sim(profile);
    if (!sim.Start())
        return 1;
    LoadBenchDrivers(sim.SlavePath(), profile.serial);
    SetFolderOpener(nullptr);

    TPauseCountingClock clock(Clock(), [](int ms) { return ms == 50; });
    TClock* real = SetClock(&clock);
    std::unique_ptr<TGpsConfForm> form;
    TBenchRun dump;
    dump.Prepare = [&] {
        form = std::make_unique<TGpsConfForm>();
        form->FCurrentDevice = BenchZdusbEntry(profile.serial);
        form->FConnectedSerial = std::atoi(profile.serial.c_str());
        form->SerNum->SetCaption(QString::fromStdString(profile.serial));
    };
    dump.Timed = [&] {
        form->ReadSBINClick(nullptr);
        return true;
    };
    dump.Sent = [](const std::vector<std::string>& logged) {
        std::vector<std::string> pages;
        for (const std::string& c : logged)
            if (c.starts_with("FL_READ_CRC,"))
                pages.push_back(c);
        return pages;
    };
    dump.AnswerBytes = 530;
    dump.ExpectedCommands = size_t(pages);
    dump.WarmUpRuns = 0; // a dump takes seconds: what a process pays once does not show
    dump.After = [&] {
        QDir(ProgramPath(QStringLiteral("Data"))).removeRecursively();
    };
    TBenchFigures figures;
    const bool ok = RunBench(sim, clock, runs, dump, figures);
    form.reset();
    SetClock(real);
    sim.Stop();
    if (!ok)
        return 1;
    PrintBenchFigures("pages per dump:", figures, clock.PausedMs / 1000.0);
    const double bytes = double(figures.Commands) * 528;
    std::printf("download rate:      %.1f KiB/s (simulator alone %.1f KiB/s)\n", bytes * figures.Runs / figures.Total / 1024,
                bytes * figures.Runs / figures.Plain / 1024);
    return 0;
}
