// The old per-parameter read of terminals below firmware 50: one query per
// parameter group, each answered with a fixed number of bytes.
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "pages/fields_form.h"
#include "transfer/legacyblocks_form.h"
#include "transfer/singleread_form.h"

#include <cstring>
#include <optional>

namespace {

// Holds bare pointers and owns nothing, so the texts must outlive the Failed call; string literals
// do, and readInput keeps its built strings in locals for that reason.
struct TErrorPair {
    const char* russian;
    const char* english;
};

// The text of a fixed-length answer: up to its first zero byte.
std::string AsText(const std::string& bytes)
{
    // strnlen stops at the string's own size, so an answer that fills its whole length without a
    // zero byte is kept complete.
    return std::string(bytes.c_str(), strnlen(bytes.c_str(), bytes.size()));
}

// A prefix test, so whatever padding follows the word does not matter; an answer shorter than five
// characters cannot match.
bool IsEmptyMarker(const std::string& answer)
{
    return answer.starts_with("EMPTY");
}

// The texts between the pairs of double quotes: "a","b","c" gives a, b, c;
// a pair that is missing gives an empty text.
std::string Quoted(const std::string& text, int index)
{
    // Skips two quotes for each earlier pair. For index 1 in "a","b" the loop ends just past the
    // quote that closes a, so the next quote found is the one that opens b.
    size_t at = 0;
    for (int i = 0; i < index * 2; ++i) {
        at = text.find('"', at);
        if (at == std::string::npos)
            return std::string();
        ++at;
    }
    const size_t open = text.find('"', at);
    if (open == std::string::npos)
        return std::string();
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos)
        return std::string();
    return text.substr(open + 1, close - open - 1);
}

// Limits bytes, not displayed characters, so it is applied before the text is converted with
// FromAnsi.
std::string Cut(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// Runs the read as one fixed sequence: Ask sends a query and returns an accepted answer, a Show
// method or Run itself puts it in the window, and Failed logs an error and decides whether the
// read goes on. The class only ever sets the empty flag to true, so the caller has to give it its
// starting value.
class TLegacyReader {
public:
    TLegacyReader(TGpsConfForm& form, bool& emptyValue) : f(form), empty(emptyValue) {}

    bool Run();

private:
    // One query: at most 10 attempts; the answer taken when accept says so.
    std::optional<std::string> Ask(const char* command, uint32_t max, int pauseMs,
                                   const std::function<bool(const std::string&)>& accept, bool beepOnFailure = false)
    {
        // The command goes through "%s" so that its own text is not taken as a format.
        FormatCommand(f.FCommand, "%s", command);
        TSingleReadPolicy p;
        p.Maximum = max;
        p.PauseMs = pauseMs;
        // Each answer that accept refuses is reported as Short, which makes it a failed attempt;
        // accept may also store values as it judges, as the flag queries in Run do.
        p.Judge = [&](const std::string& a) {
            if (accept(a))
                return TAttemptVerdict::Accepted;
            // Sounds for each refused answer, not once for the whole query.
            if (beepOnFailure)
                ReadBeep();
            return TAttemptVerdict::Short;
        };
        const TExchangeResult r = SingleReadExchange(f, p);
        if (!r.Accepted)
            return std::nullopt;
        return r.Answer;
    }

    // A failed query: its error pair; false when it ends the read.
    bool Failed(const TErrorPair& error, bool fatal)
    {
        // The result is the inverse of fatal, so "return Failed(..., true)" closes the device and
        // ends Run with false, while calls with false ignore the result and carry on.
        f.LogBilingual(error.russian, error.english);
        if (fatal)
            f.CloseDevice(f.FCurrentDevice);
        return !fatal;
    }

    static auto AtLeast(size_t n)
    {
        // The count is captured by value, because the returned lambda is used after this function
        // has ended.
        return [n](const std::string& a) { return a.size() >= n; };
    }
    static auto Exactly(size_t n)
    {
        return [n](const std::string& a) { return a.size() == n; };
    }

    void ShowServer(const std::string& answer);
    void ShowAccessPoint(const std::string& answer);
    void ShowReceiverMode(int mode);

    TGpsConfForm& f;
    bool& empty;
};

void TLegacyReader::ShowServer(const std::string& bytes)
{
    const std::string answer = AsText(bytes);
    int a = 0, b = 0, c = 0, d = 0, port = 0;
    if (IsEmptyMarker(answer) || answer.empty() ||
        ScanC(answer.c_str(), "\"%d.%d.%d.%d\",\"%d\"", &a, &b, &c, &d, &port) != 5) {
        empty = true;
        return;
    }
    // The terminal's fields hold 19 and 9 characters.
    SetFieldText(f, QStringLiteral("ip"), FromAnsi(Cut(Quoted(answer, 0), 19)));
    SetFieldText(f, QStringLiteral("port"), FromAnsi(Cut(Quoted(answer, 1), 9)));
    f.LogBilingual("Настройки сервера считаны", "Server configuration is read");
}

void TLegacyReader::ShowAccessPoint(const std::string& bytes)
{
    const std::string answer = AsText(bytes);
    if (IsEmptyMarker(answer) || answer.empty()) {
        empty = true;
    } else {
        std::string shown = answer;
        // The password is taken from the untouched answer, because the copy meant for the log is
        // about to be overwritten.
        const std::string password = Quoted(answer, 2);
        if (!password.empty()) {
            // Five quotes come before the password's first character: two for each of the two
            // earlier texts and its own opening one. A non-empty result from Quoted proves that
            // these quotes exist, so find cannot fail here. The password is replaced by as many
            // asterisks, before the text is logged.
            size_t at = 0;
            for (int i = 0; i < 5; ++i)
                at = shown.find('"', at) + 1;
            shown.replace(at, password.size(), password.size(), '*');
        }
        f.LogBilingual("Считано: %s", "Read: %s", FromAnsi(shown));
        // User and password can arrive as the literal text "(null)", which is shown as an empty
        // field.
        const auto field = [](std::string text, size_t limit) {
            text = Cut(std::move(text), limit);
            return text == "(null)" ? QString() : FromAnsi(text);
        };
        SetFieldText(f, QStringLiteral("Apn"), FromAnsi(Cut(Quoted(answer, 0), 50)));
        SetFieldText(f, QStringLiteral("User"), field(Quoted(answer, 1), 30));
        SetFieldText(f, QStringLiteral("Password"), field(password, 30));
    }
    f.LogBilingual("Настройки GPRS считаны", "GPRS settings are read");
}

void TLegacyReader::ShowReceiverMode(int m)
{
    // Bits 0 and 1 together select the choice: 3 gives GLONASSPrior, 1 GLONASSOnly, 2 GPSPrior and
    // 0 GPSOnly. The writer's ReceiverMode builds the same numbers, so the two must be changed
    // together.
    if (f.FInternalGlonass) {
        const char* choice = (m & 3) == 3 ? "GLONASSPrior" : (m & 1) ? "GLONASSOnly" : (m & 2) ? "GPSPrior" : "GPSOnly";
        SetFieldChecked(f, choice, true);
    } else {
        // Without the internal GLONASS only bit 0 counts, and it is inverted: 0 ticks the box.
        SetFieldChecked(f, QStringLiteral("StaticBox"), !(m & 1));
    }
}

bool TLegacyReader::Run()
{
    // The firmware number selects the queries below. Up to the additional phone numbers a failed
    // query ends the read; after them a failure is logged and the next query follows.
    const int32_t n = f.FFirmwareNumber;
    f.LogBilingual("Прибор старый", "Old device");

    // 1-2: server and access point.
    if (auto a = Ask("GSM_GET_IP_PORT$", 30, 100, AtLeast(30)))
        ShowServer(*a);
    else
        return Failed({"Ошибка чтения IP и порта сервера", "Error reading server port and IP"}, true);
    // An answer of exactly 40 bytes is taken as complete too; other lengths below 80 count as
    // failed attempts.
    if (auto a = Ask("GSM_GET_APN$", 80, 100, [](const std::string& s) { return s.size() >= 80 || s.size() == 40; }))
        ShowAccessPoint(*a);
    else
        return Failed({"Ошибка чтения точки доступа", "Error reading GPRS settings"}, true);

    // 3-5: periods, raw little-endian numbers.
    if (auto a = Ask("FL_GET_RATE$", 4, 100, AtLeast(4))) {
        // Only the first two of the four bytes are used. 0xFFFF means that no value is stored: the
        // field keeps its text, though the number is still logged.
        const uint16_t v = LegacyU16(a->data());
        if (v == 0xFFFF)
            empty = true;
        else
            SetFieldText(f, QStringLiteral("Edit1"), QString::number(v));
        f.LogBilingual("Период записи данных %d", "Write period %d", int(v));
    } else {
        return Failed({"Ошибка чтения периода записи", "Error reading write period"}, true);
    }
    if (auto a = Ask("GSM_GET_PERIODSEND$", 4, 100, AtLeast(4))) {
        // Read as signed, so four 0xFF bytes become -1, the mark of a value that was not set.
        const int32_t v = int32_t(LegacyU32(a->data()));
        if (v == -1) {
            ReadBeep();
            empty = true;
        } else {
            SetFieldText(f, QStringLiteral("Edit2"), QString::number(v));
        }
        f.LogBilingual("Период отправки данных %d", "Data transmission period %d", v);
    } else {
        return Failed({"Ошибка чтения периода отправки", "Error reading data transmission period"}, true);
    }
    if (n >= 30) {
        if (auto a = Ask("FL_GET_ADD_R$", 2, 100, AtLeast(2))) {
            const uint16_t v = LegacyU16(a->data());
            if (v == 0xFFFF) {
                ReadBeep();
                empty = true;
            } else {
                SetFieldText(f, QStringLiteral("AnalogTime"), QString::number(v));
            }
            f.LogBilingual("Период записи аналоговых данных %d", "Analog data write period %d", int(v));
        } else {
            return Failed({"Ошибка чтения периода записи аналоговых входов", "Error reading analog inputs write period"},
                          true);
        }
    }

    // 6-8: mode flags as text; an answer that does not scan is a failed attempt.
    int v1 = 0, v2 = 0;
    // Builds the accept test for a text answer. Scanning stores the numbers in v1 and v2 as a side
    // effect, so once Ask succeeds they hold the accepted answer's values. The format and the
    // field count are copied because the lambda outlives this call.
    const auto scans = [&](const char* format, int fields) {
        return [&v1, &v2, format, fields](const std::string& a) {
            const std::string text = AsText(a);
            return fields == 2 ? ScanC(text.c_str(), format, &v1, &v2) == 2 : ScanC(text.c_str(), format, &v1) == 1;
        };
    };
    if (n >= 33 && n < 40) {
        if (!Ask("FL_GET_NCOUNT$", 10, 50, scans("NCOUNT=%d,%d", 2)))
            return Failed({"Ошибка чтения флагов", "Error reading write mode"}, true);
        // The flags are inverted: zero ticks the box, so "NCOUNT=0,1" ticks CheckBox1 and clears
        // CheckBox2. The writer sends 0 for a ticked box to match.
        SetFieldChecked(f, QStringLiteral("CheckBox1"), v1 <= 0);
        SetFieldChecked(f, QStringLiteral("CheckBox2"), v2 <= 0);
    }
    if (n >= 36 && n < 40) {
        if (!Ask("FL_GET_NTEMP$", 9, 50, scans("NTEMP=%d,%d", 2)))
            return Failed({"Ошибка чтения флагов", "Error reading device mode"}, true);
        SetFieldChecked(f, QStringLiteral("TempBox1"), v1 <= 0);
        SetFieldChecked(f, QStringLiteral("TempBox2"), v2 <= 0);
    }
    if (n >= 37) {
        if (!Ask("FL_GET_RINGOUT$", 7, 50, scans("RIOUT=%d", 1)))
            return Failed({"Ошибка чтения флагов", "Error reading ring mode"}, true);
        // Inverted like the flags above: "RIOUT=0" ticks the box.
        SetFieldChecked(f, QStringLiteral("RingOut"), v1 <= 0);
    }

    // 9: counters' periods (two halves from firmware 40).
    if (n >= 30) {
        // The same number serves as the read limit and as the shortest accepted answer, so the
        // decoding below has all the bytes it needs.
        const uint32_t max = n < 40 ? 2 : 4;
        auto a = Ask("FL_GET_COUNT_R$", max, 100, AtLeast(max));
        if (!a)
            return Failed({"Ошибка чтения периода записи счётчиков", "Error reading counters write period"}, true);
        if (n < 40) {
            const uint16_t v = LegacyU16(a->data());
            if (v == 0xFFFF) {
                ReadBeep();
                empty = true;
            } else {
                SetFieldText(f, QStringLiteral("CounterTime"), QString::number(v));
            }
            f.LogBilingual("Период записи счётчиков %d", "Counters write period %d", int(v));
        } else {
            const uint32_t v = LegacyU32(a->data());
            // For example 0x0E10003C splits into 60 for CounterTime and 3600 for CounterTime34.
            const int low = int(v & 0xFFFF), high = int(v >> 16);
            // Only a word with all its bits set counts as empty; a single half of 0xFFFF is shown
            // as 65535.
            if (v == 0xFFFFFFFFu) {
                ReadBeep();
                empty = true;
            } else {
                SetFieldText(f, QStringLiteral("CounterTime"), QString::number(low));
                SetFieldText(f, QStringLiteral("CounterTime34"), QString::number(high));
            }
            f.LogBilingual("Период записи счетчиков %d и %d", "COunters write periods are %d and %d", low, high);
        }
    }

    // 10-14: PIN, password and phone numbers of fixed length.
    if (auto a = Ask("GSM_GET_PIN$", 4, 100, Exactly(4))) {
        // The answer is exactly four characters long, so the marker arrives cut to "EMPT" and
        // IsEmptyMarker could not match it.
        if (a->starts_with("EMPT")) {
            SetFieldText(f, QStringLiteral("PIN"), QString());
            empty = true;
        } else {
            SetFieldText(f, QStringLiteral("PIN"), FromAnsi(*a));
        }
        f.LogBilingual("PIN код прочитан", "PIN is read");
    } else {
        return Failed({"Ошибка чтения пин-кода", "Error reading PIN"}, true);
    }
    if (auto a = Ask("GSM_GET_PASSWORD$", 8, 100, AtLeast(8))) {
        // An empty marker leaves the password field as it is, whereas the PIN field above is
        // cleared.
        if (IsEmptyMarker(*a))
            empty = true;
        else
            SetFieldText(f, QStringLiteral("Edit6"), FromAnsi(AsText(a->substr(0, 8))));
    } else {
        return Failed({"Ошибка чтения пароля", "Error reading password"}, true);
    }
    struct TPhone {
        const char* command;
        // The lowest firmware number that is asked for this phone.
        int from;
        const char* field;
        TErrorPair error;
    };
    const TPhone phones[] = {
        {"GSM_GET_AKKNUM$", 33, "AkkNumber",
         {"Ошибка чтения дополнительного номера телефона", "Error reading battery phone number"}},
        {"GSM_GET_TELUP1$", 36, "TelUp1", {"Ошибка чтения дополнительного номера телефона", "Error reading telup 1"}},
        {"GSM_GET_TELUP2$", 36, "TelUp2", {"Ошибка чтения дополнительного номера телефона", "Error reading telup 2"}},
    };
    for (const TPhone& phone : phones) {
        if (n < phone.from)
            continue;
        auto a = Ask(phone.command, 16, 200, AtLeast(16));
        if (!a)
            return Failed(phone.error, true);
        // An empty phone leaves the field unchanged and does not set the empty flag.
        if (!IsEmptyMarker(*a))
            SetFieldText(f, phone.field, FromAnsi(AsText(*a)));
    }

    // 15-25: the rest only log a failure.
    if (auto a = Ask("GSM_GET_TELNUM$", 20, 100, Exactly(20))) {
        // At most 19 of the 20 bytes are shown, cut at the first zero byte. An empty marker clears
        // the field without setting the empty flag.
        SetFieldText(f, QStringLiteral("TelNum"), IsEmptyMarker(*a) ? QString() : FromAnsi(AsText(a->substr(0, 19))));
        f.LogBilingual("Телефонный номер считан", "Phone number is read");
    } else {
        Failed({"Ошибка чтения номера телефона", "Error reading phone number"}, false);
    }
    if (auto a = Ask("FL_GET_NDIST$", 7, 100, Exactly(7), true)) {
        // "NDIST=1" selects item 0 and any other text item 1; the writer maps item 0 back to 1.
        SetFieldItemIndex(f, QStringLiteral("WriteMethod"), a->starts_with("NDIST=1") ? 0 : 1);
        // Called after the index is set, so that the handler works with the new choice.
        f.WriteMethodChange(nullptr);
        f.LogBilingual("Режим записи считан", "Write mode is read");
    } else {
        Failed({"Ошибка чтения способа записи", "Error reading write mode"}, false);
    }
    // Inputs 1 and 2 may answer with fewer bytes than a full block, from the given count up, while
    // 3 and 4 must match the count exactly. Decode is given the real length for this reason.
    const auto readInput = [&](int k, size_t accepted) {
        const std::string command = "GSM_GET_SMS," + std::to_string(k) + "$";
        if (auto a = Ask(command.c_str(), TSmsInputBlock::Size, 100,
                         [accepted, k](const std::string& s) { return k <= 2 ? s.size() >= accepted : s.size() == accepted; })) {
            if (!IsEmptyMarker(*a))
                ShowInputBlock(f, k, TSmsInputBlock::Decode(reinterpret_cast<const uint8_t*>(a->data()), int(a->size())));
        } else {
            // Kept in named strings because the error pair only points at their characters until
            // Failed returns.
            const std::string ru = "Ошибка чтения настройки входа " + std::to_string(k);
            const std::string en = "Error reading input " + std::to_string(k) + " configuration";
            Failed({ru.c_str(), en.c_str()}, false);
        }
    };
    if (n >= 21) {
        readInput(1, 17);
        readInput(2, 17);
    }
    // For older firmware the read is complete here; the queries below are sent from firmware 40
    // on.
    if (n < 40)
        return true;

    if (auto a = Ask("FL_GET_MODE$", 6, 100, Exactly(6))) {
        int m = 0;
        // An answer of the right length that does not scan is passed over without a message, and
        // the controls keep their state.
        if (ScanC(AsText(*a).c_str(), "MODE=%d", &m) == 1)
            ShowReceiverMode(m);
    } else {
        Failed({"Ошибка чтения режима работы", "Error reading work mode"}, false);
    }
    if (auto a = Ask("FL_GET_WIDE$", 7, 100, Exactly(7)))
        SetFieldChecked(f, QStringLiteral("WideWrite"), a->starts_with("RWIDE=0"));
    else
        Failed({"Ошибка чтения способа записи", "Error reading write method"}, false);
    readInput(3, TSmsInputBlock::Size);
    readInput(4, TSmsInputBlock::Size);

    const TErrorPair pointErrors[3] = {
        {"Ошибка чтения первой контрольной точки", "Error reading control point 1"},
        {"Ошибка чтения второй контрольной точки", "Error reading control point 2"},
        {"Ошибка чтения третьей контрольной точки", "Error reading control point 3"},
    };
    for (int k = 1; k <= 3; ++k) {
        const std::string command = "GSM_GET_CPOINT" + std::to_string(k) + "$";
        auto a = Ask(command.c_str(), TControlPointBlock::Size, 100, Exactly(TControlPointBlock::Size));
        // A point that cannot be read does not stop the others: its error is logged and the loop
        // goes on.
        if (!a) {
            Failed(pointErrors[k - 1], false);
            continue;
        }
        // Only the first point's answer is tested for the empty marker.
        if (k == 1 && IsEmptyMarker(*a))
            continue;
        ShowControlPoint(f, k, TControlPointBlock::Decode(reinterpret_cast<const uint8_t*>(a->data()), int(a->size())));
    }
    // Runs for all three points, including those that failed or were empty, so text already in the
    // window is rewritten as well. With k = 2 the names are Point2Latmm and Point2Lonmm.
    for (int k = 1; k <= 3; ++k)
        for (const char* fraction : {"Point%1Latmm", "Point%1Lonmm"}) {
            const QString name = QString::fromLatin1(fraction).arg(k);
            SetFieldText(f, name, FromAnsi(PadFraction(ToAnsi(FieldText(f, name)))));
        }
    return true;
}

} // namespace

// Returns false only after a fatal query, when the device has already been closed. True can still
// follow logged failures of the later, optional queries. emptyValue is not reset here, so set it
// before the call.
bool TGpsConfForm::ReadLegacyConfig(bool& emptyValue)
{
    return TLegacyReader(*this, emptyValue).Run();
}
