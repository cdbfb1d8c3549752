// A full read of the all-options terminal (12.84, every option fitted)
// against the simulator answering at once, on the maker's branch: the total
// time, the simulator's own time for the same queries (each written and its
// answer awaited on the pseudo-terminal with plain reads and writes), and the
// time the tool adds beyond it. Pauses after failed attempts are counted
// apart (a clean read has none). One read before the counted ones pays what
// the process pays once.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_read [runs]
#include "benchsim.h"
#include "benchwindow.h"
#include "termsim/profile.h"
#include "termsim/terminal.h"
#include "transfer/readtable.h"

#include <QApplication>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    PrepareBenchEnvironment(home);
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
    LoadBenchDrivers(sim.SlavePath(), profile.serial);

    TPauseCountingClock clock(Clock(), [](int ms) { return ms == kReadPauseMs; });
    TClock* real = SetClock(&clock);
    std::unique_ptr<TGpsConfForm> form;
    TBenchRun read;
    read.Prepare = [&] {
        // A fresh window for each read, shown and idle as a user's window
        // is when Read is clicked (nothing left in the event queue).
        form.reset();
        form = MakeBenchWindow();
        form->FCurrentDevice = BenchZdusbEntry(profile.serial);
        form->FConnectedSerial = std::atoi(profile.serial.c_str());
        TVersionIdentity id;
        ParseVersionIdentity(profile.version, id);
        ApplyVersionIdentity(id, form->FProfile);
    };
    read.Timed = [&] { return form->ReadDeviceConfig(nullptr); };
    read.After = [&] { form->CloseDevice(form->FCurrentDevice); };
    TBenchFigures figures;
    const bool ok = RunBench(sim, clock, runs, read, figures);
    form.reset();
    SetClock(real);
    sim.Stop();
    if (!ok) {
        std::fprintf(stderr, "the read failed\n");
        return 1;
    }
    PrintBenchFigures("queries per read:", figures, clock.PausedMs / 1000.0);
    return 0;
}
