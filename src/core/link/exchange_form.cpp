// Exchange with the current terminal: the window's link for the exchange
// loop, and the exchange primitives of the window on top of it.
#include "core/frame/gpsconfform.h"

#include <cstring>

namespace {

// The current device, reached through the driver bindings.
class TCurrentDeviceLink : public TExchangeLink {
public:
    explicit TCurrentDeviceLink(TGpsConfForm& form) : FForm(form) {}

    void Purge() override { FForm.PurgeCurrentDevice(); }

    bool Write(const TCommandBuffer& command, int32_t& written) override
    {
        // Zeroed first so that a refused command reports 0 bytes instead of the caller's old
        // count.
        written = 0;
        if (command.Refused) {
            FForm.LogBilingual("Команда длиннее %d символов не отправлена",
                               "A command longer than %d characters is not sent", TCommandBuffer::Capacity - 1);
            return false;
        }
        uint32_t count = 0;
        const bool ok =
            FForm.WriteDevice(FForm.FCurrentDevice, command.Text, static_cast<uint32_t>(command.Length), count);
        written = static_cast<int32_t>(count);
        return ok;
    }

    uint32_t ReadAvailable(char* buffer, uint32_t size) override
    {
        return FForm.ReadDevice(FForm.FCurrentDevice, buffer, size);
    }

    uint32_t ReceiveOnce(char* buffer, uint32_t size) override
    {
        const uint32_t count = FForm.ReadDevice(FForm.FCurrentDevice, buffer, size);
        // Only FTDI devices are checked. The bytes need not end in NUL, so strnlen stops at the
        // first NUL or at count, whichever comes first.
        if (FForm.FCurrentDevice.DriverKind == dkFtdi && count > 0)
            WarnOfReceiverSentences(std::string(buffer, strnlen(buffer, count)));
        return count;
    }

private:
    // A PC driver that takes the port for a GPS receiver feeds its sentences in.
    void WarnOfReceiverSentences(const std::string& text)
    {
        // The first match returns, so one read logs the warning once even when it holds several of
        // these sentences.
        for (const char* sentence : {"$GPRMC", "$GPGGA", "$GPGSV", "$GPVTG", "$GPGSA"})
            if (text.find(sentence) != std::string::npos) {
                FForm.LogBilingual("На компьютере установлены драйверы \"GPS-мыши\". Отключите виртуальный COM-порт в "
                                   "диспетчере устройств.",
                                   "There are installed on your computer \"GPS-mouse \" drivers. Disable the virtual "
                                   "COM-port in Device Manager.");
                return;
            }
    }

    TGpsConfForm& FForm;
};

} // namespace

// A link set through SetExchangeLink takes precedence. Otherwise the form's own link is made at
// first use and kept, so later calls get the same object.
TExchangeLink& TGpsConfForm::ExchangeLink()
{
    if (FExchangeLink)
        return *FExchangeLink;
    if (!FOwnExchangeLink)
        FOwnExchangeLink = std::make_unique<TCurrentDeviceLink>(*this);
    return *FOwnExchangeLink;
}

// The pointer is only stored, so the link must outlive its use here; null brings back the form's
// own link.
void TGpsConfForm::SetExchangeLink(TExchangeLink* link)
{
    FExchangeLink = link;
}

bool TGpsConfForm::SendCommand()
{
    return ExchangeLink().Write(FCommand, FTransferCount);
}

void TGpsConfForm::ReceiveOnce(char* buffer, uint32_t size)
{
    FTransferCount = static_cast<int32_t>(ExchangeLink().ReceiveOnce(buffer, size));
}

bool TGpsConfForm::SendTextCommand(const std::string& text)
{
    // The text goes in as an argument, so a percent sign in it is not read as a format.
    FormatCommand(FCommand, "%s", text);
    // Purge comes before the write: done afterwards, it could throw away the answer to this
    // command.
    ExchangeLink().Purge();
    return SendCommand();
}

void TGpsConfForm::ReadAvailable(char* buffer, uint32_t size, uint32_t& count)
{
    count = ExchangeLink().ReadAvailable(buffer, size);
    if (count == 0)
        CountEmptyRead();
}

void TGpsConfForm::CountEmptyRead()
{
    CountEmptyReadBudget();
}

void TGpsConfForm::SetEmptyReadBudget(int value)
{
    EmptyReadBudget = value;
}

void TGpsConfForm::ReadAnswer(int attempt, char* buffer, uint32_t maximum)
{
    FTransferCount = static_cast<int32_t>(
        ReadBudgetedAnswer(ExchangeLink(), AnswerBudgetMs(FConnectedSerial, attempt), buffer, maximum));
}

// Runs the whole exchange for the command already in FCommand, so that must be formatted first.
TSetterResult TGpsConfForm::SendSetter(TEchoRule rule, bool drainLateEcho, bool stopOnWrong)
{
    const TExchangeResult r = RunExchange(ExchangeLink(), FCommand,
                                          EchoPolicy(rule, FCommand, FConnectedSerial, drainLateEcho, stopOnWrong));
    FTransferCount = static_cast<int32_t>(r.Count);
    TSetterResult result;
    result.Accepted = r.Accepted;
    // The loop's Attempt is that of the last answer judged, even on failure; here it becomes -1
    // unless accepted, so a failure after attempt 2 gives -1.
    result.Attempt = r.Accepted ? r.Attempt : -1;
    result.Last = ToEchoVerdict(r.Last);
    result.AnythingArrived = r.AnythingArrived;
    result.Sent = r.Sent;
    result.LastAnswer = r.Answer;
    // Answer is filled only on acceptance, while LastAnswer carries the last reply in both cases.
    if (r.Accepted)
        result.Answer = r.Answer;
    return result;
}
