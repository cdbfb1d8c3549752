// The full read: one engine over the read query table.
#include "config/configrecord.h"
#include "core/frame/gpsconfform.h"
#include "core/link/exchange.h"
#include "core/link/exchangeloop.h"
#include "core/services/clock.h"
#include "core/services/codec.h"
#include "transfer/progress_form.h"
#include "transfer/readtable.h"
#include "vcl/stdctrls.h"

#include <algorithm>
#include <vector>

namespace {

// Conversions of a scanf format ("%%" is none).
size_t ConversionsOf(const char* format)
{
    // A null format counts as 0. "A=%d,%%,%c" counts 2: the step over the second '%' keeps "%%"
    // from being taken for the start of a conversion.
    size_t n = 0;
    for (const char* p = format; p && *p; ++p)
        if (p[0] == '%') {
            if (p[1] == '%')
                ++p;
            else
                ++n;
        }
    return n;
}

void LogStep(TGpsConfForm& form, const TReadRow& row, const TReadAnswer& answer)
{
    std::vector<QString> args;
    for (const std::string& a : answer.StepArguments)
        args.push_back(FromAnsi(a));
    // The argument count picks the call, since the texts must get as many values as they have
    // places; values after the second are ignored.
    switch (args.size()) {
    case 0: form.LogBilingual(row.StepRu, row.StepEn); break;
    case 1: form.LogBilingual(row.StepRu, row.StepEn, args[0]); break;
    default: form.LogBilingual(row.StepRu, row.StepEn, args[0], args[1]); break;
    }
}

} // namespace

bool ReadTableBlock(TGpsConfForm& form, const TReadRow& row, QObject* sender)
{
    // MaximumOf, when the row has it, wins over Maximum. A negative result becomes 0 before the
    // cast, as -1 would turn into 4294967295 and be cut to kReadAnswerBytes instead. The buffer is
    // longer than the largest maximum by 24 bytes.
    const uint32_t maximum =
        std::min<uint32_t>(uint32_t(std::max(row.MaximumOf ? row.MaximumOf(form) : row.Maximum, 0)), kReadAnswerBytes);
    std::vector<char> buffer(kReadAnswerBytes + 24);
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        FormatCommandText(form.FCommand, row.Query);
        // Clearing the buffer and purging the link before sending keep the bytes of an earlier
        // attempt from being judged as the answer to this one.
        std::fill(buffer.begin(), buffer.end(), 0);
        form.ExchangeLink().Purge();
        form.SendCommand();
        form.ReadAnswer(attempt, buffer.data(), maximum);
        const std::string_view text = ReceivedText(buffer.data(), form.FTransferCount, maximum);
        TReadAnswer answer;
        answer.Sender = sender;
        answer.Text = text;
        switch (JudgeReadAnswer(form, row, text, answer)) {
        // Apply gets the answer by name and runs before LogStep is looked at, so the flag and
        // arguments it may set are the ones logged.
        case TReadVerdict::Accepted:
            if (row.Apply)
                row.Apply(form, answer);
            if (answer.LogStep)
                LogStep(form, row, answer);
            return true;
        // The terminal did answer, so there is no retry: the text is logged, Apply is not called,
        // and true lets the read go on to the next row.
        case TReadVerdict::ParseError:
            form.LogBilingual(row.ParseErrorRu, row.ParseErrorEn, FromAnsi(text));
            return true;
        case TReadVerdict::Rejected:
            break;
        }
        Clock().SleepMs(kReadPauseMs);
    }
    // Reached when each attempt was rejected. The terminal is closed here, so ReadDeviceConfig
    // only has to return false.
    form.LogBilingual(row.ErrorRu, row.ErrorEn);
    form.CloseDevice(form.FCurrentDevice);
    return false;
}

TReadVerdict JudgeReadAnswer(TGpsConfForm& form, const TReadRow& row, std::string_view text, TReadAnswer& answer)
{
    // A missing prefix becomes an empty one, which matches every text, even an empty answer.
    const std::string_view prefix = row.Prefix ? std::string_view(row.Prefix) : std::string_view();
    switch (row.Rule) {
    case TReadRule::Prefix:
        if (!text.starts_with(prefix))
            return TReadVerdict::Rejected;
        answer.Value = PrefixValue(text, prefix.size());
        return TReadVerdict::Accepted;
    case TReadRule::PrefixFields:
        if (!text.starts_with(prefix))
            return TReadVerdict::Rejected;
        answer.Fields = ScanRecord(text, row.Format);
        // The prefix has already matched, so a wrong field count is a ParseError and not a reason
        // to ask again; under the Scan rule the same shortfall is Rejected and retried.
        return answer.Fields.size() == ConversionsOf(row.Format) ? TReadVerdict::Accepted : TReadVerdict::ParseError;
    case TReadRule::Scan:
        answer.Fields = ScanRecord(text, row.Format);
        return answer.Fields.size() == size_t(row.Fields) ? TReadVerdict::Accepted : TReadVerdict::Rejected;
    case TReadRule::ScanFallback:
        answer.Fields = ScanRecord(text, row.Format);
        if (answer.Fields.size() == size_t(row.Fields))
            return TReadVerdict::Accepted;
        if (!text.starts_with(prefix))
            return TReadVerdict::Rejected;
        // The prefix fits but the scan fell short. Fields may hold a partial result, and Fallback
        // tells Apply not to count on all of them.
        answer.Fallback = true;
        return TReadVerdict::Accepted;
    case TReadRule::Decoder:
        // The form's decoder takes the whole text and its result is the verdict; Value and Fields
        // stay unset under this rule.
        return form.ApplyConfigText(text) ? TReadVerdict::Accepted : TReadVerdict::Rejected;
    }
    return TReadVerdict::Rejected;
}

bool TGpsConfForm::ReadDeviceConfig(TObject* sender)
{
    CloseDevice(FCurrentDevice);
    OpenCurrentDevice();
    FHardwareMask = 0;
    ReadBoardIdentity(sender);
    if (auto* simple = FindControl<TCheckBox>("CanSimpleCheck"))
        simple->SetChecked(true);
    CanSimpleCheckClick(sender);
    TTransferProgress* progress = TTransferProgress::Of(*this);
    // The total uses the same gate as the loop below, so with 12 rows passing it the status counts
    // from 1 to 12. progress is null when no operation holds this form.
    if (progress)
        progress->SetTotal(int(std::count_if(ReadTable().begin(), ReadTable().end(),
                                             [this](const TReadRow& row) { return row.Sent(FProfile); })));
    for (const TReadRow& row : ReadTable()) {
        if (!row.Sent(FProfile))
            continue;
        if (progress)
            progress->NextBlock();
        if (!ReadTableBlock(*this, row, sender))
            return false;
        // After also follows a block that ended in a ParseError, because ReadTableBlock returns
        // true for it.
        if (row.After)
            row.After(*this, sender);
    }
    return true;
}
