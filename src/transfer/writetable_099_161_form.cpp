// Setter blocks 99 to 161: the input expander's recording flag, the dynamic
// control points, the CAN and roaming events, the roaming access point, the
// server domain names, RS-485 speed and passenger flow, the network lists and
// the second SIM card, CAN identifiers, motion and stop detection, record
// grouping, distance, speed outputs, iButton, SMS format, the speed and
// acceleration events and the CAN protocol with its tuning tables.
#include "core/frame/gpsconfform.h"
#include "config/decoderapply_form.h"
#include "core/services/cnumbers.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "pages/composer.h"
#include "pages/stopdetect_form.h"
#include "transfer/writetable.h"
#include "transfer/writevalues_form.h"

#include <array>
#include <initializer_list>

using namespace writefield;

namespace {

// A decimal integer, def when the text is none.
int Decimal(const QString& text, int def)
{
    int n = 0;
    // The number parsed into n counts only when the whole call succeeds, so a failed parse cannot
    // leak a partial value.
    return TryStrToDecimalInt32(text, n) ? n : def;
}

std::string Ticks(TWriteValues& v, std::initializer_list<std::string> boxes)
{
    std::string list;
    // An item is never empty, being "0" or "1", so an empty list reliably marks the first one and
    // no comma is put before it. Three boxes with only the second ticked give "0,1,0".
    for (const std::string& box : boxes)
        list += (list.empty() ? "" : ",") + std::to_string(int(Tick(v, box.c_str())));
    return list;
}

// Three texts, each between quotation marks: an access point, its user and
// its password.
std::string QuotedAccessPoint(TWriteValues& v, const char* key, const char* apn, const char* user,
                              const char* password)
{
    // Read one after another into locals to fix the order of the reads, which the arguments of a
    // single call would leave open. The password alone goes through Secret, the other two through
    // Text.
    const std::string a = v.Text(apn, true);
    const std::string u = v.Text(user, true);
    const std::string p = v.Secret(password, true);
    return Format("%s=\"%s\",\"%s\",\"%s\";$", key, a, u, p);
}

// ---- blocks 99-123 ----------------------------------------------------------------

std::string ExpanderFlags(TWriteValues& v)
{
    // One tick followed by seven fixed zeros, eight values in all.
    return Format("RASHFLAGS=%d,0,0,0,0,0,0,0;$", int(Tick(v, "RASHIRWRITE")));
}

// Trigger delays above 250 (or no number) become 250, radii below 50 (or no
// number) become 50.
bool DynamicPointsSound(TGpsConfForm& form)
{
    // All three points are corrected in one go, because only the DPRADIUS1 row names this
    // function; the other radius rows and the DPFLAGS rows take their boxes as they find them.
    for (int n = 1; n <= 3; ++n) {
        const std::string time = Name("DPointTime%d", n);
        // The fallback 300 is above the limit, so a text that is no number is caught by the same
        // test as a delay that is too long. A delay of 12 stays as it is. For the radius the
        // fallback is 0, below the least value, to the same effect.
        if (IntField(ControlText(form, time.c_str()), 300) > 250)
            SetControlText(form, time.c_str(), QStringLiteral("250"));
    }
    for (int n = 1; n <= 3; ++n) {
        const std::string radius = Name("DPointRad%d", n);
        if (IntField(ControlText(form, radius.c_str()), 0) < 50)
            SetControlText(form, radius.c_str(), QStringLiteral("50"));
    }
    return true;
}

template <int N>
std::string DynamicPointFlags(TWriteValues& v)
{
    // The order of the boxes is the order of the values in the command, so entries may not be
    // rearranged. The strings made by Name live as long as the list passed to Ticks, that is, for
    // the whole call.
    const std::string flags = Ticks(v, {Name("DPointInOut%d", N), Name("DPointOutOut%d", N), Name("DPointInOut2%d", N),
                                        Name("DPointOutOut2%d", N), Name("DPointInGPRS%d", N),
                                        Name("DPointOutGPRS%d", N), Name("DPointInSMS%d", N), Name("DPointOutSMS%d", N)});
    const std::string delay = v.Text(Name("DPointTime%d", N).c_str());
    // Thirteen values follow the key: eight ticks, the delay, the two choices DPointset and
    // DPointclr, and the two virtual inputs. The last two were brought into 0 to 6 by
    // VirtualInputsSound, which belongs to row 48 of the preceding table, so these rows depend on
    // that one coming first.
    return Format("DPFLAGS%d=%s,%s,%d,%d,%d,%d;$", N, flags, delay, Index(v, Name("DPointset%d", N).c_str()),
                  Index(v, Name("DPointclr%d", N).c_str()), Index(v, Name("VirtInInDP%d", N).c_str()),
                  Index(v, Name("VirtInOutDP%d", N).c_str()));
}

template <int N>
std::string EventFlags(TWriteValues& v)
{
    const std::string flags = Ticks(v, {Name("EVENT_PLUS%d", N), Name("EVENT_MINUS%d", N), Name("SEND_GPRS%d", N),
                                        Name("SEND_SMS%d", N), Name("SEND_GOLOS%d", N), Name("WRITE_POINT%d", N)});
    // Six ticks and then four fixed zeros. The same layout serves all four events; only the number
    // in the key and in the box names changes.
    return Format("EVENTFLAGS%d=%s,0,0,0,0;$", N, flags);
}

std::string RoamingAccessPoint(TWriteValues& v)
{
    return QuotedAccessPoint(v, "APNROAMING", "RoamApn", "RoamUser", "RoamPassword");
}

// The speed as a decimal number (19200 when it is none), copied into the
// other RS-485 speed boxes.
bool Rs485SpeedSound(TGpsConfForm& form)
{
    SetControlText(form, "speed485", QString::number(IntField(ControlText(form, "speed485"), 19200)));
    // Called after the text has been set, so what is copied to the other boxes is already a clean
    // number and not what was typed.
    form.speed485Change(nullptr);
    return true;
}

// Always sixteen addresses from 0 to 250; a value out of range is 0.
bool PassengerAddressesSound(TGpsConfForm& form)
{
    // Starts as all zeros, so the places the scan does not reach are already valid addresses.
    std::array<int, 16> a{};
    const std::string text = ToAnsi(ControlText(form, "ucPPAddrs"));
    // Reading stops at the first item that is no number and everything after it is lost.
    // "5,300,x,7" fills only the first two places; 300 is then rejected, and the box ends up as 5
    // followed by fifteen zeros.
    const int read = ScanC(text.c_str(), "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &a[0], &a[1], &a[2],
                           &a[3], &a[4], &a[5], &a[6], &a[7], &a[8], &a[9], &a[10], &a[11], &a[12], &a[13], &a[14],
                           &a[15]);
    QStringList list;
    for (int& address : a) {
        if (read <= 0 || address < 0 || address > 250)
            address = 0;
        list << QString::number(address);
    }
    // The full list goes back into the box, as the PPADDR row sends the box's text.
    SetControlText(form, "ucPPAddrs", list.join(QLatin1Char(',')));
    return true;
}

bool PassengerPeriodSound(TGpsConfForm& form)
{
    SetControlText(form, "PeriodWritePP", QString::number(IntField(ControlText(form, "PeriodWritePP"), 0)));
    return true;
}

// ---- blocks 124-150 ---------------------------------------------------------------

// The first eight lines of an operator list, each a decimal number or 0.
std::string HomeNetworks(TWriteValues& v, const char* key, const char* memo)
{
    auto* lines = v.Form.FindControl<TMemo>(memo);
    std::string list;
    for (int i = 0; i < 8; ++i) {
        // A memo that is not found, a line past the end and a line that is no number all count as
        // 0, so the command always has eight values. The checks on the left of "&&" have to stay
        // first, because they keep Lines()[i] from being reached with a null pointer or an index
        // out of range. Lines after the eighth are ignored.
        const int code = lines && i < lines->Lines().Count() ? Decimal(lines->Lines()[i], 0) : 0;
        list += (i > 0 ? "," : "") + std::to_string(code);
    }
    return Format("%s=%s;$", key, list);
}

std::string Sim1Home(TWriteValues& v)
{
    return HomeNetworks(v, "SIM1HOME", "SIM1Operators");
}

std::string Sim2Home(TWriteValues& v)
{
    return HomeNetworks(v, "SIM2HOME", "SIM2Operators");
}

// Rows 1 to 16 of a column of the roaming priority grid.
template <int Column>
std::string RoamingPriorities(TWriteValues& v)
{
    auto* grid = v.Form.FindControl<TStringGrid>("PriorityGrid");
    std::string list;
    for (int row = 1; row <= 16; ++row)
        list += (row > 1 ? "," : "") + std::to_string(grid ? Decimal(grid->Cells(Column, row), 0) : 0);
    return Format("SIM%dPRIORITY=%s;$", Column, list);
}

std::string OperatorSelection(TWriteValues& v)
{
    int mode = 0;
    if (Tick(v, "RadioButton10"))
        mode = 1;
    // A separate test rather than an else, so RadioButton11 wins should both be ticked. With
    // neither ticked the mode is 0.
    if (Tick(v, "RadioButton11"))
        mode = 2;
    return Format("SIMSELECTMODE=%d;$", mode);
}

bool Sim2PinKept(TGpsConfForm& form)
{
    // Works like PinKept for the first card: true means there is something other than the four
    // asterisks in the box, false means the mask was found and logged.
    if (ControlText(form, "SIM2PIN") != QStringLiteral("****"))
        return true;
    form.LogBilingual("PIN-код резервной SIM-карты защищен", "SIM2 PIN is protected");
    return false;
}

// Four bytes 0xFF tell the terminal the second SIM card has no PIN.
std::string Sim2Pin(TWriteValues& v)
{
    // Both conditions are needed: with EnableSim2 off, a PIN still standing in the box is not
    // sent, and the four filler bytes go out instead.
    const bool typed = Tick(v, "EnableSim2") && !ControlText(v.Form, "SIM2PIN").isEmpty();
    const std::string pin = typed ? v.Secret("SIM2PIN") : v.Value(std::string(4, '\xFF'), "SIM2PIN");
    // The protection tick is looked at separately, so ",1" is added even when the value is the
    // four filler bytes.
    return Format(Tick(v, "PIN2Protect") ? "SIM2PIN=%s,1;$" : "SIM2PIN=%s;$", pin);
}

std::string Sim2AccessPoint(TWriteValues& v)
{
    return QuotedAccessPoint(v, "SIM2APNFULL", "SIM2Apn", "SIM2User", "SIM2Password");
}

std::string Sim2RoamingAccessPoint(TWriteValues& v)
{
    return QuotedAccessPoint(v, "SIM2APNROAMING", "SIM2RoamApn", "SIM2RoamUser", "SIM2RoamPassword");
}

std::string Sim2RoamingMode(TWriteValues& v)
{
    return Format("SIM2ROAMINGMODE=%c;$", Tick(v, "SIM2ROAMINGMODE") ? 'R' : 'N');
}

// Identifiers as eight hexadecimal digits each, joined by ",".
std::string HexList(TWriteValues& v, std::initializer_list<const char*> edits)
{
    std::string list;
    for (const char* edit : edits)
        list += (list.empty() ? "" : ",") + Hex8(Hex32(ControlText(v.Form, edit)));
    return list;
}

std::string CanEconomy(TWriteValues& v)
{
    return Format("CANECONOMY=%s;$", HexList(v, {"CANEC"}));
}

// Out-of-range stop settings go back to their defaults, and a detector the
// terminal does not have is switched off.
bool MotionSound(TGpsConfForm& form)
{
    // This runs before the command is built, and Motion then reads the corrected controls, so the
    // form and the command show the same state.
    StopSettingsInRange(form);
    if ((form.FHardwareMask & (1u << 5)) == 0)
        SetControlChecked(form, "StopDetectAccel", false);
    // The CAN detector survives either with bit 0 of the hardware mask or with firmware 1210 and
    // later, the same pair that CanFitted asks for. The acceleration detector above depends on bit
    // 5 alone, whatever the firmware.
    if ((form.FHardwareMask & 1u) == 0 && form.FFirmwareNumber < 1210)
        SetControlChecked(form, "StopDetectCAN", false);
    return true;
}

int SpinValue(TWriteValues& v, const char* name)
{
    auto* spin = v.Form.FindControl<TSpinEdit>(name);
    // When no spin edit has this name, the control's text is parsed instead, and 0 is used if that
    // is no number.
    return spin ? spin->Value() : Decimal(ControlText(v.Form, name), 0);
}

// The level-sensor multiplier is a seventh value in the firmware lines that
// know it.
bool MotionHasLevelSensors(int firmware)
{
    // The value exists from 1061 to 1099 and again from 1132. Firmware 1100 to 1131 does not have
    // it although its number is higher, so a plain "at least 1061" would send one value too many
    // there.
    return firmware >= 1132 || (firmware >= 1061 && firmware < 1100);
}

std::string Motion(TWriteValues& v)
{
    // Six values are always sent: two choices, three detector ticks and the send multiplier. With
    // choices 1 and 0, only the speed detector ticked and a multiplier of 5, firmware 1110 gets
    // "MOTION=1,0,1,0,0,5;$". Firmware 1132 with a level-sensor multiplier of 3 gets
    // "MOTION=1,0,1,0,0,5,3;$".
    std::string text = Format("MOTION=%d,%d,%s,%d", Index(v, "StopDetectBox"), Index(v, "StopInputComboBox"),
                              Ticks(v, {"StopDetectSpeed", "StopDetectAccel", "StopDetectCAN"}),
                              SpinValue(v, "StopSendMult"));
    if (MotionHasLevelSensors(v.Form.FFirmwareNumber))
        text += Format(",%d", SpinValue(v, "StopLLSMult"));
    return text + ";$";
}

// A setting that is one check box: 1 when ticked.
template <TName Key, TName Box>
std::string Flag(TWriteValues& v)
{
    // Key and box name are template arguments, so each use in the table is an ordinary function of
    // its own that fits where a Composed row expects a builder. The two may differ: MODETN is read
    // from CheckBoxTN.
    return Format("%s=%d;$", Key.Text, int(Tick(v, Box.Text)));
}

std::string CanNew(TWriteValues& v)
{
    return Format("CANNEW=%s;$", HexList(v, {"CAN102", "CAN103", "CAN104", "CAN105", "CAN106"}));
}

std::string CanNova(TWriteValues& v)
{
    // The fifth identifier is kept for later use: always none.
    return Format("CANNOVA=%s,%s;$", HexList(v, {"CANISOBUS", "CANADBLUE", "TYREPRESSID", "CANTACHOGRAPH"}),
                  Hex8(0xFFFFFFFFu));
}

// The record kinds to group: every list item that begins with a number.
std::string RecordGrouping(TWriteValues& v)
{
    // The leading 0 is always there, which keeps the command complete when the list is missing or
    // has no usable item: it is then "COMPACT=0;$".
    std::string text = "COMPACT=0";
    if (auto* list = v.Form.FindControl<TListBox>("ListBox2"))
        for (int i = 0; i < list->Items().Count(); ++i) {
            int kind = 0;
            // The number only has to stand at the start, so an item may go on with a description.
            // Items without one are passed over: "17 a", "b" and "4 c" give "COMPACT=0,17,4;$".
            if (ScanC(ToAnsi(list->Items()[i]).c_str(), "%d", &kind) == 1)
                text += Format(",%d", kind);
        }
    return text + ";$";
}

std::string SpeedOutputs(TWriteValues& v)
{
    return Format("SPEEDOUT=%c,%c;$", Tick(v, "SPEEDOUT1") ? '1' : '0', Tick(v, "SPEEDOUT2") ? '1' : '0');
}

std::string ButtonMode(TWriteValues& v)
{
    // ButtonCARD is asked first and wins over ButtonSwitching; with neither ticked the mode is
    // '1'. The second value has no 0 either, only '1' and '2'.
    const char mode = Tick(v, "ButtonCARD") ? '3' : Tick(v, "ButtonSwitching") ? '2' : '1';
    return Format("IBUTTMODE=%c,%c;$", mode, Tick(v, "CHIBUTTOUT2") ? '2' : '1');
}

// ---- blocks 151-161 ---------------------------------------------------------------

// "C" the passenger-car profile where the firmware has it, "0" the simple
// setup, "1" the tuning tables.
char CanMode(const TGpsConfForm& form)
{
    const int fw = form.FFirmwareNumber;
    // Firmware 1180 to 1199 has the profile only with bit 0 of the hardware mask set, 1200 to 1230
    // not at all, and from 1231 it is there whatever the mask.
    const bool cars = fw >= 1231 || (fw >= 1180 && fw < 1200 && (form.FHardwareMask & 1u) != 0);
    // A tick left over from another terminal does no harm: if the firmware lacks the profile, the
    // choice falls through to the simple check box, so firmware 1210 gets '0' or '1' even with
    // CANCAREnable ticked.
    if (ControlChecked(form, "CANCAREnable") && cars)
        return 'C';
    return ControlChecked(form, "CanSimpleCheck") ? '0' : '1';
}

std::string CanProtocol(TWriteValues& v)
{
    return Format("TUNECAN=%c;$", CanMode(v.Form));
}

// The second bus's speed joins the first from firmware 1285.
std::string CanSpeed(TWriteValues& v)
{
    const std::string speed = v.Text("CANSPEED");
    // Older firmware gets a single value. From 1285 a second one follows, read from CAN2SPEED as a
    // number, with 250000 in place of a text that is none; the first speed goes out as text in
    // both cases.
    if (v.Form.FFirmwareNumber < 1285)
        return Format("CANSPEED=%s;$", speed);
    return Format("CANSPEED=%s,%d;$", speed, Decimal(ControlText(v.Form, "CAN2SPEED"), 250000));
}

// A tuning command: per parameter the texts of its edits FIELD_PARAMETER,
// joined by ",", the parameters joined by ":". The texts go out as typed.
std::string CanTuning(TWriteValues& v, const char* key, std::initializer_list<const char*> parameters,
                      std::initializer_list<const char*> fields)
{
    std::string groups;
    for (const char* parameter : parameters) {
        std::string group;
        for (const char* field : fields) {
            // The edit's name is the field, an underscore and the parameter, so ID of CRUISE is
            // read from ID_CRUISE. A form that renames one of these edits has to keep this
            // pattern.
            const std::string edit = std::string(field) + "_" + parameter;
            group += (group.empty() ? "" : ",") + v.Text(edit.c_str());
        }
        groups += (groups.empty() ? "" : ":") + group;
    }
    return Format("%s=%s;$", key, groups);
}

std::string CanTuneMain(TWriteValues& v)
{
    // The parameter names serve only to find the edits and are not sent, so a value is known by
    // its place alone. Adding, removing or moving an entry shifts all that follow. Ten parameters
    // with five fields read fifty edits here.
    return CanTuning(v, "CANTUNEMAIN",
                     {"CONSUP", "MH", "RPM", "COOLANT", "OIL", "DISTANCE", "FUEL", "ADBLUE", "LEVEL1", "LEVEL2"},
                     {"ID", "MASK", "START", "COEFF", "SHIFT"});
}

std::string CanTuneCommon(TWriteValues& v)
{
    return CanTuning(v, "CANTUNECOMMON",
                     {"SPEED", "ACCEL", "LOAD", "RATE", "THROTTLE", "PRESSURE", "FUELTEMP", "NADDUVTEMP", "NADDUVPRESS",
                      "OILPRESS"},
                     {"ID", "MASK", "START", "COEFF", "SHIFT"});
}

std::string CanTuneBool(TWriteValues& v)
{
    // These parameters have only three fields and no COEFF or SHIFT; sixteen of them read 48
    // edits.
    return CanTuning(v, "CANTUNEBOOL",
                     {"CRUISE", "BRAKE", "CLUTCH", "PARK", "KICK", "IDLE", "DISCRET01", "DISCRET02", "DISCRET03",
                      "DISCRET04", "DISCRET05", "DISCRET06", "DISCRET07", "DISCRET08", "DISCRET09", "DISCRET10"},
                     {"ID", "MASK", "START"});
}

std::string CanTuneOther(TWriteValues& v)
{
    // Four fields each, with TYPE in the place where the main and common tables have COEFF and
    // SHIFT.
    return CanTuning(v, "CANTUNEOTHER",
                     {"PARAM01", "PARAM02", "PARAM03", "PARAM04", "PARAM05", "PARAM06", "PARAM07", "PARAM08", "PARAM09",
                      "PARAM10"},
                     {"ID", "MASK", "START", "TYPE"});
}

// ---- gates -----------------------------------------------------------------------

TGate CanFitted() { return Hw(0) || Fw(1210); }

using S = TServerLock;
using R = TWriteRule;

std::vector<TWriteRow> MakeRows()
{
    // Gates shared by several rows are named once, so that a whole group, such as the four rows of
    // the speed event, cannot end up under different conditions. Rows that need more add it on the
    // spot, as row 99 does with Rs485().
    const TGate points = Fw(72) && FullBoard();
    const TGate sim2 = Fw(951) && Hw(4);
    const TGate events = Fw(1030) && FullBoard();
    const TGate can = Fw(1032) && FullBoard() && CanFitted();
    // The row order matters in two places: row 100 corrects the delays and radii that rows 101 to
    // 105 send, and MAINDOMAIN opens the guarded pair that RESDOMAIN belongs to. Sim2PinKept on
    // row 130 and MotionSound on row 137 concern only their own rows.
    return {
        Composed(99, "RASHFLAGS", ExpanderFlags, "Ошибка настройки параметров записи расширителя входов").If(points && Rs485()),
        Setter(100, "DPRADIUS1=%s;$", "DPointRad1", "Ошибка настройки радиуса динамической точки 1").If(points).Says("Настройка динамических точек", "Dynamic control points are writing").Prepared(DynamicPointsSound),
        Setter(101, "DPRADIUS2=%s;$", "DPointRad2", "Ошибка настройки радиуса динамической точки 2").If(points),
        Setter(102, "DPRADIUS3=%s;$", "DPointRad3", "Ошибка настройки радиуса динамической точки 3").If(points),
        Composed(103, "DPFLAGS1", DynamicPointFlags<1>, "Ошибка настройки флагов динамической точки 1").If(points),
        Composed(104, "DPFLAGS2", DynamicPointFlags<2>, "Ошибка настройки флагов динамической точки 2").If(points),
        Composed(105, "DPFLAGS3", DynamicPointFlags<3>, "Ошибка настройки флагов динамической точки 3").If(points),
        Setter(106, "DPALIAS1=%s;$", "DPointName1", "Ошибка настройки имени динамической точки 1").If(points),
        Setter(107, "DPALIAS2=%s;$", "DPointName2", "Ошибка настройки имени динамической точки 2").If(points),
        Setter(108, "DPALIAS3=%s;$", "DPointName3", "Ошибка настройки имени динамической точки 3").If(points),
        Setter(109, "DPTELNUM1=%s;$", "DPointTel1", "Ошибка настройки телефона динамической точки 1").If(points),
        Setter(110, "DPTELNUM2=%s;$", "DPointTel2", "Ошибка настройки телефона динамической точки 2").If(points),
        Setter(111, "DPTELNUM3=%s;$", "DPointTel3", "Ошибка настройки телефона динамической точки 3").If(points),
        Setter(112, "EVENTALIAS1=%s;$", "EVENT_ALIAS1", "Ошибка настройки имени события CAN").If(points),
        Setter(113, "EVENTALIAS2=%s;$", "EVENT_ALIAS2", "Ошибка настройки имени события роуминга").If(points),
        Setter(114, "EVENTTELNUM1=%s;$", "EVENT_TELNUM1", "Ошибка настройки телефона события CAN").If(points),
        Setter(115, "EVENTTELNUM2=%s;$", "EVENT_TELNUM2", "Ошибка настройки телефона события роуминга").If(points),
        Composed(116, "EVENTFLAGS1", EventFlags<1>, "Ошибка настройки флагов события CAN").If(points),
        Composed(117, "EVENTFLAGS2", EventFlags<2>, "Ошибка настройки флагов события роуминга").If(points),
        Composed(118, "APNROAMING", RoamingAccessPoint, "Ошибка настройки точки доступа роуминга").If(Fw(72)).Says("Установка точки доступа роуминга", "Roaming GPRS settings are writing"),
        Setter(119, "MAINDOMAIN=%s;$", "DOMAIN", "Ошибка настройки доменного имени основного сервера").If(Fw(730)).Guarded(S::Opens).Rule_(R::ServerEcho),
        Setter(120, "RESDOMAIN=%s;$", "RESDOMAIN", "Ошибка настройки доменного имени резервного сервера").If(Fw(730)).Guarded(S::Member).Rule_(R::ServerEcho),
        Setter(121, "485SPEED=%s;$", "speed485", "Ошибка настройки скорости интерфейса 485").If(Fw(950)).Prepared(Rs485SpeedSound).Then(Hw(1)),
        Setter(122, "PPADDR=%s;$", "ucPPAddrs", "Ошибка настройки адресов устройств пассажиропотока 485").If(Fw(950) && FullBoard()).Prepared(PassengerAddressesSound).Then(Hw(1)),
        Setter(123, "PPPERIOD=%s;$", "PeriodWritePP", "Ошибка настройки периода опроса датчиков пассажиропотока 485").If(Fw(950) && FullBoard()).Prepared(PassengerPeriodSound).Then(Hw(1)),

        Composed(124, "SIM1HOME", Sim1Home, "Ошибка настройки идентификаторов родной сети SIM1").If(Fw(951)),
        Composed(125, "SIM2HOME", Sim2Home, "Ошибка настройки идентификаторов родной сети SIM2").If(sim2),
        Composed(126, "SIM1PRIORITY", RoamingPriorities<1>, "Ошибка настройки идентификаторов роуминговой сети SIM1").If(Fw(951)),
        Composed(127, "SIM2PRIORITY", RoamingPriorities<2>, "Ошибка настройки идентификаторов роуминговой сети SIM2").If(sim2),
        Composed(128, "SIMSELECTMODE", OperatorSelection, "Ошибка настройки режима выбора операторов сотовой сети").If(Fw(951)),
        Setter(129, "SIM2PERIODSEND=%s;$", "SIM2Edit2", "Ошибка настройки периода отправки SIM2").If(sim2),
        Composed(130, "SIM2PIN", Sim2Pin, "Ошибка настройки PIN SIM2").If(sim2).Prepared(Sim2PinKept).Unrecorded(),
        Composed(131, "SIM2APNFULL", Sim2AccessPoint, "Ошибка настройки точки доступа SIM2").If(sim2),
        Composed(132, "SIM2APNROAMING", Sim2RoamingAccessPoint, "Ошибка настройки точки доступа SIM2 в роуминге").If(sim2),
        Setter(133, "SIM2PERIODROAMING=%s;$", "SIM2Edit3", "Ошибка настройки периода отправки SIM2 в роуминге").If(sim2),
        Composed(134, "SIM2ROAMINGMODE", Sim2RoamingMode, "Ошибка настройки режима работы SIM2 в роуминге").If(sim2),
        Setter(135, "SIM2TELNUM=%s;$", "SIM2TelNum", "Ошибка настройки телефонного номера SIM2").If(sim2),
        Composed(136, "CANECONOMY", CanEconomy, "Ошибка настройки мгновенного расхода CAN").If(Fw(965) && CanFitted()),
        Composed(137, "MOTION", Motion, "Ошибка настройки движения и остановок").If(Fw(966)).Prepared(MotionSound).Then(FullBoard()),
        Composed(138, "MODETN", Flag<"MODETN", "CheckBoxTN">, "Ошибка настройки оптимизации под \"ТрансНавигацию\"").If(Fw(966) && FullBoard()),
        Composed(139, "FULLONLINE", Flag<"FULLONLINE", "FullOnline">, "Ошибка настройки режима \"Полный онлайн\"").If(Fw(966)),
        Composed(140, "CANNEW", CanNew, "Ошибка настройки новых идентификаторов CAN").If(Fw(970) && FullBoard() && CanFitted()),
        Composed(141, "CANACTIVE", Flag<"CANACTIVE", "ActiveCan">, "Ошибка настройки активного режима CAN").If(Fw(970) && FullBoard() && CanFitted()),
        Composed(142, "LLSWIDE", Flag<"LLSWIDE", "LLSWIDE">, "Ошибка настройки расширенной записи LLS").If(Fw(980) && FullBoard() && Hw(1)),
        Composed(143, "CANNOVA", CanNova, "Ошибка настройки новых идентификаторов CAN").If(Fw(990) && FullBoard() && CanFitted()),
        Composed(144, "CANALL", Flag<"CANALL", "FULLCAN">, "Ошибка настройки полного режима CAN").If(Fw(990) && FullBoard() && CanFitted()),
        Composed(145, "COMPACT", RecordGrouping, "Ошибка настройки группировки записей").If(Fw(991)),
        Composed(146, "DISTANCE", Flag<"DISTANCE", "DISTANCE">, "Ошибка настройки подсчета пробега").If(Fw(992) && FullBoard()),
        Composed(147, "SPEEDOUT", SpeedOutputs, "Ошибка настройки скоростного выхода").If(Fw(1011) && FullBoard()),
        Composed(148, "IBUTTMODE", ButtonMode, "Ошибка настройки режима работы iButton").If(Fw(1012) && FullBoard()),
        Setter(149, "SMSFORMAT=%s;$", "SMSFORMAT", "Ошибка настройки формата SMS").If(Fw(1023) && FullBoard()),
        Setter(150, "EVENTALIAS3=%s;$", "EVENT_ALIAS3", "Ошибка настройки имени события скорости").If(events),

        Setter(151, "EVENTTELNUM3=%s;$", "EVENT_TELNUM3", "Ошибка настройки телефона события скорости").If(events),
        Composed(152, "EVENTFLAGS3", EventFlags<3>, "Ошибка настройки флагов события скорости").If(events),
        Setter(153, "EVENTALIAS4=%s;$", "EVENT_ALIAS4", "Ошибка настройки имени события ускорения").If(events),
        Setter(154, "EVENTTELNUM4=%s;$", "EVENT_TELNUM4", "Ошибка настройки телефона события ускорения").If(events),
        Composed(155, "EVENTFLAGS4", EventFlags<4>, "Ошибка настройки флагов события ускорения").If(events),
        Composed(156, "TUNECAN", CanProtocol, "Ошибка настройки протокола CAN").If(can),
        Composed(157, "CANSPEED", CanSpeed, "Ошибка настройки протокола CAN").If(can),
        Composed(158, "CANTUNEMAIN", CanTuneMain, "Ошибка настройки протокола CAN").If(can),
        Composed(159, "CANTUNECOMMON", CanTuneCommon, "Ошибка настройки протокола CAN").If(can),
        Composed(160, "CANTUNEBOOL", CanTuneBool, "Ошибка настройки протокола CAN").If(can),
        Composed(161, "CANTUNEOTHER", CanTuneOther, "Ошибка настройки протокола CAN").If(can),
    };
}

} // namespace

std::span<const TWriteRow> WriteRows099to161()
{
    // Built once, on the first call, and never changed afterwards, so callers may keep the span.
    // This MakeRows does not clash with the one of the preceding table, because each sits in its
    // own unnamed namespace.
    static const std::vector<TWriteRow> rows = MakeRows();
    return rows;
}
