#include "quietlink.h"

#include "core/services/clock.h"

TQuietSimLink::TQuietSimLink(TExchangeLink& inner, const TermSim::Terminal& sim, int readTimeoutMs)
    : FInner(inner), FSim(sim), FReadTimeoutMs(readTimeoutMs), FExpected(sim.HandledCount())
{
}

namespace {

// How long the simulator may take to deal with a command it got.
constexpr int kHandleMs = 100;

} // namespace

void TQuietSimLink::Purge()
{
    // Everything the simulator owed was written before the purge took it away.
    const bool nothingOwed = FSim.HandledCount() >= FExpected;
    FInner.Purge();
    FPurgedClean = nothingOwed;
}

bool TQuietSimLink::Write(const TCommandBuffer& command, int32_t& written)
{
    const bool ok = FInner.Write(command, written);
    if (written > 0) {
        ++FExpected;
        FSilent = false;
        FFirstAfterPurge = FPurgedClean;
        FPurgedClean = false;
    }
    return ok;
}

uint32_t TQuietSimLink::ReadAvailable(char* buffer, uint32_t size)
{
    return Read(buffer, size, false);
}

uint32_t TQuietSimLink::ReceiveOnce(char* buffer, uint32_t size)
{
    return Read(buffer, size, true);
}

uint32_t TQuietSimLink::Read(char* buffer, uint32_t size, bool once)
{
    if (FFirstAfterPurge) {
        FFirstAfterPurge = false;
        if (FSim.WaitDealtWith(FExpected, kHandleMs) && FSim.QuietSince(FExpected))
            FSilent = true;
    }
    if (FSilent) {
        Clock().SleepMs(FReadTimeoutMs);
        return 0;
    }
    // Judged before the read: an answer written by then arrives within the
    // read's own wait.
    const bool quiet = FSim.WaitHandled(FExpected, 0);
    const uint32_t got = once ? FInner.ReceiveOnce(buffer, size) : FInner.ReadAvailable(buffer, size);
    if (got == 0 && quiet)
        FSilent = true;
    return got;
}
