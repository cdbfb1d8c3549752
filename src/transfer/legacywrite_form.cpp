// The old per-parameter write of terminals below firmware 50: one setter per
// parameter group, most confirmed by the six characters "SET_OK".
#include "core/frame/gpsconfform.h"
#include "core/protection/splitrule.h"
#include "core/services/codec.h"
#include "pages/composer.h"
#include "pages/fields_form.h"
#include "transfer/legacyblocks_form.h"
#include "transfer/singleread_form.h"

#include <optional>

namespace {

// Owns its strings, unlike the reader's pair, because many messages are put together at the call
// from a number or an ordinal word.
struct TPair {
    std::string russian;
    std::string english;
};

// How one setter ends.
enum class TEnd { Written, WrongAnswer, Failed };

// Each step of Run has the same shape: a setter builds the command in FCommand and sends it, and
// Report turns the outcome into a log line and a decision to go on or stop. The answer string
// belongs to Run and is reused by each step.
class TLegacyWriter {
public:
    explicit TLegacyWriter(TGpsConfForm& form) : f(form) {}
    bool Run();

private:
    // The command in FCommand; up to 10 attempts of one read of max bytes.
    // An answer of another length is retried; one of the right length is
    // taken, and must be "SET_OK" when setOk says so.
    TEnd Send(uint32_t max, bool setOk, std::string& answer)
    {
        TSingleReadPolicy p;
        p.Maximum = max;
        // The length must match exactly, so max describes the expected reply as well as the read
        // limit; a wrong value here makes a working setter fail after its retries.
        p.Judge = [max](const std::string& a) {
            return a.size() == max ? TAttemptVerdict::Accepted : TAttemptVerdict::Short;
        };
        const TExchangeResult r = SingleReadExchange(f, p);
        // Copied out before the check, so the error messages can show what came back from a failed
        // exchange too.
        answer = r.Answer;
        if (!r.Accepted)
            return TEnd::Failed;
        // Without setOk any reply of the right length counts as written, so WrongAnswer can arise
        // only for setters that ask for "SET_OK".
        return !setOk || r.Answer == "SET_OK" ? TEnd::Written : TEnd::WrongAnswer;
    }

    // Logs the outcome; false when it ends the write (device then closed).
    bool Report(TEnd end, const std::string& answer, const TPair& ok, const std::optional<TPair>& wrong,
                bool wrongFatal, bool wrongBeeps, const TPair& failed, bool failedFatal)
    {
        const QString shown = FromAnsi(answer);
        switch (end) {
        case TEnd::Written:
            // An empty text means that success is not logged, as for the packet setter in Run.
            if (!ok.russian.empty())
                f.LogBilingual(ok.russian.c_str(), ok.english.c_str());
            return true;
        case TEnd::WrongAnswer:
            // Without a message for this case the wrong answer is not logged, although it may
            // still beep or end the write.
            if (wrong)
                f.LogBilingual(wrong->russian.c_str(), wrong->english.c_str(), shown);
            if (wrongBeeps)
                ReadBeep();
            // The message and the beep come first, since Fatal closes the device.
            return wrongFatal ? Fatal() : true;
        case TEnd::Failed:
            f.LogBilingual(failed.russian.c_str(), failed.english.c_str(), shown);
            return failedFatal ? Fatal() : true;
        }
        return true;
    }

    // Always returns false, so a caller can close the device and leave in one statement.
    bool Fatal()
    {
        f.CloseDevice(f.FCurrentDevice);
        return false;
    }

    // A text setter; an empty value goes out as the byte 0xFF.
    template <class... A>
    TEnd Text(uint32_t max, bool setOk, std::string& answer, const char* format, const A&... values)
    {
        FormatCommand(f.FCommand, format, values...);
        return Send(max, setOk, answer);
    }

    // The key is passed without the comma and the "$", which are added here. An empty number is
    // sent as a single 0xFF byte, so that the command still carries a value; this byte and the "$"
    // are appended as raw bytes.
    TEnd PhoneSetter(const char* key, const QString& value, std::string& answer)
    {
        if (value.isEmpty()) {
            FormatCommand(f.FCommand, "%s,", key);
            const char erased[2] = {char(0xFF), '$'};
            AppendCommandBytes(f.FCommand, erased, 2);
        } else {
            FormatCommand(f.FCommand, "%s,%s$", key, value);
        }
        return Send(6, true, answer);
    }

    TEnd InputSetter(int k, TSmsInputBlock& block, std::string& answer);
    TEnd PointSetter(int k, std::string& answer);
    bool ValuesCanBeSent();
    int ReceiverMode() const;
    void ClampInputs();
    // The field's text in the terminal's ANSI encoding, ready to go into a command.
    std::string Field(const char* name) const { return ToAnsi(FieldText(f, QString::fromLatin1(name))); }

    TGpsConfForm& f;
};

// The shared message for setters that have no failure text of their own.
const TPair SendError{"Ошибка отправки данных устройству", "Error sending data to the device"};

TEnd TLegacyWriter::InputSetter(int k, TSmsInputBlock& block, std::string& answer)
{
    // The threshold word is built for inputs 1 and 2 only. Run passes one block through all the
    // calls, so inputs 3 and 4 go out with the word of input 2; a fresh block for each call would
    // change what they send.
    if (k <= 2)
        block.Thresholds = TSmsInputBlock::PackThresholds(IntField(FieldText(f, QStringLiteral("Ain%1").arg(k)), 1023),
                                                          IntField(FieldText(f, QStringLiteral("Usr%1").arg(k)), 16));
    CollectInputBlock(f, k, block);
    FormatCommand(f.FCommand, "GSM_SET_SMS,%d,", k);
    // From firmware 40 the whole encoded block is sent, thresholds included. It is binary, so it
    // is appended with its length and not through a text format.
    if (f.FFirmwareNumber >= 40) {
        const auto bytes = block.Encode();
        AppendCommandBytes(f.FCommand, bytes.data(), int(bytes.size()));
    } else {
        // Older firmware takes the flags byte and the phone text only.
        AppendCommandBytes(f.FCommand, &block.Flags, 1);
        AppendCommandBytes(f.FCommand, block.Phone.data(), int(block.Phone.size()));
    }
    // The terminator can only be added after the binary part, which is why it is not in the format
    // above.
    AppendCommandBytes(f.FCommand, "$", 1);
    // Logged for the first input only, once the command is complete and before it is sent.
    if (k == 1)
        f.LogText(0, "%s", FromAnsi(f.FCommand.Str()));
    return Send(6, true, answer);
}

TEnd TLegacyWriter::PointSetter(int k, std::string& answer)
{
    // Collecting comes first because it may fill empty fields in the window with defaults, which
    // then become part of the bytes sent.
    const auto bytes = CollectControlPoint(f, k).Encode();
    FormatCommand(f.FCommand, "GSM_SET_CPOINT%d,", k);
    AppendCommandBytes(f.FCommand, bytes.data(), int(bytes.size()));
    AppendCommandBytes(f.FCommand, "$", 1);
    return Send(6, true, answer);
}

// A text that would end or split its command ("$", CR, LF; a '"' inside a
// quoted field) is never sent: the write stops before its first command, so
// the terminal is not left half-written.
bool TLegacyWriter::ValuesCanBeSent()
{
    const int32_t n = f.FFirmwareNumber;
    // "quoted" marks a value that its command puts between double quotes, and "sent" tells whether
    // this firmware is given the value at all.
    struct Value {
        const char* field;
        bool quoted;
        bool sent;
    };
    // The firmware conditions repeat those in Run. A new setter that sends field text needs a row
    // here, or its value goes out unchecked. Values sent through "%d" need none.
    const Value values[] = {
        {"ip", true, true},         {"port", true, true},          {"Apn", true, true},
        {"User", true, true},       {"Password", true, true},      {"PIN", false, true},
        {"TelNum", false, true},    {"AkkNumber", false, n >= 33}, {"TelUp1", false, n >= 36},
        {"TelUp2", false, n >= 36}, {"TelNum1", false, n >= 21 && n < 40}, {"TelNum2", false, n >= 21 && n < 40},
        {"Edit1", false, true},     {"Edit2", false, true},        {"AnalogTime", false, n >= 30},
        {"Edit6", false, true},
    };
    for (const Value& v : values) {
        if (!v.sent)
            continue;
        const std::string text = Field(v.field);
        // A double quote is looked for only when no splitter was found, and only in quoted values:
        // ab"c is refused as a Password but passes this test as a PIN.
        char c = CommandSplitter(text, false);
        if (!c && v.quoted && text.find('"') != std::string::npos)
            c = '"';
        // The first field that fails is reported and ends the check, so several bad fields show up
        // one at a time.
        if (c) {
            f.LogBilingual("Поле %s содержит символ %s, который нельзя передать в прибор; настройки не записаны",
                           "Field %s holds the character %s, which cannot be sent to the device; the settings are not "
                           "written",
                           v.field, c == '"' ? "\"" : SplitterName(c));
            f.Button5->SetImageIndex(5);
            return false;
        }
    }
    return true;
}

int TLegacyWriter::ReceiverMode() const
{
    // GLONASSPrior gives 1 | 2 = 3, GLONASSOnly 1, GPSOnly 0, and with none of the three ticked
    // the result is 2, which the reader shows as GPSPrior.
    if (f.FInternalGlonass) {
        const bool prior = FieldChecked(f, QStringLiteral("GLONASSPrior"));
        const bool only = FieldChecked(f, QStringLiteral("GLONASSOnly"));
        const bool gps = FieldChecked(f, QStringLiteral("GPSOnly"));
        return (prior || only ? 1 : 0) | (only || gps ? 0 : 2);
    }
    // Inverted: a ticked box is sent as 0, as the reader expects.
    return FieldChecked(f, QStringLiteral("StaticBox")) ? 0 : 1;
}

// Corrects the fields in the window itself, so the user sees the values that are sent. It has to
// run before the input setters read them.
void TLegacyWriter::ClampInputs()
{
    for (const char* name : {"Ain1", "Ain2"}) {
        // Text that gives no number falls back to 2000 and so becomes 1023. The range is 3 to
        // 1023: 5000 turns into 1023, and 1 into 3.
        if (IntField(FieldText(f, name), 2000) > 1023)
            SetFieldText(f, name, QStringLiteral("1023"));
        if (IntField(FieldText(f, name), 0) < 3)
            SetFieldText(f, name, QStringLiteral("3"));
    }
    for (const char* name : {"Usr1", "Usr2"}) {
        // Here the fallback is 0, so text without a number ends up as 1, the lower limit of the
        // range 1 to 60.
        if (IntField(FieldText(f, name), 0) > 60)
            SetFieldText(f, name, QStringLiteral("60"));
        if (IntField(FieldText(f, name), 0) < 1)
            SetFieldText(f, name, QStringLiteral("1"));
    }
}

// Steps whose Report result is tested end the write on a fatal outcome; where the result is
// ignored, the error is logged or beeped and the next setter follows. Settings already sent stay
// in the terminal when a later step is fatal.
bool TLegacyWriter::Run()
{
    const int32_t n = f.FFirmwareNumber;
    const QString level = f.SuperLevel->Caption();
    // Level "2" refuses the write before any command is sent, and the device is closed.
    if (level == QLatin1String("2")) {
        f.LogBilingual("На приборе установлена защита", "Device is protected");
        return Fatal();
    }
    if (!ValuesCanBeSent())
        return Fatal();
    std::string answer;
    const int serial = IntField(f.SerNum->Caption(), 0);

    // At level "1" the condition is already false at its first half, so the server command is
    // neither built nor sent and the write goes on with the access point.
    if (level != QLatin1String("1") &&
        !Report(Text(6, true, answer, "GSM_SET_IP_PORT,\"%s\",\"%s\"$", Field("ip"), Field("port")), answer,
                {"Сервер настроен", "Server is configured"},
                TPair{"Ошибка установки сервера %s", "Server configuration error %s"}, true, false, SendError, true))
        return false;
    // Report takes the answer by reference and reads it only after Text has filled it, so the
    // order in which the arguments are evaluated does not matter. Passing it by value would break
    // that.
    if (!Report(Text(6, false, answer, "GSM_SET_APN,\"%s\",\"%s\",\"%s\"$", Field("Apn"), Field("User"),
                     Field("Password")),
                answer, {"Точка доступа установлена", "GPRS settings are configured"}, std::nullopt, false, false,
                SendError, true))
        return false;

    ClampInputs();
    // One block for all the inputs, because the threshold word has to survive from input 2 to
    // inputs 3 and 4.
    TSmsInputBlock block;
    if (n >= 21)
        for (int k = 1; k <= 2; ++k)
            Report(InputSetter(k, block, answer), answer,
                   {"Вход " + std::to_string(k) + " настроен", "Input " + std::to_string(k) + " is configured"},
                   TPair{"Ошибка настройки входа " + std::to_string(k) + " %s",
                         "Input " + std::to_string(k) + " configuration error %s"},
                   false, true,
                   k == 1 ? TPair{"Ошибка отправки данных устройству - %s", "Error sending data to the device %s"}
                          : SendError,
                   false);
    // A wrong answer only beeps and is logged, while a failed exchange ends the write.
    if (!Report(Text(6, true, answer, "GSM_SET_SERNUM,%d$", serial), answer,
                {"Серийный номер установлен", "Serial number is configured"},
                TPair{"Ошибка настройки серийного номера: %s", "Serial number configuration error %s"}, false, true,
                SendError, true))
        return false;
    // Unlike the serial number, a PIN that is not confirmed with "SET_OK" ends the write.
    if (!Report(Text(6, true, answer, "GSM_SET_PIN,%s$", Field("PIN")), answer, {"PIN код установлен", "PIN is configured"},
                TPair{"Ошибка установки PIN", "Error writing PIN"}, true, false, SendError, true))
        return false;
    Report(PhoneSetter("GSM_SET_TELNUM", FieldText(f, QStringLiteral("TelNum")), answer), answer,
           {"Телефонный номер записан", "Phone number is configured"},
           TPair{"Ошибка установки телефонного номера", "Error writing phone number"}, false, false, SendError, false);
    if (n >= 33)
        Report(PhoneSetter("GSM_SET_AKKNUM", FieldText(f, QStringLiteral("AkkNumber")), answer), answer,
               {"Номер телефона при разряде аккумулятора записан", "Battery phone number is configured"},
               TPair{"Ошибка установки дополнительного телефонного номера", "Error writing battery phone number"},
               false, false, SendError, false);
    // The setter takes the inverted flag, 0 for a ticked box, and its reply is seven bytes long,
    // not the six of "SET_OK".
    if (n >= 37)
        Report(Text(7, false, answer, "FL_CHANGE_RINGOUT,%d$", FieldChecked(f, QStringLiteral("RingOut")) ? 0 : 1),
               answer, {"Выход при звонке настроен", "Ring indication is configured"}, std::nullopt, false, false,
               SendError, false);
    if (n >= 36) {
        Report(PhoneSetter("GSM_SET_TELUP1", FieldText(f, QStringLiteral("TelUp1")), answer), answer,
               {"Телефон автоподъема 1 настроен", "Telup 1 is configured"},
               TPair{"Ошибка установки телефона автоподъема", "Error writing telup 1"}, false, false, SendError, false);
        Report(PhoneSetter("GSM_SET_TELUP2", FieldText(f, QStringLiteral("TelUp2")), answer), answer,
               {"Телефон автоподъема 2 настроен", "Telup 2 is configured"},
               TPair{"Ошибка установки телефона автоподъема", "Error writing telup 2"}, false, false, SendError, false);
    }
    // Sent to firmware 36 to 39 only, the same range in which the reader asks for these flags.
    if (n >= 36 && n < 40 &&
        !Report(Text(9, false, answer, "FL_CHANGE_NTEMP,%d,%d$", FieldChecked(f, QStringLiteral("TempBox1")) ? 0 : 1,
                     FieldChecked(f, QStringLiteral("TempBox2")) ? 0 : 1),
                answer, {"Режим входов настроен", "Inputs mode is configured"}, std::nullopt, false, false,
                {"Ошибка настройки входов", "Error writing inputs mode"}, true))
        return false;
    // These two inputs are skipped when the internal GLONASS is present. A wrong answer has no
    // message and only beeps.
    if (n >= 40 && !f.FInternalGlonass) {
        for (int k = 3; k <= 4; ++k)
            Report(InputSetter(k, block, answer), answer,
                   {"Настроен вход " + std::to_string(k), "Input " + std::to_string(k) + " is configured"},
                   std::nullopt, false, true, SendError, false);
        // The serial number is sent a second time here, and now any six-byte reply is accepted.
        if (!Report(Text(6, false, answer, "GSM_SET_SERNUM,%d$", serial), answer,
                    {"Серийный номер установлен", "Serial number is configured"}, std::nullopt, false, false, SendError,
                    true))
            return false;
    }
    if (n >= 40) {
        Report(Text(7, false, answer, "FL_CHANGE_WIDE,%d$", FieldChecked(f, QStringLiteral("WideWrite")) ? 0 : 1),
               answer, {"Настроена расширенная запись", "Wide mode is configured"}, std::nullopt, false, false,
               SendError, false);
        Report(Text(6, false, answer, "FL_SET_MODE,%d$", ReceiverMode()), answer,
               {"Настроен режим работы приемника", "GPS receiver is configured"}, std::nullopt, false, false,
               {"Ошибка установки режима работы", "Error writing static mode"}, false);
        // Two forms of each ordinal, because the Russian success and error messages need different
        // case endings; both are indexed with k - 1.
        const char* ordinalRu[3] = {"первая", "вторая", "третья"};
        const char* ordinalRuError[3] = {"первой", "второй", "третьей"};
        for (int k = 1; k <= 3; ++k)
            Report(PointSetter(k, answer), answer,
                   {std::string("Настроена ") + ordinalRu[k - 1] + " контрольная точка",
                    "Control point " + std::to_string(k) + " is configured"},
                   TPair{std::string("Ошибка установки ") + ordinalRuError[k - 1] + " контрольной точки",
                         "Error writing control point " + std::to_string(k)},
                   false, false, SendError, false);
    } else {
        // Only for firmware below 40. The reply is a single byte, and the empty texts keep a
        // success out of the log.
        Report(Text(1, false, answer, "GSM_SET_MAXPACKET,0$"), answer, {"", ""}, std::nullopt, false, false, SendError,
               false);
    }

    // Text without setOk returns either Written or Failed, so anything but Written is a failed
    // exchange. Report is then told Failed with a fatal flag, which closes the device and returns
    // false.
    if (Text(4, false, answer, "FL_SET_RATE,%s,0$", Field("Edit1")) != TEnd::Written)
        return Report(TEnd::Failed, answer, {}, std::nullopt, false, false, SendError, true);
    f.LogBilingual("Установлен период записи %d", "Write period is %d", int(uint8_t(answer[0])));
    if (Text(4, false, answer, "GSM_SET_PERIODSEND,%s$", Field("Edit2")) != TEnd::Written)
        return Report(TEnd::Failed, answer, {}, std::nullopt, false, false, SendError, true);
    // Written guarantees four bytes in the answer, which the 32-bit decoding relies on.
    f.LogBilingual("Установлен период отправки %d", "Transmission period is %d", int32_t(LegacyU32(answer.data())));
    if (n >= 30) {
        if (Text(2, false, answer, "FL_SET_ADD_R,%s$", Field("AnalogTime")) != TEnd::Written)
            return Report(TEnd::Failed, answer, {}, std::nullopt, false, false,
                          {"Ошибка установки периода записи аналоговых данных", "Error writing analog inputs write period"},
                          true);
        // Two bytes are certain here, since Send accepts no other length for this command.
        f.LogBilingual("Установлен период записи аналоговых данных %d", "Analog inputs write period is %d",
                       int(LegacyU16(answer.data())));
    }
    if (n >= 33 && n < 40 &&
        !Report(Text(10, false, answer, "FL_CHANGE_NCOUNT,%d,%d$", FieldChecked(f, QStringLiteral("CheckBox1")) ? 0 : 1,
                     FieldChecked(f, QStringLiteral("CheckBox2")) ? 0 : 1),
                answer, {"Настроен режим записи счётчиков", "Counters mode is configured"}, std::nullopt, false, false,
                {"Ошибка установки режима записи счётчиков", "Error writing counters write period"}, true))
        return false;
    if (n >= 30) {
        uint32_t period = uint32_t(IntField(FieldText(f, QStringLiteral("CounterTime")), 0));
        // The second period goes into the upper half: 60 and 3600 give 0x0E10003C, sent as the
        // decimal 235929660. With the internal GLONASS the upper half stays zero. The reader
        // splits the word in the same way.
        if (n >= 40 && !f.FInternalGlonass)
            period |= uint32_t(IntField(FieldText(f, QStringLiteral("CounterTime34")), 3600)) << 16;
        // The reply has the width of the stored value, two bytes below firmware 40 and four from
        // there on.
        if (!Report(Text(n < 40 ? 2 : 4, false, answer, "FL_SET_COUNT_R,%d$", int(period)), answer,
                    {"Установлен период записи счётчиков", "Counters write period is configured"}, std::nullopt, false,
                    false, {"Ошибка установки периода записи счётчиков", "Error writing counters write period"}, true))
            return false;
    }
    if (!Report(Text(6, false, answer, "GSM_SET_PASSWORD,%s$", Field("Edit6")), answer,
                {"Установлен пароль", "Password is configured"}, std::nullopt, false, false, SendError, true))
        return false;

    // Reached only when no step was fatal, so an aborted write leaves the stored record alone.
    // Errors that were merely logged do not prevent it.
    f.StoreDeviceRecord(ToAnsi(f.SerNum->Caption()), "0", Field("USSD"), Field("TelNum"), 0, Field("port"),
                        Field("ip"), Field("Password"), Field("User"), Field("Apn"),
                        IntField(FieldText(f, QStringLiteral("Edit2")), 0),
                        IntField(FieldText(f, QStringLiteral("Edit1")), 0), Field("Edit6"), Field("PIN"));
    f.SaveClick(nullptr);
    // Item 0 is the adaptive method and is sent as 1, the reverse of how the reader fills the
    // list.
    const bool adaptive = FieldItemIndex(f, QStringLiteral("WriteMethod")) == 0;
    // The last setter decides whether the final success message and the button's image appear. Its
    // failure is only logged, because the record has already been stored.
    if (Text(7, false, answer, adaptive ? "FL_CHANGE_NDIST,1$" : "FL_CHANGE_NDIST,0$") == TEnd::Written) {
        f.LogBilingual("Настроена адаптивная запись", "Adaptive mode is configured");
        f.LogBilingual("Данные успешно записаны в устройство %s", "Data is successfully written to the device %s",
                       f.SerNum->Caption());
        f.Button5->SetImageIndex(6);
    } else {
        f.LogBilingual(SendError.russian.c_str(), SendError.english.c_str());
    }
    // True means that the sequence ran to its end, not that each setter was confirmed.
    return true;
}

} // namespace

// Returns false only when the write was stopped, and by then the device is closed. The writer
// lives just for this one call, so nothing carries over to the next write.
bool TGpsConfForm::WriteLegacyConfig()
{
    return TLegacyWriter(*this).Run();
}
