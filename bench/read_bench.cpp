// A full read of the all-options terminal (12.84, every option fitted)
// against the simulator answering at once, on the maker's branch: the total
// time, the simulator's own time for the same queries (each written and its
// answer awaited on the pseudo-terminal with plain reads and writes), and the
// time the tool adds beyond it. Pauses after failed attempts are counted
// apart (a clean read has none).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_read [runs]
#include "benchsim.h"
#include "core/frame/gpsconfform.h"
#include "termsim/profile.h"
#include "termsim/terminal.h"
#include "transfer/readtable.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;

    TermSim::Profile profile;
    std::string error;
    if (!TermSim::LoadProfileFile(ZD_BENCH_PROFILE, profile, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    TermSim::Terminal sim(profile);
    if (!sim.Start())
        return 1;
    const std::string path = sim.SlavePath();

    LoadBenchDrivers(path, profile.serial);

    TPauseCountingClock clock(Clock(), [](int ms) { return ms == kReadPauseMs; });
    TClock* real = SetClock(&clock);
    double total = 0;
    double cpu = 0;
    double plain = 0;
    size_t queries = 0;
    for (int run = 0; run < runs; ++run) {
        TGpsConfForm form;
        form.FCurrentDevice = BenchZdusbEntry(profile.serial);
        form.FConnectedSerial = std::atoi(profile.serial.c_str());
        TVersionIdentity id;
        ParseVersionIdentity(profile.version, id);
        ApplyVersionIdentity(id, form.FProfile);
        sim.ClearLog();
        const auto start = BenchSteady::now();
        const double cpuStart = BenchThreadCpuSeconds();
        const bool ok = form.ReadDeviceConfig(nullptr);
        total += BenchSeconds(start);
        cpu += BenchThreadCpuSeconds() - cpuStart;
        form.CloseDevice(form.FCurrentDevice);
        if (!ok) {
            std::fprintf(stderr, "the read failed\n");
            return 1;
        }
        const std::vector<std::string> commands = sim.Commands();
        queries = commands.size();
        plain += PlainExchanges(path, commands);
    }
    SetClock(real);
    sim.Stop();
    PrintBenchFigures("queries per read:", queries, runs, total, plain, clock.PausedMs / 1000.0, cpu);
    return 0;
}
