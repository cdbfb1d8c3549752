/*
 * Plays a device at the far end of a pseudo-terminal: bytes read from the master side gather in a
 * buffer, TakeCommand() cuts commands from it, and HandleCommand() answers each from an override
 * or from the profile, bent by the switched-on faults. One worker thread does this input and
 * output, while callers on other threads set faults and read logs and counts under FLock. That
 * lock is let go before sleeping, writing or calling the log sink. Stop() wakes the worker through
 * a pipe and joins it before closing descriptors, and Start() does the same before it opens new
 * ones.
 */
#include "termsim/terminal.h"

#include "termsim/commands.h"
#include "termsim/escape.h"
#include "termsim/framing.h"
#include "termsim/nmea.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace TermSim {

namespace {

// Time an answer may wait for the tool to make room before it is dropped.
constexpr int kWriteStallMs = 2000;
// After an end character, how long to wait for the rest of a command the
// pseudo-terminal may hand over in pieces.
constexpr int kSettleMs = 2;

std::string ErrnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Accepts one NUL after the end character, so both "X$" and "X$" plus NUL count as ended, while
// two NULs do not. Run() uses this only to decide whether to linger for more input; the cutting is
// left to TakeCommand().
bool EndsCommand(const std::string& pending)
{
    if (pending.empty())
        return false;
    if (IsEndCharacter(pending.back()))
        return true;
    return pending.size() >= 2 && pending.back() == '\0' && IsEndCharacter(pending[pending.size() - 2]);
}

} // namespace

Terminal::Terminal(Profile profile) : FProfile(std::move(profile)) {}

Terminal::~Terminal()
{
    Stop();
}

bool Terminal::Start(std::string* error)
{
    // The message is built before CloseFds() runs, so errno still belongs to the call that failed.
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        CloseFds();
        return false;
    };
    if (Running()) {
        if (error)
            *error = "terminal already started";
        return false;
    }
    // After a vanish the old thread has ended: starting again is a new plug-in,
    // on a new pseudo-terminal, with the terminal's state kept.
    Stop();

    FMaster = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (FMaster < 0)
        return fail(ErrnoText("posix_openpt"));
    if (grantpt(FMaster) != 0 || unlockpt(FMaster) != 0)
        return fail(ErrnoText("unlockpt"));
    char name[128];
    if (ptsname_r(FMaster, name, sizeof name) != 0)
        return fail(ErrnoText("ptsname"));
    {
        std::lock_guard lock(FLock);
        FSlavePath = name;
    }

    FSlaveKeep = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (FSlaveKeep < 0)
        return fail(ErrnoText("open slave"));
    termios mode {};
    if (tcgetattr(FSlaveKeep, &mode) != 0)
        return fail(ErrnoText("tcgetattr"));
    cfmakeraw(&mode);
    // With both at zero, a read on the slave returns at once even when nothing has arrived, unless
    // the tool sets its own mode.
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    if (tcsetattr(FSlaveKeep, TCSANOW, &mode) != 0)
        return fail(ErrnoText("tcsetattr"));
    // ReadAvailable() reads until EAGAIN and WriteAll() bounds its wait with poll; on a blocking
    // master both could hang.
    if (fcntl(FMaster, F_SETFL, fcntl(FMaster, F_GETFL) | O_NONBLOCK) != 0)
        return fail(ErrnoText("fcntl"));

    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail(ErrnoText("pipe"));
    FWakeRead = wake[0];
    FWakeWrite = wake[1];

    {
        // Set before the thread exists, so a worker that ends at once cannot have its FRunning =
        // false overwritten here.
        std::lock_guard lock(FLock);
        FRunning = true;
        FVanished = false;
    }
    FThread = std::thread([this] { Run(); });
    return true;
}

// Must not be called from the worker itself, for example from the log sink, because a thread
// cannot join itself. Repeated calls are harmless: with no thread to join, only the closing
// remains, and that skips descriptors already at -1.
void Terminal::Stop()
{
    if (FThread.joinable()) {
        const char byte = 0;
        // The byte is never read back, so the pipe stays readable and ends whichever poll on it
        // comes next, in Run() or in SleepMs().
        [[maybe_unused]] auto written = write(FWakeWrite, &byte, 1);
        FThread.join();
    }
    CloseFds();
}

// Called only when no worker is running: after the join, or when Start() fails before making the
// thread. After a vanish the master and slave are already -1, so just the wake pipe is left to
// close.
void Terminal::CloseFds()
{
    std::lock_guard lock(FLock);
    for (int* fd : {&FMaster, &FSlaveKeep, &FWakeRead, &FWakeWrite}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
    FRunning = false;
}

std::string Terminal::SlavePath() const
{
    std::lock_guard lock(FLock);
    return FSlavePath;
}

bool Terminal::Running() const
{
    std::lock_guard lock(FLock);
    return FRunning;
}

bool Terminal::Vanished() const
{
    std::lock_guard lock(FLock);
    return FVanished;
}

std::vector<std::string> Terminal::Commands() const
{
    std::lock_guard lock(FLock);
    return FCommands;
}

std::string Terminal::RawInput() const
{
    std::lock_guard lock(FLock);
    return FRawInput;
}

size_t Terminal::HandledCount() const
{
    std::lock_guard lock(FLock);
    return FHandled;
}

// Returns false if the count is still short at the timeout. The command that triggers a vanish is
// never counted, so waiting for it runs into the timeout.
bool Terminal::WaitHandled(size_t count, int timeoutMs) const
{
    std::unique_lock lock(FLock);
    return FHandledChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return FHandled >= count; });
}

bool Terminal::WaitDealtWith(size_t count, int timeoutMs) const
{
    std::unique_lock lock(FLock);
    // With two commands handled, the first byte of the third answer sets FLastOutput to 3, so a
    // wait for 3 ends although FHandled is still 2.
    return FHandledChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return FHandled >= count || FLastOutput >= count; });
}

bool Terminal::QuietSince(size_t count) const
{
    std::lock_guard lock(FLock);
    // If three commands are handled and the second was the last to write, FLastOutput is 2: true
    // for a count of 3, false for 2.
    return FHandled >= count && FLastOutput < count;
}

void Terminal::SetPauseClock(std::function<int64_t()> nowMs)
{
    std::lock_guard lock(FLock);
    FPauseClock = std::move(nowMs);
}

// Counting starts again from zero, so counts passed to the waiting methods must be relative to the
// latest clear. A command still in progress becomes number 1 when it finishes.
void Terminal::ClearLog()
{
    std::lock_guard lock(FLock);
    FCommands.clear();
    FRawInput.clear();
    FHandled = 0;
    FLastOutput = 0;
}

void Terminal::SetSilence(bool on)
{
    std::lock_guard lock(FLock);
    FFaults.silence = on;
}

void Terminal::SetDelay(int ms)
{
    std::lock_guard lock(FLock);
    FFaults.delayMs = std::max(0, ms);
}

void Terminal::SetPieces(int count, int gapMs)
{
    std::lock_guard lock(FLock);
    // At least one piece, since HandleCommand() divides the answer's length by this number.
    FFaults.pieces = std::max(1, count);
    FFaults.pieceGapMs = std::max(0, gapMs);
}

void Terminal::SetGarbage(Garbage mode, size_t count)
{
    std::lock_guard lock(FLock);
    FFaults.garbage = mode;
    FFaults.garbageCount = count;
}

void Terminal::SetNmeaNoise(bool on)
{
    std::lock_guard lock(FLock);
    FFaults.nmeaNoise = on;
}

void Terminal::VanishAfter(int commands)
{
    std::lock_guard lock(FLock);
    FFaults.vanishAfter = std::max(0, commands);
}

void Terminal::SetOverride(const std::string& command, const std::string& answer, int times)
{
    std::lock_guard lock(FLock);
    // Zero removes the entry. A negative count is never decremented in HandleCommand(), so it
    // lasts until cleared or replaced.
    if (times == 0)
        FOverrides.erase(command);
    else
        FOverrides[command] = Override {answer, times};
}

void Terminal::ClearOverride(const std::string& command)
{
    std::lock_guard lock(FLock);
    FOverrides.erase(command);
}

// Leaves the profile, the pause clock and the logs alone. A command already being answered keeps
// the faults it started with.
void Terminal::ClearFaults()
{
    std::lock_guard lock(FLock);
    FFaults = Faults {};
    FOverrides.clear();
}

Faults Terminal::CurrentFaults() const
{
    std::lock_guard lock(FLock);
    return FFaults;
}

Profile Terminal::CurrentProfile() const
{
    std::lock_guard lock(FLock);
    return FProfile;
}

// The change runs under FLock, so it cannot land in the middle of AnswerCommand(). It must not
// call this object's locking methods, as the mutex is not recursive.
void Terminal::UpdateProfile(const std::function<void(Profile&)>& change)
{
    std::lock_guard lock(FLock);
    change(FProfile);
}

void Terminal::SetLogSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard lock(FLock);
    FLogSink = std::move(sink);
}

// The sink is copied and called without the lock, so it may itself call methods such as
// Commands().
void Terminal::Log(const std::string& line)
{
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard lock(FLock);
        sink = FLogSink;
    }
    if (sink)
        sink(line);
}

void Terminal::Run()
{
    std::string pending;
    for (;;) {
        pollfd fds[2] = {{FMaster, POLLIN, 0}, {FWakeRead, POLLIN, 0}};
        // Without a partial command there is nothing to time out, so the wait is endless;
        // otherwise a quiet gap of kIdleGapMs is reported to TakeCommand() as idle.
        const int ready = poll(fds, 2, pending.empty() ? -1 : kIdleGapMs);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            Log("warning: poll failed: " + std::string(std::strerror(errno)));
            break;
        }
        // Checked before the input, so a stop wins over commands not yet read.
        if (fds[1].revents)
            break;
        const bool idle = ready == 0;
        if (fds[0].revents & POLLIN) {
            if (!ReadAvailable(pending))
                break;
            // A command ending in "$" or CR is taken at once, but give the
            // pseudo-terminal a moment to hand over the rest of a long write.
            while (EndsCommand(pending)) {
                pollfd more {FMaster, POLLIN, 0};
                // A failed read leaves only this inner loop, so commands already in the buffer are
                // still handled before the next poll meets the broken link.
                if (poll(&more, 1, kSettleMs) <= 0 || !(more.revents & POLLIN) || !ReadAvailable(pending))
                    break;
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            // Not expected while the terminal holds its own slave handle.
            Log("warning: pseudo-terminal closed");
            break;
        }
        std::string command;
        bool goOn = true;
        while (goOn && TakeCommand(pending, idle, command))
            goOn = HandleCommand(command);
        if (!goOn)
            break;
    }
    std::lock_guard lock(FLock);
    FRunning = false;
    FHandledChanged.notify_all();
}

// Drains the master and returns true once it is empty for now, false when the link is gone.
// FMaster is read without the lock because, while the worker runs, only the worker changes it.
bool Terminal::ReadAvailable(std::string& pending)
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(FMaster, buffer, sizeof buffer);
        if (got > 0) {
            pending.append(buffer, size_t(got));
            std::lock_guard lock(FLock);
            FRawInput.append(buffer, size_t(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        Log("warning: " + (got == 0 ? std::string("pseudo-terminal closed") : ErrnoText("read")));
        return false;
    }
}

// Returns false when the worker must end: after a vanish, or when a stop cut a pause short. State
// is read and changed in one locked step first; the slow output then works on local copies.
bool Terminal::HandleCommand(const std::string& command)
{
    std::optional<std::string> answer;
    bool known = true;
    bool vanished = false;
    Faults faults;
    std::vector<TimedBytes> later;
    {
        std::lock_guard lock(FLock);
        FCommands.push_back(command);
        faults = FFaults;
        // A value of 1 vanishes on this command, 2 on the one after. The command is already logged
        // by then, but gets no answer and is not counted as handled.
        if (FFaults.vanishAfter > 0 && --FFaults.vanishAfter == 0) {
            // Both handles go, so the tool's open handle sees the hang-up.
            close(FMaster);
            close(FSlaveKeep);
            FMaster = FSlaveKeep = -1;
            FVanished = vanished = true;
            // Unplugged: no longer running, even while this thread winds down,
            // so a Start() that saw the vanish is never refused; it joins this
            // thread before it opens the new pseudo-terminal.
            FRunning = false;
            FHandledChanged.notify_all();
        } else {
            const auto over = FOverrides.find(command);
            if (over != FOverrides.end()) {
                // An empty override leaves answer unset, so garbage is not sent either, though
                // receiver noise still is. An overridden command never reaches AnswerCommand(), so
                // the profile does not change.
                if (!over->second.answer.empty())
                    answer = over->second.answer;
                if (over->second.remaining > 0 && --over->second.remaining == 0)
                    FOverrides.erase(over);
            } else {
                answer = AnswerCommand(FProfile, command, &known);
                // The swap empties the profile's queue, so this output is sent once at most; under
                // silence it is dropped, not saved for a later command.
                later.swap(FProfile.pendingOutput);
            }
        }
    }
    Log("<< " + Escape(command));
    if (!known)
        Log("warning: unknown command, no answer: " + Escape(command));
    if (vanished) {
        Log("vanished");
        return false;
    }

    std::string out;
    if (!faults.silence) {
        if (faults.nmeaNoise)
            out += NmeaNoise();
        if (answer) {
            if (faults.garbage == Garbage::Replace)
                out += RandomBytes(faults.garbageCount ? faults.garbageCount : answer->size());
            else if (faults.garbage == Garbage::Before)
                out += RandomBytes(faults.garbageCount ? faults.garbageCount : 8) + *answer;
            else
                out += *answer;
        }
    }

    bool goOn = true;
    // Marked as it happens, so a reader waiting for the command to be dealt
    // with wakes at the first byte, not after output that takes time.
    const auto spoke = [this] {
        std::lock_guard lock(FLock);
        // FHandled grows only at the end of a command, so the one in progress is FHandled + 1.
        FLastOutput = FHandled + 1;
        FHandledChanged.notify_all();
    };
    if (!out.empty()) {
        goOn = SleepMs(faults.delayMs);
        const size_t parts = std::min<size_t>(size_t(faults.pieces), out.size());
        size_t sent = 0;
        for (size_t part = 0; goOn && part < parts; ++part) {
            // The last piece takes the remainder: 10 bytes in 3 pieces go out as 3, 3 and 4.
            // Pieces are capped at the length, so none is empty.
            const size_t size = part + 1 == parts ? out.size() - sent : out.size() / parts;
            if (part > 0)
                goOn = SleepMs(faults.pieceGapMs);
            if (goOn) {
                // Marked before the write, so whoever has received the byte already finds the
                // count updated.
                spoke();
                WriteAll(out.substr(sent, size));
            }
            sent += size;
        }
        Log(">> " + Escape(out));
    } else {
        Log(faults.silence ? "(silent on purpose)" : "(no answer)");
    }
    // Output that takes time (the erase's progress bytes) follows the answer;
    // a silent terminal keeps it to itself too.
    for (size_t i = 0; goOn && !faults.silence && i < later.size(); ++i) {
        goOn = SleepMs(later[i].pauseMs);
        if (!goOn)
            break;
        spoke();
        if (WriteAll(later[i].bytes))
            Log(">> " + Escape(later[i].bytes));
    }

    // Reached also when a stop interrupted the answer, so such a command still counts as handled.
    std::lock_guard lock(FLock);
    ++FHandled;
    FHandledChanged.notify_all();
    return goOn;
}

// Returns true when the pause has run its course, false when Stop() broke into it.
bool Terminal::SleepMs(int ms)
{
    if (ms <= 0)
        return true;
    pollfd wake {FWakeRead, POLLIN, 0};
    std::function<int64_t()> clock;
    {
        std::lock_guard lock(FLock);
        clock = FPauseClock;
    }
    if (clock) {
        // Another's clock: looked at every millisecond until it has moved on.
        const int64_t until = clock() + ms;
        while (clock() < until) {
            // This poll waits in real time, so a stop is noticed even while the supplied clock
            // stands still.
            const int ready = poll(&wake, 1, 1);
            if (ready > 0)
                return false;
        }
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // Worked out afresh from the fixed deadline each round, so signals that interrupt the poll
        // do not lengthen the pause.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return true;
        const int ready = poll(&wake, 1, int(left));
        if (ready > 0)
            return false;
        if (ready < 0 && errno != EINTR)
            return true;
    }
}

// Continues after partial writes from where the last one ended. The kWriteStallMs limit applies to
// each stall, not to the whole answer, so a slow but steady reader gets everything.
bool Terminal::WriteAll(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = write(FMaster, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += size_t(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd room {FMaster, POLLOUT, 0};
            if (poll(&room, 1, kWriteStallMs) > 0)
                continue;
        }
        Log("warning: answer cut after " + std::to_string(done) + " of " + std::to_string(bytes.size())
            + " bytes: nobody takes them");
        return false;
    }
    return true;
}

std::string Terminal::RandomBytes(size_t count)
{
    // Draws int because the standard does not allow char types for this distribution. FRandom
    // needs no lock, as only the worker uses it.
    std::uniform_int_distribution<int> byte(0, 255);
    std::string out(count, '\0');
    for (char& c : out)
        c = char(byte(FRandom));
    return out;
}

} // namespace TermSim
