/*
 * Keeps one process-wide clock behind an atomic pointer, which starts at a steady clock that
 * changes to the system time cannot move.
 */
#include "core/services/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class TRealClock : public TClock {
public:
    int64_t NowMs() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void SleepMs(int ms) override
    {
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

TRealClock RealClock;
std::atomic<TClock*> Current{&RealClock};

} // namespace

TClock& Clock()
{
    return *Current.load();
}

// The clock is not owned, so it must outlive its time as the current one.
TClock* SetClock(TClock* clock)
{
    return Current.exchange(clock ? clock : &RealClock);
}
