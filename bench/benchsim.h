#pragma once
// What the benchmarks against the simulator share: wall time, the drivers
// loaded as the program loads them with the simulator's pseudo-terminal on
// their port lists, the simulated terminal's entry on the maker's branch, and
// the simulator's own time for a list of commands (plain reads and writes on
// the pseudo-terminal, no tool in between).
#include "core/link/driverbindings.h"
#include "core/services/clock.h"
#include "core/services/devrecords.h"
#include "termsim/terminal.h"

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

using BenchSteady = std::chrono::steady_clock;

inline double BenchSeconds(BenchSteady::time_point since)
{
    return std::chrono::duration<double>(BenchSteady::now() - since).count();
}

// CPU time of the calling thread: on a loaded machine it says what the tool
// itself spends, which wall time mixes with waiting for a turn.
inline double BenchThreadCpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The drains after an open: the reads between an open of the maker's library
// and the first write, which throw away what the terminal had queued; the
// last of them waits out the read time-out the open set (10 ms for the polled
// open, 500 ms for the plain one) to see the terminal silent, as it must.
// Their time is summed apart, like the pauses.
inline double DrainSeconds = 0;
inline bool Draining = false;
inline TZdusbBinding RealZdusb;

inline int32_t DrainCountingOpen(uint16_t id, const char* serial, int32_t* handle)
{
    Draining = true;
    return RealZdusb.MV_OpenDevice(id, serial, handle);
}

inline int32_t DrainCountingWrite(int32_t handle, const void* data, uint32_t length, uint32_t* written)
{
    Draining = false;
    return RealZdusb.MV_Write(handle, data, length, written);
}

inline int32_t DrainCountingRead(int32_t handle, void* buffer, uint32_t size, uint32_t* count)
{
    if (!Draining)
        return RealZdusb.MV_ReadNotTimeOut(handle, buffer, size, count);
    const auto start = std::chrono::steady_clock::now();
    const int32_t result = RealZdusb.MV_ReadNotTimeOut(handle, buffer, size, count);
    DrainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

// Both driver libraries loaded; the simulator at path answers as serial on
// the maker's branch and, with an FTDI location, on the FTDI branch.
inline void LoadBenchDrivers(const std::string& path, const std::string& serial, int ftdiLocation = -1)
{
    qputenv("ZD_ZDUSB_LIB", ZD_BENCH_ZDUSB_LIB);
    qputenv("ZD_FTD2XX_LIB", ZD_BENCH_FTD2XX_LIB);
    SetZdusbModule(LoadZdusbDriver());
    SetFtdiModule(LoadFtdiDriver());
    if (ZdusbDriver.Usable()) {
        RealZdusb.MV_OpenDevice = ZdusbDriver.MV_OpenDevice;
        RealZdusb.MV_Write = ZdusbDriver.MV_Write;
        RealZdusb.MV_ReadNotTimeOut = ZdusbDriver.MV_ReadNotTimeOut;
        ZdusbDriver.MV_OpenDevice = &DrainCountingOpen;
        ZdusbDriver.MV_Write = &DrainCountingWrite;
        ZdusbDriver.MV_ReadNotTimeOut = &DrainCountingRead;
    }
    qputenv("ZDUSB_PORTS", QByteArray::fromStdString(path + "=" + serial));
    if (ftdiLocation >= 0)
        qputenv("ZD_FAKE_FTDI_PORTS", QByteArray::fromStdString(path + "=" + serial + "@" + std::to_string(ftdiLocation)));
}

// The simulated terminal as the maker's driver lists it (the first device).
inline TDevEntry BenchZdusbEntry(const std::string& serial)
{
    uint32_t n = 0;
    ZdusbDriver.MV_GetListDevices(ZDUSB_LIST_ALL, nullptr, &n);
    std::vector<unsigned char> rec(n * ZDUSB_RECORD_BYTES + 1);
    ZdusbDriver.MV_GetListDevices(ZDUSB_LIST_ALL, rec.data(), &n);
    return TDevEntry(serial, static_cast<uint16_t>(rec[2] | rec[3] << 8), dkZdusb, 0);
}

// The simulator's own time for the commands: write each, wait for the end of
// its answer (";" or a line end, or answerBytes bytes when that is given for
// binary answers; a second of silence ends the wait).
inline double PlainExchanges(const std::string& path, const std::vector<std::string>& commands,
                             size_t answerBytes = 0)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    termios t {};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    const auto start = BenchSteady::now();
    for (const std::string& command : commands) {
        tcflush(fd, TCIOFLUSH);
        [[maybe_unused]] ssize_t w = ::write(fd, command.data(), command.size());
        std::string got;
        while (answerBytes > 0 ? got.size() < answerBytes
                               : got.find(';') == std::string::npos && got.find('\n') == std::string::npos) {
            pollfd p {fd, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0)
                break;
            char buf[1024];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0)
                got.append(buf, static_cast<size_t>(n));
        }
    }
    const double s = BenchSeconds(start);
    ::close(fd);
    return s;
}

// The real clock, with the time slept in the pauses the engine is required to
// make (those the predicate names by their length) summed apart.
class TPauseCountingClock : public TClock {
public:
    TPauseCountingClock(TClock& real, std::function<bool(int ms)> isPause)
        : FReal(real), FIsPause(std::move(isPause))
    {
    }
    int64_t NowMs() override { return FReal.NowMs(); }
    void SleepMs(int ms) override
    {
        if (FIsPause(ms))
            PausedMs += ms;
        FReal.SleepMs(ms);
    }
    int64_t PausedMs = 0;

private:
    TClock& FReal;
    std::function<bool(int)> FIsPause;
};

// What runs against the simulator add up to.
struct TBenchFigures {
    int Runs = 0;
    size_t Commands = 0; // of the last run
    double Total = 0;    // whole time of the operation
    double Cpu = 0;      // CPU time of the tool's thread in it
    double Plain = 0;    // the simulator's own time for the same commands
    double Drains = 0;   // the drains after an open (DrainSeconds)
};

// One kind of run: its untimed set-up, the timed operation (false: it failed,
// and the benchmark stops), and the commands of the run whose plain exchanges
// give the simulator's own time (answerBytes as for PlainExchanges), taken from
// what the simulator logged; an untimed tidy-up may follow.
struct TBenchRun {
    std::function<void()> Prepare;
    std::function<bool()> Timed;
    std::function<std::vector<std::string>(const std::vector<std::string>& logged)> Sent =
        [](const std::vector<std::string>& logged) { return logged; };
    size_t AnswerBytes = 0;
    size_t ExpectedCommands = 0; // 0: any count
    int WarmUpRuns = 1;          // runs before the counted ones
    std::function<void()> After;
};

// Runs the operation runs times after the warm-up runs, which are not
// counted: what a process pays once (the caption catalogue loaded, font and
// locale caches filled) is not the cost of a read or a write. The clock's
// pauses are counted from the first counted run. Returns false when a run
// failed.
inline bool RunBench(TermSim::Terminal& sim, TPauseCountingClock& clock, int runs, const TBenchRun& kind,
                     TBenchFigures& figures)
{
    const std::string path = sim.SlavePath();
    for (int run = -kind.WarmUpRuns; run < runs; ++run) {
        if (kind.Prepare)
            kind.Prepare();
        sim.ClearLog();
        const double drainsBefore = DrainSeconds;
        const auto start = BenchSteady::now();
        const double cpuStart = BenchThreadCpuSeconds();
        const bool ok = kind.Timed();
        const double total = BenchSeconds(start);
        const double cpu = BenchThreadCpuSeconds() - cpuStart;
        const double drains = DrainSeconds - drainsBefore;
        const std::vector<std::string> sent = kind.Sent(sim.Commands());
        if (kind.After)
            kind.After();
        if (!ok)
            return false;
        if (kind.ExpectedCommands && sent.size() != kind.ExpectedCommands) {
            std::fprintf(stderr, "the run sent %zu commands of %zu\n", sent.size(), kind.ExpectedCommands);
            return false;
        }
        if (run < 0) {
            clock.PausedMs = 0;
            continue;
        }
        figures.Runs = run + 1;
        figures.Commands = sent.size();
        figures.Total += total;
        figures.Cpu += cpu;
        figures.Drains += drains;
        figures.Plain += PlainExchanges(path, sent, kind.AnswerBytes);
    }
    return true;
}

// The figures of a benchmark over runs: commands per run and the mean times
// of the whole, the simulator's own, the required pauses, the drains after
// an open, the CPU time of the tool's thread, and what the tool adds
// beyond the simulator, the pauses and the drains (also as a share of them).
inline void PrintBenchFigures(const char* commandsLabel, const TBenchFigures& f, double paused)
{
    const int runs = f.Runs > 0 ? f.Runs : 1;
    const double beyond = f.Total - f.Plain - paused - f.Drains;
    const double base = f.Plain + paused + f.Drains > 0 ? f.Plain + paused + f.Drains : 1;
    std::printf("%-20s%zu\n", commandsLabel, f.Commands);
    std::printf("whole:              %.1f ms\n", 1000 * f.Total / runs);
    std::printf("simulator's own:    %.1f ms\n", 1000 * f.Plain / runs);
    std::printf("pauses:             %.1f ms\n", 1000 * paused / runs);
    std::printf("drains of the open: %.1f ms\n", 1000 * f.Drains / runs);
    std::printf("tool's own CPU:     %.1f ms\n", 1000 * f.Cpu / runs);
    std::printf("tool beyond them:   %.1f ms (%.1f%%)\n", 1000 * beyond / runs, 100 * beyond / base);
}

// The terminal's answer delays a benchmark runs at: a comma-separated list
// ("0,20,60" when none is given).
inline std::vector<int> BenchDelays(const char* given)
{
    std::vector<int> delays;
    const std::string text = given ? given : "0,20,60";
    for (size_t at = 0; at <= text.size();) {
        const size_t comma = std::min(text.find(',', at), text.size());
        if (comma > at)
            delays.push_back(std::atoi(text.substr(at, comma - at).c_str()));
        at = comma + 1;
    }
    return delays;
}

// One operation in two forms (without and with the progress a user's read or
// write shows), run by turns at one answer delay so both see the same
// machine; each form's figures and the pauses its runs made.
struct TBenchPair {
    TBenchFigures Figures[2];
    double Paused[2] = {0, 0};
};

inline bool RunBenchByTurns(TermSim::Terminal& sim, TPauseCountingClock& clock, int runs, const TBenchRun (&kinds)[2],
                            TBenchPair& pair)
{
    for (const TBenchRun& kind : kinds) {
        TBenchFigures ignored;
        if (!RunBench(sim, clock, 0, kind, ignored)) // the warm-up runs alone
            return false;
    }
    for (int run = 0; run < runs; ++run)
        for (int k = 0; k < 2; ++k) {
            TBenchRun once = kinds[k];
            once.WarmUpRuns = 0;
            TBenchFigures one;
            clock.PausedMs = 0;
            if (!RunBench(sim, clock, 1, once, one))
                return false;
            TBenchFigures& f = pair.Figures[k];
            f.Runs += 1;
            f.Commands = one.Commands;
            f.Total += one.Total;
            f.Cpu += one.Cpu;
            f.Plain += one.Plain;
            f.Drains += one.Drains;
            pair.Paused[k] += clock.PausedMs / 1000.0;
        }
    return true;
}

// One line of the delay table: the answer delay, the commands times the
// delay (what the terminal alone must take), and for each form the whole
// time, the CPU time of the tool's thread, and what the tool adds beyond the
// terminal's own time, the pauses and the drains, also as a share of them
// (means over the runs).
inline void PrintDelayHeader(const char* commandsLabel, size_t commands)
{
    std::printf("%s %zu; means of the runs, the two forms run by turns\n", commandsLabel, commands);
    std::printf("%8s %12s | %12s %10s %10s %7s | %12s %10s %10s %7s\n", "delay", "n x delay", "whole", "own CPU",
                "beyond", "share", "+progress", "own CPU", "beyond", "share");
}

inline void PrintDelayRow(int delayMs, const TBenchPair& pair)
{
    std::printf("%5d ms %9.1f ms", delayMs, double(pair.Figures[0].Commands) * delayMs);
    for (int k = 0; k < 2; ++k) {
        const TBenchFigures& f = pair.Figures[k];
        const int runs = f.Runs > 0 ? f.Runs : 1;
        const double terminal = f.Plain + pair.Paused[k] + f.Drains;
        const double beyond = f.Total - terminal;
        std::printf(" | %9.1f ms %7.1f ms %7.1f ms %6.2f%%", 1000 * f.Total / runs, 1000 * f.Cpu / runs,
                    1000 * beyond / runs, 100 * beyond / (terminal > 0 ? terminal : 1));
    }
    std::printf("\n");
    std::fflush(stdout);
}
