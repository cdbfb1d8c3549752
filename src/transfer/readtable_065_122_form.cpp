// Read query table, blocks 65 to 122: fuel-level sensors, CAN addresses,
// 1-Wire sensors and keys, roaming, GLONASS and CAN modes, SMS and outputs,
// inputs 5-8, the input expander, dynamic points, events, the roaming access
// point, the server domains, the RS-485 speed and passenger-flow sensors.
#include "config/decodersteps_form.h"
#include "core/frame/gpsconfform.h"
#include "core/services/textformat.h"
#include "transfer/readrows_form.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <algorithm>
#include <string>

namespace {

using R = TReadRule;

// Bit 25 rules a terminal out whether or not its hardware is gated, unlike the four conditions
// below, which let an ungated terminal through. Rows 76, 77 and 117 to 120 leave this test out, so
// a terminal with bit 25 set can still be sent those. The function takes no form: it builds a
// condition that the row keeps, not an answer for one terminal.
TGate Full() { return !Hw(25); }
// Bit 1 counts only on a gated terminal; an ungated one passes whatever its bits say. Rows 120 to
// 122 test Hw(1) directly, so there an ungated terminal needs the bit as well. Swapping one form
// for the other changes which terminals are sent the query.
TGate Rs485() { return !HardwareGated() || Hw(1); }
// One true term is enough. A gated terminal with firmware 1209 passes only with bit 0 set, while
// from 1210 on the firmware number alone opens the CAN rows. The rows still join this with Full(),
// so bit 25 closes them even then.
TGate Can() { return !HardwareGated() || Hw(0) || Fw(1210); }
// Guards the seven rows for inputs 7 and 8: phones, aliases, flags and the shared counter period.
// The matching rows for inputs 5 and 6 carry the same firmware test without this one, so a
// terminal that fails here is still asked about those two inputs.
TGate Inputs78() { return !HardwareGated() || Hw(3) || SerialRangeA() || Fw(1210); }
// Either bit will do on a gated terminal. Bit 1 is the one Rs485() tests too, so a gated terminal
// that passes there also passes here; bit 6 alone opens row 78 but not the RS-485 rows.
TGate Glonass() { return !HardwareGated() || Hw(1) || Hw(6); }

// Kept as an unsigned 32-bit constant because it is compared with values already cast to uint32_t.
// With a signed type the same pattern would be -1 and the intent of the comparison would be lost.
constexpr uint32_t kNone32 = 0xFFFFFFFFu;
// This is 48 one bits in a 64-bit type, 281474976710655 in decimal. It needs the wide type because
// the 1-Wire addresses compared with it do not fit in 32 bits.
constexpr unsigned long long kNone48 = 0xFFFFFFFFFFFFull;

// ---- Named steps ---------------------------------------------------------------

// Sensor k: an address of 0 to 254 is shown and ticks the sensor; any other
// number only clears it.
void FuelSensorAddresses(TGpsConfForm& form, TReadAnswer& answer)
{
    // The loop follows the number of fields in the answer, eight by the format of row 65. Fields
    // count from 0 and control names from 1, hence k + 1 in both names. For "LLSADDR=3,255,0,..."
    // sensor 1 shows 3 and is ticked, sensor 2 is unticked, and sensor 3 shows 0 and is ticked.
    for (size_t k = 0; k < answer.Fields.size(); ++k) {
        const long long address = answer.Fields[k].Int;
        // Zero is a valid address here, unlike for the 1-Wire devices below, where it means no
        // device. The upper limit leaves out 255, so a sensor answering 255 counts as unset.
        const bool set = address >= 0 && address <= 254;
        // The text is written only for a valid address. Otherwise the edit keeps what it held
        // before the read, and the tick alone tells that the sensor is off.
        if (set)
            SetControlText(form, Format("LLSAddr%d", int(k + 1)).c_str(), QString::number(address));
        // The tick is written on both paths, so a sensor ticked before the read does not stay
        // ticked when the terminal reports no valid address for it.
        SetControlChecked(form, Format("LLS%d", int(k + 1)).c_str(), set);
    }
}

// The two periods cover sensors 1 to 4 and 5 to 8, as the control names say, and have different
// upper limits. Entries 0 and 1 are indexed directly, so row 66 has to keep a format that yields
// two numbers.
void FuelSensorPeriods(TGpsConfForm& form, TReadAnswer& answer)
{
    const long long first = answer.Fields[0].Int;
    const long long second = answer.Fields[1].Int;
    // A period out of range is replaced by 0 instead of being skipped, so an old value does not
    // stay on the form. For "LLSPERIOD=60,300" the first edit shows 60.
    SetControlText(form, "LLSPeriod1234", QString::number(first >= 0 && first <= 3600 ? first : 0));
    // The limit here is 254, not 3600, so the 300 that would pass for the first group becomes 0
    // for the second.
    SetControlText(form, "LLSPeriod5678", QString::number(second >= 0 && second <= 254 ? second : 0));
}

// A 32-bit identifier; all ones means none.
QString Identifier(long long value)
{
    // The cast keeps the low 32 bits, so all ones is recognised whether the parsed number arrived
    // as 4294967295 or as -1. Comparing the signed 64-bit value directly would miss the second
    // case.
    const auto id = static_cast<uint32_t>(value);
    // An empty string clears the control it is written to. Other values are padded to eight
    // upper-case hexadecimal digits: 0x7E8 gives "000007E8", and 0 gives "00000000", since zero is
    // not treated as none.
    return id == kNone32 ? QString() : QString::fromStdString(Format("%08X", id));
}

// Fills CAN1 to CAN8 from the eight hexadecimal fields of row 67. A control is written even for an
// identifier of none, and Identifier then gives an empty string, so an address left from an
// earlier read disappears.
void CanAddresses(TGpsConfForm& form, TReadAnswer& answer)
{
    for (size_t k = 0; k < answer.Fields.size(); ++k)
        SetControlText(form, Format("CAN%d", int(k + 1)).c_str(), Identifier(answer.Fields[k].Int));
}

// Works as CanAddresses does, but the targets are cells named "FuelGrid:0:1" to "FuelGrid:0:6".
// The middle number stays 0 and only the last one follows the field, one higher than its index.
void CanFuelAddresses(TGpsConfForm& form, TReadAnswer& answer)
{
    for (size_t k = 0; k < answer.Fields.size(); ++k)
        SetControlText(form, Format("FuelGrid:0:%d", int(k + 1)).c_str(), Identifier(answer.Fields[k].Int));
}

// Pairs of identifier and shift; an identifier of none keeps its shift.
void CanWideAddresses(TGpsConfForm& form, TReadAnswer& answer)
{
    // Pair k lies in fields 2k - 2 and 2k - 1: fields 0 and 1 for k = 1, fields 6 and 7 for k = 4.
    // The loop count is fixed instead of following the answer, so the handler needs all eight
    // fields that the format of row 70 describes.
    for (int k = 1; k <= 4; ++k) {
        const long long id = answer.Fields[size_t(2 * k - 2)].Int;
        // The identifier is written for each pair, so none blanks it. With
        // "CANADD=18FEFC00,2,FFFFFFFF,5,..." CANADD1 shows 18FEFC00 and CANADD2 becomes empty.
        SetControlText(form, Format("CANADD%d", k).c_str(), Identifier(id));
        // The same cast and constant as in Identifier, so the shift is skipped exactly when the
        // identifier was blanked. Should the meaning of none change, both places have to change
        // together. In the example above CANSHIFT1 becomes 2, while CANSHIFT2 ignores the 5.
        if (static_cast<uint32_t>(id) != kNone32)
            SetControlNumber(form, Format("CANSHIFT%d", k).c_str(), answer.Fields[size_t(2 * k - 1)].Int);
    }
}

// 1-Wire addresses (48 bits, shown with every digit they have); 0 and all
// 48 bits set mean no device.
void OneWireAddresses(TGpsConfForm& form, TReadAnswer& answer, const char* idName, const char* tickName)
{
    // One pass serves both device kinds; the callers differ only in the names they hand in. Each
    // name pattern must hold one %d, which takes the device number counted from 1.
    for (size_t k = 0; k < answer.Fields.size(); ++k) {
        const auto address = static_cast<unsigned long long>(answer.Fields[k].Int);
        // Two patterns count as no device, all zeros and all 48 bits set. Both have to be caught
        // before formatting, or an empty slot would show as a row of zeros or of F digits with its
        // tick set.
        const bool none = address == 0 || address == kNone48;
        // The name is held in a std::string because the pointer given to SetControlText on the
        // next line has to stay valid for that call.
        const std::string id = Format(idName, int(k + 1));
        // Twelve digits is the least width, not a cut: 0x28FF is shown as "0000000028FF". For no
        // device the text is cleared, so nothing remains of a sensor or key read earlier.
        SetControlText(form, id.c_str(),
                       none ? QString() : QString::fromStdString(Format("%012llX", address)));
        // Text and tick come from the same flag, so they agree after a read: an address with its
        // tick set, or an empty edit with the tick cleared.
        SetControlChecked(form, Format(tickName, int(k + 1)).c_str(), !none);
    }
}

// Takes the eight addresses of row 72. The row's Apply column has room for a plain handler with
// two parameters, so this wrapper supplies the two name patterns that OneWireAddresses needs
// besides.
void TemperatureSensors(TGpsConfForm& form, TReadAnswer& answer)
{
    // In both patterns the conversion is just %d; the letters after it belong to the control name.
    // Sensor 1 therefore uses "temper1id" for the address and "temper1ch" for the tick.
    OneWireAddresses(form, answer, "temper%did", "temper%dch");
}

// The same wrapper for the four keys of row 80. Here the number ends the name of the edit,
// "IBUTTID1", but stands inside that of the tick, "iButton1ch".
void IButtonKeys(TGpsConfForm& form, TReadAnswer& answer)
{
    OneWireAddresses(form, answer, "IBUTTID%d", "iButton%dch");
}

// The number is shown as read, with no range check, unlike the periods of the fuel sensors. Row 74
// asks its scan for one field, and that is the entry used here.
void TemperaturePeriod(TGpsConfForm& form, TReadAnswer& answer)
{
    SetControlText(form, "TEMPERPERIOD", QString::number(answer.Fields[0].Int));
}

// An answer that ends right after "ROAMINGMODE=" means economy on.
void RoamingMode(TGpsConfForm& form, TReadAnswer& answer)
{
    // Fallback is tested first, so on an answer without a mode character no field is looked at.
    // When a character is there, 'R' ticks the box and a different one clears it.
    SetControlChecked(form, "ROAMINGMODE", answer.Fallback || FieldChar(answer, 0) == 'R');
}

// Shares the ScanFallback rule with RoamingMode but reads a missing character the opposite way:
// there it turns the option on, here it leaves the filter off. The two handlers can't be merged
// without keeping that difference.
void RpmFilter(TGpsConfForm& form, TReadAnswer& answer)
{
    // Of the characters that can follow "RPMFILTER=", '3' alone ticks the box; '1' clears it just
    // as '0' does.
    SetControlChecked(form, "RPMFILTER", !answer.Fallback && FieldChar(answer, 0) == '3');
}

// Two independent characters are used. "NOSENDSMS=1,0;" ticks NOSMS and selects entry 0 of the
// level list, "NOSENDSMS=0,1;" clears the tick and selects entry 1.
void SmsMode(TGpsConfForm& form, TReadAnswer& answer)
{
    SetControlChecked(form, "NOSMS", FieldChar(answer, 0) == '1');
    // Anything but '1' selects entry 0, so an unexpected character still leaves the list on one of
    // its first two entries.
    SetControlIndex(form, "NOSMSLEVEL", FieldChar(answer, 1) == '1' ? 1 : 0);
}

// The roaming access point, user and password, each between quotation
// marks; a value without them means the home settings hold in roaming too.
void RoamingApn(TGpsConfForm& form, TReadAnswer& answer)
{
    // An empty value takes this branch as well, because starts_with is false for it. The test
    // looks at the value after the prefix, while the scan further down is given the whole answer
    // text.
    if (!answer.Value.starts_with('"')) {
        // The box is cleared before the three change handlers are called, so they run with roaming
        // settings already marked as not separate. Calling them first would let them see the state
        // from before this answer.
        SetControlChecked(form, "RoamApnBox", false);
        form.ApnChange(answer.Sender);
        form.UserChange(answer.Sender);
        form.PasswordChange(answer.Sender);
        // No other handler in this table touches LogStep. It is switched off on this path alone;
        // an answer with quotation marks leaves it as it was.
        answer.LogStep = false;
        return;
    }
    // Each field is cut to what its edit holds, as the configuration text's
    // own record is.
    const TQuotedApn apn = ScanQuotedApn(answer.Text, 50, 30, 30);
    // The scan above limits the access point to 50 characters and the user and password to 30
    // each. All three edits are filled before anything is compared, because the steps below read
    // the texts back from the form.
    SetValueText(form, "RoamApn", apn.Apn);
    SetValueText(form, "RoamUser", apn.User);
    SetValueText(form, "RoamPassword", apn.Password);
    // A user or password that arrives as the text "(null)" stands for none and is blanked. This
    // has to come before the comparison: with an empty home user, a leftover "(null)" would count
    // as a difference and tick the box. The access point is not treated this way.
    for (const char* name : {"RoamUser", "RoamPassword"})
        if (ControlText(form, name) == QLatin1String("(null)"))
            SetControlText(form, name, QString());
    // The roaming texts are compared with what the home edits hold at this moment, so the home
    // access point, user and password have to be on the form before this answer is handled. One
    // differing field is enough to make the result false.
    const bool same = ControlText(form, "Password") == ControlText(form, "RoamPassword") &&
                      ControlText(form, "User") == ControlText(form, "RoamUser") &&
                      ControlText(form, "Apn") == ControlText(form, "RoamApn");
    // Quoted settings equal to the home ones leave the box unticked, the same state as an answer
    // with no quotation marks. The box thus tells whether roaming differs, not whether the
    // terminal sent roaming settings.
    SetControlChecked(form, "RoamApnBox", !same);
}

// A value of erased memory is shown empty; then a text equal to Marker
// becomes Becomes.
template <TName Control, TName Marker, TName Becomes>
void ErasedValue(TGpsConfForm& form, TReadAnswer& answer)
{
    // The length is checked first, since an empty view has no first byte to read. The cast matters
    // where char is signed: the byte 0xFF would then be -1 and would not equal the integer 0xFF.
    // The first byte alone decides.
    const bool erased = !answer.Value.empty() && static_cast<unsigned char>(answer.Value[0]) == 0xFF;
    // An erased value is replaced by an empty view, so the control is cleared instead of showing
    // unreadable bytes. Other values are written as they came, the marker text included; the next
    // step corrects that one.
    SetValueText(form, Control.Text, erased ? std::string_view() : answer.Value);
    // The whole value has to equal the marker. In row 122 the value "65535" is first written to
    // PeriodWritePP and then replaced by "0", while "655" stays as it is. Erased memory does not
    // get the replacement and stays blank.
    if (!erased && answer.Value == Marker.Text)
        SetControlText(form, Control.Text, QString::fromUtf8(Becomes.Text));
}

// Row 120 needs more than ErasedValue alone, because the form has to react to the new speed. That
// is why it has a handler of its own instead of naming the template in the table.
void Rs485Speed(TGpsConfForm& form, TReadAnswer& answer)
{
    // "485SPEED=(null)" shows 19200, "485SPEED=9600" shows 9600, and erased memory shows an empty
    // speed, not 19200.
    ErasedValue<"speed485", "(null)", "19200">(form, answer);
    // Called after the value is in place, so the form's handler works from the speed just read.
    // Placed before the line above, it would act on the old one.
    form.speed485Change(answer.Sender);
}

// The domain blocks read as much as the domain field holds, and their
// record's key; a field without a limit of its own holds 128 characters.
int DomainLength(TGpsConfForm& form)
{
    constexpr int kStoredLength = 128;
    // Zero doubles as the result for a form where neither kind of control is found, so that case
    // and an edit with no limit both reach the stored length at the end.
    int length = 0;
    // The edit may be of either class, and the labelled one is tried first. The length is looked
    // up when asked for, which is why the limit can't stand as a number in the table.
    if (const auto* labelled = form.FindControl<TLabeledEdit>("DOMAIN"))
        length = labelled->MaxLength();
    else if (const auto* domain = form.FindControl<TEdit>("DOMAIN"))
        length = domain->MaxLength();
    // An edit limited to 64 characters gives 64; one whose MaxLength is 0 gives 128.
    return length > 0 ? length : kStoredLength;
}
// Rows 118 and 119 have 0 in the maximum column and name a function as their last entry instead.
// "MAINDOMAIN=" takes 11 of the 13 characters added here, leaving two beyond the domain itself. A
// stored length of 128 gives 141.
int MainDomainMaximum(TGpsConfForm& form) { return DomainLength(form) + 13; }
// "RESDOMAIN=" is one character shorter, hence 12, and 128 gives 140. The length is taken from the
// DOMAIN edit here too, so both servers' limits move together when that edit changes.
int ReserveDomainMaximum(TGpsConfForm& form) { return DomainLength(form) + 12; }


// clang-format off
const TReadRow Rows[] = {
//   n    query                max   sent when                                 rule             prefix            format                                         n  apply
    {65,  "GLLSADDR$",         41,   Fw(53) && Full() && Rs485(),              R::PrefixFields, "LLSADDR=",       "LLSADDR=%d,%d,%d,%d,%d,%d,%d,%d",             0, FuelSensorAddresses,
          "Прочитаны адреса датчиков LLS", "Digital fuel level sensors are read", "Ошибка чтения адресов датчиков LLS", "Error reading digital fuel level sensors",
          "Ошибка чтения адресов датчиков LLS: %s", "Digital fuel level sensors reading error: %s"},
    {66,  "GLLSPERIOD$",       21,   Fw(53) && Full() && Rs485(),              R::PrefixFields, "LLSPERIOD=",     "LLSPERIOD=%d,%d",                             0, FuelSensorPeriods,
          "Прочитан период записи датчиков LLS", "Digital fuel level sensors write period is read", "Ошибка чтения периода записи LLS", "Error reading digital fuel level sensors write period",
          "Ошибка чтения периода записи LLS: %s", "Digital fuel level sensors write period read error: %s"},
    {67,  "GCANCOMMON$",       99,   Fw(53) && Full() && Can(),                R::PrefixFields, "CANCOMMON=",     "CANCOMMON=%X,%X,%X,%X,%X,%X,%X,%X",           0, CanAddresses,
          "Прочитаны адреса датчиков CAN", "CAN addresses are read", "Ошибка чтения адресов датчиков CAN", "Error reading CAN addresses",
          "Ошибка чтения адресов датчиков CAN: %s", "CAN addresses read error: %s"},
    {68,  "GCANFUEL$",         75,   Fw(53) && Full() && Can(),                R::PrefixFields, "CANFUEL=",       "CANFUEL=%X,%X,%X,%X,%X,%X",                   0, CanFuelAddresses,
          "Прочитаны адреса датчиков уровня CAN", "CAN fuel level addresses are read", "Ошибка чтения адресов уровня CAN", "Error reading CAN fuel level addresses",
          "Ошибка чтения адресов уровня CAN: %s", "CAN fuel level addresses read error: %s"},
    {69,  "GCANWEIGHT$",       999,  Fw(53) && Full() && Can(),                R::Decoder,      nullptr,          nullptr,                                       0, nullptr,
          "Прочитаны адреса веса CAN", "CAN weight addresses are read", "Ошибка чтения адресов веса CAN", "CAN weight addresses read error"},
    {70,  "GCANADD$",          60,   Fw(53) && Full() && Can(),                R::PrefixFields, "CANADD=",        "CANADD=%X,%d,%X,%d,%X,%d,%X,%d",              0, CanWideAddresses,
          "Прочитаны адреса датчиков уровня CAN", "CAN wide records addresses are read", "Ошибка чтения адресов уровня CAN", "Error reading CAN wide records addresses",
          "Ошибка чтения адресов уровня CAN: %s", "CAN wide records addresses read error: %s"},
    {71,  "GCANPERIOD$",       16,   Fw(53) && Full() && Can(),                R::Prefix,       "CANPERIOD=",     nullptr,                                       0, ValueText<"CanPeriod">,
          "Прочитан период записи CAN", "CAN write period is read", "Ошибка чтения периода записи CAN", "Error reading CAN write period"},
    {72,  "GTEMPADDR$",        1000, Fw(55) && Full(),                         R::PrefixFields, "TEMPADDR=",      "TEMPADDR=%LX,%LX,%LX,%LX,%LX,%LX,%LX,%LX",    0, TemperatureSensors,
          "Прочитаны адреса датчиков температуры", "Temperature sensors addresses are read", "Ошибка чтения адресов датчиков температуры", "Error reading temperature sensors",
          "Ошибка чтения адресов датчиков температуры: %s", "Temperature sensors addresses read error: %s"},
    {73,  "GIBUTTOUT$",        1000, Fw(55) && Full(),                         R::Scan,         nullptr,          "IBUTTOUT=%c,%c",                              2, CharFieldFlags<"IBUTTOUT1|IBUTTOUT2", 'Y'>,
          "Прочитаны настройки выхода при срабатывании iButton", "iButton out configuration is read", "Ошибка чтения настроек выхода при срабатывании iButton", "Error reading iButton out configuration"},
    {74,  "GTEMPPERIOD$",      1000, Fw(55) && Full(),                         R::Scan,         nullptr,          "TEMPPERIOD=%d",                               1, TemperaturePeriod,
          "Прочитан период записи температурных датчиков 1Wire", "1Wire temperature sensors write period is read", "Ошибка чтения периода записи температурных датчиков 1Wire", "Error reading 1Wire temperature sensors write period"},
    {75,  "GONLYTEMP$",        1000, Fw(55) && Full(),                         R::Scan,         nullptr,          "ONLYTEMP=%c",                                 1, CharCheck<"OnlyTemp", "Y", "">,
          "Прочитаны настройки режима работы термодатчиков", "1wire temperature sensors mode is read", "Ошибка чтения настроек режима работы термодатчиков", "Error reading 1Wire temperature sensor mode"},
    {76,  "GPERIODROAMING$",   21,   Fw(56),                                   R::Prefix,       "PERIODROAMING=", nullptr,                                       0, ValueText<"Edit3">,
          "Прочитан период отправки данныхв роуминге", "Transmission period in roaming is read", "Ошибка чтения периода отправки данных в роуминге", "Error reading transmission period in roaming"},
    {77,  "GROAMINGMODE$",     1000, Fw(56),                                   R::ScanFallback, "ROAMINGMODE=",   "ROAMINGMODE=%c",                              1, RoamingMode,
          "Прочитаны настройки режима экономии в роуминге", "Economy mode in roaming is read", "Ошибка чтения настроек режима экономии в роуминге", "Error reading economy mode in roaming"},
    {78,  "GGLONASSMODE$",     999,  Fw(56) && Full() && Glonass(),            R::Decoder,      nullptr,          nullptr,                                       0, nullptr,
          "Прочитаны настройки режима работы прибора с ГЛОНАСС", "GLONASS mode is read", "Ошибка чтения настройки режима работы прибора с ГЛОНАСС", "Error reading GLONASS mode"},
    {79,  "GRPMFILTER$",       1000, Fw(56) && Full() && Can(),                R::ScanFallback, "RPMFILTER=",     "RPMFILTER=%c",                                1, RpmFilter,
          "Прочитаны настройки использования CAN для фильтрации", "CAN filtering mode is read", "Ошибка чтения настроек использования CAN для фильтрации", "Error reading CAN filtering"},
    {80,  "GIBUTTADDR$",       1000, Fw(56) && Full(),                         R::PrefixFields, "IBUTTADDR=",     "IBUTTADDR=%LX,%LX,%LX,%LX",                   0, IButtonKeys,
          "Прочитаны адреса iButton", "iButton addresses are read", "Ошибка чтения адресов iButton", "Error reading iButton addresses",
          "Ошибка чтения адресов iButton: %s", "iButton addresses read error: %s"},
    {81,  "GNOSENDSMS$",       1000, Fw(57) && Full(),                         R::Scan,         nullptr,          "NOSENDSMS=%c,%c;",                            2, SmsMode,
          "Прочитаны настройки отсылки SMS", "SMS mode is read", "Ошибка чтения настроек отсылки SMS", "Error reading SMS mode"},
    {82,  "GNOMOVEOUTSET$",    1000, Fw(57) && Full(),                         R::Scan,         nullptr,          "NOMOVEOUTSET=%c,%c,%c,%c",                    4, CharFieldFlags<"OFFOut1|ONOut1|OFFOut2|ONOut2", '1'>,
          "Прочитаны настройки переключения выходов", "Outs mode is read", "Ошибка чтения настроек переключения выходов", "Error reading outs mode"},
    {83,  "GTELSMS5$",         25,   Fw(71) && Full(),                         R::Prefix,       "TELSMS5=",       nullptr,                                       0, ValueOrAbsent<"TelNum5", "">,
          "Прочитан телефон входа 5", "Input 5 phone number is read", "Ошибка чтения телефона входа 5", "Error reading input 5 phone number"},
    {84,  "GTELSMS6$",         25,   Fw(71) && Full(),                         R::Prefix,       "TELSMS6=",       nullptr,                                       0, ValueOrAbsent<"TelNum6", "">,
          "Прочитан телефон входа 6", "Input 6 phone number is read", "Ошибка чтения телефона входа 6", "Error reading input 6 phone number"},
    {85,  "GTELSMS7$",         25,   Fw(71) && Full() && Inputs78(),           R::Prefix,       "TELSMS7=",       nullptr,                                       0, ValueOrAbsent<"TelNum7", "">,
          "Прочитан телефон входа 7", "Input 7 phone number is read", "Ошибка чтения телефона входа 7", "Error reading input 7 phone number"},
    {86,  "GTELSMS8$",         25,   Fw(71) && Full() && Inputs78(),           R::Prefix,       "TELSMS8=",       nullptr,                                       0, ValueOrAbsent<"TelNum8", "">,
          "Прочитан телефон входа 8", "Input 8 phone number is read", "Ошибка чтения телефона входа 8", "Error reading ipnut 8 phone number"},
    {87,  "GINALIAS5$",        19,   Fw(71) && Full(),                         R::Prefix,       "INALIAS5=",      nullptr,                                       0, ValueOrAbsent<"INALIAS5", "Input 5">,
          "Прочитано имя входа 5", "Input 5 alias is read", "Ошибка чтения имени входа 5", "Error reading input 5 alias"},
    {88,  "GINALIAS6$",        19,   Fw(71) && Full(),                         R::Prefix,       "INALIAS6=",      nullptr,                                       0, ValueOrAbsent<"INALIAS6", "Input 6">,
          "Прочитано имя входа 6", "Input 6 alias is read", "Ошибка чтения имени входа 6", "Error reading ipnut 6 alias"},
    {89,  "GINALIAS7$",        19,   Fw(71) && Full() && Inputs78(),           R::Prefix,       "INALIAS7=",      nullptr,                                       0, ValueOrAbsent<"INALIAS7", "Input 7">,
          "Прочитано имя входа 7", "Input 7 alias is read", "Ошибка чтения имени входа 7", "Error reading input 7 alias"},
    {90,  "GINALIAS8$",        19,   Fw(71) && Full() && Inputs78(),           R::Prefix,       "INALIAS8=",      nullptr,                                       0, ValueOrAbsent<"INALIAS8", "Input 8">,
          "Прочитано имя входа 8", "Input 8 alias is read", "Ошибка чтения имени входа 8", "Error reading input 8 alias"},
    {91,  "GINPFLAGS5$",       29,   Fw(71) && Full(),                         R::Decoder,      nullptr,          nullptr,                                       0, nullptr,
          "Прочитаны настройки входа 5", "Input 5 flags are read", "Ошибка чтения настроек входа 5", "Error reading input 5 flags"},
    {92,  "GINPFLAGS6$",       29,   Fw(71) && Full(),                         R::Decoder,      nullptr,          nullptr,                                       0, nullptr,
          "Прочитаны настройки входа 6", "Input 6 flags are read", "Ошибка чтения настроек входа 6", "Error reading input 6 flags"},
    {93,  "GINPFLAGS7$",       29,   Fw(71) && Full() && Inputs78(),           R::Decoder,      nullptr,          nullptr,                                       0, nullptr,
          "Прочитаны настройки входа 7", "Input 7 flags are read", "Ошибка чтения настроек входа 7", "Error reading input 7 flags"},
    {94,  "GINPFLAGS8$",       29,   Fw(71) && Full() && Inputs78(),           R::Decoder,      nullptr,          nullptr,                                       0, nullptr,
          "Прочитаны настройки входа 8", "Input 8 flags are read", "Ошибка чтения настроек входа 8", "Error reading input 8 flags"},
    {95,  "GPERIODCOUNT56$",   20,   Fw(71) && Full(),                         R::Prefix,       "PERIODCOUNT56=", nullptr,                                       0, ValueText<"CounterTime56">,
          "Прочитан период записи счётчиков 5 и 6", "Counters 5 and 6 write period is read", "Ошибка чтения периода записи счётчиков 5 и 6", "Error reading counters 5 and 6 write period"},
    {96,  "GPERIODCOUNT78$",   20,   Fw(71) && Full() && Inputs78(),           R::Prefix,       "PERIODCOUNT78=", nullptr,                                       0, ValueText<"CounterTime78">,
          "Прочитан период записи счётчиков 7 и 8", "Counters 7 and 8 write period is read", "Ошибка чтения периода записи счётчиков 7 и 8", "Error reading counters 7 and 8 write period"},
    {97,  "GRASHPERIOD$",      17,   Fw(72) && Full() && Rs485(),              R::Prefix,       "RASHPERIOD=",    nullptr,                                       0, ValueText<"RASHIRPERIOD">,
          "Прочитан период записи расширителя входов", "Input wider write period is read", "Ошибка чтения периода записи расширителя входов", "Error reading input wider write period"},
    {98,  "GRASHFLAGS$",       1000, Fw(72) && Full() && Rs485(),              R::Scan,         nullptr,          "RASHFLAGS=%c,%c,%c,%c,%c,%c,%c,%c;",          8, CharFieldFlags<"RASHIRWRITE", '1'>,
          "Прочитаны настройки записи расширителя входов", "Input wider flags are read", "Ошибка чтения настроек записи расширителя входов", "Error reading input wider flags"},
    {99,  "GDPALIAS1$",        20,   Fw(72) && Full(),                         R::Prefix,       "DPALIAS1=",      nullptr,                                       0, ValueOrAbsent<"DPointName1", "DPoint 1">,
          "Прочитано имя динамической точки 1", "Dynamic control point 1 alias is read", "Ошибка чтения имени динамической точки 1", "Error reading dynamic control point 1 alias"},
    {100, "GDPALIAS2$",        20,   Fw(72) && Full(),                         R::Prefix,       "DPALIAS2=",      nullptr,                                       0, ValueOrAbsent<"DPointName2", "DPoint 2">,
          "Прочитано имя динамической точки 2", "Dynamic control point 2 alias is read", "Ошибка чтения имени динамической точки 2", "Error reading dynamic control point 2 alias"},
    {101, "GDPALIAS3$",        20,   Fw(72) && Full(),                         R::Prefix,       "DPALIAS3=",      nullptr,                                       0, ValueOrAbsent<"DPointName3", "DPoint 3">,
          "Прочитано имя динамической точки 3", "Dynamic control point 3 alias is read", "Ошибка чтения имени динамической точки 3", "Error reading dynamic control point 3 alias"},
    {102, "GDPTELNUM1$",       27,   Fw(72) && Full(),                         R::Prefix,       "DPTELNUM1=",     nullptr,                                       0, ValueOrAbsent<"DPointTel1", "">,
          "Прочитан телефон динамической точки 1", "Dynamic control point 1 phone number is read", "Ошибка чтения телефона динамической точки 1", "Error reading dynamic control point 1 phone number"},
    {103, "GDPTELNUM2$",       27,   Fw(72) && Full(),                         R::Prefix,       "DPTELNUM2=",     nullptr,                                       0, ValueOrAbsent<"DPointTel2", "">,
          "Прочитан телефон динамической точки 2", "Dynamic control point 2 phone number is read", "Ошибка чтения телефона динамической точки 2", "Error reading dynamic control point 2 phone number"},
    {104, "GDPTELNUM3$",       27,   Fw(72) && Full(),                         R::Prefix,       "DPTELNUM3=",     nullptr,                                       0, ValueOrAbsent<"DPointTel3", "">,
          "Прочитан телефон динамической точки 3", "Dynamic control point 3 phone number is read", "Ошибка чтения телефона динамической точки 3", "Error reading dynamic control point 3 phone number"},
    {105, "GDPRADIUS1$",       20,   Fw(72) && Full(),                         R::Prefix,       "DPRADIUS1=",     nullptr,                                       0, RadiusValue<"DPointRad1", true>,
          "Прочитан радиус динамической точки 1", "Dynamic control point 1 radius is read", "Ошибка чтения радиуса динамической точки 1", "Error reading dynamic control point 1 radius"},
    {106, "GDPRADIUS2$",       20,   Fw(72) && Full(),                         R::Prefix,       "DPRADIUS2=",     nullptr,                                       0, RadiusValue<"DPointRad2", true>,
          "Прочитан радиус динамической точки 2", "Dynamic control point 2 radius is read", "Ошибка чтения радиуса динамической точки 2", "Error reading dynamic control point 2 radius"},
    {107, "GDPRADIUS3$",       20,   Fw(72) && Full(),                         R::Prefix,       "DPRADIUS3=",     nullptr,                                       0, RadiusValue<"DPointRad3", true>,
          "Прочитан радиус динамической точки 3", "Dynamic control point 3 radius is read", "Ошибка чтения радиуса динамической точки 3", "Error reading dynamic control point 3 radius"},
    {108, "GDPFLAGS1$",        1000, Fw(72) && Full(),                         R::Decoder,      nullptr,          nullptr,                                       0, nullptr,
          "Прочитаны флаги динамической точки 1", "Dynamic control point 1 flags are read", "Ошибка чтения флагов динамической точки 1", "Error reading dynamic control point 1 flags"},
    {109, "GDPFLAGS2$",        1000, Fw(72) && Full(),                         R::Decoder,      nullptr,          nullptr,                                       0, nullptr,
          "Прочитаны флаги динамической точки 2", "Dynamic control point 2 flags are read", "Ошибка чтения флагов динамической точки 2", "Error reading dynamic control point 2 flags"},
    {110, "GDPFLAGS3$",        1000, Fw(72) && Full(),                         R::Decoder,      nullptr,          nullptr,                                       0, nullptr,
          "Прочитаны флаги динамической точки 3", "Dynamic control point 3 flags are read", "Ошибка чтения флагов динамической точки 3", "Error reading dynamic control point 3 flags"},
    {111, "GEVENTTELNUM1$",    30,   Fw(72) && Full(),                         R::Prefix,       "EVENTTELNUM1=",  nullptr,                                       0, ValueOrAbsent<"EVENT_TELNUM1", "">,
          "Прочитан телефон события CAN", "CAN event phone number is read", "Ошибка чтения телефона события CAN", "Error reading CAN event phone number"},
    {112, "GEVENTTELNUM2$",    30,   Fw(72) && Full(),                         R::Prefix,       "EVENTTELNUM2=",  nullptr,                                       0, ValueOrAbsent<"EVENT_TELNUM2", "">,
          "Прочитан телефон события роуминга", "Roaming event phone number is read", "Ошибка чтения телефона события роуминга", "Error reading roaming event phone number"},
    {113, "GEVENTALIAS1$",     23,   Fw(72) && Full(),                         R::Prefix,       "EVENTALIAS1=",   nullptr,                                       0, ValueOrAbsent<"EVENT_ALIAS1", "CANRpm">,
          "Прочитано имя события CAN", "CAN event alias is read", "Ошибка чтения имени события CAN", "Error reading CAN event alias"},
    {114, "GEVENTALIAS2$",     23,   Fw(72) && Full(),                         R::Prefix,       "EVENTALIAS2=",   nullptr,                                       0, ValueOrAbsent<"EVENT_ALIAS2", "Roaming">,
          "Прочитано имя события роуминга", "Roaming event alias is read", "Ошибка чтения имени события роуминга", "Error reading roaming event alias"},
    {115, "GEVENTFLAGS1$",     33,   Fw(72) && Full(),                         R::Scan,         nullptr,          "EVENTFLAGS1=%d,%d,%d,%d,%d,%d",               6, FieldFlags<"EVENT_PLUS1|EVENT_MINUS1|SEND_GPRS1|SEND_SMS1|SEND_GOLOS1|WRITE_POINT1">,
          "Прочитаны флаги события CAN", "CAN event flags are read", "Ошибка чтения флагов события CAN", "Error reading CAN event flags"},
    {116, "GEVENTFLAGS2$",     33,   Fw(72) && Full(),                         R::Scan,         nullptr,          "EVENTFLAGS2=%d,%d,%d,%d,%d,%d",               6, FieldFlags<"EVENT_PLUS2|EVENT_MINUS2|SEND_GPRS2|SEND_SMS2|SEND_GOLOS2|WRITE_POINT2">,
          "Прочитаны флаги события роуминга", "Roaming event flags are read", "Ошибка чтения флагов события роуминга", "Error reading roaming event flags"},
    {117, "GAPNROAMING$",      93,   Fw(72),                                   R::Prefix,       "APNROAMING=",    nullptr,                                       0, RoamingApn,
          "Прочитаны настройки GPRS в роуминге", "GPRS settings in roaming are read", "Ошибка чтения настроек GPRS в роуминге", "Error reading GPRS settings in roaming"},
    {118, "GMAINDOMAIN$",      0,    Fw(730),                                  R::Prefix,       "MAINDOMAIN=",    nullptr,                                       0, ErasedValue<"DOMAIN", "(null)", "">,
          "Прочитано доменное имя основного сервера", "Main server domain is read", "Ошибка чтения доменного имени основного сервера", "Error reading main server domain",
          nullptr, nullptr, MainDomainMaximum},
    {119, "GRESDOMAIN$",       0,    Fw(730),                                  R::Prefix,       "RESDOMAIN=",     nullptr,                                       0, ErasedValue<"RESDOMAIN", "(null)", "">,
          "Прочитано доменное имя резервного сервера", "Reserve server domain name is read", "Ошибка чтения доменного имени резервного сервера", "Error reading rserve server domain",
          nullptr, nullptr, ReserveDomainMaximum},
    {120, "G485SPEED$",        17,   Fw(950) && Hw(1),                         R::Prefix,       "485SPEED=",      nullptr,                                       0, Rs485Speed,
          "Прочитана скорость интерфейса 485", "RS485 baudrate is read", "Ошибка чтения скорости интерфейса 485", "Error reading RS485 baudrate"},
    {121, "GPPADDR$",          73,   Fw(950) && Full() && Hw(1),               R::Prefix,       "PPADDR=",        nullptr,                                       0, ErasedValue<"ucPPAddrs", "(null)", "0">,
          "Прочитаны адреса устройств пассажиропотока 485", "Addresses of weight and passenger traffic sensors are read", "Ошибка чтения адресов устройств пассажиропотока 485", "Error reading addresses of weight and passenger traffic sensors"},
    {122, "GPPPERIOD$",        75,   Fw(950) && Full() && Hw(1),               R::Prefix,       "PPPERIOD=",      nullptr,                                       0, ErasedValue<"PeriodWritePP", "65535", "0">,
          "Прочитан период опроса датчиков пассажиропотока 485", "Minimal weight and passenger traffic sensors data write period is read", "Ошибка чтения периода опроса датчиков пассажиропотока 485", "Error reading minimal weight and passenger traffic sensors data write period"},
};
// clang-format on

} // namespace

// The table's columns depend on the rule. Decoder rows leave prefix, format and handler null;
// Prefix rows have a prefix and no format; Scan rows have a format whose conversions match the
// field count. PrefixFields rows have both and add two more messages with %s. Entries are
// positional, with each Russian line before its English one, so rows 118 and 119 fill the two
// unused messages with nullptr to put their function in the right place.
std::span<const TReadRow> ReadRows065to122()
{
    // The span does not own the rows. The array has static storage, so the view stays valid after
    // the return, but its conditions are built by ordinary functions during start-up, so take the
    // rows from code that runs after that.
    return Rows;
}
