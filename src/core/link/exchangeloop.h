#pragma once
// The one loop by which a command is sent to the terminal and its answer
// judged: purge, write, read one answer (within its time budget, or with a
// single read), judge it, and try again after a pause or at once, up to the
// attempts allowed; after an acceptance that came late, echoes of earlier
// attempts are drained. No window here: the terminal is reached through a
// small link interface, and time through the project's clock.
#include "core/link/exchange.h"

#include <cstdint>
#include <functional>
#include <string>

// What the loop needs of the link to the current terminal.
class TExchangeLink {
public:
    virtual ~TExchangeLink() = default;
    // Discards pending data in both directions.
    virtual void Purge() = 0;
    // Writes the command; written gets the count the link reports. A command
    // that was refused when formatted is not written (false).
    virtual bool Write(const TCommandBuffer& command, int32_t& written) = 0;
    // One read of what is pending, up to size bytes; returns at the latest
    // after the link's read time-out.
    virtual uint32_t ReadAvailable(char* buffer, uint32_t size) = 0;
    // The single read of exchanges that take one read per attempt; a link may
    // look at what came (the window warns of a receiver's sentences there).
    virtual uint32_t ReceiveOnce(char* buffer, uint32_t size) { return ReadAvailable(buffer, size); }
};

// Reads one answer within budgetMs: until a ";" or LF has arrived, the
// maximum is reached, or the time or the empty-read budget (EmptyReadBudget,
// as many reads as ms) is spent. At least one read is made. The buffer is not
// terminated; returns the count.
uint32_t ReadBudgetedAnswer(TExchangeLink& link, int budgetMs, char* buffer, uint32_t maximum);

// How an attempt's answer is taken.
enum class TAttemptVerdict {
    Accepted, // the command is done
    Short,    // not enough came: pause, then the next attempt
    Wrong,    // the next attempt at once
    Final,    // an answer that ends the exchange unaccepted (the caller reads it)
};

struct TExchangePolicy {
    int Attempts = SetterAttempts;
    // false: the budgeted answer read; true: one read per attempt.
    bool SingleRead = false;
    uint32_t Maximum = 0;          // bytes read for one answer
    int32_t ConnectedSerial = 0;   // sets the answer time budget
    int PauseAfterShortMs = 100;   // only when another attempt follows
    bool CutLineEnds = false;      // the accepted answer is cut at CR or LF
    // After an acceptance at attempt 1 or later: pause, then one read of up
    // to SetterAnswerBytes to take up echoes of the earlier attempts.
    bool DrainLateEcho = false;
    int DrainPauseMs = 200;
    // Room for one answer; Maximum is kept within it.
    uint32_t AnswerCapacity = SetterAnswerBytes;
    std::function<TAttemptVerdict(const char* answer, int count)> Judge;
};

struct TExchangeResult {
    bool Sent = true;               // false: the command could not be sent at all
    bool Accepted = false;
    int Attempt = -1;               // the attempt of the last answer judged
    TAttemptVerdict Last = TAttemptVerdict::Short;
    bool AnythingArrived = false;   // any byte in any attempt
    uint32_t Count = 0;             // bytes of the last answer as read
    std::string Answer;             // the last answer's bytes (cut when accepted and asked to)
};

TExchangeResult RunExchange(TExchangeLink& link, const TCommandBuffer& command, const TExchangePolicy& policy);

// The setter policy: an echo by the prefix or the exact rule, read up to L
// (prefix) or L - 1 (exact) bytes, line ends cut, late echoes drained. With
// stopOnWrong a wrong echo ends the exchange at once (Final).
TExchangePolicy EchoPolicy(TEchoRule rule, const TCommandBuffer& command, int32_t connectedSerial,
                           bool drainLateEcho = true, bool stopOnWrong = false);
TEchoVerdict ToEchoVerdict(TAttemptVerdict v);
