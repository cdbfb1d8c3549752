// The decoder's keys of periods, servers, passwords, SIM and phone numbers,
// the Iridium modem, options, interfaces and reserve servers.
#include "config/decoderkeys_form.h"
#include "config/decodersteps_form.h"
#include "config/recordtext.h"
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "vcl/vcl.h"

#include <QDateTime>
#include <climits>
#include <cstdint>

namespace {

// Turns records found in a configuration text into the state of the form's controls. The table at
// the end ties each key to a block name and to a function that takes the form and the record,
// parses the characters after the key and writes controls found by name. The form is the only
// state these functions share, and some read it back: the reserve and parallel port keys look at
// the address controls, so the address rows stand before the port rows. A function returns whether
// it applied the value, and those that need a fixed set of numbers return false before touching a
// control when the scan comes up short. Some finish by running the form's own handler, so that it
// sees the values just set.
const char* Raw(const TFoundRecord& record)
{
    return record.Record.c_str() + record.KeyLength;
}

// The format must take exactly one unsigned number. For 10 the default gives "A", while "%02X"
// gives "0A".
QString Hex(unsigned number, const char* format = "%X")
{
    return QString::fromStdString(Format(format, number));
}

QString Decimal(long long number)
{
    return QString::number(number);
}

// ---- Periods, servers, passwords, SIM ----------------------------------------------

bool ModbusCommandsKey(TGpsConfForm& form, const TFoundRecord& record)
{
    // The first 12 numbers are the commands and the other 16 are the sensor rows. The array size,
    // the conversions in the format and the pointers passed to the scan must stay equal in number.
    unsigned n[28] = {};
    std::string format = "%x";
    for (int i = 1; i < 28; ++i)
        format += ",%x";
    const int read = ScanC(Raw(record), format.c_str(), &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &n[7],
                                 &n[8], &n[9], &n[10], &n[11], &n[12], &n[13], &n[14], &n[15], &n[16], &n[17], &n[18],
                                 &n[19], &n[20], &n[21], &n[22], &n[23], &n[24], &n[25], &n[26], &n[27]);
    // All or nothing: the array starts as zeros, so going on after a short read would write "00"
    // over commands and cells the text does not mention.
    if (read != 28)
        return false;
    for (int i = 0; i < 12; ++i)
        SetControlText(form, ("MODBUSCOMMANDS" + std::to_string(i + 1)).c_str(), Hex(n[i], "%02X"));
    // Data rows start at 1, so row 1 takes n[12], right after the last command, and row 16 takes
    // n[27].
    for (int row = 1; row <= 16; ++row)
        SetGridCell(form, "MODBUSSENSOR", 5, row, Hex(n[11 + row], "%02X"));
    return true;
}

// The lock mask comes only from the terminal's own answer to its query; in a
// text the key counts as found and changes nothing.
bool LockMaskKey(TGpsConfForm&, const TFoundRecord&)
{
    return false;
}

bool WifiConfKey(TGpsConfForm& form, const TFoundRecord& record)
{
    int n[22] = {};
    const int read = ScanC(Raw(record), "%d,%d,%d,%d,%d:%d.%d.%d.%d:%d.%d.%d.%d:%d.%d.%d.%d:%d.%d.%d.%d:%d",
                                 &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &n[7], &n[8], &n[9], &n[10], &n[11],
                                 &n[12], &n[13], &n[14], &n[15], &n[16], &n[17], &n[18], &n[19], &n[20], &n[21]);
    if (read < 1)
        return false;
    // Numbers after the last one read leave their controls as they are.
    SetControlChecked(form, n[0] == 1 ? "rbDHCPIp" : "rbManualIp", true);
    const char* lists[] = {"AuthType", "NetType", "EncryptMode", "Channel"};
    // List i takes n[i + 1], so it needs i + 2 numbers read. With three read, AuthType and NetType
    // are set and the other two lists stay.
    for (int i = 0; i < 4 && i + 1 < read; ++i)
        SetControlIndex(form, lists[i], n[i + 1]);
    if (read == 22)
        SetControlChecked(form, "WiFiOpenNet", n[21] != 0);
    const char* addresses[] = {"DevIp", "Netmask", "DefGW", "DNS"};
    for (int a = 0; a < 4; ++a) {
        const int* g = n + 5 + 4 * a;
        // Address a ends at n[8 + 4 * a], so it is written only when all four of its parts were
        // read. With 12 numbers read DevIp is set, but Netmask, which needs 13, is left alone.
        // Each part is reduced to a byte, so 300 shows as 44.
        if (read >= 9 + 4 * a)
            SetControlText(form, addresses[a],
                           QString::fromStdString(Format("%d.%d.%d.%d", g[0] & 255, g[1] & 255, g[2] & 255, g[3] & 255)));
    }
    return true;
}

// A PIN: four bytes of unwritten memory give an empty text; the edit keeps
// at most its own length.
template <TName Control>
bool PinKey(TGpsConfForm& form, const TFoundRecord& record)
{
    // Only a value of exactly these four bytes counts as erased; any other value goes through
    // ValueText.
    const bool erased = record.Value() == "\xFF\xFF\xFF\xFF";
    SetControlText(form, Control.Text, erased ? QString() : ValueText(record));
    CutControlText(form, Control.Text, 4);
    return true;
}

bool TidKey(TGpsConfForm& form, const TFoundRecord& record)
{
    SetControlText(form, "TID", ValueText(record));
    bool ok = false;
    // The serial number on the form is the fallback for a value that does not start with a number.
    // Without the label, or with a caption that is no number, ok stays false and the fallback is
    // 0.
    const long long serial = form.SerNum ? form.SerNum->Caption().toLongLong(&ok) : 0;
    long long number = 0;
    if (ScanC(Raw(record), "%lld", &number) != 1)
        number = ok ? serial : 0;
    // The number is kept to its low 32 bits and shown unsigned: "-1" becomes 4294967295 and
    // 4294967297 becomes 1.
    SetControlText(form, "TID", Decimal(static_cast<uint32_t>(number)));
    return true;
}

// APN, user and password cut to their edits' limits.
template <TName Apn, TName User, TName Password, TName Operators>
bool ApnKey(TGpsConfForm& form, const TFoundRecord& record)
{
    // The scan gets the whole record, key included, unlike the numeric scans here that start after
    // the key. The key counts as applied whatever the scan finds.
    ApplyQuotedApn(form, ScanQuotedApn(record.Record, 50, 30, 30), Apn.Text, User.Text, Password.Text,
                   Operators.Text);
    return true;
}

// Only the first character decides. The digits run against the item numbers: '0' goes with the
// letter a and selects item 1, '1' goes with n and selects item 0. Another character leaves the
// list as it is.
bool WriteMethodKey(TGpsConfForm& form, const TFoundRecord& record)
{
    // front() on an empty value would be undefined, so this test has to come first.
    if (record.Value().empty())
        return false;
    const char c = record.Value().front();
    if (c == 'a' || c == 'A' || c == '0')
        return SetControlIndex(form, "WriteMethod", 1);
    if (c == 'n' || c == 'N' || c == '1')
        return SetControlIndex(form, "WriteMethod", 0);
    return false;
}

bool SdDebugKey(TGpsConfForm& form, const TFoundRecord& record)
{
    int level = 0;
    int flag = 0;
    if (ScanC(Raw(record), "%d,%d", &level, &flag) != 2)
        return false;
    // A level outside the list falls back to the first item: with four items, both 4 and -1 select
    // item 0.
    SetControlIndex(form, "SDDEBUG1", level >= 0 && level < ControlItemCount(form, "SDDEBUG1") ? level : 0);
    SetControlChecked(form, "SDDEBUG2", flag == 1);
    return true;
}

// A satellite modem's output mode: 0 switches the modem on, 1 off.
int OutputModeItem(unsigned mode)
{
    // Any mode other than 0 and 1 gives item 0, including 0xF, the value of a nibble with all bits
    // set.
    return mode == 0 ? 1 : mode == 1 ? 2 : 0;
}

// The subscriber and the outputs are hexadecimal, the period is decimal. Each output takes one
// nibble: for outputs 10 the low nibble 0 puts GONETSOUT1 on item 1, and the next nibble 1 puts
// GONETSOUT2 on item 2.
bool GonetsConfKey(TGpsConfForm& form, const TFoundRecord& record)
{
    unsigned subscriber = 0;
    int period = 0;
    unsigned outputs = 0;
    if (ScanC(Raw(record), "%X,%d,%X", &subscriber, &period, &outputs) != 3)
        return false;
    SetControlText(form, "GonetsConf_SubscriberNumber", Hex(subscriber));
    SetControlText(form, "GonetsConf_SendingPeriod", Decimal(static_cast<unsigned>(period)));
    SetControlIndex(form, "GONETSOUT1", OutputModeItem(outputs & 0xF));
    SetControlIndex(form, "GONETSOUT2", OutputModeItem((outputs >> 4) & 0xF));
    auto* mode = form.FindControl<TRadioGroup>("RS485MODE2");
    // A subscriber of all ones means that no modem is set: the RS485 mode leaves item 2 for item
    // 0, but another choice is kept. Any other subscriber forces item 2. The second branch tests
    // the pointer again because the first condition also fails when the group is missing.
    if (mode && subscriber == 0xFFFFFFFFu) {
        if (mode->ItemIndex() == 2)
            mode->SetItemIndex(0);
    } else if (mode) {
        mode->SetItemIndex(2);
    }
    return true;
}

// ---- Iridium -----------------------------------------------------------------------

// Bits of the data lists' items, the same for all five lists.
constexpr int IridiumListBits[] = {1, 8, 9, 6, 2, 3, 5, 7, 4, 36, 37, 14, 10, 11, 12, 13, 17};

void SetIridiumList(TGpsConfForm& form, const char* name, uint64_t word)
{
    // An item is checked when its bit in the word is clear. The caller passes inverted words, so
    // in the text itself a set bit means checked: 102 has bits 1 and 8 set and checks items 0 and
    // 1. The size test comes first, so an item beyond the table is unchecked and never indexes
    // past it. The word must stay 64 bits wide, as bits 36 and 37 are in use.
    SetListChecks(form, name, [word](int item) {
        return item < int(std::size(IridiumListBits)) && !((word >> IridiumListBits[item]) & 1u);
    });
}

// A field with all its bits set is unset and shows as blank, whereas 0 is a real value and shows
// as "0". The second argument must match the width of the caller's mask.
QString FieldOrEmpty(uint64_t field, uint64_t unset)
{
    return field == unset ? QString() : Decimal(static_cast<long long>(field));
}

// Minutes after midnight UTC, today, as the PC's local time of day.
QTime LocalTimeOfDay(int minutes)
{
    // Minutes must be below 1440, or the hour is out of range and the time invalid; the caller
    // checks this. Today's date matters because the local offset can change with the season. At an
    // offset of +3 hours, 90 is 01:30 UTC and gives 04:30.
    const QDateTime utc(QDateTime::currentDateTimeUtc().date(), QTime(minutes / 60, minutes % 60), Qt::UTC);
    return utc.toLocalTime().time();
}

// Up to 33 hexadecimal words are scanned, but only the first 11 are needed and used. The even
// words from 2 to 10 hold the five data lists; the others pack output modes, periods, times of
// day, control points and inputs into bit fields.
bool IridiumConfKey(TGpsConfForm& form, const TFoundRecord& record)
{
    unsigned long long n[33] = {};
    std::string format = "%llx";
    for (int i = 1; i < 33; ++i)
        format += ",%llx";
    const int read =
        ScanC(Raw(record), format.c_str(), &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &n[7], &n[8], &n[9],
                    &n[10], &n[11], &n[12], &n[13], &n[14], &n[15], &n[16], &n[17], &n[18], &n[19], &n[20], &n[21],
                    &n[22], &n[23], &n[24], &n[25], &n[26], &n[27], &n[28], &n[29], &n[30], &n[31], &n[32]);
    if (read < 11)
        return false;
    uint64_t w[11];
    // The text carries the words inverted. A word of 0 becomes all ones here, which every field
    // below reads as unset: blank edits, item 0 and cleared boxes.
    for (int i = 0; i < 11; ++i)
        w[i] = ~static_cast<uint64_t>(n[i]);

    SetControlIndex(form, "IRIDOUT1", OutputModeItem(w[0] & 0xF));
    SetControlIndex(form, "IRIDOUT2", OutputModeItem((w[0] >> 4) & 0xF));
    // The first word holds two output nibbles and then a 12-bit period. The text word FC3EF
    // inverts to 03C10 in its low 20 bits: output 1 has mode 0, output 2 has mode 1, and the
    // period is 3C, shown as 60.
    SetControlText(form, "IRIDPERIOD", FieldOrEmpty((w[0] >> 8) & 0xFFF, 0xFFF));
    SetControlText(form, "IRIDMOVESEND", FieldOrEmpty(w[1] & 0xFFFF, 0xFFFF));
    SetControlText(form, "IRIDSTOPSEND", FieldOrEmpty((w[1] >> 16) & 0xFFFF, 0xFFFF));
    SetControlText(form, "IRIDStopTO", FieldOrEmpty(w[3] & 0xFF, 0xFF));
    // The four bits are compared as a number, not tested one by one: 1 is stop, 2 is start, 3 is
    // both. An unset field is 0xF, which has both low bits set and would check both boxes in a
    // plain bit test.
    const unsigned flags = (w[3] >> 8) & 0xF;
    SetControlChecked(form, "IRIDStopFLAG", flags == 1 || flags == 3);
    SetControlChecked(form, "IRIDStartFLAG", flags == 2 || flags == 3);
    for (int i = 0; i < 4; ++i) {
        // Four 12-bit times share one word, the first in the lowest bits. The unset value 0xFFF is
        // 4095, so it also fails the day limit below and leaves the picker alone.
        const int minutes = int((w[5] >> (12 * i)) & 0xFFF);
        const std::string box = "IRIDTIME" + std::to_string(i + 1);
        SetControlChecked(form, box.c_str(), minutes != 0xFFF);
        // A value beyond the last minute of a day is no time of day: the
        // picker keeps what it shows.
        auto* picker = form.FindControl<TDateTimePicker>(QString::fromStdString("DateTimePicker" + std::to_string(i + 1)));
        if (picker && minutes < 24 * 60)
            picker->SetTime(LocalTimeOfDay(minutes));
    }
    for (int i = 0; i < 6; ++i) {
        // One nibble for each of the six lists, coded like the stop and start flags: 1 checks the
        // first item, 2 the second, 3 both. An unset 0xF checks neither.
        const unsigned point = (w[7] >> (4 * i)) & 0xF;
        SetListChecks(form, ("IRIDCP" + std::to_string(i + 1)).c_str(), [point](int item) {
            return item == 0 ? (point == 1 || point == 3) : item == 1 && (point == 2 || point == 3);
        });
    }
    // Inputs use bits 0 to 7 directly, without the bit table of the data lists; here too a clear
    // bit means checked.
    SetListChecks(form, "IRIDINPC", [&w](int item) { return item < 8 && !((w[9] >> item) & 1u); });
    SetIridiumList(form, "IRIDTransferPeriod", w[2]);
    SetIridiumList(form, "IRIDParking", w[4]);
    SetIridiumList(form, "IRIDFixTimeReport", w[6]);
    SetIridiumList(form, "IRIDControlPoints", w[8]);
    SetIridiumList(form, "IRIDInputsTrigger", w[10]);
    // Runs after all five lists are filled, so the handler works on their final state.
    RunHandler(form, &TGpsConfForm::IRIDTransferPeriodClick, "IRIDTransferPeriodClick");
    return true;
}

// ---- Options, interfaces, reserve servers --------------------------------------------

bool SendAllKey(TGpsConfForm& form, const TFoundRecord& record)
{
    int all = 0;
    int wifi = 0;
    // Both numbers are required, so a value with only the first changes neither box.
    if (ScanC(Raw(record), "%d,%d", &all, &wifi) != 2)
        return false;
    SetControlChecked(form, "SENDALL", all != 0);
    SetControlChecked(form, "SENDALLWIFI", wifi != 0);
    return true;
}

// Fields of an NTRIP value, separated by ",", ";" or "$".
class TNtripFields {
public:
    // Keeps a view, not a copy: the characters must outlive this object.
    explicit TNtripFields(std::string_view value) : FValue(value) {}
    bool AtEnd() const { return FAt >= FValue.size(); }
    // Moves past the next separator (or to the end).
    void SkipPast()
    {
        // Without a further separator the search returns npos, and the minimum turns that into the
        // end. This keeps FAt within the value, which the substr calls rely on, since a start
        // beyond the end throws.
        FAt = std::min(FValue.find_first_of(",;$", FAt), FValue.size());
        if (!AtEnd())
            ++FAt;
    }
    // Copies up to the next separator, at most 63 characters; stops on it.
    std::string Copy()
    {
        const size_t end = std::min(FValue.find_first_of(",;$", FAt), FValue.size());
        // Only the copy is cut. The position still moves to the separator, so characters beyond
        // the 63rd are dropped and do not spill into the next field.
        std::string field(FValue.substr(FAt, std::min<size_t>(end - FAt, 63)));
        FAt = end;
        return field;
    }
    std::string Rest() const { return std::string(FValue.substr(FAt)); }
    // Meant for use after Copy, which stops on the separator. At the end it stays there, so a
    // following Copy gives an empty field.
    void Step() { FAt = std::min(FAt + 1, FValue.size()); }

private:
    std::string_view FValue;
    size_t FAt = 0;
};

// For "1,caster,2101,ann,pw" SkipPast passes the mode and Copy takes "caster", stopping on the
// comma. The port is scanned from there, Step and SkipPast pass it, and the last two copies take
// "ann" and "pw". A value that ends after the address gives port 0 and an empty user and password,
// which replace what the controls showed.
bool NtripKey(TGpsConfForm& form, const TFoundRecord& record)
{
    int mode = 0;
    if (ScanC(Raw(record), "%d", &mode) != 1)
        return false;
    TNtripFields fields(record.Value());
    fields.SkipPast(); // the mode
    const std::string address = fields.Copy();
    int port = 0;
    std::string user;
    std::string password;
    if (!fields.AtEnd()) {
        // The position is still on the separator that ended the address, hence the comma in the
        // format. The scan does not move it, so the two calls below must pass the port themselves.
        ScanC(fields.Rest().c_str(), ",%d", &port);
        fields.Step();
        fields.SkipPast();
        user = fields.Copy();
        fields.Step();
        password = fields.Copy();
    }
    auto shown = [](const std::string& s) { return ErasedText(s) ? QString() : FromAnsi(s); };
    SetControlIndex(form, "NTRIPMODE", 0);
    SetControlText(form, "NTRIPPORT", Decimal(port));
    SetControlText(form, "NTRIPADDR", shown(address));
    SetControlText(form, "NTRIPUSER", shown(user));
    SetControlText(form, "NTRIPPASS", shown(password));
    return true;
}

bool ModbusIdKey(TGpsConfForm& form, const TFoundRecord& record)
{
    unsigned id = 0;
    if (ScanC(Raw(record), "%X", &id) != 1)
        return false;
    // Both 0 and FF mean that no identifier is in use: the box is cleared and the edit shows F0 in
    // place of the value.
    const bool used = id != 0 && id != 0xFF;
    SetControlChecked(form, "MODBUSIDREAD", used);
    SetControlText(form, "MODBUSID", used ? ValueText(record) : QStringLiteral("F0"));
    return true;
}

bool ZdhipKey(TGpsConfForm& form, const TFoundRecord& record)
{
    int number = 0;
    // Only the low byte counts, so 256 clears the box. A value that is no number stops at the
    // first operand and leaves the box alone.
    return ValueInt(record, number) && SetControlChecked(form, "ZDHIP", (number & 0xFF) != 0);
}

bool HiSenseKey(TGpsConfForm& form, const TFoundRecord& record)
{
    int number = 0;
    if (!ValueInt(record, number))
        return false;
    // Only 1 checks the box; any other number clears it. Two keys in the table lead here, so when
    // a text holds both, the one applied last decides.
    SetControlChecked(form, "HISENSE", number == 1);
    RunHandler(form, &TGpsConfForm::HISENSEClick, "HISENSEClick");
    return true;
}

// A letter flag of the track optimisation: any character is read (one that is
// no flag letter leaves the box as it is), and the optimisation's handler runs
// for every character, so it brings its twin and WideWrite in line.
template <TName Control>
bool TrackFlagKey(TGpsConfForm& form, const TFoundRecord& record)
{
    if (record.Value().empty())
        return false;
    CheckKey<Control>(form, record);
    RunHandler(form, &TGpsConfForm::CheckBoxTNClick, "CheckBoxTNClick");
    return true;
}

// The box changes without its click handler, so the handler's confirmation
// does not ask; the handler is bound again afterwards.
bool FullOnlineKey(TGpsConfForm& form, const TFoundRecord& record)
{
    auto* box = form.FindControl<TCheckBox>("FullOnline");
    if (!box)
        return false;
    TNotifyEvent handler = std::move(box->OnClick);
    // Set explicitly, because a moved-from handler need not be empty.
    box->OnClick = nullptr;
    const bool applied = CheckKey<"FullOnline">(form, record);
    // There must be no return between taking the handler and this line, or the box would lose its
    // click handler for good.
    box->OnClick = std::move(handler);
    return applied;
}

// A server in use: its port is neither "0" nor "-1" and its address is set.
bool ServerPortUsed(const QString& port)
{
    // Only the port is tested here; callers add the address test. The comparison is on text, so
    // "00" or an empty port counts as used.
    return port != QLatin1String("0") && port != QLatin1String("-1");
}

// The address is read from the form, not from the text, so RESIP must have been applied already.
// The port is read back from its control as well, so the check follows what the edit actually
// holds.
bool ReservePortKey(TGpsConfForm& form, const TFoundRecord& record)
{
    SetControlText(form, "RESPORT", ValueText(record));
    SetControlChecked(form, "RESSERV",
                      ServerPortUsed(ControlText(form, "RESPORT")) &&
                          ControlText(form, "RESIP") != QLatin1String("255.255.255.255"));
    RunHandler(form, &TGpsConfForm::RESSERVClick, "RESSERVClick");
    return true;
}

// The second modem's reserve domain as this text sets it, when it holds one
// (its key comes later in the decoder's order), else as the field shows it.
// The key's own empty markers ("(null)", erased memory) count as no domain.
QString Modem2ReserveDomain(const TGpsConfForm& form, const TFoundRecord& record)
{
    const std::optional<std::string> domain = FindConfigRecord(record.Text, "MODEM2RESDOMAIN=", 2500);
    if (!domain)
        return ControlText(form, "MODEM2RESDOMAIN");
    // The 16 is the length of "MODEM2RESDOMAIN=", so the value starts right after the key. The two
    // must change together.
    const TFoundRecord found{record.Text, *domain, 16};
    return IsEmptyMarker(found, TMarker::NullOrErased) ? QString() : ValueText(found);
}

bool Modem2ReservePortKey(TGpsConfForm& form, const TFoundRecord& record)
{
    SetControlText(form, "MODEM2RESPORT", ValueText(record));
    const bool unset = ControlText(form, "MODEM2RESIP") == QLatin1String("255.255.255.255") &&
                       Modem2ReserveDomain(form, record).isEmpty();
    SetControlChecked(form, "CheckBox14", ServerPortUsed(ControlText(form, "MODEM2RESPORT")) && !unset);
    RunHandler(form, &TGpsConfForm::CheckBox14Click, "CheckBox14Click");
    return true;
}

// Follows the same pattern as the reserve port: PARALLELIP has to be on the form before this runs,
// and the handler comes last, when the port and the box are set.
bool ParallelPortKey(TGpsConfForm& form, const TFoundRecord& record)
{
    SetControlText(form, "PARALLELPORT", ValueText(record));
    SetControlChecked(form, "PARALLELSERV",
                      ServerPortUsed(ControlText(form, "PARALLELPORT")) &&
                          ControlText(form, "PARALLELIP") != QLatin1String("255.255.255.255"));
    RunHandler(form, &TGpsConfForm::PARALLELSERVClick, "PARALLELSERVClick");
    return true;
}

// Key, block, what applies it, rule, handler run after it.
constexpr TDecoderKey Rows[] = {
    {"PERIODWR=",          "servers", TextKey<"Edit1">},
    {"MODBUSCOMMANDS=",    "servers", ModbusCommandsKey},
    {"CAMERAPERIOD=",      "servers", TextKey<"CAMERAPERIOD">},
    {"RFIDMASK=",          "servers", TextKey<"RFIDMASK">},
    {"PERIODCOUNT12=",     "servers", TextKey<"CounterTime">},
    {"PERIODCOUNT34=",     "servers", TextKey<"CounterTime34">},
    {"PERIODANALOG=",      "servers", TextKey<"AnalogTime">},
    {"PERIODSEND=",        "servers", TextKey<"Edit2">},
    {"MODEM2PERIODSEND=",  "servers", TextKey<"MODEM2PERIODSEND">},
    {"PORT=",              "servers", PortKey<"port">},
    {"MODEM2PORT=",        "servers", PortKey<"MODEM2PORT">},
    {"PASSWORD=",          "servers", TextKey<"Edit6", TMarker::Null>},
    {"ALIAS=",             "servers", TextKey<"Alias", TMarker::NullOrErased>},
    {"WIFISSID=",          "servers", TextKey<"SSID", TMarker::NullOrErased>},
    {"WIFIKEY=",           "servers", TextKey<"WiFiKey", TMarker::NullOrErased>},
    {"WIFIPERIODSEND=",    "servers", TextKey<"WiFiPeriodSend">},
    {"EELOCK=",            "servers", LockMaskKey}, // counts, never applied: the lock mask is the terminal's own answer
    {"WIFICONF=",          "servers", WifiConfKey},
    {"PIN=",               "servers", PinKey<"PIN">},
    {"MODEM2PIN=",         "servers", PinKey<"MODEM2PIN">},
    {"TID=",               "servers", TidKey},
    {"APNFULL=",           "servers", ApnKey<"Apn", "User", "Password", "OperatorList">},
    {"MODEM2APN=",         "servers", ApnKey<"MODEM2APNAPN", "MODEM2APNUSER", "MODEM2APNPASS", "ComboBox14">},
    {"TELSMS1=",           "servers", TextKey<"TelNum1", TMarker::Null>},
    {"TELSMS2=",           "servers", TextKey<"TelNum2", TMarker::NullOrErased>},
    {"TELSMS3=",           "servers", TextKey<"TelNum3", TMarker::NullOrErased>},
    {"TELSMS4=",           "servers", TextKey<"TelNum4", TMarker::NullOrErased>},
    {"INALIAS1=",          "servers", TextKey<"INALIAS1", TMarker::Null, "Input 1">},
    {"INALIAS2=",          "servers", TextKey<"INALIAS2", TMarker::Null, "Input 2">},
    {"INALIAS3=",          "servers", TextKey<"INALIAS3", TMarker::Null, "Input 3">},
    {"INALIAS4=",          "servers", TextKey<"INALIAS4", TMarker::Null, "Input 4">},
    {"MODEWR=",            "servers", WriteMethodKey},
    {"MAINTRANSPORT=",     "servers", IndexKey<"MAINTRANSPORT">},
    {"MODEM2TRANSPORT=",   "servers", IndexKey<"MODEM2TRANSPORT">},
    {"SDDEBUG=",           "servers", SdDebugKey},
    {"GONETSCONF=",        "servers", GonetsConfKey},
    {"IRIDIUMCONF=",       "iridium", IridiumConfKey},
    {"TACHOMODE=",         "options", ThenKey<IndexKey<"TACHOMODE">, &TGpsConfForm::TACHOMODEChange, "TACHOMODEChange">},
    {"SENDALL=",           "options", SendAllKey},
    {"NTRIP=",             "options", NtripKey}, // fields cut to 63 characters
    {"MODBUSID=",          "options", ModbusIdKey},
    {"RS232MODE=",         "options", IndexKey<"RS232MODE">},
    {"RS232SPEED=",        "options", NumberKey<"RS232SPEED", 0, 1000000, 115200>},
    {"PARALLELTRANSPORT=", "options", IndexKey<"PARALLELTRANSPORT">},
    {"MODE1=",             "options", CheckKey<"StaticBox", "sS0", "nN1">},
    {"MODEWIDE=",          "options", CheckKey<"WideWrite", "wW1", "nN0">},
    {"MODETN=",            "options", TrackFlagKey<"CheckBoxTN">},
    {"DISTANCE=",          "options", TrackFlagKey<"DISTANCE">},
    {"CANACTIVE=",         "options", CheckKey<"ActiveCan">},
    {"CANALL=",            "options", CheckKey<"FULLCAN">},
    {"LLSWIDE=",           "options", CheckKey<"LLSWIDE">},
    {"ZDHIP=",             "options", ZdhipKey},
    {"SSL=",               "options", CheckKey<"SSL", "1", "">},
    {"PPIRMA=",            "options", CheckKey<"CheckBoxIRMA">},
    {"APCOUT485=",         "options", HiSenseKey},
    {"HISENSE=",           "options", HiSenseKey},
    {"P285=",              "options", CheckKey<"P285">},
    {"FULLONLINE=",        "options", FullOnlineKey},
    {"TELUP1=",            "options", TextKey<"TelUp1">},
    {"TELUP2=",            "options", TextKey<"TelUp2">},
    {"RINGOUT=",           "options", CheckKey<"RingOut">},
    {"ONLYBUTTON=",        "options", CheckKey<"iButtonCheck">},
    {"TELNUM=",            "options", TextKey<"TelNum", TMarker::Null>},
    {"MODEM2TELNUM=",      "options", TextKey<"MODEM2TELNUM", TMarker::Null>},
    {"MODEM2DIAL=",        "options", TextKey<"MODEM2DIAL", TMarker::Null>},
    {"TELAKN=",            "options", TextKey<"AkkNumber", TMarker::Null>},
    {"RESIP=",             "options", TextKey<"RESIP">},
    {"MODEM2RESIP=",       "options", TextKey<"MODEM2RESIP">},
    {"PARALLELIP=",        "options", TextKey<"PARALLELIP">},
    {"RESPORT=",           "options", ReservePortKey},
    {"MODEM2RESPORT=",     "options", Modem2ReservePortKey}, // its check reads MODEM2RESDOMAIN from the same text when it holds one
    {"PARALLELPORT=",      "options", ParallelPortKey},
    {"MICAMP=",            "options", NumberKey<"MicAmp", LLONG_MIN, 8, 1>}, // the spin edit keeps its range
    {"DYNAMP=",            "options", NumberKey<"DynAmp", LLONG_MIN, 15, 1>},
};

} // namespace

// The span refers to the table itself, which has static storage, so it stays valid for the whole
// run and nothing is copied.
std::span<const TDecoderKey> DecoderKeysServers()
{
    return Rows;
}
