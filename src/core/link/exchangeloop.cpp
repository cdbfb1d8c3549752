/*
 * Sends a command through a link and collects the reply until a policy's Judge settles it. The
 * policy decides how a reply is read and judged, so RunExchange itself compares no echoes;
 * EchoPolicy supplies those rules and ToEchoVerdict maps the outcome back. Budgeted reads share
 * EmptyReadBudget, which ReadBudgetedAnswer sets afresh at its start, so two such reads must not
 * run at the same time.
 */
#include "core/link/exchangeloop.h"

#include "core/services/clock.h"

#include <algorithm>
#include <cstring>
#include <vector>

uint32_t ReadBudgetedAnswer(TExchangeLink& link, int budgetMs, char* buffer, uint32_t maximum)
{
    const int64_t start = Clock().NowMs();
    EmptyReadBudget = budgetMs;
    uint32_t received = 0;
    for (;;) {
        const uint32_t got = link.ReadAvailable(buffer + received, maximum - received);
        if (got == 0)
            CountEmptyReadBudget();
        bool ended = false;
        // Only the new bytes are scanned: an end mark in earlier ones would already have ended the
        // loop.
        for (uint32_t i = received; i < received + got; ++i)
            if (buffer[i] == ';' || buffer[i] == '\n')
                ended = true;
        received += got;
        // Tested after the read, so even a budget of 0 gets one read. The reply may hold bytes
        // past the end mark when one read brought both.
        if (received >= maximum || EmptyReadBudget == 0 || ended || Clock().NowMs() - start >= budgetMs)
            return received;
    }
}

TExchangeResult RunExchange(TExchangeLink& link, const TCommandBuffer& command, const TExchangePolicy& policy)
{
    TExchangeResult result;
    if (command.Refused) {
        // Nothing of it can go out; the link says why, once.
        int32_t written = 0;
        link.Write(command, written);
        result.Sent = false;
        return result;
    }
    // At least SetterAnswerBytes, because the drain below reads up to that many into the same
    // buffer, whatever the policy's capacity.
    const uint32_t capacity = std::max(policy.AnswerCapacity, SetterAnswerBytes);
    const uint32_t maximum = std::min(policy.Maximum, capacity);
    // The extra byte stays zero, so Judge gets terminated text even after a full read.
    std::vector<char> answer(capacity + 1);
    for (int attempt = 0; attempt < policy.Attempts; ++attempt) {
        std::fill(answer.begin(), answer.end(), 0);
        link.Purge();
        int32_t written = 0;
        link.Write(command, written);
        const uint32_t count =
            policy.SingleRead ? link.ReceiveOnce(answer.data(), maximum)
                              : ReadBudgetedAnswer(link, AnswerBudgetMs(policy.ConnectedSerial, attempt),
                                                   answer.data(), maximum);
        result.AnythingArrived = result.AnythingArrived || count > 0;
        result.Attempt = attempt;
        result.Count = count;
        result.Answer.assign(answer.data(), count);
        result.Last = policy.Judge(answer.data(), static_cast<int>(count));
        if (result.Last == TAttemptVerdict::Final)
            return result;
        if (result.Last == TAttemptVerdict::Short) {
            if (attempt + 1 < policy.Attempts)
                Clock().SleepMs(policy.PauseAfterShortMs);
            continue;
        }
        if (result.Last == TAttemptVerdict::Wrong)
            continue;
        result.Accepted = true;
        if (policy.CutLineEnds)
            CutLineEnds(result.Answer);
        if (attempt >= 1 && policy.DrainLateEcho) {
            // Echoes of the earlier attempts may still be on their way.
            Clock().SleepMs(policy.DrainPauseMs);
            // result.Answer is already a copy, so overwriting the buffer here does not change it.
            link.ReadAvailable(answer.data(), SetterAnswerBytes);
        }
        return result;
    }
    return result;
}

TExchangePolicy EchoPolicy(TEchoRule rule, const TCommandBuffer& command, int32_t connectedSerial, bool drainLateEcho,
                           bool stopOnWrong)
{
    TExchangePolicy p;
    p.AnswerCapacity = SetterEchoBytes;
    const int length = command.Length;
    // A command of 12 characters reads up to 12 bytes under Prefix and up to 11 otherwise.
    p.Maximum = static_cast<uint32_t>(rule == TEchoRule::Prefix ? length : length - 1);
    p.ConnectedSerial = connectedSerial;
    p.CutLineEnds = true;
    p.DrainLateEcho = drainLateEcho;
    // The text is copied into the lambda because the policy may outlive the command buffer.
    const std::string sent = command.Str();
    p.Judge = [rule, sent, stopOnWrong](const char* answer, int count) {
        switch (CheckEcho(rule, sent.c_str(), static_cast<int>(sent.size()), answer, count)) {
        case TEchoVerdict::Accepted:
            return TAttemptVerdict::Accepted;
        case TEchoVerdict::Wrong:
            return stopOnWrong ? TAttemptVerdict::Final : TAttemptVerdict::Wrong;
        case TEchoVerdict::Short:
            break;
        }
        return TAttemptVerdict::Short;
    };
    return p;
}

// Final becomes Wrong here, so the caller can no longer tell whether the exchange was stopped
// early.
TEchoVerdict ToEchoVerdict(TAttemptVerdict v)
{
    switch (v) {
    case TAttemptVerdict::Accepted:
        return TEchoVerdict::Accepted;
    case TAttemptVerdict::Wrong:
    case TAttemptVerdict::Final:
        return TEchoVerdict::Wrong;
    case TAttemptVerdict::Short:
        break;
    }
    return TEchoVerdict::Short;
}
