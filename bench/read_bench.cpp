// A full read of the all-options terminal (12.84, every option fitted)
// against the simulator, on the maker's branch, at each of a list of answer
// delays of the terminal: the whole time beside the queries times the delay
// (what the terminal alone takes), and the time the tool adds beyond the
// simulator's own time for the same queries (each written and its answer
// awaited on the pseudo-terminal with plain reads and writes). Pauses after
// failed attempts are counted apart (a clean read has none). Each read runs
// twice by turns: bare, and as the read command runs it, painting its
// progress into the shown window. One read of each before the counted ones
// pays what the process pays once.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_read [runs] [delays in ms, "0,20,60"]
#include "benchsim.h"
#include "benchwindow.h"
#include "termsim/profile.h"
#include "termsim/terminal.h"
#include "transfer/progress_form.h"
#include "transfer/readtable.h"

#include <QApplication>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    PrepareBenchEnvironment(home);
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::vector<int> delays = BenchDelays(argc > 2 ? argv[2] : nullptr);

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
    TBenchRun shown = read;
    shown.Timed = [&] {
        TTransferProgress progress(*form, TTransferProgress::TKind::Read);
        return form->ReadDeviceConfig(nullptr);
    };
    bool ok = true;
    for (size_t i = 0; ok && i < delays.size(); ++i) {
        sim.SetDelay(delays[i]);
        TBenchPair pair;
        ok = RunBenchByTurns(sim, clock, runs, {read, shown}, pair);
        if (!ok)
            break;
        if (i == 0)
            PrintDelayHeader("queries per read:", pair.Figures[0].Commands);
        PrintDelayRow(delays[i], pair);
    }
    form.reset();
    SetClock(real);
    sim.Stop();
    if (!ok) {
        std::fprintf(stderr, "the read failed\n");
        return 1;
    }
    return 0;
}
