// The GSM check wizard: one button per step of bringing up the terminal's
// modem, each run once per click on the window's thread. Every step passes
// AT commands through the terminal ("GSMCOMMAND=<t>,<AT text>"), sleeps the
// reply time and recognises the reply by the texts it contains.
#include "core/frame/gpsconfform.h"
#include "core/protection/splitrule.h"
#include "core/services/clock.h"
#include "core/services/codec.h"
#include "core/services/inifile.h"
#include "core/services/programdir.h"
#include "diag/canlive_form.h"
#include "diag/secretmask.h"
#include "pages/bindings_form.h"

#include <array>
#include <cstring>

namespace {

// Every command is formatted into a buffer of this size, its zero included.
constexpr size_t kCommandBuffer = 128;
// The most bytes read per answer; TWizardStep and SendModemSetupCommand add one more for the
// closing zero.
constexpr int kAnswerBuffer = 128;
constexpr int kSwitchOnBuffer = 1280;

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

// Solid red marks a step not passed, cross-hatched green a passed one. A lamp missing from the
// page is ignored.
void Red(TShape* lamp)
{
    if (!lamp)
        return;
    lamp->SetBrushStyle(Qt::SolidPattern);
    lamp->SetBrushColor(kRed);
}

void Green(TShape* lamp)
{
    if (!lamp)
        return;
    lamp->SetBrushColor(kGreen);
    lamp->SetBrushStyle(Qt::DiagCrossPattern);
}

// Lamp "Mode<n>", made with the page.
TShape* Lamp(const TGpsConfForm& f, int n)
{
    return f.FindControl<TShape>(QStringLiteral("Mode%1").arg(n));
}

// The numbering jumps from 8 to 10; there is no entry for a Mode9.
std::array<TShape*, 10> Lamps(const TGpsConfForm& f)
{
    return {Lamp(f, 1), Lamp(f, 2), Lamp(f, 3), Lamp(f, 4), Lamp(f, 5),
            Lamp(f, 6), Lamp(f, 7), Lamp(f, 8), Lamp(f, 10), Lamp(f, 11)};
}

// The buttons GSMOffClick disables. GSMOff is not among them, so the sequence can be started over.
std::array<TButton*, 10> StepButtons(TGpsConfForm& f)
{
    return {f.GSMOn,           f.GSMCheckPin,    f.GSMEnterPin,      f.GSMEnterConfig,      f.GSMCheckRegister,
            f.GSMCheckGPRS,    f.GSMConnectGPRS, f.GSMConnectServer, f.GSMDisconnectServer, f.GSMCallNumber};
}

// What a log line may show of an answer or a typed text.
QString Shown(const std::string& bytes)
{
    // Masks the raw bytes first and converts them afterwards; answers and typed texts pass through
    // here on their way to the log.
    return FromAnsi(MaskSecrets(bytes));
}

// Finds the text anywhere in the answer, so a reply is recognised even with an echo or line breaks
// before it.
bool Contains(const char* answer, const char* text)
{
    return std::strstr(answer, text) != nullptr;
}

// The modem's reply: the answer less an initial "GSMCOMMAND=".
QString Reply(const char* answer)
{
    // 11 is the length of "GSMCOMMAND=". The head itself is not checked here, so callers test
    // HasReply first; a bare head gives an empty text.
    return Shown(std::strlen(answer) > 11 ? std::string(answer + 11) : std::string());
}

// One step's run on the terminal. Steps that end early leave the terminal
// closed by the destructor once it was opened.
class TWizardStep {
public:
    // One byte more than is read, zeroed, keeps the answer terminated for strstr and ScanC.
    TWizardStep(TGpsConfForm& form, int answerSize) : FForm(form), FAnswer(size_t(answerSize) + 1, '\0') {}
    ~TWizardStep()
    {
        // FOpen holds the result of Open, so a step whose open failed closes nothing.
        if (FOpen)
            FForm.CloseDevice(FForm.FCurrentDevice);
    }

    bool Open()
    {
        FOpen = FForm.OpenCurrentDevice();
        if (!FOpen)
            FForm.LogBilingual("Устройство не подключено", "Device is not connected");
        return FOpen;
    }

    // Sends command, sleeps, clears the answer and reads: a full read or one
    // raw read of at most 127 bytes. False when the command would not fit its
    // buffer: it is refused whole, never cut.
    bool Exchange(const std::string& command, int sleepMs, bool full = true)
    {
        // The closing zero counts: 127 characters pass, 128 are refused. The limit covers the
        // "GSMCOMMAND=" wrapping too, so a long APN or password can reach it.
        if (command.size() + 1 > kCommandBuffer) {
            FForm.LogBilingual("Слишком длинная команда", "Command is too long");
            return false;
        }
        FForm.SendTextCommand(command);
        // Blocks the window's thread for the whole reply time.
        Clock().SleepMs(sleepMs);
        // Without this, Has could match the previous command's reply when the terminal stays
        // silent, and the step would pass wrongly.
        std::fill(FAnswer.begin(), FAnswer.end(), '\0');
        if (full)
            FForm.ReadAnswer(0, FAnswer.data(), uint32_t(FAnswer.size() - 1));
        else
            FForm.ReceiveOnce(FAnswer.data(), 127);
        return true;
    }
    // A pass-through command with reply time t: sleeps t x 1.1.
    bool Modem(int t, const std::string& at, const char* end = "\r;$", bool full = true)
    {
        // The terminal is told t, and the program waits a tenth longer: 100 becomes 110 ms, 60000
        // becomes 66 s. The "\r" in the default end closes the AT command for the modem; ";$"
        // follows it for the terminal.
        return Exchange(Format("GSMCOMMAND=%d,%s%s", t, at, end), t * 11 / 10, full);
    }

    const char* Answer() const { return FAnswer.data(); }
    bool Has(const char* text) const { return Contains(FAnswer.data(), text); }
    // Separates a reply with unexpected content from no reply at all; the steps use it after their
    // known texts have failed to match.
    bool HasReply() const { return Has("GSMCOMMAND="); }
    // The "< %s" line of the modem's reply, when there is one.
    void LogReply() const
    {
        if (HasReply())
            FForm.LogText(1, "< %s", Reply(Answer()));
    }

private:
    TGpsConfForm& FForm;
    std::vector<char> FAnswer;
    bool FOpen = false;
};

// Steps 1 and 2 of every step: the monitor stops and the step's lamps turn red.
void BeginStep(TGpsConfForm& f, std::initializer_list<TShape*> lamps)
{
    // The monitor's tick opens and closes the same device, so it is stopped before the step opens
    // it.
    f.StartStopGSM->SetCaption(StartCaption(f));
    f.TimerGSM->SetEnabled(false);
    for (TShape* lamp : lamps)
        Red(lamp);
}

// A typed or loaded value that would split the terminal's record, or end an
// AT quoted argument, is not sent.
bool Passable(TGpsConfForm& f, const char* field, const std::string& value, bool quoted)
{
    // Zero means that no splitting character was found. A quote matters for values sent between
    // quotes (PIN, APN, login, address), not for the port or the phone number.
    char c = CommandSplitter(value);
    if (!c && quoted && value.find('"') != std::string::npos)
        c = '"';
    if (!c)
        return true;
    f.LogBilingual("Поле %s содержит символ %s, который нельзя передать в прибор; шаг не выполнен",
                   "Field %s holds the character %s, which cannot be sent to the device; the step is not run", field,
                   c == '"' ? "\"" : SplitterName(c));
    return false;
}

// "WORKGSM=1" passes and "WORKGSM=ERR" does not; the number's value is not looked at. The head
// becomes part of a scan format, so it must not contain a percent sign.
bool StartsWithNumber(const char* answer, const char* head)
{
    int n = 0;
    return ScanC(answer, (std::string(head) + "%d").c_str(), &n) == 1;
}

// The modem set-up commands in the order sent; the two LED and error-mode
// commands do not count for the result.
struct TSetupCommand {
    const char* At;
    // False for AT#SLED, AT+CMEE and AT#CAP: a failure of these does not keep the step from
    // passing.
    bool Counts;
};
// ATE0 comes first and turns the modem's echo off, so the replies that follow do not repeat the
// commands.
constexpr TSetupCommand kSetup[] = {
    {"ATE0", true},        {"AT#SLED=2,10,10", false}, {"AT+CMEE=1", false},   {"AT+CFUN=1", true},
    {"AT+CSCS=\"GSM\"", true}, {"AT+CGREG=0", true},   {"AT+CLIP=1", true},    {"AT#SKIPESC=1", true},
    {"AT+CNMI=1,1", true}, {"ATS12=20", true},         {"AT#CAP=1", false},    {"AT#SRP=0", true},
    {"AT#STM=1", true},    {"AT+CRSL=4", true},        {"AT#HFMICG=3", true},  {"AT+CLVL=3", true},
    {"AT#PSEL=3", true},   {"AT#SHFEC=1", true},       {"AT#SHFNR=1", true},   {"AT#SHFSD=1", true},
    {"AT#SHSSD=1", true},
};

// Logs the step, sends the switch-off and, when the terminal confirms it,
// waits for the modem to settle. The terminal is left closed. True when it
// confirmed.
bool SwitchGsmOff(TGpsConfForm& f)
{
    f.LogBilingual("Отключение модуля GSM", "Switching off GSM");
    TWizardStep step(f, kAnswerBuffer);
    // The terminal gets 10.5 s to confirm. With the settling time below, a successful switch-off
    // holds the window for at least 13.5 s.
    if (!step.Open() || !step.Exchange("WORKGSM=0;$", 10500))
        return false;
    if (!StartsWithNumber(step.Answer(), "WORKGSM=")) {
        f.LogBilingual("Ошибка остановки модуля GSM: %s", "Error: %s", Shown(step.Answer()));
        return false;
    }
    f.LogBilingual("Питание отключено: %s", "Turned off: %s", Shown(step.Answer()));
    // The step is still open during this wait; its destructor closes the terminal on return.
    Clock().SleepMs(3000);
    return true;
}

} // namespace

// The PIN and GPRS mirrors show their stored texts, kept in the settings
// file, until the first mirror update.
void PrepareGsmCheckPage(TGpsConfForm& f)
{
    const TIniFile ini(SettingsFilePath());
    const QString misc = QStringLiteral("MISC");
    // These fields are not just for show: GSMEnterPinClick and GSMConnectGPRSClick send what they
    // hold at the moment of the click.
    f.GSMPinText->SetText(ini.ReadString(misc, QStringLiteral("GsmCheckPin"), QStringLiteral("0624")));
    f.qzrtyu->SetText(ini.ReadString(misc, QStringLiteral("GsmCheckUser"), QStringLiteral("fjvw")));
    f.hjkxcv->SetText(ini.ReadString(misc, QStringLiteral("GsmCheckPassword"), QStringLiteral("fjvw")));
}

void TGpsConfForm::SIMComboBoxChange(TObject* sender)
{
    // A change of SIM is handled like any other edit; the selection itself is sent by GSMOnClick.
    Edit1Change(sender);
}

// Takes the wizard back to its start. From here each passed step enables the next: power, PIN,
// set-up, registration, GPRS, server, disconnect, with the call open after registration.
void TGpsConfForm::GSMOffClick(TObject*)
{
    StartStopGSM->SetCaption(StartCaption(*this));
    TimerGSM->SetEnabled(false);
    for (TShape* lamp : Lamps(*this))
        Red(lamp);
    // Disabled before the long switch-off, and GSMOn alone comes back when it is confirmed. After
    // a failure the way on is to click GSMOff again.
    for (TButton* b : StepButtons(*this))
        b->SetEnabled(false);
    if (SwitchGsmOff(*this))
        GSMOn->SetEnabled(true);
}

// Three exchanges on one opening of the terminal: power on with the chosen SIM, the start-up
// command, then a plain AT. Lamp 1 stays red unless the last one brings OK.
void TGpsConfForm::GSMOnClick(TObject*)
{
    BeginStep(*this, {Lamp(*this, 1)});
    LogBilingual("Включение модуля GSM", "Switching on GSM");
    TWizardStep step(*this, kSwitchOnBuffer);
    // No sleep here: the answer is read straight after sending. Selection 1 sends "WORKGSM=1,1;$".
    if (!step.Open() || !step.Exchange(Format("WORKGSM=1,%d;$", SIMComboBox->ItemIndex()), 0))
        return;
    if (!StartsWithNumber(step.Answer(), "WORKGSM=")) {
        LogBilingual("Ошибка запуска модуля GSM: %s", "Error turning GSM modem on: %s", Shown(step.Answer()));
        return;
    }
    LogBilingual("Питание включено: %s", "Power on: %s", Shown(step.Answer()));
    LogBilingual("Процедура инициализации (может занять некоторое время)", "Init modem...");
    if (!step.Exchange("TOGLEBUTTON;$", 13000))
        return;
    // Compares the first 11 characters, so the name must stand at the very start, unlike the texts
    // looked for with Has.
    if (std::strncmp(step.Answer(), "TOGLEBUTTON", 11) != 0) {
        LogBilingual("Ошибка инициализации: %s", "Init error: %s", Shown(step.Answer()));
        return;
    }
    // The terminal's confirmations say nothing about the modem itself; an OK to a bare AT shows
    // that it takes commands.
    if (!step.Modem(100, "AT"))
        return;
    if (step.Has("OK")) {
        LogBilingual("GSM модем включен и корректно отвечает", "GSM modem is turned on");
        Green(Lamp(*this, 1));
        // Checking and entering the PIN are enabled together, as a SIM may need no PIN at all.
        GSMCheckPin->SetEnabled(true);
        GSMEnterPin->SetEnabled(true);
        ATTimeOut->SetEnabled(true);
    } else {
        LogBilingual("Модем не отвечает корректно: %s", "GSM modem not anwers: %s", Shown(step.Answer()));
    }
}

void TGpsConfForm::GSMCheckPinClick(TObject*)
{
    BeginStep(*this, {Lamp(*this, 2), Lamp(*this, 3)});
    LogBilingual("Проверка статуса PIN", "Check the status of the PIN");
    TWizardStep step(*this, kAnswerBuffer);
    // AT+CMEE=1 makes the modem report errors by number, which the "CME ERROR: 10" test below
    // relies on. The replies to the first two commands are read once and dropped, so they cannot
    // be taken for the PIN status.
    if (!step.Open() || !step.Modem(100, "AT+CMEE=1", "\r;$", false) ||
        !step.Modem(100, "AT#SLED=2,10,10", "\r;$", false) || !step.Modem(1000, "AT+CPIN?"))
        return;
    // READY covers both an accepted PIN and a SIM without one, so both PIN lamps turn green.
    if (step.Has("READY")) {
        LogBilingual("PIN код введен или отключен", "SIM READY");
        Green(Lamp(*this, 2));
        Green(Lamp(*this, 3));
        // A later failed check turns the lamps red again but leaves this button enabled;
        // GSMOffClick is what disables it.
        GSMEnterConfig->SetEnabled(true);
    } else if (step.Has("CME ERROR: 10")) {
        LogBilingual("Необходимо вставить SIM-карту. Проверьте контакт.", "SIM not inserted");
    } else if (step.Has("SIM PIN")) {
        LogBilingual("Ожидается ввод PIN-кода.", "SIM PIN required");
    } else if (step.Has("SIM PUK")) {
        LogBilingual("SIM-карта заблокирована. Вставьте карту в телефон и введите PUK.", "SIM PUK required");
    } else {
        LogBilingual("Ошибка PIN: %s", "Error PIN: %s", Shown(step.Answer()));
    }
}

void TGpsConfForm::GSMEnterPinClick(TObject* sender)
{
    BeginStep(*this, {Lamp(*this, 2), Lamp(*this, 3)});
    Timer1->SetEnabled(false);
    LogBilingual("Ввод PIN", "Entering PIN");
    {
        // The braces matter: the step must be destroyed, and the terminal closed with it, before
        // GSMCheckPinClick opens it again below.
        TWizardStep step(*this, kAnswerBuffer);
        const std::string pin = ToAnsi(GSMPinText->Text());
        // The PIN is checked before the terminal is opened; a refused one ends the method with
        // nothing sent and no status check.
        if (!Passable(*this, "PIN", pin, true) || !step.Open() || !step.Modem(100, "AT+CMEE=1") ||
            !step.Modem(100, "AT#SLED=2,10,10", "\r;$", false) ||
            !step.Modem(4000, "AT+CPIN=\"" + pin + "\"", "\r;$", false))
            return;
        // Nothing to say here: the check at the end reports READY and sets the lamps.
        if (step.Has("READY")) {
        } else if (step.Has("CME ERROR: 10")) {
            LogBilingual("Необходимо вставить SIM-карту. Проверьте контакт.", "SIM not inserted");
        } else if (step.Has("CME ERROR: 16")) {
            LogBilingual("Неверный PIN-код!", "Incorrect PIN!");
        } else if (step.HasReply()) {
            LogText(1, "%s", Reply(step.Answer()));
        } else {
            LogBilingual("Нет ответа от прибора", "No answer from device");
        }
    }
    // Runs even when the PIN was rejected, because the SIM's own status decides the lamps and the
    // next button, not the reply to the entry.
    GSMCheckPinClick(sender);
}

// Works on a terminal the caller has already opened and leaves it open. Returns true when the
// modem says OK; a failure is logged with the command and the answer.
bool TGpsConfForm::SendModemSetupCommand(const std::string& atText)
{
    const std::string command = Format("GSMCOMMAND=200,%s\r;$", atText);
    char answer[kAnswerBuffer + 1] = {};
    if (command.size() + 1 > kCommandBuffer) {
        LogBilingual("Слишком длинная команда", "Command is too long");
        return false;
    }
    SendTextCommand(command);
    // The 200 ms announced in the command plus a tenth, the same margin as TWizardStep::Modem.
    Clock().SleepMs(220);
    ReadAnswer(0, answer, kAnswerBuffer);
    // AT#CAP=1 counts as done whatever the reply, so it is not logged as a failure either.
    if (Contains(answer, "OK") || atText.find("AT#CAP=1") != std::string::npos)
        return true;
    LogText(1, ">%s", Shown(atText));
    LogText(1, "<%s", Shown(answer));
    return false;
}

void TGpsConfForm::GSMEnterConfigClick(TObject*)
{
    BeginStep(*this, {Lamp(*this, 4)});
    LogBilingual("Ввод настроек", "Enter configuration");
    // This step just holds the terminal open for the loop and closes it at the end; the commands
    // go through SendModemSetupCommand.
    TWizardStep step(*this, kAnswerBuffer);
    if (!step.Open())
        return;
    bool passed = true;
    // The send stands left of &&, so each command goes out whether it counts or not. A failure
    // does not end the loop: all 21 are sent, at least 4.6 s in sleeps alone.
    for (const TSetupCommand& c : kSetup)
        if (!SendModemSetupCommand(c.At) && c.Counts)
            passed = false;
    if (passed) {
        LogBilingual("Ввод настроек завершен", "Config entered");
        Green(Lamp(*this, 4));
        GSMCheckRegister->SetEnabled(true);
    } else {
        LogBilingual("Ошибка ввода настроек", "Error");
    }
}

void TGpsConfForm::GSMCheckRegisterClick(TObject*)
{
    BeginStep(*this, {Lamp(*this, 5)});
    LogBilingual("Проверка регистрации в сети", "Check network registration");
    TWizardStep step(*this, kAnswerBuffer);
    if (!step.Open() || !step.Modem(100, "AT+CREG?"))
        return;
    // Logged before the verdict, so the reply's own text stands above its interpretation.
    step.LogReply();
    // Shared by the home network and roaming, both of which allow GPRS and calls.
    const auto registered = [this] {
        Green(Lamp(*this, 5));
        GSMCheckGPRS->SetEnabled(true);
        GSMCallNumber->SetEnabled(true);
    };
    // In this reply the first number is the reporting mode and the second the registration state.
    // Each test expects mode 0; another mode, such as "1,1", ends up as an unknown answer.
    if (step.Has("+CREG: 0,1")) {
        LogBilingual("Прибор зарегистрирован в сети", "Registered, home network");
        registered();
    } else if (step.Has("+CREG: 0,0")) {
        LogBilingual("Модем не подключен к сети и НЕ находится в режиме поиска.",
                     "Not registered, ME is not currently searching a new operator to register to");
    } else if (step.Has("+CREG: 0,2")) {
        LogBilingual("Модем не подключен к сети и находится в режиме поиска.",
                     "Not registered, but ME is currently searching a new operator to register to");
    } else if (step.Has("+CREG: 0,3")) {
        LogBilingual("Регистрация в сети запрещена оператором.", "Registration denied");
    } else if (step.Has("+CREG: 0,4")) {
        LogBilingual("Неизвестная ошибка регистрации.", "Unknown registration error");
    } else if (step.Has("+CREG: 0,5")) {
        LogBilingual("Прибор зарегистрирован в сети и находится в роуминге.", "Registered, roaming");
        registered();
    } else if (step.HasReply()) {
        LogBilingual("Неизвестный ответ!", "Unknown answer!");
    } else {
        LogBilingual("Нет ответа от прибора", "No answer from device");
    }
}

void TGpsConfForm::GSMCheckGPRSClick(TObject*)
{
    BeginStep(*this, {Lamp(*this, 6)});
    LogBilingual("Проверка наличия GPRS в базовой станции", "Request information on the supported GPRS service states");
    TWizardStep step(*this, kAnswerBuffer);
    if (!step.Open() || !step.Modem(100, "AT+CGATT?"))
        return;
    step.LogReply();
    // The colon and digit belong to the reply, so an echoed "AT+CGATT?" does not match.
    if (step.Has("CGATT: 1")) {
        LogBilingual("Базовая станция поддерживает GPRS", "GPRS attached");
        Green(Lamp(*this, 6));
        GSMConnectGPRS->SetEnabled(true);
    } else if (step.Has("CGATT: 0")) {
        LogBilingual("Базовая станция не поддерживает GPRS", "GPRS detached");
    } else if (step.HasReply()) {
        LogBilingual("Неизвестный ответ!", "Unknown answer!");
    } else {
        LogBilingual("Нет ответа от прибора", "No answer from the device");
    }
}

// Three commands that build on each other: the access point for context 1, the socket that uses
// it, then the activation with the login. Each needs a good reply before the next is sent, and the
// early returns leave lamp 7 red.
void TGpsConfForm::GSMConnectGPRSClick(TObject*)
{
    BeginStep(*this, {Lamp(*this, 7)});
    LogBilingual("Подключение GPRS", "Connecting GPRS...");
    const std::string apn = ToAnsi(apnapn->Text());
    const std::string user = ToAnsi(qzrtyu->Text());
    const std::string password = ToAnsi(hjkxcv->Text());
    // All three values are checked before the terminal is opened, so a refused one stops the step
    // before the first command.
    if (!Passable(*this, "APN", apn, true) || !Passable(*this, "User", user, true) ||
        !Passable(*this, "Password", password, true))
        return;
    TWizardStep step(*this, kAnswerBuffer);
    if (!step.Open())
        return;
    const auto noAnswer = [this] { LogBilingual("Нет ответа от прибора", "No answer from the device"); };

    if (!step.Modem(5000, "AT+CGDCONT=1,\"IP\",\"" + apn + "\",\"0.0.0.0\",0,0"))
        return;
    step.LogReply();
    if (step.Has("OK")) {
        LogBilingual("Вводим настройки", "Configure modem");
    } else {
        // A reply without OK is shown as the modem's error; no reply at all gets its own message.
        if (step.HasReply())
            LogBilingual("Ошибка ввода точки доступа: %s", "Error: %s", Reply(step.Answer()));
        else
            noAnswer();
        return;
    }

    if (!step.Modem(5000, "AT#SCFG=1,1,1500,0,300,30"))
        return;
    step.LogReply();
    if (step.Has("OK")) {
        LogBilingual("Настройки введены, наберитесь терпения...", "Config entered, please wait...");
    } else {
        if (step.HasReply())
            LogBilingual("Ошибка ввода настроек: %s", "Error socket configure: %s", Reply(step.Answer()));
        else
            noAnswer();
        return;
    }

    // The longest wait of the wizard: 66 s, during which the window does not respond.
    if (!step.Modem(60000, "AT#SGACT=1,1,\"" + user + "\",\"" + password + "\""))
        return;
    step.LogReply();
    if (step.Has("#SGACT")) {
        // Cut from the masked answer: an echo of the command holds the login.
        const std::string shown = MaskSecrets(step.Answer());
        // The 6 steps over "#SGACT"; the rest of the answer is shown as the address.
        LogBilingual("GPRS Подключен, IP адрес устройства %s", "Get IP: %s",
                     FromAnsi(shown.substr(shown.find("#SGACT") + 6)));
        Green(Lamp(*this, 7));
        GSMConnectServer->SetEnabled(true);
    } else if (step.Has("CME ERROR: 553")) {
        // An already active context is what this step is after, so running it again passes.
        LogBilingual("GPRS уже подключен", "GPRS is already connected");
        Green(Lamp(*this, 7));
        GSMConnectServer->SetEnabled(true);
    } else if (step.HasReply()) {
        LogBilingual("Ошибка подключения GPRS: %s", "Error connecting GPRS: %s", Reply(step.Answer()));
    } else {
        noAnswer();
    }
}

void TGpsConfForm::GSMConnectServerClick(TObject*)
{
    BeginStep(*this, {Lamp(*this, 8)});
    const std::string address = ToAnsi(ip->Text());
    const std::string portText = ToAnsi(port->Text());
    LogBilingual("Подключение к серверу %s порт %s", "Connecting to server %s port %s", Shown(address),
                 Shown(portText));
    // The port goes out without quotes, so a quote in it is not looked for; the address is sent
    // between quotes.
    if (!Passable(*this, "IP", address, true) || !Passable(*this, "Port", portText, false))
        return;
    TWizardStep step(*this, kAnswerBuffer);
    // Opens socket 1, the one GSMConnectGPRSClick configured, so that step must come first. Port
    // 5000 and address "host" make AT#SD=1,0,5000,"host".
    if (!step.Open() || !step.Modem(40000, "AT#SD=1,0," + portText + ",\"" + address + "\""))
        return;
    step.LogReply();
    if (step.Has("CONNECT")) {
        // After CONNECT the modem passes data through and would not take AT commands. The escape
        // +++ brings it back to command mode with the connection kept, and it needs silence before
        // and after, hence the two waits.
        Clock().SleepMs(2200);
        // Sent with Exchange because +++ must not be followed by the "\r" that Modem adds by
        // default. Its reply is not judged: CONNECT has already decided the step.
        if (!step.Exchange("GSMCOMMAND=2000,+++;$", 2200))
            return;
        LogBilingual("Установлено успешное соединение с сервером", "Connection established!");
        Green(Lamp(*this, 8));
        GSMDisconnectServer->SetEnabled(true);
    } else if (step.HasReply()) {
        LogBilingual("Ошибка подключения!", "Connection error!");
    } else {
        LogBilingual("Нет ответа от прибора", "No answer from the device");
    }
}

void TGpsConfForm::GSMDisconnectServerClick(TObject*)
{
    // The lamp of the connection step turns red and stays so, since a closed connection is no
    // longer a passed one.
    BeginStep(*this, {Lamp(*this, 8)});
    LogBilingual("Отключение от сервера", "Disconnect from server");
    TWizardStep step(*this, kAnswerBuffer);
    // Closes socket 1, the one opened by GSMConnectServerClick.
    if (!step.Open() || !step.Modem(3000, "AT#SH=1"))
        return;
    if (step.Has("OK"))
        LogBilingual("Соединение закрыто", "Connection closed");
    else if (step.HasReply())
        LogBilingual("Ошибка закрытия соединения: %s", "Error: %s", Reply(step.Answer()));
    else
        LogBilingual("Нет ответа от прибора", "No answer from the device");
}

void TGpsConfForm::GSMCallNumberClick(TObject*)
{
    BeginStep(*this, {});
    const std::string number = ToAnsi(GSMCallNum->Text());
    LogBilingual("Звонок на номер %s", "Start a call to the phone number %s", Shown(number));
    if (!Passable(*this, "Number", number, false))
        return;
    TWizardStep step(*this, kAnswerBuffer);
    // Class 8 selects voice, so it has to precede the dialling. Its own reply is not tested, and
    // the next exchange clears it; the dialling gets 11 s.
    if (!step.Open() || !step.Modem(500, "AT+FCLASS=8", "\r;") || !step.Modem(10000, "ATD" + number, "\r;"))
        return;
    if (step.Has("OK")) {
        LogBilingual("Звонок прошел", "Call started");
        Green(Lamp(*this, 10));
    } else if (step.HasReply()) {
        LogBilingual("Ошибка набора номера: %s", "Error: %s", Reply(step.Answer()));
    } else {
        LogBilingual("Нет ответа от прибора", "No answer from the device");
    }
    // Logged after the verdict here; without a reply this adds nothing.
    step.LogReply();
}
