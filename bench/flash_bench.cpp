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
    const std::string path = sim.SlavePath();
    LoadBenchDrivers(path, profile.serial);
    SetFolderOpener(nullptr);

    TPauseCountingClock clock(Clock(), [](int ms) { return ms == 50; });
    TClock* real = SetClock(&clock);
    double total = 0;
    double cpu = 0;
    double plain = 0;
    size_t commands = 0;
    for (int run = 0; run < runs; ++run) {
        TGpsConfForm form;
        form.FCurrentDevice = BenchZdusbEntry(profile.serial);
        form.FConnectedSerial = std::atoi(profile.serial.c_str());
        form.SerNum->SetCaption(QString::fromStdString(profile.serial));
        sim.ClearLog();
        const auto start = BenchSteady::now();
        const double cpuStart = BenchThreadCpuSeconds();
        form.ReadSBINClick(nullptr);
        total += BenchSeconds(start);
        cpu += BenchThreadCpuSeconds() - cpuStart;
        std::vector<std::string> sent;
        for (const std::string& c : sim.Commands())
            if (c.starts_with("FL_READ_CRC,"))
                sent.push_back(c);
        commands = sent.size();
        if (commands != size_t(pages)) {
            std::fprintf(stderr, "the dump asked %zu pages of %d\n", commands, pages);
            return 1;
        }
        plain += PlainExchanges(path, sent, 530);
        QDir(ProgramPath(QStringLiteral("Data"))).removeRecursively();
    }
    SetClock(real);
    sim.Stop();
    PrintBenchFigures("pages per dump:", commands, runs, total, plain, clock.PausedMs / 1000.0, cpu);
    const double bytes = double(commands) * 528;
    std::printf("download rate:      %.1f KiB/s (simulator alone %.1f KiB/s)\n", bytes * runs / total / 1024,
                bytes * runs / plain / 1024);
    return 0;
}
