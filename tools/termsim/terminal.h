// One simulated terminal on a pseudo-terminal. Start() opens the pty pair and
// answers on a thread of its own, one command and one answer at a time, and
// never sends anything unasked. The tool (or a test) opens SlavePath().
// Faults can be switched at any time from any thread.
#pragma once

#include "termsim/profile.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace TermSim {

enum class Garbage {
    Off,
    Replace, // random bytes instead of the answer
    Before,  // random bytes, then the answer
};

struct Faults {
    bool silence = false; // take every command, answer none
    int delayMs = 0;      // pause before each answer
    int pieces = 1;       // answer in this many writes ...
    int pieceGapMs = 50;  // ... with this pause between them
    Garbage garbage = Garbage::Off;
    size_t garbageCount = 0; // 0: as long as the answer (Replace) or 8 bytes (Before)
    bool nmeaNoise = false;  // receiver sentences before each answer
    int vanishAfter = 0;     // n > 0: vanish when the n-th next command arrives
};

class Terminal {
public:
    explicit Terminal(Profile profile = {});
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Opens the pseudo-terminal (raw mode) and starts answering. After a
    // vanish it may be called again: a new pseudo-terminal, the same state.
    bool Start(std::string* error = nullptr);
    // Stops answering and closes the pseudo-terminal.
    void Stop();

    std::string SlavePath() const;
    bool Running() const;
    // The terminal closed its side after a command (see VanishAfter).
    bool Vanished() const;

    // Commands as framed, bytes exact, without the driver's extra NUL.
    std::vector<std::string> Commands() const;
    // Every byte read from the tool, NULs included.
    std::string RawInput() const;
    // Commands fully dealt with: answered, or left unanswered on purpose.
    size_t HandledCount() const;
    // Waits (bounded) until HandledCount() reaches count.
    bool WaitHandled(size_t count, int timeoutMs) const;
    // Waits (bounded) until the count-th command is handled or has begun to
    // answer, whichever comes first.
    bool WaitDealtWith(size_t count, int timeoutMs) const;
    // True when count commands are handled and neither the count-th nor any
    // later one wrote a byte: the terminal has said nothing since.
    bool QuietSince(size_t count) const;
    // The clock, in milliseconds, the terminal's pauses (delay, gaps between
    // pieces, output that takes time) run on; unset: real time. A test gives
    // it its virtual clock and moves that on to let a pause end.
    void SetPauseClock(std::function<int64_t()> nowMs);
    void ClearLog();

    void SetSilence(bool on);
    void SetDelay(int ms);
    void SetPieces(int count, int gapMs = 50);
    void SetGarbage(Garbage mode, size_t count = 0);
    void SetNmeaNoise(bool on);
    // Closes the terminal's side when the n-th next command has arrived, so the
    // tool's handle gets a hang-up in the middle of an exchange. 0 disarms.
    void VanishAfter(int commands);
    // Answers this exact command (as framed, end character included) with
    // answer, for the next times commands (-1: always). An empty answer is
    // silence for that command.
    void SetOverride(const std::string& command, const std::string& answer, int times = -1);
    void ClearOverride(const std::string& command);
    // Back to a well-behaved terminal: no faults, no overrides.
    void ClearFaults();
    Faults CurrentFaults() const;

    Profile CurrentProfile() const;
    void UpdateProfile(const std::function<void(Profile&)>& change);

    // Receives one line per command and answer, for a program's log; lines
    // about bad input or a broken link begin with "warning: ".
    void SetLogSink(std::function<void(const std::string&)> sink);

private:
    struct Override {
        std::string answer;
        int remaining;
    };

    void Run();
    bool ReadAvailable(std::string& pending);
    bool HandleCommand(const std::string& command);
    bool SleepMs(int ms);
    bool WriteAll(const std::string& bytes);
    std::string RandomBytes(size_t count);
    void Log(const std::string& line);
    void CloseFds();

    mutable std::mutex FLock;
    mutable std::condition_variable FHandledChanged;
    Profile FProfile;
    Faults FFaults;
    std::map<std::string, Override> FOverrides;
    std::vector<std::string> FCommands;
    std::string FRawInput;
    size_t FHandled = 0;
    size_t FLastOutput = 0; // the count of the last command that wrote, from its first byte
    std::function<int64_t()> FPauseClock;
    bool FVanished = false;
    bool FRunning = false;
    std::function<void(const std::string&)> FLogSink;
    std::mt19937 FRandom{std::random_device{}()};

    std::string FSlavePath;
    int FMaster = -1;
    int FSlaveKeep = -1; // keeps the slave open so the tool's closes never hang it up
    int FWakeRead = -1;
    int FWakeWrite = -1;
    std::thread FThread;
};

} // namespace TermSim
