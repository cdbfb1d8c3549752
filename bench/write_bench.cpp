// A full write of the all-options terminal (12.84, every option fitted but the
// reduced board) from a window filled with a rich configuration text, against
// the simulator on the maker's branch, at each of a list of answer delays of
// the terminal: the whole time beside the commands times the delay (what the
// terminal alone takes), and the time the tool adds beyond the simulator's own
// time for the same commands (each written and its echo awaited on the
// pseudo-terminal with plain reads and writes) and the pauses the write must
// make after failed attempts (a clean write has none). Each write runs twice
// by turns: bare, and as the write command runs it, painting its progress
// into the shown window.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_write [runs] [delays in ms, "0,20,60"]
#include "benchsim.h"
#include "benchwindow.h"
#include "termsim/profile.h"
#include "termsim/terminal.h"
#include "transfer/progress_form.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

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
    TBenchRun shown = write;
    shown.Timed = [&] {
        TTransferProgress progress(*form, TTransferProgress::TKind::Write);
        form->WriteDeviceConfig(0);
        return form->Button5->property("ImageIndex").toInt() == 6;
    };
    bool ok = true;
    for (size_t i = 0; ok && i < delays.size(); ++i) {
        sim.SetDelay(delays[i]);
        TBenchPair pair;
        ok = RunBenchByTurns(sim, clock, runs, {write, shown}, pair);
        if (!ok)
            break;
        if (i == 0)
            PrintDelayHeader("commands per write:", pair.Figures[0].Commands);
        PrintDelayRow(delays[i], pair);
    }
    SetClock(real);
    sim.Stop();
    if (!ok) {
        std::fprintf(stderr, "the write failed:\n%s\n", qPrintable(form->HistoryMemo->Lines().Text()));
        return 1;
    }
    return 0;
}
