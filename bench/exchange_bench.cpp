// Exchanges per second of one query and its answer against the simulator on a
// pseudo-terminal, through the tool's exchange (both driver branches), beside
// the same exchange done with plain reads and writes on the pseudo-terminal:
// the difference is what the tool adds to the terminal's own answer time.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_exchange [count]
#include "benchsim.h"
#include "core/frame/gpsconfform.h"
#include "termsim/terminal.h"

#include <QApplication>
#include <cstdio>

namespace {

double ToolExchanges(TGpsConfForm& form, int count)
{
    char answer[1201];
    const auto start = BenchSteady::now();
    for (int i = 0; i < count; ++i) {
        form.SendTextCommand("GPERIODWR$");
        form.ReadAnswer(0, answer, 1200);
        if (form.FTransferCount != 12)
            std::fprintf(stderr, "short answer at %d\n", i);
    }
    return BenchSeconds(start);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;

    TermSim::Profile profile;
    profile.serial = "1234567";
    profile.settings.Set("PERIODWR", "30");
    TermSim::Terminal sim(profile);
    if (!sim.Start())
        return 1;
    const std::string path = sim.SlavePath();

    LoadBenchDrivers(path, "1234567", 17);

    const double plain = PlainExchanges(path, std::vector<std::string>(size_t(count), "GPERIODWR$"));
    std::printf("plain pty:      %8.0f exchanges/s  %.3f ms each\n", count / plain, 1000 * plain / count);

    for (int kind : {dkZdusb, dkFtdi}) {
        TGpsConfForm form;
        if (kind == dkZdusb) {
            form.FCurrentDevice = BenchZdusbEntry("1234567");
        } else {
            form.FCurrentDevice = TDevEntry("1234567", 0xFFFF, dkFtdi, 17);
        }
        form.FConnectedSerial = 1234567;
        if (!form.OpenCurrentDevice()) {
            std::fprintf(stderr, "cannot open the simulator\n");
            return 1;
        }
        const double tool = ToolExchanges(form, count);
        form.CloseDevice(form.FCurrentDevice);
        std::printf("%-14s  %8.0f exchanges/s  %.3f ms each, %.3f ms more than plain\n",
                    kind == dkZdusb ? "maker's branch:" : "FTDI branch:", count / tool, 1000 * tool / count,
                    1000 * (tool - plain) / count);
    }
    sim.Stop();
    return 0;
}
