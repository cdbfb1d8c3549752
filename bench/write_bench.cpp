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
    const std::string path = sim.SlavePath();
    LoadBenchDrivers(path, profile.serial);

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
    double total = 0;
    double cpu = 0;
    double plain = 0;
    size_t commands = 0;
    for (int run = 0; run < runs; ++run) {
        sim.ClearLog();
        form->HistoryMemo->Lines().Clear();
        form->OpenCurrentDevice();
        const auto start = BenchSteady::now();
        const double cpuStart = BenchThreadCpuSeconds();
        form->WriteDeviceConfig(0);
        total += BenchSeconds(start);
        cpu += BenchThreadCpuSeconds() - cpuStart;
        form->CloseDevice(form->FCurrentDevice);
        if (form->Button5->property("ImageIndex").toInt() != 6) {
            std::fprintf(stderr, "the write failed:\n%s\n", qPrintable(form->HistoryMemo->Lines().Text()));
            return 1;
        }
        const std::vector<std::string> sent = sim.Commands();
        commands = sent.size();
        plain += PlainExchanges(path, sent);
    }
    SetClock(real);
    sim.Stop();
    PrintBenchFigures("commands per write:", commands, runs, total, plain, clock.PausedMs / 1000.0, cpu);
    return 0;
}
