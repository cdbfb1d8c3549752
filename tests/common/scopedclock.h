#pragma once
// Virtual time for one test: every pause, poll and time budget of the tool's
// own code goes through this clock until the scope ends. Waits inside the
// driver libraries stay real.
#include "core/services/clock.h"

class TScopedVirtualClock {
public:
    TScopedVirtualClock() : FReal(SetClock(&FClock)) {}
    ~TScopedVirtualClock() { SetClock(FReal); }
    TScopedVirtualClock(const TScopedVirtualClock&) = delete;
    TScopedVirtualClock& operator=(const TScopedVirtualClock&) = delete;
    TVirtualClock& Clock() { return FClock; }

private:
    TVirtualClock FClock;
    TClock* FReal;
};
