// Exchange with the current terminal: purge, write the command buffer, read
// one answer within its time budget; and the setter loop confirmed by echo.
#include "core/services/clock.h"
#include "core/frame/gpsconfform.h"

#include <cstring>

bool TGpsConfForm::SendCommand()
{
    FTransferCount = 0;
    if (FCommand.Refused) {
        LogBilingual("Команда длиннее %d символов не отправлена", "A command longer than %d characters is not sent",
                     TCommandBuffer::Capacity - 1);
        return false;
    }
    uint32_t written = 0;
    const bool ok = WriteDevice(FCurrentDevice, FCommand.Text, static_cast<uint32_t>(FCommand.Length), written);
    FTransferCount = static_cast<int32_t>(written);
    return ok;
}

void TGpsConfForm::ReceiveOnce(char* buffer, uint32_t size)
{
    FTransferCount = static_cast<int32_t>(ReadDevice(FCurrentDevice, buffer, size));
    if (FCurrentDevice.DriverKind != dkFtdi || FTransferCount <= 0)
        return;
    const std::string text(buffer, strnlen(buffer, static_cast<size_t>(FTransferCount)));
    for (const char* sentence : {"$GPRMC", "$GPGGA", "$GPGSV", "$GPVTG", "$GPGSA"})
        if (text.find(sentence) != std::string::npos) {
            LogBilingual("На компьютере установлены драйверы \"GPS-мыши\". Отключите виртуальный COM-порт в "
                         "диспетчере устройств.",
                         "There are installed on your computer \"GPS-mouse \" drivers. Disable the virtual COM-port "
                         "in Device Manager.");
            return;
        }
}

bool TGpsConfForm::SendTextCommand(const std::string& text)
{
    FormatCommand(FCommand, "%s", text);
    PurgeCurrentDevice();
    return SendCommand();
}

void TGpsConfForm::ReadAvailable(char* buffer, uint32_t size, uint32_t& count)
{
    count = ReadDevice(FCurrentDevice, buffer, size);
    if (count == 0)
        CountEmptyRead();
}

void TGpsConfForm::CountEmptyRead()
{
    if (EmptyReadBudget > 1)
        --EmptyReadBudget;
    else
        EmptyReadBudget = 0;
}

void TGpsConfForm::SetEmptyReadBudget(int value)
{
    EmptyReadBudget = value;
}

void TGpsConfForm::ReadAnswer(int attempt, char* buffer, uint32_t maximum)
{
    const int budget = AnswerBudgetMs(FConnectedSerial, attempt);
    const int64_t start = Clock().NowMs();
    SetEmptyReadBudget(budget);
    uint32_t received = 0;
    for (;;) {
        uint32_t got = 0;
        ReadAvailable(buffer + received, maximum - received, got);
        bool ended = false;
        for (uint32_t i = received; i < received + got; ++i)
            if (buffer[i] == ';' || buffer[i] == '\n')
                ended = true;
        received += got;
        if (received >= maximum || EmptyReadBudget == 0 || ended || Clock().NowMs() - start >= budget)
            break;
    }
    FTransferCount = static_cast<int32_t>(received);
}

TSetterResult TGpsConfForm::SendSetter(TEchoRule rule, bool drainLateEcho)
{
    TSetterResult result;
    const int length = FCommand.Length;
    const uint32_t maximum = static_cast<uint32_t>(rule == TEchoRule::Prefix ? length : length - 1);
    char answer[SetterAnswerBytes + 1];
    for (int attempt = 0; attempt < SetterAttempts; ++attempt) {
        std::memset(answer, 0, sizeof answer);
        PurgeCurrentDevice();
        SendCommand();
        ReadAnswer(attempt, answer, maximum < SetterAnswerBytes ? maximum : SetterAnswerBytes);
        if (FTransferCount > 0)
            result.AnythingArrived = true;
        result.Last = CheckEcho(rule, FCommand.Text, length, answer, FTransferCount);
        if (result.Last == TEchoVerdict::Short) {
            Clock().SleepMs(100);
            continue;
        }
        if (result.Last == TEchoVerdict::Wrong)
            continue;
        CutLineEnds(answer);
        result.Accepted = true;
        result.Attempt = attempt;
        result.Answer = answer;
        if (attempt >= 1 && drainLateEcho) {
            // Echoes of the earlier attempts may still be on their way.
            Clock().SleepMs(200);
            char scratch[SetterAnswerBytes];
            ReadDevice(FCurrentDevice, scratch, sizeof scratch);
        }
        return result;
    }
    return result;
}
