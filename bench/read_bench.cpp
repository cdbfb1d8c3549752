// A full read of the all-options terminal (12.84, every option fitted)
// against the simulator answering at once, on the maker's branch: the total
// time, the simulator's own time for the same queries (each written and its
// answer awaited on the pseudo-terminal with plain reads and writes), and the
// time the tool adds beyond it. Pauses after failed attempts are counted
// apart (a clean read has none).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_read [runs]
#include "core/frame/gpsconfform.h"
#include "core/link/driverbindings.h"
#include "core/services/clock.h"
#include "termsim/profile.h"
#include "termsim/terminal.h"
#include "transfer/readtable.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Steady = std::chrono::steady_clock;

double Seconds(Steady::time_point since)
{
    return std::chrono::duration<double>(Steady::now() - since).count();
}

// CPU time of the calling thread: on a loaded machine it says what the tool
// itself spends, which wall time mixes with waiting for a turn.
double ThreadCpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The real clock, with the time slept in the engine's pauses summed apart.
class TPauseCountingClock : public TClock {
public:
    explicit TPauseCountingClock(TClock& real) : FReal(real) {}
    int64_t NowMs() override { return FReal.NowMs(); }
    void SleepMs(int ms) override
    {
        if (ms == kReadPauseMs)
            PausedMs += ms;
        FReal.SleepMs(ms);
    }
    int64_t PausedMs = 0;

private:
    TClock& FReal;
};

// The simulator's own time for the commands: write each, wait for the end of
// its answer.
double PlainExchanges(const std::string& path, const std::vector<std::string>& commands)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    termios t {};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    const auto start = Steady::now();
    for (const std::string& command : commands) {
        tcflush(fd, TCIOFLUSH);
        [[maybe_unused]] ssize_t w = ::write(fd, command.data(), command.size());
        std::string got;
        while (got.find(';') == std::string::npos && got.find('\n') == std::string::npos) {
            pollfd p {fd, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0)
                break;
            char buf[1024];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0)
                got.append(buf, static_cast<size_t>(n));
        }
    }
    const double s = Seconds(start);
    ::close(fd);
    return s;
}

} // namespace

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

    qputenv("ZD_ZDUSB_LIB", ZD_BENCH_ZDUSB_LIB);
    qputenv("ZD_FTD2XX_LIB", ZD_BENCH_FTD2XX_LIB);
    SetZdusbModule(LoadZdusbDriver());
    SetFtdiModule(LoadFtdiDriver());
    qputenv("ZDUSB_PORTS", QByteArray::fromStdString(path + "=" + profile.serial));

    TPauseCountingClock clock(Clock());
    TClock* real = SetClock(&clock);
    double total = 0;
    double plain = 0;
    double cpu = 0;
    size_t queries = 0;
    for (int run = 0; run < runs; ++run) {
        TGpsConfForm form;
        uint32_t n = 0;
        ZdusbDriver.MV_GetListDevices(ZDUSB_LIST_ALL, nullptr, &n);
        std::vector<unsigned char> rec(n * ZDUSB_RECORD_BYTES + 1);
        ZdusbDriver.MV_GetListDevices(ZDUSB_LIST_ALL, rec.data(), &n);
        form.FCurrentDevice = TDevEntry(profile.serial, static_cast<uint16_t>(rec[2] | rec[3] << 8), dkZdusb, 0);
        form.FConnectedSerial = std::atoi(profile.serial.c_str());
        TVersionIdentity id;
        ParseVersionIdentity(profile.version, id);
        ApplyVersionIdentity(id, form.FProfile);
        sim.ClearLog();
        const auto start = Steady::now();
        const double cpuStart = ThreadCpuSeconds();
        const bool ok = form.ReadDeviceConfig(nullptr);
        total += Seconds(start);
        cpu += ThreadCpuSeconds() - cpuStart;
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
    const double paused = clock.PausedMs / 1000.0;
    std::printf("queries per read:   %zu\n", queries);
    std::printf("full read:          %.1f ms\n", 1000 * total / runs);
    std::printf("simulator's own:    %.1f ms\n", 1000 * plain / runs);
    std::printf("pauses:             %.1f ms\n", 1000 * paused / runs);
    std::printf("tool's own CPU:     %.1f ms\n", 1000 * cpu / runs);
    std::printf("tool beyond it:     %.1f ms (%.1f%%)\n", 1000 * (total - plain - paused) / runs,
                100 * (total - plain - paused) / (plain > 0 ? plain : 1));
    return 0;
}
