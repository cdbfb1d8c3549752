// Exchanges per second of one query and its answer against the simulator on a
// pseudo-terminal, through the tool's exchange (both driver branches), beside
// the same exchange done with plain reads and writes on the pseudo-terminal:
// the difference is what the tool adds to the terminal's own answer time.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_exchange [count]
#include "core/link/driverbindings.h"
#include "core/frame/gpsconfform.h"
#include "termsim/terminal.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The terminal's own time: write the query, wait for the answer's ";".
double PlainExchanges(const std::string& path, int count)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    termios t {};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        tcflush(fd, TCIOFLUSH);
        [[maybe_unused]] ssize_t w = ::write(fd, "GPERIODWR$", 10);
        std::string got;
        while (got.find(';') == std::string::npos) {
            pollfd p {fd, POLLIN, 0};
            ::poll(&p, 1, 1000);
            char buf[256];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0)
                got.append(buf, static_cast<size_t>(n));
        }
    }
    const double s = Seconds(start);
    ::close(fd);
    return s;
}

double ToolExchanges(TGpsConfForm& form, int count)
{
    char answer[1201];
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        form.SendTextCommand("GPERIODWR$");
        form.ReadAnswer(0, answer, 1200);
        if (form.FTransferCount != 12)
            std::fprintf(stderr, "short answer at %d\n", i);
    }
    return Seconds(start);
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

    qputenv("ZD_ZDUSB_LIB", ZD_BENCH_ZDUSB_LIB);
    qputenv("ZD_FTD2XX_LIB", ZD_BENCH_FTD2XX_LIB);
    SetZdusbModule(LoadZdusbDriver());
    SetFtdiModule(LoadFtdiDriver());
    qputenv("ZDUSB_PORTS", QByteArray::fromStdString(path + "=1234567"));
    qputenv("ZD_FAKE_FTDI_PORTS", QByteArray::fromStdString(path + "=1234567@17"));

    const double plain = PlainExchanges(path, count);
    std::printf("plain pty:      %8.0f exchanges/s  %.3f ms each\n", count / plain, 1000 * plain / count);

    for (int kind : {dkZdusb, dkFtdi}) {
        TGpsConfForm form;
        if (kind == dkZdusb) {
            uint32_t n = 0;
            ZdusbDriver.MV_GetListDevices(ZDUSB_LIST_ALL, nullptr, &n);
            std::vector<unsigned char> rec(n * ZDUSB_RECORD_BYTES + 1);
            ZdusbDriver.MV_GetListDevices(ZDUSB_LIST_ALL, rec.data(), &n);
            form.FCurrentDevice = TDevEntry("1234567", static_cast<uint16_t>(rec[2] | rec[3] << 8), dkZdusb, 0);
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
