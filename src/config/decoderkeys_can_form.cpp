// The decoder's last keys: CAN states, second SIM, roaming lists, door
// matrix, alarm, CAN tuning, sensor buses, driving quality and cameras.
#include "config/cantune.h"
#include "config/decoderkeys_form.h"
#include "config/decodersteps_form.h"
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "vcl/vcl.h"

#include <array>
#include <string>

namespace {

// Reads records made of lists, such as CAN filters, network codes, door inputs, sensor addresses
// and camera entries, and shows them in numbered controls and grids. The common path scans the
// text after the key into local arrays, checks the number of fields and only then writes to the
// window, so a short record does not leave half a list behind; the driving, polled address and
// camera keys treat bad input in their own ways. Page handlers run once the controls they depend
// on are filled. The table at the end is walked in order, and the second SIM's roaming key relies
// on the row for its normal access point coming earlier.
const char* Raw(const TFoundRecord& record)
{
    return record.Record.c_str() + record.KeyLength;
}

// Reads the bytes as UTF-8, which suits the plain ASCII made by Format. Text taken from a record
// goes through ValueText or FromAnsi instead.
QString Text(const std::string& s)
{
    return QString::fromStdString(s);
}

// Gives names such as "CANAID_0". Callers use c_str() on the temporary within the same call, where
// it is still alive.
std::string Numbered(const char* prefix, int n)
{
    return prefix + std::to_string(n);
}

// Reads count elements of one format, joined by ":"; true when every field
// of every element was read. Each element's fields go to read(k, p), which
// returns the number of fields it read and how far it got.
template <class ReadElement>
bool ScanElements(const char* p, int count, int fieldsPerElement, ReadElement read)
{
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            // The separator is checked by hand because each element is scanned on its own. For
            // "1A,3:2B,4" the first element uses 4 characters, which leaves p on the colon.
            if (*p != ':')
                return false;
            ++p;
        }
        // Filled by the "%n" at the end of each element's format. That conversion is not counted
        // in the scan's result and is reached only after the last field, so used is valid once the
        // count matches.
        int used = 0;
        if (read(k, p, used) != fieldsPerElement)
            return false;
        p += used;
    }
    // Whatever follows the last element is not looked at, so the closing ";" needs no handling.
    return true;
}

// ---- CAN states, Modbus temperature sensors, roaming lists, second SIM -------------

bool CanConKey(TGpsConfForm& form, const TFoundRecord& record)
{
    std::array<unsigned, 48> ids{};
    std::array<int, 48> bits{};
    // All 48 pairs must read, or neither the edits nor the preview change.
    if (!ScanElements(Raw(record), 48, 2, [&](int k, const char* p, int& used) {
            return ScanC(p, "%X,%d%n", &ids[size_t(k)], &bits[size_t(k)], &used);
        }))
        return false;
    std::string preview = "CANCON=";
    for (size_t k = 0; k < 48; ++k) {
        // Keeps the bit number within 0 to 63: 65 becomes 1, and -1 becomes 63.
        const int bit = bits[k] & 63;
        SetControlText(form, Numbered("CANAID_", int(k)).c_str(), Text(Format("%X", ids[k])));
        SetControlText(form, Numbered("CANABIT_", int(k)).c_str(), Text(Format("%d", bit)));
        // Uses the masked bit, so the preview agrees with the edits; every pair but the first is
        // preceded by ":".
        preview += Format(k ? ":%X,%d" : "%X,%d", ids[k], bit);
    }
    SetControlText(form, "CANCON", Text(preview + ";"));
    return true;
}

bool ModbusTempKey(TGpsConfForm& form, const TFoundRecord& record)
{
    std::array<unsigned, 4> address{};
    std::array<unsigned, 4> reg{};
    std::array<float, 4> coefficient{};
    if (!ScanElements(Raw(record), 4, 3, [&](int t, const char* p, int& used) {
            return ScanC(p, "%x,%x,%f%n", &address[size_t(t)], &reg[size_t(t)], &coefficient[size_t(t)], &used);
        }))
        return false;
    for (size_t t = 0; t < 4; ++t) {
        // The record's four sensors go to the controls numbered 5 to 8.
        const int n = int(t) + 5;
        // Addresses 0 and 255 mark an unused sensor. Its box is unticked, and its three edits keep
        // the text they had.
        const bool used = address[t] != 0 && address[t] != 255;
        SetControlChecked(form, Numbered("CheckBoxMB", n).c_str(), used);
        if (!used)
            continue;
        SetControlText(form, Numbered("CoefficientMB", n).c_str(), Text(Format("%g", double(coefficient[t]))));
        SetControlText(form, Numbered("AddressMB", n).c_str(), Text(Format("%02X", address[t] & 0xFF)));
        SetControlText(form, Numbered("RegisterMB", n).c_str(), Text(Format("%04X", reg[t] & 0xFFFF)));
    }
    // The handlers run after all four sensors are in place, and for unused sensors as well,
    // because each box may just have changed either way.
    RunHandler(form, &TGpsConfForm::CheckBoxMB5Click, "CheckBoxMB5Click");
    RunHandler(form, &TGpsConfForm::CheckBoxMB6Click, "CheckBoxMB6Click");
    RunHandler(form, &TGpsConfForm::CheckBoxMB7Click, "CheckBoxMB7Click");
    RunHandler(form, &TGpsConfForm::CheckBoxMB8Click, "CheckBoxMB8Click");
    return true;
}

// Reads count decimal numbers joined by ","; true when all were read.
template <size_t N>
bool ScanNumbers(const char* p, std::array<int, N>& numbers)
{
    for (size_t i = 0; i < N; ++i) {
        int used = 0;
        // From the second number on the format starts with a comma, so a missing or different
        // separator ends the read with false. Numbers beyond the N expected are ignored.
        if (ScanC(p, i ? ",%d%n" : "%d%n", &numbers[i], &used) != 1)
            return false;
        p += used;
    }
    return true;
}

// 0 and -1 mark an empty place.
bool EmptyPlace(int number)
{
    return number == 0 || number == -1;
}

// Shows the codes one per line, closing the gaps: 25001,0,25002,-1,0,0,0,0 gives two lines. The
// memo is cleared only after all eight numbers have read, so a bad record keeps the old list.
template <TName Memo>
bool HomeNetworksKey(TGpsConfForm& form, const TFoundRecord& record)
{
    std::array<int, 8> codes{};
    auto* memo = form.FindControl<TMemo>(Memo.Text);
    if (!ScanNumbers(Raw(record), codes) || !memo)
        return false;
    memo->Lines().Clear();
    for (int code : codes)
        if (!EmptyPlace(code))
            memo->Lines().Add(QString::number(code));
    return true;
}

// Unlike the home networks, an empty place keeps its row as a blank cell, because the position is
// the priority. Places 0 to 15 go to rows 1 to 16, and row 0 is not written.
template <int Column>
bool PriorityKey(TGpsConfForm& form, const TFoundRecord& record)
{
    std::array<int, 16> places{};
    if (!ScanNumbers(Raw(record), places))
        return false;
    for (int i = 0; i < 16; ++i)
        SetGridCell(form, "PriorityGrid", Column, i + 1,
                    EmptyPlace(places[size_t(i)]) ? QString() : QString::number(places[size_t(i)]));
    return true;
}

bool SimSelectModeKey(TGpsConfForm& form, const TFoundRecord& record)
{
    int mode = 0;
    if (!ValueInt(record, mode))
        return false;
    // Mode 1 selects RadioButton10, mode 2 RadioButton11, and any other number RadioButton9. A
    // button is only ever selected here, since SetControlChecked does nothing for a radio button
    // with false.
    return SetControlChecked(form, mode == 1 ? "RadioButton10" : mode == 2 ? "RadioButton11" : "RadioButton9", true);
}

// Ticked exactly for "R"; an empty value ticks it, too.
bool Sim2RoamingModeKey(TGpsConfForm& form, const TFoundRecord& record)
{
    // The empty test has to come first: front() on an empty value is undefined.
    const bool ticked = record.Value().empty() || record.Value().front() == 'R';
    return SetControlChecked(form, "SIM2ROAMINGMODE", ticked);
}

bool Sim2PinKey(TGpsConfForm& form, const TFoundRecord& record)
{
    // Only exactly four 0xFF bytes count as erased; other values are shown and then cut.
    const bool erased = record.Value() == "\xFF\xFF\xFF\xFF";
    SetControlText(form, "SIM2PIN", erased ? QString() : ValueText(record));
    CutControlText(form, "SIM2PIN", 4);
    // Reads the edit back after the cut, so the box follows what the edit really holds and not the
    // raw record.
    return SetControlChecked(form, "EnableSim2", !ControlText(form, "SIM2PIN").isEmpty());
}

bool CanIrmaKey(TGpsConfForm& form, const TFoundRecord& record)
{
    int f[18] = {};
    // The first number is the switch, then come an input and a level for each door, and last the
    // delay. The separators alternate across these groups: "1:3,1:4,0:" means on, door 1 with
    // input 3 and level 1, door 2 with input 4 and level 0.
    const int read = ScanC(Raw(record), "%d:%d,%d:%d,%d:%d,%d:%d,%d:%d,%d:%d,%d:%d,%d:%d,%d:%d", &f[0], &f[1],
                                 &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8], &f[9], &f[10], &f[11], &f[12], &f[13],
                                 &f[14], &f[15], &f[16], &f[17]);
    // 17 numbers cover the switch and all eight doors; the delay may be absent and then shows as
    // 0.
    if (read < 17)
        return false;
    SetControlChecked(form, "CanIrmaCheck", f[0] == 1);
    // The item count of the first door's list serves as the limit for all eight.
    const int inputs = ControlItemCount(form, "ComboBoxFA1");
    for (int d = 1; d <= 8; ++d) {
        const int input = f[2 * d - 1];
        const int level = f[2 * d];
        // Inputs count from 1 and list items from 0, so input 3 selects item 2. An input outside
        // the list selects item 0.
        SetControlIndex(form, Numbered("ComboBoxFA", d).c_str(), input >= 1 && input <= inputs ? input - 1 : 0);
        SetControlIndex(form, Numbered("ComboBoxFAi", d).c_str(), level == 0 || level == 1 ? level : 0);
    }
    SetControlText(form, "MATRIXDELAY", QString::number(f[17]));
    const TDecoderHandler doors[] = {&TGpsConfForm::ComboBoxFA1Change, &TGpsConfForm::ComboBoxFA2Change,
                                     &TGpsConfForm::ComboBoxFA3Change, &TGpsConfForm::ComboBoxFA4Change,
                                     &TGpsConfForm::ComboBoxFA5Change, &TGpsConfForm::ComboBoxFA6Change,
                                     &TGpsConfForm::ComboBoxFA7Change, &TGpsConfForm::ComboBoxFA8Change};
    const char* names[] = {"ComboBoxFA1Change", "ComboBoxFA2Change", "ComboBoxFA3Change", "ComboBoxFA4Change",
                           "ComboBoxFA5Change", "ComboBoxFA6Change", "ComboBoxFA7Change", "ComboBoxFA8Change"};
    // The door handlers run only after every door and the delay are set, so none of them sees a
    // mix of old and new doors.
    for (int d = 0; d < 8; ++d)
        RunHandler(form, doors[d], names[d]);
    return true;
}

bool Sim2ApnKey(TGpsConfForm& form, const TFoundRecord& record)
{
    // The row for this key must stay ahead of SIM2APNROAMING, whose function compares its own
    // values with the three edits filled here.
    ApplyQuotedApn(form, ScanQuotedApn(record.Record, 50, 30, 30), "SIM2Apn", "SIM2User", "SIM2Password",
                   "SIM2OperatorList");
    return true;
}

bool Sim2RoamingApnKey(TGpsConfForm& form, const TFoundRecord& record)
{
    const TQuotedApn apn = ScanQuotedApn(record.Record, 50, 30, 30);
    // Applied to the user and password only; an access point given as "(null)" is shown as it
    // stands.
    auto orEmpty = [](const std::string& s) { return s == "(null)" ? QString() : FromAnsi(s); };
    SetControlText(form, "SIM2RoamApn", FromAnsi(apn.Apn));
    SetControlText(form, "SIM2RoamUser", orEmpty(apn.User));
    SetControlText(form, "SIM2RoamPassword", orEmpty(apn.Password));
    // Compares the edits and not the record's parts, so both sides have passed through the same
    // controls. The box is ticked when at least one of the three differs from the normal settings.
    const bool same = ControlText(form, "SIM2RoamPassword") == ControlText(form, "SIM2Password") &&
                      ControlText(form, "SIM2RoamUser") == ControlText(form, "SIM2User") &&
                      ControlText(form, "SIM2RoamApn") == ControlText(form, "SIM2Apn");
    return SetControlChecked(form, "SIM2RoamApnBox", !same);
}

bool CanEconomyKey(TGpsConfForm& form, const TFoundRecord& record)
{
    unsigned id = 0;
    if (ScanC(Raw(record), "%X", &id) != 1)
        return false;
    // FFFFFFFF means no identifier and shows as empty, while 18 shows as 00000018.
    return SetControlText(form, "CANEC", id == 0xFFFFFFFFu ? QString() : Text(Format("%08X", id)));
}

bool MotionKey(TGpsConfForm& form, const TFoundRecord& record)
{
    // The seventh number may be missing, and the StopLLSMult edit then shows 1.
    int f[7] = {0, 0, 0, 0, 0, 0, 1};
    if (ScanC(Raw(record), "%d,%d,%d,%d,%d,%d,%d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6]) < 6)
        return false;
    SetControlIndex(form, "StopDetectBox", f[0]);
    SetControlIndex(form, "StopInputComboBox", f[1]);
    // Runs once both lists are set and before the boxes below, so the ticks from the record are
    // written last and stand.
    RunHandler(form, &TGpsConfForm::StopDetectBoxChange, "StopDetectBoxChange");
    // A negative number leaves the box unticked, as 0 does.
    SetControlChecked(form, "StopDetectSpeed", f[2] > 0);
    SetControlChecked(form, "StopDetectAccel", f[3] > 0);
    SetControlChecked(form, "StopDetectCAN", f[4] > 0);
    SetControlNumber(form, "StopSendMult", f[5]);
    SetControlNumber(form, "StopLLSMult", f[6]);
    return true;
}

bool AlarmKey(TGpsConfForm& form, const TFoundRecord& record)
{
    int f[4] = {};
    // The input and its state are required. Outputs the record lacks count as 0 and are unticked.
    if (ScanC(Raw(record), "%d,%d,%d,%d", &f[0], &f[1], &f[2], &f[3]) < 2)
        return false;
    SetControlIndex(form, "ALARMIN", f[0]);
    SetControlIndex(form, "ALARMSTATE", f[1]);
    SetControlChecked(form, "ALARMOUT1", f[2] != 0);
    SetControlChecked(form, "ALARMOUT2", f[3] != 0);
    return true;
}

// ---- CAN tuning ------------------------------------------------------------------

// One element of a CAN tuning list: identifier, mask, start bit, and the
// coefficient and shift, or the type.
struct TTuneElement {
    unsigned Id = 0;
    unsigned Mask = 0;
    int Start = 0;
    // Filled and shown for kind 0 only, as is the shift; the other kinds leave both at 0.
    float Coeff = 0;
    float Shift = 0;
    // Filled and shown for kind 2 only.
    int Type = 0;
};

// Joins the prefix and the group into the edit's name, so each group name has to match the endings
// used in the window.
void SetTuneEdit(TGpsConfForm& form, const char* edit, const char* group, const std::string& text)
{
    SetControlText(form, (std::string(edit) + group).c_str(), Text(text));
}

// Kind of list: 0 main and common (five fields), 1 discrete (three), 2 other (four).
template <int Kind, size_t N>
bool CanTuneList(TGpsConfForm& form, const TFoundRecord& record, const char* const (&groups)[N])
{
    // N comes from the group table, so the record needs one element per group, in the table's
    // order. Adding a group makes shorter records fail as a whole.
    std::array<TTuneElement, N> e{};
    // Must equal the number of conversions, apart from "%n", in the matching format below, or no
    // element would be accepted.
    const int fields = Kind == 0 ? 5 : Kind == 1 ? 3 : 4;
    if (!ScanElements(Raw(record), int(N), fields, [&](int k, const char* p, int& used) {
            TTuneElement& x = e[size_t(k)];
            if (Kind == 0)
                return ScanC(p, "%X,%X,%d,%f,%f%n", &x.Id, &x.Mask, &x.Start, &x.Coeff, &x.Shift, &used);
            if (Kind == 1)
                return ScanC(p, "%X,%X,%d%n", &x.Id, &x.Mask, &x.Start, &used);
            return ScanC(p, "%X,%X,%d,%d%n", &x.Id, &x.Mask, &x.Start, &x.Type, &used);
        }))
        return false;
    for (size_t k = 0; k < N; ++k) {
        const TTuneElement& x = e[k];
        SetTuneEdit(form, "ID_", groups[k], Format("%X", x.Id));
        SetTuneEdit(form, "MASK_", groups[k], Format("%X", x.Mask));
        SetTuneEdit(form, "START_", groups[k], Format("%d", x.Start));
        if (Kind == 0) {
            // "%g" drops trailing zeros and keeps six significant digits, so 0.1000 shows as 0.1.
            SetTuneEdit(form, "COEFF_", groups[k], Format("%g", double(x.Coeff)));
            SetTuneEdit(form, "SHIFT_", groups[k], Format("%g", double(x.Shift)));
        } else if (Kind == 2) {
            SetTuneEdit(form, "TYPE_", groups[k], Format("%d", x.Type));
        }
    }
    return true;
}

bool CanTuneMainKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return CanTuneList<0>(form, record, CanTuneMainGroups);
}

bool CanTuneCommonKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return CanTuneList<0>(form, record, CanTuneCommonGroups);
}

bool CanTuneBoolKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return CanTuneList<1>(form, record, CanTuneBoolGroups);
}

// The only row here with the AppliedOnly rule: a record that does not read does not count towards
// the result of ApplyConfigText, whereas the other rows count as soon as their key is found.
bool CanTuneOtherKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return CanTuneList<2>(form, record, CanTuneOtherGroups);
}

// ---- RS-485 extensions, weight meter, port formats -------------------------------

// Sixteen addresses joined by "," onto row 1 of a grid; addresses the value
// lacks show as 00. False when not one was read.
bool AddressRow(TGpsConfForm& form, const char* p, const char* grid)
{
    // Zeroed so that "1A,2" shows as 1A, 02 and then fourteen times 00.
    unsigned a[16] = {};
    const int read = ScanC(p, "%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X", &a[0], &a[1], &a[2], &a[3],
                                 &a[4], &a[5], &a[6], &a[7], &a[8], &a[9], &a[10], &a[11], &a[12], &a[13], &a[14],
                                 &a[15]);
    if (read < 1)
        return false;
    // Only the low byte is shown, so 11A appears as 1A.
    for (int i = 0; i < 16; ++i)
        SetGridCell(form, grid, i, 1, Text(Format("%02X", a[i] & 0xFF)));
    return true;
}

bool TrkAddrKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return AddressRow(form, Raw(record), "TRKADDR");
}

// The polling period, ":", then the addresses.
template <TName Grid, TName Period>
bool PolledRowKey(TGpsConfForm& form, const TFoundRecord& record)
{
    int period = 0;
    int used = 0;
    // For "60:1A,2B" the period is 60 and used is 2, so rest starts at the colon.
    if (ScanC(Raw(record), "%d%n", &period, &used) != 1)
        return false;
    const char* rest = Raw(record) + used;
    // Without a colon or a first address the row is filled with 00, so addresses from an earlier
    // record do not stay beside the new period.
    if (*rest != ':' || !AddressRow(form, rest + 1, Grid.Text))
        for (int i = 0; i < 16; ++i)
            SetGridCell(form, Grid.Text, i, 1, QStringLiteral("00"));
    SetControlText(form, Period.Text, QString::number(period));
    return true;
}

bool Ive50ConfKey(TGpsConfForm& form, const TFoundRecord& record)
{
    int period = 0;
    // Kept when the record holds only a period, so the address edit then shows FF.
    unsigned address = 0xFF;
    if (ScanC(Raw(record), "%d,%X", &period, &address) < 1)
        return false;
    SetControlText(form, "IVEPeriod", QString::number(period));
    SetControlText(form, "IVEAddrss", Text(Format("%X", address & 0xFF)));
    return true;
}

// A port format: a number outside 0 to 3 gives 3.
template <TName List>
bool PortFormatKey(TGpsConfForm& form, const TFoundRecord& record)
{
    int format = 0;
    if (!ValueInt(record, format))
        return false;
    // The number is settled before SetControlIndex sees it, as that function would otherwise
    // answer a bad one with no selection.
    return SetControlIndex(form, List.Text, format < 0 || format > 3 ? 3 : format);
}

// ---- Driving quality ------------------------------------------------------------

constexpr const char* DrivingPairs[][2] = {
    {"DRVACCELPOROG", "DRVACCELTIME"}, {"DRVBRKPOROG", "DRVBRKTIME"},     {"DRVEXTRPOROG", "DRVEXTRTIME"},
    {"DRVRIGHTPOROG", "DRVRIGHTTIME"}, {"DRVLEFTPOROG", "DRVLEFTTIME"}, {"DRVHOLEPOROG", "DRVHOLETIME"},
};

// Sets an edit with its change handler unbound; the driving composer is
// bound to it again afterwards.
void SetDetached(TGpsConfForm& form, const char* name, const QString& text)
{
    auto* edit = form.FindControl<TEdit>(name);
    auto* labelled = form.FindControl<TLabeledEdit>(name);
    // Takes the handler slot of whichever of the two edit types the window has; a missing control
    // leaves it null and nothing is done.
    TNotifyEvent* slot = edit ? &edit->OnChange : labelled ? &labelled->OnChange : nullptr;
    if (!slot)
        return;
    // Moved out and later moved back, so the text goes in without the composer running on a
    // half-filled set of thresholds.
    TNotifyEvent handler = std::move(*slot);
    *slot = nullptr;
    SetControlText(form, name, text);
    *slot = std::move(handler);
}

bool DrivingKey(TGpsConfForm& form, const TFoundRecord& record)
{
    float threshold[6] = {};
    int time[6] = {};
    int out[2] = {};
    const int read = ScanC(Raw(record), "%g,%d:%g,%d:%g,%d:%g,%d:%g,%d:%g,%d:%d,%d", &threshold[0], &time[0],
                                 &threshold[1], &time[1], &threshold[2], &time[2], &threshold[3], &time[3],
                                 &threshold[4], &time[4], &threshold[5], &time[5], &out[0], &out[1]);
    // Six pairs of threshold and time plus two outputs make 14. Anything less runs the
    // Button91Click handler and leaves the values read so far unused.
    if (read != 14) {
        RunHandler(form, &TGpsConfForm::Button91Click, "Button91Click");
        return false;
    }
    // The outputs are set with their handlers still bound, unlike the edits below.
    SetControlChecked(form, "DRVOUT1", out[0] != 0);
    SetControlChecked(form, "DRVOUT2", out[1] != 0);
    for (int p = 0; p < 6; ++p) {
        SetDetached(form, DrivingPairs[p][0], Text(Format("%g", double(threshold[p]))));
        // Shown unsigned, so a time of -1 appears as 4294967295.
        SetDetached(form, DrivingPairs[p][1], QString::number(static_cast<unsigned>(time[p])));
    }
    // The outputs' clicks composed the preview before the thresholds came in;
    // compose it once more, so the preview and its copy show the record read.
    RunHandler(form, &TGpsConfForm::DRVACCELPOROGChange, "DRVACCELPOROGChange");
    return true;
}

// ---- Modbus sensors ----------------------------------------------------------------

bool ModbusLsaKey(TGpsConfForm& form, const TFoundRecord& record)
{
    std::array<unsigned, 8> address{};
    std::array<unsigned, 8> reg{};
    if (!ScanElements(Raw(record), 8, 2, [&](int n, const char* p, int& used) {
            // The widths let at most two and four characters into a number. A third address digit
            // stands where the comma is expected, and the whole record is refused.
            return ScanC(p, "%02X,%04X%n", &address[size_t(n)], &reg[size_t(n)], &used);
        }))
        return false;
    for (size_t n = 0; n < 8; ++n) {
        // Clamped, not masked: -1 reads as FFFFFFFF and shows as FF.
        SetControlText(form, Numbered("MODBUSLLSA", int(n) + 1).c_str(), Text(Format("%02X", std::min(address[n], 255u))));
        SetControlText(form, Numbered("MODBUSLLSR", int(n) + 1).c_str(), Text(Format("%04X", std::min(reg[n], 65535u))));
    }
    return true;
}

bool ModbusSenConfKey(TGpsConfForm& form, const TFoundRecord& record)
{
    struct TSensor {
        unsigned Address = 0;
        unsigned Register = 0;
        unsigned Third = 0;
        unsigned Fourth = 0;
    };
    std::array<TSensor, 16> s{};
    if (!ScanElements(Raw(record), 16, 4, [&](int r, const char* p, int& used) {
            TSensor& x = s[size_t(r)];
            // "%d" needs an int pointer, while the fields are unsigned for the comparisons below.
            // The bits are kept, so -1 becomes 4294967295.
            return ScanC(p, "%02X,%04X,%d,%d%n", &x.Address, &x.Register, reinterpret_cast<int*>(&x.Third),
                               reinterpret_cast<int*>(&x.Fourth), &used);
        }))
        return false;
    for (int r = 1; r <= 16; ++r) {
        const TSensor& x = s[size_t(r - 1)];
        // Compared unsigned: a negative number counts as above the limit.
        const unsigned third = x.Third >= 1 && x.Third <= 128 ? x.Third : 2;
        // Sensor 1 goes to row 1, and neither row 0 nor column 0 is written.
        SetGridCell(form, "MODBUSSENSOR", 1, r, Text(Format("%02X", std::min(x.Address, 255u))));
        SetGridCell(form, "MODBUSSENSOR", 2, r, Text(Format("%04X", std::min(x.Register, 65535u))));
        SetGridCell(form, "MODBUSSENSOR", 3, r, QString::number(third));
        // 70000 and -1 both show as 65535.
        SetGridCell(form, "MODBUSSENSOR", 4, r, QString::number(std::min(x.Fourth, 65535u)));
    }
    return true;
}

// ---- Cameras -------------------------------------------------------------------

struct TCameraEntry {
    // The default stands for a camera without an entry, which ShowCamera shows as switched off.
    int Period = -1;
    // An entry that gives only its period keeps this -1, and as that is not 0 the send box is
    // ticked.
    int Send = -1;
    unsigned Mask = 0;
    int EventPeriod = 0;
};

void ShowCamera(TGpsConfForm& form, int k, const TCameraEntry& e)
{
    const std::string box = Numbered("Camera", k);
    const std::string period = Numbered("Cameraperiod", k);
    const std::string send = Numbered("Camerasend", k);
    const std::string eventPeriod = Numbered("CameraEventperiod", k);
    const std::string events = Numbered("CheckListBoxCam", k);
    // Either period value switches the camera off. The other controls then go back to fixed
    // defaults, so nothing remains from an earlier record.
    if (e.Period == -1 || e.Period == 0x1FFFF) {
        SetControlChecked(form, box.c_str(), false);
        SetControlText(form, period.c_str(), QStringLiteral("120"));
        // Copies the period edit just filled, so this line must come after it.
        SetControlText(form, eventPeriod.c_str(), ControlText(form, period.c_str()));
        SetControlChecked(form, send.c_str(), false);
        SetListChecks(form, events.c_str(), [](int) { return false; });
        return;
    }
    SetControlChecked(form, box.c_str(), true);
    SetControlText(form, period.c_str(), QString::number(static_cast<unsigned>(e.Period)));
    SetControlChecked(form, send.c_str(), e.Send != 0);
    SetControlText(form, eventPeriod.c_str(), QString::number(static_cast<unsigned>(e.EventPeriod)));
    // Item i is ticked when bit i is set: a mask of 5 ticks items 0 and 2. Items from 32 on have
    // no bit, and the test keeps the shift within the mask's width.
    SetListChecks(form, events.c_str(), [&e](int item) { return item < 32 && ((e.Mask >> item) & 1u); });
}

// Does not refuse a record: every entry is read on its own, so a short or unreadable one does not
// spoil those after it.
bool CameraConfigKey(TGpsConfForm& form, const TFoundRecord& record)
{
    std::array<TCameraEntry, 16> entries{};
    const std::string_view value = record.Value();
    size_t at = 0;
    for (TCameraEntry& e : entries) {
        // Entries past the end of the value keep their defaults.
        if (at >= value.size())
            break;
        // Copied because the scan needs a text that ends with a zero, which a view does not
        // promise.
        const std::string rest(value.substr(at));
        // The count is ignored on purpose: fields that do not convert keep the entry's defaults.
        ScanC(rest.c_str(), "%d,%d,%X,%d", &e.Period, &e.Send, &e.Mask, &e.EventPeriod);
        // A colon leads to the next entry, while ";", "$" or the end of the value finishes the
        // list. In "60,1,3,10:120,0" the colon is at 9, so the second entry starts at 10 and the
        // third finds nothing left.
        at = std::min(value.find_first_of(":;$", at), value.size());
        if (at < value.size() && value[at] == ':')
            ++at;
        else
            at = value.size();
    }
    // All 16 cameras are shown, so those the record does not mention are switched off.
    for (int k = 1; k <= 16; ++k)
        ShowCamera(form, k, entries[size_t(k - 1)]);
    // The camera command and the camera panels follow the entries.
    RunHandler(form, &TGpsConfForm::CheckListBoxCam1Click, "CheckListBoxCam1Click");
    return true;
}

// Key, block, what applies it, rule, handler run after it.
constexpr TDecoderKey Rows[] = {
    {"CANCON=",            "sim2",    CanConKey},
    {"MODBUSTEMP1=",       "sim2",    ModbusTempKey},
    {"SIM1HOME=",          "sim2",    HomeNetworksKey<"SIM1Operators">},
    {"SIM2HOME=",          "sim2",    HomeNetworksKey<"SIM2Operators">},
    {"SIM1PRIORITY=",      "sim2",    PriorityKey<1>},
    {"SIM2PRIORITY=",      "sim2",    PriorityKey<2>},
    {"SIMSELECTMODE=",     "sim2",    SimSelectModeKey},
    {"SIM2PERIODSEND=",    "sim2",    TextKey<"SIM2Edit2">},
    {"SIM2PERIODROAMING=", "sim2",    TextKey<"SIM2Edit3">},
    {"SIM2ROAMINGMODE=",   "sim2",    Sim2RoamingModeKey},
    {"SIM2TELNUM=",        "sim2",    TextKey<"SIM2TelNum", TMarker::NullOrErased>}, // erased memory: raw first byte 0xFF
    {"SIM2PIN=",           "sim2",    Sim2PinKey},
    {"CANIRMA=",           "sim2",    CanIrmaKey},
    {"SIM2APNFULL=",       "sim2",    Sim2ApnKey},        // quoted parts cut to the edits' limits (50, 30, 30)
    {"SIM2APNROAMING=",    "sim2",    Sim2RoamingApnKey}, // quoted parts cut to the edits' limits (50, 30, 30)
    {"CANECONOMY=",        "sim2",    CanEconomyKey},
    {"MOTION=",            "sim2",    MotionKey},
    {"ALARM=",             "sim2",    AlarmKey},
    {"CANTUNEMAIN=",       "cantune", CanTuneMainKey},
    {"CANTUNECOMMON=",     "cantune", CanTuneCommonKey},
    {"CANTUNEBOOL=",       "cantune", CanTuneBoolKey},
    {"CANTUNEOTHER=",      "cantune", CanTuneOtherKey, TKeyRule::AppliedOnly},
    {"TRKADDR=",           "cantune", TrkAddrKey},
    {"MVAM=",              "cantune", PolledRowKey<"MVAMADDR", "MVAMPERIOD">},
    {"MVKZ=",              "cantune", PolledRowKey<"MVKZADDR", "MVKZPERIOD">},
    {"IVE50CONF=",         "cantune", Ive50ConfKey},
    {"MODBUSFORMAT=",      "cantune", ThenKey<PortFormatKey<"MODBUSFORMAT">, &TGpsConfForm::MODBUSFORMATChange, "MODBUSFORMATChange">},
    {"DRIVING=",           "cantune", DrivingKey},
    {"RS232FORMAT=",       "cantune", PortFormatKey<"RS232FORMAT">},
    {"MODBUSLSPERIOD=",    "cantune", TextKey<"MODBUSLSPERIOD", TMarker::NullOrErased, "0">},  // erased memory: raw first byte 0xFF
    {"MODBUSSENPERIOD=",   "cantune", TextKey<"MODBUSSENPERIOD", TMarker::NullOrErased, "0">}, // erased memory: raw first byte 0xFF
    {"ADAPTIVESENS=",      "cantune", TextKey<"ADAPTIVESENS", TMarker::NullOrErased, "100">},  // erased memory: raw first byte 0xFF
    {"STRUNACONF=",        "cantune", ApplyStrunaConfKey},
    {"IGLACONF=",          "cantune", ApplyIglaConfKey},
    {"MODBUSLSA=",         "cantune", ModbusLsaKey},
    {"MODBUSSENCONF=",     "cantune", ModbusSenConfKey},
    {"CAMERACONFIG=",      "cantune", CameraConfigKey}, // the decoder's last key; the camera composer follows it
};

} // namespace

std::span<const TDecoderKey> DecoderKeysCan()
{
    // The table has static storage, so the span stays valid. DecoderKeys copies these rows after
    // the other blocks, which makes their order here the order in which they are applied.
    return Rows;
}
