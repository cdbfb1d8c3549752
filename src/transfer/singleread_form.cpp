/*
 * Runs a single-read exchange by turning its policy into one for RunExchange, and sounds the beep.
 */
#include "transfer/singleread_form.h"

#include "core/frame/gpsconfform.h"

#include <QApplication>

TExchangeResult SingleReadExchange(TGpsConfForm& form, const TSingleReadPolicy& policy)
{
    TExchangePolicy p;
    p.Attempts = policy.Attempts;
    p.SingleRead = true;
    p.Maximum = policy.Maximum;
    p.PauseAfterShortMs = policy.PauseMs;
    p.Judge = [&policy](const char* answer, int count) {
        // A count of zero or less reaches the policy's Judge as an empty string.
        return policy.Judge(std::string(answer, size_t(count > 0 ? count : 0)));
    };
    TExchangeResult r = RunExchange(form.ExchangeLink(), form.FCommand, p);
    form.FTransferCount = int32_t(r.Count);
    return r;
}

void ReadBeep()
{
    QApplication::beep();
}
