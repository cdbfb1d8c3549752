#pragma once
// A simulated terminal's silence in virtual time. Every operation goes to the
// link it stands in front of; but once the simulator has dealt with every
// command written and a read has then found nothing, the terminal has nothing
// more to say until the next command (it never speaks unasked), so later reads
// return nothing at once and spend their read time-out on the project's clock
// only. So does the first read after a command sent on a purged line, once
// the simulator has dealt with it and said nothing: the driver's own wait
// would only run out. Reads that may still meet an answer stay real.
#include "core/link/exchangeloop.h"
#include "termsim/terminal.h"

class TQuietSimLink : public TExchangeLink {
public:
    TQuietSimLink(TExchangeLink& inner, const TermSim::Terminal& sim, int readTimeoutMs = 10);

    void Purge() override;
    bool Write(const TCommandBuffer& command, int32_t& written) override;
    uint32_t ReadAvailable(char* buffer, uint32_t size) override;
    uint32_t ReceiveOnce(char* buffer, uint32_t size) override;

private:
    uint32_t Read(char* buffer, uint32_t size, bool once);

    TExchangeLink& FInner;
    const TermSim::Terminal& FSim;
    int FReadTimeoutMs;
    size_t FExpected; // commands the simulator will have handled
    bool FSilent = false;
    bool FPurgedClean = false; // the last purge left nothing owed on the line
    bool FFirstAfterPurge = false; // the last command is the only one since
};
