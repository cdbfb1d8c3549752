#pragma once
// The one clock every pause, poll and time budget goes through, so tests can
// run slow paths in virtual time.
#include <atomic>
#include <cstdint>

class TClock {
public:
    virtual ~TClock() = default;
    virtual int64_t NowMs() = 0;
    virtual void SleepMs(int ms) = 0;
};

TClock& Clock();
// Installs a clock (null: the real one again); returns the previous one.
TClock* SetClock(TClock* clock);

// A clock that only moves when slept on, or when a test moves it.
class TVirtualClock : public TClock {
public:
    int64_t NowMs() override { return FNow; }
    void SleepMs(int ms) override { FNow += ms > 0 ? ms : 0; }
    void Advance(int64_t ms) { FNow += ms; }

private:
    std::atomic<int64_t> FNow{0};
};
