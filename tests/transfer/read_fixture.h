#pragma once
// What the read tests share: a window with English log lines, a scripted
// terminal that answers in virtual time, and the rows of the read table by
// block number.
#include "common/scopedclock.h"
#include "config/decoderapply_form.h"
#include "core/link/exchangeloop.h"
#include "core/services/clock.h"
#include "pages/page_fixture.h"
#include "transfer/readtable.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// One answer of the scripted terminal; Late: it comes this many ms after the
// command (a purge drops it when it has not been read by then).
struct TScriptReply {
    std::string Bytes;
    int LateMs = 0;
};

// A terminal as a function of the command and how often it was asked before;
// silent when it returns no bytes. Time goes by on the project's clock only.
class TScriptLink : public TExchangeLink {
public:
    using TScript = std::function<TScriptReply(const std::string& command, int asked)>;
    explicit TScriptLink(TScript script) : FScript(std::move(script)) {}

    void Purge() override { FPending.clear(); }
    bool Write(const TCommandBuffer& command, int32_t& written) override
    {
        const std::string text = command.Str();
        Sent.push_back(text);
        const TScriptReply reply = FScript(text, FAsked[text]++);
        FPending = reply.Bytes;
        FReadyAt = Clock().NowMs() + reply.LateMs;
        written = command.Length;
        return true;
    }
    uint32_t ReadAvailable(char* buffer, uint32_t size) override
    {
        if (FPending.empty() || Clock().NowMs() < FReadyAt) {
            Clock().SleepMs(1);
            return 0;
        }
        const uint32_t n = std::min<uint32_t>(size, uint32_t(FPending.size()));
        std::copy_n(FPending.data(), n, buffer);
        FPending.erase(0, n);
        return n;
    }

    std::vector<std::string> Sent;

private:
    TScript FScript;
    std::map<std::string, int> FAsked;
    std::string FPending;
    int64_t FReadyAt = 0;
};

inline const TReadRow& RowOf(int block)
{
    for (const TReadRow& row : ReadTable())
        if (row.Block == block)
            return row;
    throw std::out_of_range("no such block");
}

class ReadTest : public ComposerPageTest {
protected:
    // The window talks to script through the time of clock.
    void UseScript(TScriptLink& link)
    {
        form->SetExchangeLink(&link);
        form->FConnectedSerial = 250000; // the base budget of 100 ms
    }
    void TearDown() override
    {
        if (form)
            form->SetExchangeLink(nullptr);
        ComposerPageTest::TearDown();
    }
    // Judges and applies one answer as the engine would, without a link;
    // the verdict.
    TReadVerdict Apply(int block, const std::string& text)
    {
        const TReadRow& row = RowOf(block);
        TReadAnswer answer;
        answer.Text = text;
        const TReadVerdict v = JudgeReadAnswer(*form, row, text, answer);
        if (v == TReadVerdict::Accepted && row.Apply)
            row.Apply(*form, answer);
        lastAnswer = answer.StepArguments;
        lastLogStep = answer.LogStep;
        return v;
    }
    QString Text(const char* control) const { return ControlText(*form, control); }
    bool Checked(const char* control) const { return ControlChecked(*form, control); }
    QString Log() const { return LogOf(*form); }

    std::vector<std::string> lastAnswer;
    bool lastLogStep = true;
};
