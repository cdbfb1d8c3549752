// The Security page: setting and clearing the terminal's protection password
// for each firmware band, the per-terminal password file and the log of
// protection attempts.
#include "core/services/codec.h"
#include "core/frame/gpsconfform.h"
#include "core/protection/protection.h"

namespace {

// Handed over as PauseAfterShortMs by both kinds of exchange, so every firmware band uses the same
// pause after an attempt judged Short.
constexpr int PauseAfterSilenceMs = 100;

std::string ProtectionSerialText(const TGpsConfForm& f)
{
    // An 8-bit form of the caption for the lines of the attempts log; the password files are named
    // from the caption itself.
    return ToAnsi(f.SerNum->Caption());
}

// Old firmware reports its level and own password at the read; a level of 1
// to 3 with another password means the terminal would refuse.
bool ReportedPasswordDiffers(const TGpsConfForm& f, const std::string& password)
{
    // The empty test has to come first, since state[0] needs at least one character. Only that
    // first character decides: with "0", or with no caption, the function returns false and the
    // exchange goes ahead without comparing passwords.
    const QString state = f.CurrentSuper->Caption();
    if (state.isEmpty() || (state[0] != QLatin1Char('1') && state[0] != QLatin1Char('2') && state[0] != QLatin1Char('3')))
        return false;
    return f.FReportedSuperPassword != password;
}

bool ProtectionValuesRefused(TGpsConfForm& f, const std::string& fault)
{
    // An empty name means ProtectionInputFault found nothing wrong. True tells the click handler
    // to return, which it does before any device is opened.
    if (fault.empty())
        return false;
    f.LogBilingual("Поле %s содержит символы, которые нельзя передать в прибор; команда не отправлена",
                 "Field %s holds characters that cannot be sent to the device; the command is not sent", fault);
    return true;
}

// One "SUPERPASSWORD=" exchange with its attempts; the judgement of the last
// answer and that answer.
TProtectionJudgement SendProtectionCommand(TGpsConfForm& f, const std::string& command, std::string& answer)
{
    // The command goes in as an argument and not as the format, so a percent sign inside a
    // password stays plain text.
    FormatCommand(f.FCommand, "%s", command);
    TExchangePolicy policy;
    policy.Maximum = ProtectionReadMaximum(f.FCommand.Length);
    policy.ConnectedSerial = f.FConnectedSerial;
    policy.PauseAfterShortMs = PauseAfterSilenceMs;
    // Judge holds this string by reference, so it has to outlive RunExchange. The same text serves
    // the second judgement below, which keeps both comparisons against exactly what was formatted
    // into FCommand.
    const std::string sent = f.FCommand.Str();
    // Any answer but silence ends the exchange: the terminal took the command,
    // refused it, or said something else.
    policy.Judge = [&sent](const char* buffer, int count) {
        const TProtectionVerdict v = JudgeProtectionAnswer(sent, std::string(buffer, static_cast<size_t>(count))).Verdict;
        // Refused and Wrong both become Final, so the policy's verdict alone can't tell them
        // apart.
        return v == TProtectionVerdict::NoAnswer ? TAttemptVerdict::Short
             : v == TProtectionVerdict::Echo     ? TAttemptVerdict::Accepted
                                                 : TAttemptVerdict::Final;
    };
    const TExchangeResult r = RunExchange(f.ExchangeLink(), f.FCommand, policy);
    f.FTransferCount = static_cast<int32_t>(r.Count);
    answer = r.Answer;
    // Judged once more because Judge passes on only an attempt verdict; the caller needs the full
    // result, with Refused apart from Wrong and the kept level.
    return JudgeProtectionAnswer(sent, answer);
}

// The old "GSM_SET_SPASSWORD" exchange: "SET_OK" or six other bytes.
TLegacyVerdict SendLegacyProtectionCommand(TGpsConfForm& f, const std::string& command, std::string& answer)
{
    FormatCommand(f.FCommand, "%s", command);
    TExchangePolicy policy;
    // Both answers worth telling apart fit in one read of LegacyAnswerBytes: "SET_OK" is six
    // bytes, and anything else of that length is judged Other.
    policy.SingleRead = true;
    policy.Maximum = LegacyAnswerBytes;
    policy.PauseAfterShortMs = PauseAfterSilenceMs;
    policy.Judge = [](const char* buffer, int count) {
        switch (JudgeLegacyAnswer(buffer, count)) {
        case TLegacyVerdict::SetOk:
            return TAttemptVerdict::Accepted;
        case TLegacyVerdict::Other:
            return TAttemptVerdict::Final;
        case TLegacyVerdict::Short:
            break;
        }
        return TAttemptVerdict::Short;
    };
    const TExchangeResult r = RunExchange(f.ExchangeLink(), f.FCommand, policy);
    f.FTransferCount = static_cast<int32_t>(r.Count);
    // On silence or a short answer the caller's answer string is left untouched. Past this point
    // the last attempt was either Accepted or Final, so r.Accepted is enough to choose between
    // SetOk and Other.
    if (r.Last == TAttemptVerdict::Short)
        return TLegacyVerdict::Short;
    answer = r.Answer;
    return r.Accepted ? TLegacyVerdict::SetOk : TLegacyVerdict::Other;
}

// The steps set and clear share on old firmware: the password check against
// what the terminal reported, and one exchange on the general open. False
// when it stopped with its own log line; otherwise v and answer hold the result.
bool LegacyProtectionExchange(TGpsConfForm& f, const std::string& password, const std::string& command,
                              const std::string& mismatchLine, TLegacyVerdict& v, std::string& answer)
{
    // Compared before the port is opened, so a mismatch ends here without sending the terminal
    // anything.
    if (ReportedPasswordDiffers(f, password)) {
        // The box is read here and not passed in; SetSuperClick may have ticked it a moment ago
        // for a random password, and that counts too.
        if (f.CheckBox55->Checked())
            AppendPassLog(mismatchLine);
        f.LogBilingual("Пароль в программе и устройстве не совпадает",
                       "Password in the program and the device does not match");
        return false;
    }
    if (!f.OpenDevice(f.FCurrentDevice)) {
        f.LogBilingual("Ошибка при открытии порта USB", "Error opening USB port");
        return false;
    }
    v = SendLegacyProtectionCommand(f, command, answer);
    // Closed before the verdict is looked at, so the device is closed on the short path as well as
    // on success.
    f.CloseDevice(f.FCurrentDevice);
    if (v == TLegacyVerdict::Short) {
        f.LogBilingual("Ошибка отправки данных устройству", "Error sending data to the device");
        return false;
    }
    return true;
}

// A wrong answer to a command that carries secrets: it may be any piece of
// the command's echo, so only the part that matches the command's head shows.
QString MaskedAnswer(std::string answer, const std::string& command, const std::vector<std::string>& secrets)
{
    CutLineEnds(answer); // the log line never breaks
    return FromAnsi(MaskAnswerToSecretCommand(answer, command, secrets));
}

} // namespace

// Runs in a fixed order: note the attempt, settle level and password, check the values, exchange
// by firmware band, then log and save. Each failure returns on the spot, so the common tail after
// the band branches is reached only when the terminal accepted the command.
void TGpsConfForm::SetSuperClick(TObject*)
{
    const std::string serial = ProtectionSerialText(*this);
    // Written ahead of the checks, so an attempt that stops at a missing level or a bad password
    // still leaves its line.
    if (CheckBox55->Checked())
        AppendPassLog(Format("%s try to setup password - %s", serial, PassLogStamp()));
    // No level chosen (a stored level the box does not offer) is not level 0:
    // sending it would clear the terminal's protection.
    if (SuperBox->ItemIndex() < 0) {
        LogBilingual("Не выбран уровень защиты; команда не отправлена",
                     "No protection level is selected; the command is not sent");
        return;
    }
    if (RandomPassword->Checked()) {
        // Ticked before logging is read below. With logging on, a successful set at a level above
        // 0 also saves the password file, so a generated password gets stored along with its log
        // lines.
        CheckBox55->SetChecked(true);
        const std::string code = RandomPasswordCode();
        // An empty code stops the click with the field unchanged; the text already there is not
        // sent in its place.
        if (code.empty()) {
            LogBilingual("Не удалось получить случайный пароль", "Could not make a random password");
            return;
        }
        // The code is put in the field and read back from there, so it passes the same length and
        // character checks as a typed password.
        qwbnmzpk->SetText(QString::fromLatin1(code));
    }
    const bool logging = CheckBox55->Checked();
    // The button goes off here and comes back through qwbnmzpkChange once the text has eight
    // characters.
    if (qwbnmzpk->Text().size() != ProtectionPasswordLength) {
        SetSuper->SetEnabled(false);
        LogBilingual("Пароль должен иметь 8 символов", "Password must be 8 characters long");
        return;
    }
    const std::string password = ToAnsi(qwbnmzpk->Text());
    // The position in the box is the level itself: the first entry is 0 and removes protection,
    // which the messages and the log below follow.
    const int level = SuperBox->ItemIndex();
    const TProtectionBand band = ProtectionBandFor(FFirmwareNumber);
    const std::string installer = ToAnsi(Installer->Text());
    // The clearing password is passed empty with clearing false, because a set command does not
    // carry it.
    if (ProtectionValuesRefused(*this, ProtectionInputFault(band, password, installer, std::string(), false)))
        return;

    if (band == TProtectionBand::Legacy) {
        std::string answer;
        TLegacyVerdict v = TLegacyVerdict::Short;
        if (!LegacyProtectionExchange(*this, password, ProtectionSetCommand(band, level, password, installer),
                                      Format("%s does not match - %s", serial, PassLogStamp()), v, answer))
            return;
        // Short was already reported inside LegacyProtectionExchange, so only Other and SetOk can
        // arrive here.
        if (v == TLegacyVerdict::Other) {
            LogBilingual("Ошибка настройки дополнительного пароля: %s", "Failed to configure additional password: %s",
                         MaskedAnswer(answer, FCommand.Str(), {password}));
            return;
        }
        LogBilingual("Установлен пароль на защиту", "Password is set");
    } else {
        if (!OpenCurrentDevice()) {
            LogBilingual("Ошибка при открытии порта USB", "Error opening USB port");
            return;
        }
        std::string answer;
        const TProtectionJudgement j =
            SendProtectionCommand(*this, ProtectionSetCommand(band, level, password, installer), answer);
        // Closed before the switch, because three of its four cases return straight away.
        CloseDevice(FCurrentDevice);
        switch (j.Verdict) {
        case TProtectionVerdict::NoAnswer:
            LogBilingual("Ошибка настройки пароля", "Failed to configure device password");
            return;
        case TProtectionVerdict::Refused:
            LogBilingual("Пароль не совпал, остался уровень защиты %c",
                         "Password does not match, remains level of protection %c", j.KeptLevel);
            if (logging)
                AppendPassLog(Format("%s password does not match - remains level %c - %s", serial, j.KeptLevel,
                                     PassLogStamp()));
            return;
        case TProtectionVerdict::Wrong:
            // An echo of this command could carry the installer as well as the password, so both
            // are named as secrets to mask.
            LogBilingual("Ошибка настройки пароля устройства (неверный ответ %s)",
                         "Failed to configure device password (wrong answer %s)",
                         MaskedAnswer(answer, FCommand.Str(), {password, installer}));
            return;
        case TProtectionVerdict::Echo:
            break;
        }
        if (level == 0)
            LogBilingual("Защита снята", "Password is cleared");
        else
            LogBilingual("Установлена защита в приборе", "The device is protected");
    }

    if (logging) {
        if (level > 0) {
            // Saves the field's current text, the password just set. This happens only with
            // logging on and a level above 0; at level 0 a file saved earlier stays as it is.
            Button18Click(nullptr);
            AppendPassLog(Format("%s protected (level %d) - %s", serial, level, PassLogStamp()));
        } else {
            AppendPassLog(Format("%s protection cleared (level %d) - %s", serial, level, PassLogStamp()));
        }
    }
    if (level > 0)
        LogBilingual("Защита установлена, переподключите устройство", "Protection is installed, reconnect the device");
    else
        LogBilingual("Защита снята, переподключите устройство", "Protection is removed, reconnect the device");
}

// Follows the same path as SetSuperClick, but has no level or random code to settle. Since nothing
// here changes the log box, its state can be read once at the start.
void TGpsConfForm::ClearSuperClick(TObject*)
{
    const std::string serial = ProtectionSerialText(*this);
    const bool logging = CheckBox55->Checked();
    if (qwbnmzpk->Text().size() != ProtectionPasswordLength) {
        SetSuper->SetEnabled(false);
        LogBilingual("Пароль должем иметь 8 символов", "Password must be 8 characters long");
        return;
    }
    const std::string password = ToAnsi(qwbnmzpk->Text());
    const TProtectionBand band = ProtectionBandFor(FFirmwareNumber);
    // Goes into the command only on old firmware. There the typed password is just compared with
    // the reported one, while newer firmware is cleared with the typed password itself.
    const std::string clearPassword = ToAnsi(FSettings.ClearPassword);
    if (ProtectionValuesRefused(*this, ProtectionInputFault(band, password, std::string(), clearPassword, true)))
        return;

    if (band == TProtectionBand::Legacy) {
        std::string answer;
        TLegacyVerdict v = TLegacyVerdict::Short;
        if (!LegacyProtectionExchange(*this, password, ProtectionClearCommand(band, password, clearPassword),
                                      Format("%s password does not match - %s", serial, PassLogStamp()), v, answer))
            return;
        if (v == TLegacyVerdict::Other) {
            // Masks both: the command holds the clearing password, and the typed one must not show
            // either.
            LogBilingual("Ошибка снятия защиты настроек %s", "Failed to remove the protection %s",
                         MaskedAnswer(answer, FCommand.Str(), {password, clearPassword}));
            return;
        }
        LogBilingual("Пароль сброшен", "Password is cleared");
    } else {
        if (!OpenCurrentDevice()) {
            LogBilingual("Ошибка при открытии порта USB", "Error opening USB port");
            return;
        }
        std::string answer;
        const TProtectionJudgement j = SendProtectionCommand(*this, ProtectionClearCommand(band, password, clearPassword), answer);
        CloseDevice(FCurrentDevice);
        switch (j.Verdict) {
        case TProtectionVerdict::NoAnswer:
            LogBilingual("Ошибка снятия пароля", "Error clearing password");
            return;
        case TProtectionVerdict::Refused:
            LogBilingual("Пароль не снят, остался уровень защиты %c",
                         "Password does not match, remains level of protection %c", j.KeptLevel);
            if (logging)
                AppendPassLog(Format("%s password does not match - remains level %c - %s", serial, j.KeptLevel,
                                     PassLogStamp()));
            return;
        case TProtectionVerdict::Wrong:
            // The password is the only secret in this band's clearing command, so it is the only
            // one listed.
            LogBilingual("Ошибка снятия пароля устройства (неверный ответ %s)",
                         "Error removing device password (wrong answer %s)",
                         MaskedAnswer(answer, FCommand.Str(), {password}));
            return;
        case TProtectionVerdict::Echo:
            break;
        }
        LogBilingual("Защита снята", "Protection is cleared");
    }
    // Reached by both bands after success only. The level is written as a fixed 0, and the saved
    // password file is not touched.
    if (logging)
        AppendPassLog(Format("%s protection cleared (level 0) - %s", serial, PassLogStamp()));
    LogBilingual("Защита снята, переподключите устройство", "Password is cleared, reconnect the device");
}

// Keeps both buttons in step with the password's length: seven or nine characters disable them,
// eight enable them.
void TGpsConfForm::qwbnmzpkChange(TObject*)
{
    const bool complete = qwbnmzpk->Text().size() == ProtectionPasswordLength;
    SetSuper->SetEnabled(complete);
    ClearSuper->SetEnabled(complete);
}

// Also called by SetSuperClick with a null sender, so it must not rely on its argument.
void TGpsConfForm::Button18Click(TObject*)
{
    QString path;
    if (SavePasswordFile(SerNum->Caption(), ToAnsi(qwbnmzpk->Text()), &path))
        LogBilingual("Пароль сохранен в файле %s", "Password is saved in file %s", path);
}

void TGpsConfForm::Button19Click(TObject*)
{
    QString path;
    const std::optional<std::string> password = LoadPasswordFile(SerNum->Caption(), &path);
    // A file that is missing, short or not readable for this user leaves the field as it was.
    if (!password)
        return;
    // Only fills the field; nothing reaches the terminal until a set or clear is clicked.
    qwbnmzpk->SetText(FromAnsi(*password));
    LogBilingual("Пароль считан из файла %s", "Password has been read from the file %s", path);
}

void TGpsConfForm::BindProtectionEvents()
{
    BindKeyFilters();
    // Called once by hand so that the buttons match the field's starting text: with an empty field
    // both begin disabled.
    qwbnmzpkChange(nullptr);
}
