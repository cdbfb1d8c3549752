#pragma once
// The single-read exchanges of the read handshake and of the old
// per-parameter protocol: purge, send, one read of at most max bytes that
// takes whatever arrived within the read time-out; attempts with a pause
// after each failed one.
#include "core/link/exchangeloop.h"

#include <cstdint>
#include <functional>

class TGpsConfForm;

struct TSingleReadPolicy {
    int Attempts = 10;
    uint32_t Maximum = 0;
    int PauseMs = 100;
    // Accepted, Short (pause, next attempt) or Final (ends unaccepted).
    std::function<TAttemptVerdict(const std::string& answer)> Judge;
};

// Sends the command in the window's FCommand.
TExchangeResult SingleReadExchange(TGpsConfForm& form, const TSingleReadPolicy& policy);
// A short tone; the window's sound has no pitch of its own.
void ReadBeep();
