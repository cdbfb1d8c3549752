// A full write of the all-options terminal (12.84, every option fitted but the
// reduced board) from a window filled with a rich configuration text, against
// the simulator answering at once, on the maker's branch: the total time, the
// simulator's own time for the same commands (each written and its echo
// awaited on the pseudo-terminal with plain reads and writes), the pauses the
// write must make after failed attempts (a clean write has none), and the time
// the tool adds beyond both.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_write [runs]
#include "benchsim.h"
#include "benchwindow.h"
#include "termsim/profile.h"
#include "termsim/terminal.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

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
    profile.hardware = 0xFDFFFFFFu;
    QFile config(ZD_BENCH_CONFIG);
    if (!config.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", ZD_BENCH_CONFIG);
        return 1;
    }
    const QByteArray text = config.readAll();

    TermSim::Terminal sim(profile);
    if (!sim.Start())
        return 1;
    LoadBenchDrivers(sim.SlavePath(), profile.serial);

    auto form = MakeBenchWindow();
    form->FLanguage = 1;
    form->ApplyConfigText(text.toStdString());
    form->FCurrentDevice = BenchZdusbEntry(profile.serial);
    form->FConnectedSerial = std::atoi(profile.serial.c_str());
    form->SerNum->SetCaption(QString::fromStdString(profile.serial));
    form->FFirmwareNumber = TermSim::FirmwareNumber(profile);
    form->FHardwareMask = profile.hardware;
    form->FHardwareGated = true;
    form->CurrentSuper->SetCaption("0");

    // After a failed attempt: 100 ms; before the drain of a late echo: 200 ms.
    TPauseCountingClock clock(Clock(), [](int ms) { return ms == 100 || ms == 200; });
    TClock* real = SetClock(&clock);
    TBenchRun write;
    write.Prepare = [&] {
        form->HistoryMemo->Lines().Clear();
        form->OpenCurrentDevice();
    };
    write.Timed = [&] {
        form->WriteDeviceConfig(0);
        return form->Button5->property("ImageIndex").toInt() == 6;
    };
    write.After = [&] { form->CloseDevice(form->FCurrentDevice); };
    TBenchFigures figures;
    const bool ok = RunBench(sim, clock, runs, write, figures);
    SetClock(real);
    sim.Stop();
    if (!ok) {
        std::fprintf(stderr, "the write failed:\n%s\n", qPrintable(form->HistoryMemo->Lines().Text()));
        return 1;
    }
    PrintBenchFigures("commands per write:", figures, clock.PausedMs / 1000.0);
    return 0;
}
