// The two hand consoles: one AT command through the terminal to its modem,
// and one terminal command as typed, repeated every 100 ms in flood mode.
// Typed commands and answers can carry PINs and passwords: the log gets them
// masked.
#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "core/services/codec.h"
#include "diag/canlive_form.h"
#include "diag/secretmask.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kAtBuffer = 512;
constexpr size_t kConsoleBuffer = 1024;
// The longest modem reply time the wizard itself waits (GPRS activation).
constexpr int kLongestAtTimeout = 60000;

// The wizard's lamp looks: not passed solid red, passed green cross-hatched.
void LampRed(TShape* lamp)
{
    if (!lamp)
        return;
    lamp->SetBrushStyle(Qt::SolidPattern);
    lamp->SetBrushColor(QColor(255, 0, 0));
}

void LampGreen(TShape* lamp)
{
    if (!lamp)
        return;
    lamp->SetBrushStyle(Qt::DiagCrossPattern);
    lamp->SetBrushColor(QColor(0, 128, 0));
}

void LogTooLong(TGpsConfForm& form)
{
    form.LogBilingual("Слишком длинная команда", "Command is too long");
}

// The reply time of the AT console: a decimal integer, else 1000; kept within
// what a modem needs so that a typo cannot freeze the window.
int AtTimeout(const QString& text)
{
    bool ok = false;
    const int t = text.trimmed().toInt(&ok);
    return ok ? std::clamp(t, 0, kLongestAtTimeout) : 1000;
}

} // namespace

void TGpsConfForm::ATButtonClick(TObject*)
{
    StartStopGSM->SetCaption(StartCaption(*this));
    TimerGSM->SetEnabled(false);
    const std::string at = ToAnsi(ATCommand->Text());
    if (at.empty()) {
        LogBilingual("Сначала введите AT команду", "Enter AT command first");
        return;
    }
    LogBilingual("AT команда", "AT command");
    const int t = AtTimeout(ATTimeOut->Text());
    const std::string command = Format("GSMCOMMAND=%d,%s\r\n;", t, at);
    if (command.size() + 1 > kAtBuffer) {
        LogTooLong(*this);
        return;
    }
    if (!OpenCurrentDevice()) {
        LogBilingual("Устройство не подключено", "Device is not connected");
        return;
    }
    SendTextCommand(command);
    LogAnsiText("> " + MaskSecrets(at), 1);
    Clock().SleepMs(int(t * 1.1));
    char answer[kAtBuffer + 1] = {};
    ReadAnswer(0, answer, kAtBuffer);
    if (std::strstr(answer, "GSMCOMMAND="))
        LogAnsiText("< " + MaskSecrets(std::strlen(answer) > 11 ? answer + 11 : ""), 1);
    else
        LogBilingual("Нет ответа от прибора", "No answer from the device");
    CloseDevice(FCurrentDevice);
}

void TGpsConfForm::GSMCommandClick(TObject*)
{
    TShape* lamp = FindControl<TShape>(QStringLiteral("Mode11"));
    LampRed(lamp);
    LogBilingual("Отправка SMS команды", "Command:");
    const std::string text = ToAnsi(sms->Text());
    if (text.size() + 1 > kConsoleBuffer) {
        LogTooLong(*this);
        TimerFlood->SetEnabled(false);
        return;
    }
    if (!OpenCurrentDevice()) {
        LogBilingual("Устройство не подключено", "Device is not connected");
        TimerFlood->SetEnabled(false);
        return;
    }
    const int wait = TimerFlood->Enabled() ? 10 : 1000;
    const bool protectionQuery = text.starts_with("GSM_GET_SPASSWORD");
    LogAnsiText("> " + MaskSecrets(text), 1);
    SendTextCommand(text);
    Clock().SleepMs(int(wait * 1.1));
    char answer[kConsoleBuffer + 1] = {};
    ReadAnswer(0, answer, kConsoleBuffer);
    if (answer[0] != '\0') {
        LogAnsiText("< " + (protectionQuery ? MaskProtectionAnswer(answer) : MaskSecrets(answer)), 1);
        LampGreen(lamp);
    } else {
        LogBilingual("Нет ответа от прибора", "No answer from the device");
        TimerFlood->SetEnabled(false);
    }
    CloseDevice(FCurrentDevice);
}

void TGpsConfForm::Button25Click(TObject*)
{
    TimerFlood->SetEnabled(!TimerFlood->Enabled());
}
