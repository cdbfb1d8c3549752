// The read command (F5, Ctrl+R, menu N3 and the connection): opens the
// terminal, asks its protection, identifies it, unlocks it for this
// connection, then reads its settings with the protocol its firmware speaks.
#include "core/frame/gpsconfform.h"
#include "pages/fields_form.h"
#include "transfer/progress_form.h"
#include "transfer/singleread_form.h"
#include "transfer/writeguard_form.h"
#include "vcl/dialogs.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int HandshakeAttempts = 5;
constexpr int HandshakePauseMs = 10;
constexpr int VersionPauseMs = 100;

// The text of an answer as a C string would show it: up to its first zero byte.
std::string AsText(const std::string& bytes)
{
    // An answer of "2AB", a zero byte and six more bytes comes back as "2AB"; without a zero byte
    // the whole string is kept.
    return std::string(bytes.c_str(), strnlen(bytes.c_str(), bytes.size()));
}

// Caption and profile change together, so the window and the row gates that are given the profile
// see one level. The digit is turned into its number: '2' shows "2" and stores 2.
void ShowLevel(TGpsConfForm& f, char level)
{
    f.SuperLevel->SetCaption(QString(QChar::fromLatin1(level)));
    f.FProfile.ProtectionLevel = level - '0';
}

// The protection state the latest read found: the level digit for the
// Security page, and old firmware's own password, kept out of every control.
void KeepProtectionState(TGpsConfForm& f, const QString& level, std::string password = {})
{
    // Both parts are replaced on each call. A caller that gives no password clears the one an
    // earlier query stored, so a password never outlives the answer it came with.
    f.CurrentSuper->SetCaption(level);
    f.FReportedSuperPassword = std::move(password);
}

// "GSM_GET_SPASSWORD$": the level digit and 8 characters, exactly 9 bytes.
void AskOldProtection(TGpsConfForm& f)
{
    FormatCommand(f.FCommand, "GSM_GET_SPASSWORD$");
    TSingleReadPolicy p;
    p.Attempts = HandshakeAttempts;
    p.Maximum = 9;
    p.PauseMs = HandshakePauseMs;
    // Only the length is judged here, so any 9 bytes are accepted; the meaning of the first byte
    // is decided after the exchange.
    p.Judge = [](const std::string& a) { return a.size() == 9 ? TAttemptVerdict::Accepted : TAttemptVerdict::Short; };
    const TExchangeResult r = SingleReadExchange(f, p);
    if (!r.Accepted) {
        f.LogBilingual("Ошибка чтения дополнительного пароля", "Error reading additional password");
        return;
    }
    const std::string state = AsText(r.Answer);
    // The first character is the level and the rest, up to a zero byte, the password: "2ABCD" and
    // four zero bytes give level "2" and password "ABCD". The text may be empty when the first
    // byte is zero, which substr(0, 1) allows.
    KeepProtectionState(f, FromAnsi(state.substr(0, 1)), state.size() > 1 ? state.substr(1) : std::string());
    switch (r.Answer[0]) {
    case '1':
        ShowLevel(f, '1');
        break;
    case '2':
        ShowLevel(f, '2');
        f.LogBilingual("Параметры защищены паролем, снимите защиту в \"Безопасности\"",
                       "Parameters are password protected. Remove the protection in the Security tab");
        break;
    // A first byte other than '1' or '2' counts as unprotected, in the caption and in the profile,
    // while CurrentSuper shows the character as it was received.
    default:
        ShowLevel(f, '0');
    }
}

// Done lets the read go on, whether the protection was lifted or not; Stopped tells the command to
// close the terminal and read nothing more.
enum class TUnlock { Done, Stopped };

// "ENTERSPASSWORD=<password>;": "ENTERTRUE;" lifts the protection for this
// connection. A refusal at level 2 stops the read.
TUnlock Unlock(TGpsConfForm& f, char level)
{
    const std::string password = ToAnsi(f.qwbnmzpk->Text());
    // A password file may hold any bytes; only a password of the protection
    // alphabet goes to the terminal, so nothing can end the command early.
    if (!IsPasswordText(password.c_str(), 8)) {
        f.LogBilingual("Пароль защиты не задан или содержит недопустимые символы, защита не снята",
                       "The protection password is not set or holds characters that are not allowed; the protection "
                       "is not lifted");
        return TUnlock::Done;
    }
    FormatCommand(f.FCommand, "ENTERSPASSWORD=%s;", password);
    TSingleReadPolicy p;
    p.Attempts = HandshakeAttempts;
    p.Maximum = 10;
    p.PauseMs = HandshakePauseMs;
    // A refusal of 10 bytes is accepted too, so it is told from success by the comparison with
    // "ENTERTRUE;" below and not by the exchange failing.
    p.Judge = [](const std::string& a) { return a.size() == 10 ? TAttemptVerdict::Accepted : TAttemptVerdict::Short; };
    const TExchangeResult r = SingleReadExchange(f, p);
    if (!r.Accepted) {
        f.LogBilingual("Ошибка временного снятия защиты", "Error temporarily unprotect");
        return TUnlock::Done;
    }
    if (r.Answer == "ENTERTRUE;") {
        f.LogBilingual("Защита отключена на время подключения прибора",
                       "Protection is disabled at the time of connecting the device");
        return TUnlock::Done;
    }
    // The level decides what a refusal costs: at '1' the user is told and the read goes on, at '2'
    // it stops, and at '3' it goes on without a message.
    if (level == '1') {
        f.LogBilingual("IP и порт сервера защищены паролем, снимите защиту в \"Безопасности\"",
                       "Server parameters are password protected. Remove the protection in the Security tab");
    } else if (level == '2') {
        f.LogBilingual("Параметры защищены паролем, снимите защиту в \"Безопасности\"",
                       "Parameters are password protected. Remove the protection in the Security tab");
        return TUnlock::Stopped;
    }
    return TUnlock::Done;
}

// "GSUPERPASSWORD": "SUPERPASSWORD=<level>[,<installer>];".
TUnlock AskCurrentProtection(TGpsConfForm& f)
{
    FormatCommand(f.FCommand, "GSUPERPASSWORD");
    TSingleReadPolicy p;
    p.Attempts = HandshakeAttempts;
    p.Maximum = 255;
    p.PauseMs = HandshakePauseMs;
    p.Judge = [](const std::string& a) {
        // "SUPERPASSWORD=" has 14 characters, so the shortest answer with a level and its
        // semicolon has 16. A shorter one with the right start is accepted as well and is handled
        // below as no protection.
        return a.size() >= 16 || a.starts_with("SUPERPASSWORD=") ? TAttemptVerdict::Accepted : TAttemptVerdict::Short;
    };
    const TExchangeResult r = SingleReadExchange(f, p);
    if (!r.Accepted) {
        f.LogBilingual("Ошибка чтения уровня защиты", "Error reading level of protection");
        return TUnlock::Done;
    }
    const std::string answer = AsText(r.Answer);
    if (r.Answer.size() < 16) {
        ShowLevel(f, '0');
        KeepProtectionState(f, f.SuperLevel->Caption());
        return TUnlock::Done;
    }
    char level = 0;
    // Sixteen bytes of other text also pass the judge. They fail this scan, and the level and
    // password that AskOldProtection stored stay in place.
    if (ScanC(answer.c_str(), "SUPERPASSWORD=%c", &level) != 1)
        return TUnlock::Done;
    f.MemoInstaller->Lines().Clear();
    f.Memo2->Lines().Clear();
    if (level >= '1' && level <= '3') {
        // The installer starts at index 16, after the 14-character name, the level and the comma.
        // "SUPERPASSWORD=2,ABC;" has 20 characters and gives "ABC;", semicolon included; a text of
        // 18 or fewer adds no line.
        if (answer.size() > 18) {
            const std::string line = (f.FLanguage.load() == 0 ? ToAnsi(QString::fromUtf8("Защиту установил: "))
                                                              : std::string("Protected by: ")) +
                                     answer.substr(16);
            f.MemoInstaller->Lines().Add(FromAnsi(line));
            f.Memo2->Lines().Add(FromAnsi(line));
            f.LogText(0, "%s", FromAnsi(line));
        }
        // The level is shown before the unlock is tried, so it is already in the window and the
        // profile if the unlock stops the read.
        ShowLevel(f, level);
        if (Unlock(f, level) == TUnlock::Stopped)
            return TUnlock::Stopped;
    } else {
        ShowLevel(f, '0');
    }
    // The caption set by ShowLevel is the source here, so CurrentSuper agrees with it, and the
    // password kept from the older query is dropped.
    KeepProtectionState(f, f.SuperLevel->Caption());
    return TUnlock::Done;
}

// "FL_READ_VERSION$": at least 9 bytes of a known model; empty when the
// command is to end (the reason logged).
bool ReadVersion(TGpsConfForm& f, std::string& version)
{
    FormatCommand(f.FCommand, "FL_READ_VERSION$");
    TSingleReadPolicy p;
    p.Attempts = HandshakeAttempts;
    p.Maximum = 10;
    p.PauseMs = VersionPauseMs;
    // Under 9 bytes is a short answer. A long enough one that names no known model is Final, which
    // below selects the "Unknown version" message instead of the read error. The caller's version
    // is written only on acceptance.
    p.Judge = [](const std::string& a) {
        if (a.size() < 9)
            return TAttemptVerdict::Short;
        TVersionIdentity identity;
        return ParseVersionIdentity(a, identity) ? TAttemptVerdict::Accepted : TAttemptVerdict::Final;
    };
    const TExchangeResult r = SingleReadExchange(f, p);
    if (r.Accepted) {
        version = r.Answer;
        return true;
    }
    if (r.Last == TAttemptVerdict::Final)
        f.LogBilingual("Неизвестная версия %s", "Unknown version %s", FromAnsi(AsText(r.Answer)));
    else
        f.LogBilingual("Ошибка чтения версии устройства", "Error reading version of the device");
    return false;
}

// Each input without a chosen mode works in the simple mode.
void DefaultInputModes(TGpsConfForm& f)
{
    // One input's controls: the radio button of the simple mode and the boxes of its other modes,
    // which differ from input to input.
    struct Input {
        const char* simple;
        std::vector<const char*> others;
    };
    const Input inputs[] = {
        {"RadioButton1", {"CheckBox1", "TempBox1", "FREQ1"}},
        {"RadioButton2", {"CheckBox2", "TempBox2", "FREQ2"}},
        {"RadioButton3", {"CheckBox3", "TempBox3", "Can_input", "FREQ3"}},
        {"RadioButton4", {"CheckBox4", "TempBox4", "FREQ4"}},
        {"RadioButton5", {"CheckBox5", "FREQ5", "AnalogWrite5"}},
        {"RadioButton6", {"CheckBox6", "FREQ6", "AnalogWrite6"}},
        {"RadioButton7", {"CheckBox7", "FREQ7"}},
        {"RadioButton8", {"CheckBox8", "FREQ8"}},
    };
    // This has to run after the settings are in the window, since it looks at the boxes the read
    // has ticked. With FREQ2 ticked, RadioButton2 is left alone; with CheckBox2, TempBox2 and
    // FREQ2 all clear, it is set.
    for (const Input& input : inputs) {
        bool chosen = false;
        for (const char* other : input.others)
            chosen = chosen || FieldChecked(f, other);
        if (!chosen)
            SetFieldChecked(f, input.simple, true);
    }
}

bool UnstableFirmware(int32_t n)
{
    // The upper bounds are exclusive: 959 and 1211 are in the ranges, 960 and 1212 are not.
    return (n >= 950 && n < 960) || (n >= 1200 && n < 1212);
}

void HideFenxCounters(TGpsConfForm& f)
{
    f.CounterTime78->SetEnabled(false);
    f.CounterTime78->SetVisible(false);
    f.Label159->SetVisible(false);
    f.Panel44->SetEnabled(false);
    f.Panel44->SetVisible(false);
    f.Panel42->SetEnabled(false);
    f.Panel42->SetVisible(false);
}

} // namespace

// The result is not the same as a finished read: true is also returned for a locked terminal, a
// refused unlock and a skipped read. What became of the read is told by endNote.
bool TGpsConfForm::Button1Click(TObject*)
{
    // Every way out but the two below leaves the read unfinished.
    struct TEndNote {
        // The destructor reports the end on each return path. Being declared before progress, it
        // is destroyed after it, so the clock and the status panel are restored by the time
        // NoteReadEnd runs.
        TGpsConfForm& form;
        TReadEnd end = TReadEnd::NotEnded;
        ~TEndNote() { NoteReadEnd(form, end); }
    } endNote{*this};
    // It lives until the function returns, and ReadDeviceConfig finds it through
    // TTransferProgress::Of to count its blocks.
    TTransferProgress progress(*this, TTransferProgress::TKind::Read);

    FProfile.SetSerial(FCurrentDevice.Serial);
    bool emptyValue = false;

    Button5->SetImageIndex(-1);
    LogBilingual("----------------------------", "============================");
    Button19Click(nullptr);

    if (!OpenDevice(FCurrentDevice)) {
        LogBilingual("Ошибка при открытии порта USB", "Error opening USB port");
        return false;
    }
    AskOldProtection(*this);
    FHardwareMask = 0;
    ParameterLockMask = 0;
    FProfile.LockMask = 0;

    // No version is asked of this family: after the protection query the command shows the
    // Security page and ends, with endNote still at NotEnded.
    if (FCurrentDevice.Firmware.Family == "LOCK") {
        LogBilingual("Считывание версии устройства невозможно", "Unable to read firmware version");
        SwitchToPanel(QString::fromUtf8("Безопасность"));
        CloseDevice(FCurrentDevice);
        return true;
    }

    std::string version;
    if (!ReadVersion(*this, version)) {
        CloseDevice(FCurrentDevice);
        return false;
    }
    version = AsText(version);
    IdentifyTerminal(version);
    // Line breaks are replaced only after IdentifyTerminal has had the text as received; from here
    // on the version serves just the log line, which must stay in one piece.
    for (char& c : version)
        if (c == '\r' || c == '\n')
            c = ';';
    const int32_t n = FFirmwareNumber;

    // Below 724 the older query is asked again and no unlock is tried. From 724 on GSUPERPASSWORD
    // is used, and a refused password at level 2 ends the command before any setting is read.
    if (n < 724) {
        AskOldProtection(*this);
    } else if (AskCurrentProtection(*this) == TUnlock::Stopped) {
        CloseDevice(FCurrentDevice);
        return true;
    }

    if (FHardwareGated)
        HideFenxCounters(*this);
    if (auto* complexEvents = FindControl<TTabSheet>(QStringLiteral("TabSheet22")))
        complexEvents->SetTabVisible(false);
    LogBilingual("Версия прошивки %s (%d)", "Firmware version %s (%d)", FromAnsi(version), n);

    // This is a warning only; the read continues once the box is closed.
    if (UnstableFirmware(n))
        Dialogs()->MessageBox(
            TranslateText(QString::fromUtf8(
                "Данная версия прошивки нестабильна. Рекомендуем вам обновить прошивку устройства.")),
            TranslateText(QString::fromUtf8("Обновление прошивки")), MB_OK | MB_ICONWARNING);

    // The board's identity is still read, but the return comes before ButtonResetClick and the
    // settings, so neither touches the fields. Skipped tells this end from a failed read.
    if (UnReadBox->Checked()) {
        LogBilingual("Параметры не были считаны", "Settings are not read");
        ReadBoardIdentity(nullptr);
        Button5->SetImageIndex(7);
        CloseDevice(FCurrentDevice);
        endNote.end = TReadEnd::Skipped;
        return true;
    }
    ButtonResetClick(nullptr);
    // Only the legacy read is given emptyValue, so from firmware 50 on it stays false and a
    // completed read logs the success line.
    if (n < 50) {
        if (!ReadLegacyConfig(emptyValue))
            return false;
    } else if (!ReadDeviceConfig(nullptr)) {
        CloseDevice(FCurrentDevice);
        return false;
    }

    // The terminal is released first, as what follows works on the values already in the window.
    CloseDevice(FCurrentDevice);
    DefaultInputModes(*this);
    SanitizeContactFields();
    // Each field can be edited only while its roaming box is ticked, so its state is set again
    // from what was just read.
    SetFieldEnabled(*this, QStringLiteral("Edit3"), FieldChecked(*this, QStringLiteral("ROAMINGMODE")));
    SetFieldEnabled(*this, QStringLiteral("SIM2Edit3"), FieldChecked(*this, QStringLiteral("SIM2ROAMINGMODE")));

    if (!emptyValue) {
        LogBilingual("Данные успешно считаны из устройства", "Data successfully read from the device");
    } else {
        LogBilingual("Устройство не настроено. Заполните пустые поля и нажмите кнопку \"Установить\"",
                     "The device is not configured. Fill in blank fields and click \"Install\"");
        ReadBeep();
    }
    // Set last, so that a return above cannot be recorded as a completed read.
    endNote.end = TReadEnd::Ended;
    return true;
}

void TGpsConfForm::Button2Click(TObject*)
{
    Button1Click(nullptr);
}
