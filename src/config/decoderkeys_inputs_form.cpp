// The decoder's keys of inputs, analog inputs, control points, thresholds,
// sensor buses, outputs, dynamic points, events and domains.
#include "config/decoderapply_form.h"
#include "config/decoderkeys_form.h"
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "pages/composer.h"
#include "vcl/vcl.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

// A control name with the number of its input, point or event.
std::string Named(const char* pattern, int n)
{
    // Patterns that later serve as scan formats write their conversions as %%d, so that this pass
    // fills in the number and leaves a plain %d behind: "CONTROLPOINT%d=%%d" with 2 becomes
    // "CONTROLPOINT2=%d".
    return Format(pattern, n);
}

// Hands on the result of SetControlChecked. Where a key function returns this result, it decides
// whether the value counts as applied; where it is dropped, the key reports success by its own
// rule.
bool Check(TGpsConfForm& form, const std::string& name, bool checked)
{
    return SetControlChecked(form, name.c_str(), checked);
}

// ---- Inputs 1 to 8 -----------------------------------------------------------

// The comma fields of an input's flags, read one by one as the terminal
// writes them: a field the record does not hold reads as 0 (or no character).
class TFieldReader {
public:
    // The reader holds a view and no copy, so the record's text must outlive it. Int and Char both
    // move it one field on, which makes the order of the calls the order of the fields.
    explicit TFieldReader(std::string_view value) : m_rest(value) {}
    // A decimal number after optional blanks and a sign; no digits give 0,
    // and a number too large for an int gives its nearest end.
    int Int()
    {
        // strtoll needs terminated text and a view has no terminator, hence the temporary string,
        // which lives until the end of this statement. The wider type lets the clamp see the
        // overflow: 3000000000 comes back as 2147483647.
        const long long value = std::strtoll(std::string(Take()).c_str(), nullptr, 10);
        return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
    }
    // Uses up the whole field but returns its first character as it stands, with no blanks
    // skipped: "Cx" gives 'C' and " C" gives a blank.
    char Char()
    {
        const std::string_view field = Take();
        return field.empty() ? '\0' : field[0];
    }

private:
    // Cuts off the text up to the next comma and steps over that comma. "1,0" gives "1", then "0",
    // and from then on empty fields, which is how a short record reads as zeros.
    std::string_view Take()
    {
        // With no comma left this is npos, which substr takes as "up to the end"; the rest must
        // then become empty, since npos + 1 would wrap to 0 and hand out the same field again.
        const size_t comma = m_rest.find(',');
        const std::string_view field = m_rest.substr(0, comma);
        m_rest = comma == std::string_view::npos ? std::string_view() : m_rest.substr(comma + 1);
        return field;
    }
    std::string_view m_rest;
};

// The input number is a template argument because a registry row holds a plain function pointer
// with no room for data. The fields are list choice, GPRS, SMS, Golos, mode letter and RS485, so
// "INPFLAGS2=1,0,1,0,C,0" selects index 1, ticks SMS2 and TempBox2 and clears the other three
// boxes.
template <int N>
bool InpFlagsKey(TGpsConfForm& form, const TFoundRecord& record)
{
    // The value starts after the record's first "=".
    const std::string_view value = std::string_view(record.Record).substr(record.Record.find('=') + 1);
    // The statements below must keep their order, because each read consumes the next field;
    // moving or skipping one shifts the meaning of those after it.
    TFieldReader fields(value);
    // The list gets one of two positions: 1 for a number above zero, and 0 for zero, a negative
    // number or a missing field.
    SetControlIndex(form, Named("InputBox%d", N).c_str(), fields.Int() > 0 ? 1 : 0);
    Check(form, Named("GPRS%d", N), fields.Int() != 0);
    Check(form, Named("SMS%d", N), fields.Int() != 0);
    Check(form, Named("Golos%d", N), fields.Int() != 0);
    const char mode = fields.Char();
    // The letter C depends on the input: on inputs 1 to 4 it ticks TempBox, on 5 to 8 it shares
    // CheckBox with B. F means FREQ on every input. A missing or unknown letter falls through to
    // RadioButton, with the exception for inputs 5 and 6 below.
    if (mode == 'B' || mode == 'b' || (N > 4 && (mode == 'C' || mode == 'c')))
        Check(form, Named("CheckBox%d", N), true);
    else if (N <= 4 && (mode == 'C' || mode == 'c'))
        Check(form, Named("TempBox%d", N), true);
    else if (mode == 'F' || mode == 'f')
        Check(form, Named("FREQ%d", N), true);
    else if (N != 5 && N != 6)
        Check(form, Named("RadioButton%d", N), true);
    else if (!ControlChecked(form, Named("AnalogWrite%d", N).c_str()))
        // An input that works as an analog input keeps that mode.
        Check(form, Named("RadioButton%d", N), true);
    // This is the sixth field, so it can be read only after the mode letter has been taken, and it
    // is applied whichever mode branch ran.
    Check(form, Named("RS485_%d", N), fields.Int() != 0);
    // There is no failure case: an empty value reads as zeros, which clears the flag boxes and
    // selects the fallback mode.
    return true;
}

// ---- Analog inputs, CAN mode and speeds --------------------------------------

bool ApplyTuneCan(TGpsConfForm& form, const TFoundRecord& record)
{
    char c[16];
    if (ScanChars(record, "TUNECAN=%c", c) < 1)
        return false;
    // Only a capital C selects the CANCAREnable mode; a small c ends in the last branch together
    // with the other letters. Each branch ticks its box before it runs the click handler, so the
    // handler finds the new state in the window.
    if (c[0] == 'C') {
        Check(form, "CANCAREnable", true);
        ZD_RUN_HANDLER(form, CANCAREnableClick);
    } else if (c[0] == 'y' || c[0] == 'Y' || c[0] == '1') {
        Check(form, "CanTuneCheck", true);
        ZD_RUN_HANDLER(form, CanTuneCheckClick);
    } else {
        Check(form, "CanSimpleCheck", true);
        ZD_RUN_HANDLER(form, CanSimpleCheckClick);
    }
    return true;
}

// Accepts a letter or a digit for each method: f, F or 1 selects index 1, and v, V or 0 selects
// index 0. Unlike TUNECAN there is no fallback mode, so another character leaves the list as it
// was and reports the value as not applied.
bool ApplyModeAnalog(TGpsConfForm& form, const TFoundRecord& record)
{
    char c[16];
    if (ScanChars(record, "MODEANALOG=%c", c) < 1)
        return false;
    if (c[0] == 'f' || c[0] == 'F' || c[0] == '1')
        return SetControlIndex(form, "AnalogMethod", 1);
    if (c[0] == 'v' || c[0] == 'V' || c[0] == '0')
        return SetControlIndex(form, "AnalogMethod", 0);
    return false;
}

// 63 is the empty value of the terminal's 6-bit averaging field.
template <TName Control>
bool PeriodUsrKey(TGpsConfForm& form, const TFoundRecord& record)
{
    // The value goes into the edit first and is read back from there, so the comparison sees the
    // text the window really holds. A value of "63" ends up as "16"; another text stays as
    // written.
    SetControlText(form, Control.Text, ValueText(record));
    if (ControlText(form, Control.Text) == QLatin1String("63"))
        SetControlText(form, Control.Text, QStringLiteral("16"));
    return true;
}

// kbit/s to the index of the speed lists; an unknown speed is 250.
int CanSpeedIndex(int kbits)
{
    // The indexes must follow the order of the entries in the speed lists: 100, 125, 250, 500,
    // 1000. Both CANSPEED and CANIRMASPEED rely on it, so a new speed in the middle would shift
    // the numbers here.
    switch (kbits) {
    case 100: return 0;
    case 125: return 1;
    case 500: return 3;
    case 1000: return 4;
    default: return 2;
    }
}

bool ApplyCanSpeed(TGpsConfForm& form, const TFoundRecord& record)
{
    int f[16];
    // The count of numbers read decides what is used. "CANSPEED=500" gives 1: the list goes to
    // index 3 and the second bus copies CAN1SPEED. "CANSPEED=500,125" gives 2 and CAN2SPEED shows
    // 125. With no readable number the list shows 250.
    const int n = ScanInts(record, "CANSPEED=%d,%d", f);
    SetControlIndex(form, "CANSPEED", CanSpeedIndex(n >= 1 ? f[0] : 250));
    // The speed handler sets CAN1SPEED first, so a second bus without a speed
    // of its own takes the speed just read, not the one shown before.
    ZD_RUN_HANDLER(form, CANSPEEDChange);
    // CAN2SPEED takes the speed as text in kbit/s, not as an index, so the second number is not
    // mapped through CanSpeedIndex.
    SetControlText(form, "CAN2SPEED", n >= 2 ? QString::number(f[1]) : ControlText(form, "CAN1SPEED"));
    return true;
}

bool ApplyCanIrmaSpeed(TGpsConfForm& form, const TFoundRecord& record)
{
    int f[16];
    const int n = ScanInts(record, "CANIRMASPEED=%d", f);
    // Two fallbacks meet here: a record without a number is treated as 125 and gives index 1,
    // while a number outside the list, such as 300, is treated as 250 and gives index 2.
    return SetControlIndex(form, "CANIRMASPEED", CanSpeedIndex(n >= 1 ? f[0] : 125));
}

bool ApplyEgtsOldGost(TGpsConfForm& form, const TFoundRecord& record)
{
    // Just the number 1 ticks the box; another number clears it. Without a number the box keeps
    // its state and the value counts as not applied.
    int f[16];
    if (ScanInts(record, "EGTSOLDGOST=%d", f) < 1)
        return false;
    return Check(form, "EGTSOLDGOST", f[0] == 1);
}

// The writer stores "t" for a ticked box.
bool ApplyBleAdvMask(TGpsConfForm& form, const TFoundRecord& record)
{
    // Taking a substring of one character works on an empty value too, where indexing would not;
    // an empty value therefore clears the box. A capital T clears it as well.
    return Check(form, "BLEADVMASK", record.Value().substr(0, 1) == "t");
}

// ---- Static control points ---------------------------------------------------

template <int P>
bool RadiusKey(TGpsConfForm& form, const TFoundRecord& record)
{
    // The radius is shown first and then checked as the edit holds it. 20000000 is the largest
    // number kept; 20000001 is replaced by 50.
    const std::string name = Named("Point%dRad", P);
    SetControlText(form, name.c_str(), ValueText(record));
    if (IntField(ControlText(form, name.c_str()), 50) > 20000000)
        SetControlText(form, name.c_str(), QStringLiteral("50"));
    return true;
}

// Degrees x 10,000,000 + minutes x 100,000 + the minute's fraction in
// 1/100,000, into the degree, minute and fraction edits.
void ShowCoordinate(TGpsConfForm& form, int point, const char* axis, uint32_t value)
{
    // Worked example: 553012345 divided by 10000000 gives 55 degrees; the remainder by 100000
    // gives the fraction 12345; divided by 100000 it gives 5530, whose last two digits are 30
    // minutes. The arithmetic is unsigned, the hemisphere being shown apart from the number.
    SetControlText(form, Format("Point%d%sd", point, axis).c_str(), QString::number(value / 10000000u));
    SetControlText(form, Format("Point%d%smm", point, axis).c_str(),
                   QString::fromStdString(Format("%05d", int(value % 100000u))));
    // The division drops the fraction and the remainder by 100 drops the degrees, which leaves the
    // minutes. The fraction edit above needs its five digits with leading zeros, as 45 stands for
    // 0.00045 of a minute and not 0.45.
    SetControlText(form, Format("Point%d%sm", point, axis).c_str(), QString::number((value / 100000u) % 100u));
}

// Reads latitude, its letter, longitude and its letter. All four must be present before a control
// is touched, so a damaged record leaves the point as it was instead of half replaced.
template <int P>
bool ControlPointKey(TGpsConfForm& form, const TFoundRecord& record)
{
    int lat = 0;
    int lon = 0;
    char ns = 0;
    char ew = 0;
    // After Named the format for point 2 reads "CONTROLPOINT2=%d,%c,%d,%c". The key with its
    // number is part of the format, so the record has to match it literally before a number is
    // read.
    const std::string format = Named("CONTROLPOINT%d=%%d,%%c,%%d,%%c", P);
    if (ScanC(record.Record.c_str(), format.c_str(), &lat, &ns, &lon, &ew) < 4)
        return false;
    // S and W, in either case, select the second entry; another letter selects the first. The sign
    // of a position comes from these lists.
    SetControlIndex(form, Named("Point%dNS", P).c_str(), ns == 'S' || ns == 's' ? 1 : 0);
    SetControlIndex(form, Named("Point%dEW", P).c_str(), ew == 'W' || ew == 'w' ? 1 : 0);
    ShowCoordinate(form, P, "Lat", static_cast<uint32_t>(lat));
    ShowCoordinate(form, P, "Lon", static_cast<uint32_t>(lon));
    return true;
}

// A virtual-input list: absent or above 6 is "-", a negative number selects
// nothing.
int VirtualInput(int field)
{
    // Only the upper end is checked here: 6 stays 6, 7 becomes 0 and -1 passes through as -1.
    // Static and dynamic points share this rule.
    return field > 6 ? 0 : field;
}

// The eight action boxes of a point, fields 1 to 8.
void ShowPointActions(TGpsConfForm& form, const char* const (&boxes)[8], int point, const int (&f)[16])
{
    // Field i belongs to box i, so the caller's table must list the names in the order of the
    // record's fields. The names are whole patterns because the point number stands in the middle
    // for static points and at the end for dynamic ones.
    for (int i = 0; i < 8; ++i)
        Check(form, Format(boxes[i], point), f[i] != 0);
}

// The record has eight action flags, a time and two virtual inputs. The first nine fields are
// required; the two virtual inputs may be absent, as in a record that ends with the time.
template <int P>
bool ControlFlagsKey(TGpsConfForm& form, const TFoundRecord& record)
{
    static const char* const boxes[8] = {"Point%dInOut",  "Point%dOutOut",  "Point%dInOut2", "Point%dOutOut2",
                                         "Point%dInGPRS", "Point%dOutGPRS", "Point%dInSMS",  "Point%dOutSMS"};
    // The positions used below are fixed: 0 to 7 are the action boxes, 8 is the time, 9 the
    // virtual input for entering and 10 the one for leaving.
    int f[16];
    const std::string format = Named("CONTROLFLAGS%d=%%d,%%d,%%d,%%d,%%d,%%d,%%d,%%d,%%d,%%d,%%d", P);
    if (ScanInts(record, format.c_str(), f) < 9)
        return false;
    ShowPointActions(form, boxes, P, f);
    SetControlText(form, Named("PointTime%d", P).c_str(), QString::number(f[8]));
    SetControlIndex(form, Named("VirtInInCP%d", P).c_str(), VirtualInput(f[9]));
    SetControlIndex(form, Named("VirtInOutCP%d", P).c_str(), VirtualInput(f[10]));
    return true;
}

// ---- Thresholds and sensor buses ---------------------------------------------

bool ApplySpeedPorog(TGpsConfForm& form, const TFoundRecord& record)
{
    float speed = 0;
    // The count is tested first, so a value that could not be read never decides the comparison. A
    // missing number and a limit below 5 both become 360: 4.9 shows "360.0", while 5 shows "5.0".
    if (ScanC(record.Record.c_str(), "SPEEDPOROG=%f", &speed) < 1 || speed < 5.0f)
        speed = 360.0f;
    SetControlText(form, "SpeedLimit", QString::fromStdString(Format("%.01f", double(speed))));
    return true;
}

bool ApplyAccelPorog(TGpsConfForm& form, const TFoundRecord& record)
{
    float accel = 0;
    // Missing and too small are kept apart here, unlike for the speed limit: no number gives
    // 10.00, while 0.05, zero or a negative number is raised to 0.10.
    if (ScanC(record.Record.c_str(), "ACCELPOROG=%f", &accel) < 1)
        accel = 10.0f;
    else if (accel < 0.1f)
        accel = 0.1f;
    SetControlText(form, "AccelLimit", QString::fromStdString(Format("%.02f", double(accel))));
    return true;
}

bool ApplyLlsAddr(TGpsConfForm& form, const TFoundRecord& record)
{
    // All eight addresses are required, and with fewer no sensor changes. For a record that starts
    // "1,255", LLSAddr1 shows 1 and LLS1 is ticked, while LLS2 is cleared and LLSAddr2 keeps its
    // text.
    int f[16];
    if (ScanInts(record, "LLSADDR=%d,%d,%d,%d,%d,%d,%d,%d", f) < 8)
        return false;
    for (int i = 0; i < 8; ++i) {
        // 255 marks an absent sensor; its address stays as shown.
        const bool present = f[i] >= 0 && f[i] <= 254;
        if (present)
            SetControlText(form, Named("LLSAddr%d", i + 1).c_str(), QString::number(f[i]));
        Check(form, Named("LLS%d", i + 1), present);
    }
    return true;
}

bool ApplyBleAddr(TGpsConfForm& form, const TFoundRecord& record)
{
    int f[16];
    if (ScanInts(record, "BLEADDR=%d,%d,%d,%d,%d,%d,%d,%d", f) < 8)
        return false;
    // An address is shown as an unsigned number, so -2 appears as 4294967294. -1 marks an empty
    // place and is turned into 0 first, or it would appear as 4294967295.
    for (int i = 0; i < 8; ++i)
        SetControlText(form, Named("BLEADDR%d", i + 1).c_str(),
                       QString::number(f[i] == -1 ? 0u : static_cast<unsigned>(f[i])));
    return true;
}

bool ApplyLlsPeriod(TGpsConfForm& form, const TFoundRecord& record)
{
    int f[16];
    if (ScanInts(record, "LLSPERIOD=%d,%d", f) < 2)
        return false;
    // A period outside its range is shown as 0 and not cut to the nearest end: 4000 becomes 0, not
    // 3600. The second group below has its own upper end, 254.
    SetControlText(form, "LLSPeriod1234", QString::number(f[0] >= 0 && f[0] <= 3600 ? f[0] : 0));
    SetControlText(form, "LLSPeriod5678", QString::number(f[1] >= 0 && f[1] <= 254 ? f[1] : 0));
    return true;
}

// The number a record kind's item begins with (after optional blanks).
int KindNumber(const QString& item)
{
    return ScanIntField(item, -1);
}

bool ApplyCompact(TGpsConfForm& form, const TFoundRecord& record)
{
    // The clean-up handler runs before the record is read, and the moves below work on the two
    // lists as it leaves them. It runs even when the record turns out to hold no number.
    ZD_RUN_HANDLER(form, RecordsCleanClick);
    auto* chosen = form.FindControl<TListBox>(QStringLiteral("ListBox2"));
    auto* offered = form.FindControl<TListBox>(QStringLiteral("ListBox1"));
    // Builds "COMPACT=" followed by thirty %d with commas between them. The thirty conversions,
    // the size of the array and the thirty pointers in the call below must change together,
    // because the scan writes through one pointer for each conversion it matches.
    std::string format = "COMPACT=";
    for (int i = 0; i < 30; ++i)
        format += i ? ",%d" : "%d";
    int f[30] = {};
    // A shorter record is normal: n tells how many kinds were read and the loop stops there. A
    // result of zero or less moves nothing.
    const int n = ScanC(record.Record.c_str(), format.c_str(), &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6],
                        &f[7], &f[8], &f[9], &f[10], &f[11], &f[12], &f[13], &f[14], &f[15], &f[16], &f[17], &f[18],
                        &f[19], &f[20], &f[21], &f[22], &f[23], &f[24], &f[25], &f[26], &f[27], &f[28], &f[29]);
    // The lists are looked up by name and may be null, in which case the moves are skipped and the
    // count shown below is based on what was found.
    if (chosen && offered) {
        for (int i = 0; i < n && i < 30; ++i) {
            // Zero fills unused places of the record and is passed over, without ending the loop,
            // so kinds after it are still moved.
            if (f[i] == 0)
                continue;
            // Kinds stand in ascending order from 1, so kind v is never
            // beyond position v - 1.
            for (int pos = 0; pos < f[i] && pos < offered->Items().Count(); ++pos) {
                // The item is copied out of the list because its entry is deleted further down.
                // For "COMPACT=3,1", kind 3 is moved first, then kind 1 is found at position 0 and
                // goes in front of 3. A kind named twice is moved once, since the second search no
                // longer finds it among the offered ones.
                const QString item = offered->Items()[pos];
                if (KindNumber(item) != f[i])
                    continue;
                // The chosen list is sorted by kind number.
                int at = 0;
                // Stops at the first chosen kind that is not smaller, or at the end, so the list
                // comes out in ascending order whatever order the record has.
                while (at < chosen->Items().Count() && KindNumber(chosen->Items()[at]) < f[i])
                    ++at;
                chosen->Items().Insert(at, item);
                // Deleting moves the later items one place forward, which keeps the search limit
                // valid for the following kinds. The loop must end here, as pos now stands for a
                // different item.
                offered->Items().Delete(pos);
                break;
            }
        }
    }
    SetControlText(form, "NumberSelected", QString::number(chosen ? chosen->Items().Count() : 0));
    // One number read is enough for success, even if no offered item matched it.
    return n >= 1;
}

bool ApplyCanAdd(TGpsConfForm& form, const TFoundRecord& record)
{
    // Four pairs of a hexadecimal identifier and a decimal shift: identifier i stands at 2 * i and
    // its shift right after it. All eight numbers are required, so an incomplete record changes no
    // pair.
    int f[16];
    if (ScanInts(record, "CANADD=%X,%d,%X,%d,%X,%d,%X,%d", f) < 8)
        return false;
    for (int i = 0; i < 4; ++i) {
        const std::string id = Named("CANADD%d", i + 1);
        // An identifier of FFFFFFFF arrives in the int as -1 and marks an unused pair: its edit is
        // emptied, and its shift stays as shown.
        if (f[2 * i] == -1) {
            SetControlText(form, id.c_str(), QString());
            continue;
        }
        // Eight digits with leading zeros, so 18FEF1 appears as "0018FEF1". The cast is there
        // because %X expects an unsigned number.
        SetControlText(form, id.c_str(), QString::fromStdString(Format("%08X", unsigned(f[2 * i]))));
        SetControlNumber(form, Named("CANSHIFT%d", i + 1).c_str(), f[2 * i + 1]);
    }
    return true;
}

// 1-Wire addresses: 0 and the 48-bit all-ones value mean no sensor or key.
template <TName Address, TName Box, int Count>
bool OneWireKey(TGpsConfForm& form, const TFoundRecord& record)
{
    // The array has the size of the larger use, eight temperature sensors; the iButton keys use
    // four. Count may not go above 8.
    unsigned long long f[8] = {};
    // The scan format begins with the key copied from the record itself, which lets one template
    // serve TEMPADDR and IBUTTADDR. Such a key must not contain a percent sign.
    std::string format = record.Record.substr(0, record.KeyLength);
    for (int i = 0; i < Count; ++i)
        format += i ? ",%llX" : "%llX";
    // All eight pointers are passed even for four addresses: the format then has four conversions
    // and the surplus pointers are ignored. Fewer addresses than Count leave the window unchanged.
    if (ScanC(record.Record.c_str(), format.c_str(), &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7]) < Count)
        return false;
    for (int i = 0; i < Count; ++i) {
        // An unset address empties the edit and clears the box, so a sensor shown earlier does not
        // remain. A real one is padded to twelve digits: 1A2B appears as "000000001A2B".
        const bool unset = f[i] == 0 || f[i] == 0xFFFFFFFFFFFFull;
        SetControlText(form, Named(Address.Text, i + 1).c_str(),
                       unset ? QString() : QString::fromStdString(Format("%012llX", f[i])));
        Check(form, Named(Box.Text, i + 1), !unset);
    }
    return true;
}

bool ApplyIButtMode(TGpsConfForm& form, const TFoundRecord& record)
{
    int f[16];
    if (ScanInts(record, "IBUTTMODE=%d,%d", f) < 2)
        return false;
    // 3 and 2 have buttons of their own and another number means ButtonConstant. The output choice
    // works the same way: 2 selects the second output, anything else the first. So "IBUTTMODE=0,0"
    // gives ButtonConstant and CHIBUTTOUT1.
    Check(form, f[0] == 3 ? "ButtonCARD" : f[0] == 2 ? "ButtonSwitching" : "ButtonConstant", true);
    Check(form, f[1] == 2 ? "CHIBUTTOUT2" : "CHIBUTTOUT1", true);
    return true;
}

bool ApplyTempPeriod(TGpsConfForm& form, const TFoundRecord& record)
{
    int f[16];
    if (ScanInts(record, "TEMPPERIOD=%d", f) < 1)
        return false;
    // The edit is filled before its change handler runs, so that the handler works with the new
    // period.
    SetControlText(form, "TEMPERPERIOD", QString::number(f[0]));
    ZD_RUN_HANDLER(form, TEMPERPERIODChange);
    return true;
}

// An empty value switches the economy mode on.
bool ApplyRoamingMode(TGpsConfForm& form, const TFoundRecord& record)
{
    // The test for an empty value has to come first, because the first character of an empty view
    // may not be read. Apart from the empty value, only a capital R ticks the box.
    const std::string_view value = record.Value();
    return Check(form, "ROAMINGMODE", value.empty() || value[0] == 'R');
}

bool ApplyGlonassMode(TGpsConfForm& form, const TFoundRecord& record)
{
    int f[16];
    if (ScanInts(record, "GLONASSMODE=%d", f) < 1)
        return false;
    static const char* const constellation[8] = {"GPSOnly",  "GLONASSPrior", "GPSPrior", "GLONASSOnly",
                                                 "GPSOnly",  "GPSPrior",     "GLONASSOnly", "GPSOnly"};
    // A number outside 1 to 7 becomes 0, which also keeps the index inside the table. Modes 1 to 4
    // use OUT485GPS and the others INNERGPS: 3 gives OUT485GPS with GLONASSOnly, 6 gives INNERGPS
    // with GLONASSOnly, and 9 is treated as 0, INNERGPS with GPSOnly.
    const int mode = f[0] >= 1 && f[0] <= 7 ? f[0] : 0;
    Check(form, mode >= 1 && mode <= 4 ? "OUT485GPS" : "INNERGPS", true);
    Check(form, constellation[mode], true);
    return true;
}

// An empty value switches the filter off.
bool ApplyRpmFilter(TGpsConfForm& form, const TFoundRecord& record)
{
    // Looks at the first character alone, so a value that merely begins with 3 ticks the box too.
    return Check(form, "RPMFILTER", record.Value().substr(0, 1) == "3");
}

// ---- Outputs, inputs 5 to 8, dynamic points ----------------------------------

bool ApplyNoSendSms(TGpsConfForm& form, const TFoundRecord& record)
{
    // Both characters are required before either control changes. The record comes without its
    // terminator; the ";" in the format stands after the last conversion and so does not affect
    // the count.
    char c[16];
    if (ScanChars(record, "NOSENDSMS=%c,%c;", c) < 2)
        return false;
    Check(form, "NOSMS", c[0] == '1');
    return SetControlIndex(form, "NOSMSLEVEL", c[1] == '1' ? 1 : 0);
}

// A text that is no number counts as too large and becomes 50; point 1 also
// refuses 0.
template <int P>
bool DynamicRadiusKey(TGpsConfForm& form, const TFoundRecord& record)
{
    const std::string name = Named("DPointRad%d", P);
    SetControlText(form, name.c_str(), ValueText(record));
    const QString text = ControlText(form, name.c_str());
    // The two fallbacks serve different tests. INT_MAX makes a text that is no number fail the
    // upper limit, and 50 keeps the same text out of the lower test. A radius of 0 becomes 50 for
    // point 1 and stays 0 for points 2 and 3; a negative one becomes 50 for all three.
    const int radius = IntField(text, INT_MAX);
    if (radius > 20000000 || (P == 1 ? IntField(text, 50) <= 0 : IntField(text, 50) < 0))
        SetControlText(form, name.c_str(), QStringLiteral("50"));
    return true;
}

// Like the static points' flags, but with two more list choices between the time and the virtual
// inputs, so the virtual inputs stand at 11 and 12 here instead of 9 and 10. They may be absent;
// the eleven fields before them are required.
template <int P>
bool DynamicFlagsKey(TGpsConfForm& form, const TFoundRecord& record)
{
    static const char* const boxes[8] = {"DPointInOut%d",  "DPointOutOut%d",  "DPointInOut2%d", "DPointOutOut2%d",
                                         "DPointInGPRS%d", "DPointOutGPRS%d", "DPointInSMS%d",  "DPointOutSMS%d"};
    int f[16];
    const std::string format = Named("DPFLAGS%d=%%d,%%d,%%d,%%d,%%d,%%d,%%d,%%d,%%d,%%d,%%d,%%d,%%d", P);
    if (ScanInts(record, format.c_str(), f) < 11)
        return false;
    ShowPointActions(form, boxes, P, f);
    SetControlText(form, Named("DPointTime%d", P).c_str(), QString::number(f[8]));
    // The set and clear choices go to their lists as the record gives them, without the upper
    // limit that VirtualInput puts on the two fields after them.
    SetControlIndex(form, Named("DPointset%d", P).c_str(), f[9]);
    SetControlIndex(form, Named("DPointclr%d", P).c_str(), f[10]);
    SetControlIndex(form, Named("VirtInInDP%d", P).c_str(), VirtualInput(f[11]));
    SetControlIndex(form, Named("VirtInOutDP%d", P).c_str(), VirtualInput(f[12]));
    return true;
}

// ---- Events, frequency and high-impedance inputs, roaming APN, profiles -----

// The driving-quality event is the one whose unreadable record is logged.
bool ApplyEventFlags6(TGpsConfForm& form, const TFoundRecord& record)
{
    // The names stand in the order of the record's flags, as in the rows of the other events. The
    // shared function does the work; this wrapper exists for the log line on failure.
    if (FlagsKey<"EVENT_PLUS6|EVENT_MINUS6|SEND_GPRS6|SEND_SMS6|SEND_GOLOS6|WRITE_POINT6">(form, record))
        return true;
    form.LogText(1, "!%s", FromAnsi(record.Record));
    return false;
}

bool ApplyFreqConf(TGpsConfForm& form, const TFoundRecord& record)
{
    // The indexes are the field positions. The third field is a fraction and goes to coeff, so
    // f[2] is not used and the numbers after it start at f[3].
    int f[10] = {};
    float coeff = 0;
    if (ScanC(record.Record.c_str(), "FREQCONF=%d,%d,%f,%d,%d,%d,%d,%d,%d,%d", &f[0], &f[1], &coeff, &f[3], &f[4],
              &f[5], &f[6], &f[7], &f[8], &f[9]) < 10)
        return false;
    // Nothing is shown until all ten fields have been read. After the period, the averaging, the
    // coefficient and the adaptive threshold come two groups of three: a threshold and its two
    // output boxes, at 4 to 6 and at 7 to 9.
    SetControlText(form, "FreqPeriod", QString::number(unsigned(f[0])));
    SetControlText(form, "FreqUsr", QString::number(unsigned(f[1])));
    SetControlText(form, "Coeff", QString::fromStdString(Format("%g", double(coeff))));
    SetControlText(form, "AdaptivePorog", QString::number(unsigned(f[3])));
    SetControlText(form, "FreqPorog1", QString::number(unsigned(f[4])));
    Check(form, "Out1Porog1", f[5] != 0);
    Check(form, "Out2Porog1", f[6] != 0);
    SetControlText(form, "FreqPorog2", QString::number(unsigned(f[7])));
    Check(form, "Out1Porog2", f[8] != 0);
    Check(form, "Out2Porog2", f[9] != 0);
    return true;
}

bool ApplyVoConf(TGpsConfForm& form, const TFoundRecord& record)
{
    // Both the letter and the period are needed. C ticks VOC, F ticks VOF and another letter ticks
    // VOA; the comparison takes capitals only, so a small c gives VOA.
    char mode = 0;
    int period = 0;
    if (ScanC(record.Record.c_str(), "VOCONF=%c,%d", &mode, &period) < 2)
        return false;
    SetControlText(form, "VOPERIOD", QString::number(unsigned(period)));
    return Check(form, mode == 'C' ? "VOC" : mode == 'F' ? "VOF" : "VOA", true);
}

// Three quoted texts: the roaming APN, user and password, each cut to its
// edit's length.
bool ApplyApnRoaming(TGpsConfForm& form, const TFoundRecord& record)
{
    const std::string& text = record.Record;
    size_t pos = 0;
    // Each call returns the next quoted text and leaves pos after its closing quote. What stands
    // outside the quotes, the key and the commas, is skipped. With no quote left pos goes to the
    // end, so the calls that follow return empty texts as well.
    auto next = [&](size_t limit) {
        std::string field;
        pos = text.find('"', pos);
        if (pos == std::string::npos) {
            pos = text.size();
            return field;
        }
        // A text without its closing quote runs to the end of the record; the minimum turns npos
        // into that end. pos may then be one past the size, which find accepts and answers with
        // npos.
        const size_t end = std::min(text.find('"', pos + 1), text.size());
        // The limit shortens just the returned text. pos moves on by the full length, so an APN
        // that is too long does not spill into the user name.
        field = text.substr(pos + 1, end - pos - 1).substr(0, limit);
        pos = end + 1;
        return field;
    };
    const std::string apn = next(50);
    const std::string user = next(30);
    const std::string password = next(30);
    // A user or password of "(null)" stands for none and is shown empty. The APN does not go
    // through this step and is shown as read.
    auto orEmpty = [](const std::string& s) { return s == "(null)" ? QString() : FromAnsi(s); };
    SetControlText(form, "RoamApn", FromAnsi(apn));
    SetControlText(form, "RoamUser", orEmpty(user));
    SetControlText(form, "RoamPassword", orEmpty(password));
    // Compares with what the main APN edits show at this moment, so those must be filled before
    // this key is applied. The roaming edits are read back after being set. If any of the three
    // texts differs, the roaming box is ticked.
    const bool same = ControlText(form, "Password") == ControlText(form, "RoamPassword") &&
                      ControlText(form, "User") == ControlText(form, "RoamUser") &&
                      ControlText(form, "Apn") == ControlText(form, "RoamApn");
    return Check(form, "RoamApnBox", !same);
}

// A profile line stays the whole record, so the writer can send it back.
template <int N>
bool CanCarKey(TGpsConfForm& form, const TFoundRecord& record)
{
    auto* list = form.FindControl<TListBox>(QStringLiteral("CANCAR"));
    if (!list)
        return false;
    // The record was copied without its terminator, so the semicolon is put back to make the line
    // complete. Profile N belongs at position N - 1: CANCAR3 replaces the third line if there is
    // one, and is added at the end if the list holds fewer.
    const QString line = FromAnsi(record.Record) + QLatin1Char(';');
    // A line whose predecessors are missing is appended rather than lost.
    if (list->Items().Count() >= N)
        list->Items().SetStrings(N - 1, line);
    else
        list->Items().Add(line);
    return true;
}

bool ApplySpeed485(TGpsConfForm& form, const TFoundRecord& record)
{
    // The text goes in before the change handler runs. Its result is not used: a missing or erased
    // value falls back to 19200, and the key reports success in either case.
    ApplyTextValue(form, record, "speed485", TMarker::NullOrErased, "19200");
    ZD_RUN_HANDLER(form, speed485Change);
    return true;
}

// Key, block, what applies it (null: not decoded yet), rule, handler run after it.
constexpr TDecoderKey Rows[] = {
    {"INPFLAGS1=",       "inputs", InpFlagsKey<1>},
    {"INPFLAGS2=",       "inputs", InpFlagsKey<2>},
    {"INPFLAGS3=",       "inputs", InpFlagsKey<3>},
    {"INPFLAGS4=",       "inputs", InpFlagsKey<4>},
    {"MODEAD1=",         "inputs", CheckKey<"AnalogWrite1", "dD1", "aA0">},
    {"TUNECAN=",         "inputs", ApplyTuneCan},
    {"MODEAD2=",         "inputs", CheckKey<"AnalogWrite2", "dD1", "aA0">},
    {"MODEANALOG=",      "inputs", ApplyModeAnalog},
    {"ALEVEL1=",         "inputs", TextKey<"Ain1">},
    {"ALEVEL2=",         "inputs", TextKey<"Ain2">},
    {"PERIODUSR1=",      "inputs", PeriodUsrKey<"Usr1">},
    {"PERIODUSR2=",      "inputs", PeriodUsrKey<"Usr2">},
    {"POROG1=",          "inputs", NumberKey<"Porog1", LLONG_MIN, 1022, 732>}, // 1023 and above: unset
    {"POROG2=",          "inputs", NumberKey<"Porog2", LLONG_MIN, 1022, 257>}, // 1023 and above: unset
    {"CANSPEED=",        "inputs", ApplyCanSpeed},
    {"CANIRMASPEED=",    "inputs", ApplyCanIrmaSpeed},
    {"EGTSOLDGOST=",     "inputs", ApplyEgtsOldGost},
    {"BLEADVMASK=",      "inputs", ApplyBleAdvMask},
    {"CPALIAS1=",        "inputs", TextKey<"Point1Name", TMarker::Null, "Point 1">},
    {"CPALIAS2=",        "inputs", TextKey<"Point2Name", TMarker::Null, "Point 2">},
    {"CPALIAS3=",        "inputs", TextKey<"Point3Name", TMarker::Null, "Point 3">},
    {"CPTELNUM1=",       "inputs", TextKey<"Point1Tel", TMarker::Null>},
    {"CPTELNUM2=",       "inputs", TextKey<"Point2Tel", TMarker::Null>},
    {"CPTELNUM3=",       "inputs", TextKey<"Point3Tel", TMarker::Null>},
    {"RADIUS1=",         "inputs", RadiusKey<1>},
    {"RADIUS2=",         "inputs", RadiusKey<2>},
    {"RADIUS3=",         "inputs", RadiusKey<3>},
    {"CONTROLPOINT1=",   "inputs", ControlPointKey<1>},
    {"CONTROLPOINT2=",   "inputs", ControlPointKey<2>},
    {"CONTROLPOINT3=",   "inputs", ControlPointKey<3>},
    {"CONTROLFLAGS1=",   "inputs", ControlFlagsKey<1>},
    {"CONTROLFLAGS2=",   "inputs", ControlFlagsKey<2>},
    {"CONTROLFLAGS3=",   "inputs", ControlFlagsKey<3>},
    {"SPEEDPOROG=",      "buses",  ApplySpeedPorog},
    {"ACCELPOROG=",      "buses",  ApplyAccelPorog},
    {"SPEEDFLAGS=",      "buses",  FlagsKey<"SpeedLiminOut1|SpeedLimitOut2|">},
    {"ACCELFLAGS=",      "buses",  FlagsKey<"AccelLimitOut1|AccelLimitOut2|">},
    {"LLSADDR=",         "buses",  ApplyLlsAddr},
    {"BLEADDR=",         "buses",  ApplyBleAddr},
    {"LLSPERIOD=",       "buses",  ApplyLlsPeriod},
    {"CANCOMMON=",       "buses",  HexListKey<"CAN1|CAN2|CAN3|CAN4|CAN5|CAN6|CAN7|CAN8">},
    {"CANFUEL=",         "buses",  HexListKey<"FuelGrid:0:1|FuelGrid:0:2|FuelGrid:0:3|FuelGrid:0:4|FuelGrid:0:5|FuelGrid:0:6">},
    {"CANNEW=",          "buses",  HexListKey<"CAN102|CAN103|CAN104|CAN105|CAN106|", 5, true>},
    {"CANNOVA=",         "buses",  HexListKey<"CANISOBUS|CANADBLUE|TYREPRESSID|CANTACHOGRAPH||", 5, true>},
    {"CANWEIGHT=",       "buses",  HexListKey<"AxisGrid:0:0|AxisGrid:0:1|AxisGrid:0:2|AxisGrid:0:3|AxisGrid:0:4|AxisGrid:0:5|AxisGrid:0:6|AxisGrid:0:7|AxisGrid:0:8|AxisGrid:0:9">},
    {"COMPACT=",         "buses",  ApplyCompact},
    {"CANADD=",          "buses",  ApplyCanAdd},
    {"CANPERIOD=",       "buses",  TextKey<"CanPeriod">},
    {"TEMPADDR=",        "buses",  OneWireKey<"temper%did", "temper%dch", 8>},
    {"IBUTTOUT=",        "buses",  CharFlagsKey<"IBUTTOUT1|IBUTTOUT2", 'Y'>},
    {"IBUTTMODE=",       "buses",  ApplyIButtMode},
    {"TEMPPERIOD=",      "buses",  ApplyTempPeriod},
    {"ONLYTEMP=",        "buses",  CheckKey<"OnlyTemp", "Y", "">},
    {"PERIODROAMING=",   "buses",  TextKey<"Edit3">},
    {"ROAMINGMODE=",     "buses",  ApplyRoamingMode},
    {"GLONASSMODE=",     "buses",  ApplyGlonassMode},
    {"RPMFILTER=",       "buses",  ApplyRpmFilter},
    {"IBUTTADDR=",       "buses",  OneWireKey<"IBUTTID%d", "iButton%dch", 4>},
    {"NOSENDSMS=",       "outputs",ApplyNoSendSms},
    {"SPEEDOUT=",        "outputs",CharFlagsKey<"SPEEDOUT1|SPEEDOUT2">},
    {"NOMOVEOUTSET=",    "outputs",CharFlagsKey<"OFFOut1|ONOut1|OFFOut2|ONOut2">},
    {"TELSMS5=",         "outputs",TextKey<"TelNum5", TMarker::Null>},
    {"TELSMS6=",         "outputs",TextKey<"TelNum6", TMarker::NullOrErased>}, // erased memory: raw first byte 0xFF
    {"TELSMS7=",         "outputs",TextKey<"TelNum7", TMarker::NullOrErased>}, // erased memory: raw first byte 0xFF
    {"TELSMS8=",         "outputs",TextKey<"TelNum8", TMarker::NullOrErased>}, // erased memory: raw first byte 0xFF
    {"INALIAS5=",        "outputs",TextKey<"INALIAS5", TMarker::Null, "Input 5">},
    {"INALIAS6=",        "outputs",TextKey<"INALIAS6", TMarker::Null, "Input 6">},
    {"INALIAS7=",        "outputs",TextKey<"INALIAS7", TMarker::Null, "Input 7">},
    {"INALIAS8=",        "outputs",TextKey<"INALIAS8", TMarker::Null, "Input 8">},
    {"INPFLAGS5=",       "outputs",InpFlagsKey<5>},
    {"INPFLAGS6=",       "outputs",InpFlagsKey<6>},
    {"INPFLAGS7=",       "outputs",InpFlagsKey<7>},
    {"INPFLAGS8=",       "outputs",InpFlagsKey<8>},
    {"PERIODCOUNT56=",   "outputs",TextKey<"CounterTime56">},
    {"PERIODCOUNT78=",   "outputs",TextKey<"CounterTime78">},
    {"SMSFORMAT=",       "outputs",TextKey<"SMSFORMAT">},
    {"RASHPERIOD=",      "outputs",TextKey<"RASHIRPERIOD">},
    {"RASHFLAGS=",       "outputs",CharFlagsKey<"RASHIRWRITE|||||||">},
    {"DPALIAS1=",        "outputs",TextKey<"DPointName1", TMarker::Null, "DPoint 1">},
    {"DPALIAS2=",        "outputs",TextKey<"DPointName2", TMarker::Null, "DPoint 2">},
    {"DPALIAS3=",        "outputs",TextKey<"DPointName3", TMarker::Null, "DPoint 3">},
    {"DPTELNUM1=",       "outputs",TextKey<"DPointTel1", TMarker::Null>},
    {"DPTELNUM2=",       "outputs",TextKey<"DPointTel2", TMarker::Null>},
    {"DPTELNUM3=",       "outputs",TextKey<"DPointTel3", TMarker::Null>},
    {"DPRADIUS1=",       "outputs",DynamicRadiusKey<1>},
    {"DPRADIUS2=",       "outputs",DynamicRadiusKey<2>},
    {"DPRADIUS3=",       "outputs",DynamicRadiusKey<3>},
    {"DPFLAGS1=",        "outputs",DynamicFlagsKey<1>},
    {"DPFLAGS2=",        "outputs",DynamicFlagsKey<2>},
    {"DPFLAGS3=",        "outputs",DynamicFlagsKey<3>},
    {"IRIDIUMIMEI=",     "events", TextKey<"IRIDIUMIMEI", TMarker::Null, "N/A">},
    {"GONETSATNUM=",     "events", TextKey<"GONETSATNUM", TMarker::Null, "N/A">},
    {"EVENTTELNUM1=",    "events", TextKey<"EVENT_TELNUM1", TMarker::Null>},
    {"EVENTTELNUM2=",    "events", TextKey<"EVENT_TELNUM2", TMarker::Null>},
    {"EVENTTELNUM3=",    "events", TextKey<"EVENT_TELNUM3", TMarker::Null>},
    {"EVENTTELNUM4=",    "events", TextKey<"EVENT_TELNUM4", TMarker::Null>},
    {"EVENTTELNUM5=",    "events", TextKey<"EVENT_TELNUM5", TMarker::Null>},
    {"EVENTTELNUM6=",    "events", TextKey<"EVENT_TELNUM6", TMarker::Null>},
    {"EVENTTELNUM7=",    "events", TextKey<"EVENT_TELNUM7", TMarker::Null>},
    {"EVENTTELNUM8=",    "events", TextKey<"EVENT_TELNUM8", TMarker::Null>},
    {"EVENTALIAS1=",     "events", TextKey<"EVENT_ALIAS1", TMarker::Null, "CANRpm">},
    {"EVENTALIAS2=",     "events", TextKey<"EVENT_ALIAS2", TMarker::Null, "Roaming">},
    {"EVENTALIAS3=",     "events", TextKey<"EVENT_ALIAS3", TMarker::Null, "Speed">},
    {"EVENTALIAS4=",     "events", TextKey<"EVENT_ALIAS4", TMarker::Null, "Acceler">},
    {"EVENTALIAS5=",     "events", TextKey<"EVENT_ALIAS5", TMarker::Null, "VO">},
    {"EVENTALIAS6=",     "events", TextKey<"EVENT_ALIAS6", TMarker::Null, "">},
    {"EVENTALIAS7=",     "events", TextKey<"EVENT_ALIAS7", TMarker::Null, "RPM1">},
    {"EVENTALIAS8=",     "events", TextKey<"EVENT_ALIAS8", TMarker::Null, "RPM2">},
    // Event flags go 1, 5 to 8, then 2 to 4.
    {"EVENTFLAGS1=",     "events", FlagsKey<"EVENT_PLUS1|EVENT_MINUS1|SEND_GPRS1|SEND_SMS1|SEND_GOLOS1|WRITE_POINT1">},
    {"EVENTFLAGS5=",     "events", FlagsKey<"EVENT_PLUS5|EVENT_MINUS5|SEND_GPRS5|SEND_SMS5|SEND_GOLOS5|WRITE_POINT5">},
    {"EVENTFLAGS6=",     "events", ApplyEventFlags6},
    {"EVENTFLAGS7=",     "events", FlagsKey<"EVENT_PLUS7|EVENT_MINUS7|SEND_GPRS7|SEND_SMS7|SEND_GOLOS7|WRITE_POINT7">},
    {"EVENTFLAGS8=",     "events", FlagsKey<"EVENT_PLUS8|EVENT_MINUS8|SEND_GPRS8|SEND_SMS8|SEND_GOLOS8|WRITE_POINT8">},
    {"EVENTFLAGS2=",     "events", FlagsKey<"EVENT_PLUS2|EVENT_MINUS2|SEND_GPRS2|SEND_SMS2|SEND_GOLOS2|WRITE_POINT2">},
    {"EVENTFLAGS3=",     "events", FlagsKey<"EVENT_PLUS3|EVENT_MINUS3|SEND_GPRS3|SEND_SMS3|SEND_GOLOS3|WRITE_POINT3">},
    {"EVENTFLAGS4=",     "events", FlagsKey<"EVENT_PLUS4|EVENT_MINUS4|SEND_GPRS4|SEND_SMS4|SEND_GOLOS4|WRITE_POINT4">},
    {"FREQCONF=",        "events", ApplyFreqConf},
    {"VOCONF=",          "events", ApplyVoConf},
    {"APNROAMING=",      "events", ApplyApnRoaming}, // quoted parts cut to the edits' limits (50, 30, 30)
    {"MAINDOMAIN=",      "events", TextKey<"DOMAIN", TMarker::NullOrErased>}, // erased memory: raw first byte 0xFF
    {"MODEM2MAINDOMAIN=","events", TextKey<"MODEM2MAINDOMAIN", TMarker::NullOrErased>}, // erased memory: raw first byte 0xFF
    {"CANCAR1=",         "events", CanCarKey<1>},
    {"CANCAR2=",         "events", CanCarKey<2>},
    {"CANCAR3=",         "events", CanCarKey<3>},
    {"CANCAR4=",         "events", CanCarKey<4>},
    {"CANCAR5=",         "events", CanCarKey<5>},
    {"CANCAR6=",         "events", CanCarKey<6>},
    {"CANCAR7=",         "events", CanCarKey<7>},
    {"RESDOMAIN=",       "events", TextKey<"RESDOMAIN", TMarker::NullOrErased>}, // erased memory: raw first byte 0xFF
    {"MODEM2RESDOMAIN=", "events", TextKey<"MODEM2RESDOMAIN", TMarker::NullOrErased>}, // erased memory: raw first byte 0xFF
    {"PARALLELDOMAIN=",  "events", TextKey<"PARALLELDOMAIN", TMarker::NullOrErased>}, // erased memory: raw first byte 0xFF
    {"485SPEED=",        "events", ApplySpeed485}, // erased memory: raw first byte 0xFF
    {"PPADDR=",          "events", TextKey<"ucPPAddrs", TMarker::NullOrErased, "0">}, // erased memory: raw first byte 0xFF
    {"PPPERIOD=",        "events", TextKey<"PeriodWritePP", TMarker::NullOrErased, "0">}, // erased memory: raw first byte 0xFF
};

} // namespace

// The order of the rows above is the order of lookup, which matters where a row reads controls
// that an earlier one filled. INPFLAGS5 and INPFLAGS6, for example, look at the analog boxes, and
// APNROAMING looks at the main APN.
std::span<const TDecoderKey> DecoderKeysInputs()
{
    // The span points into a constant array with static storage, so it stays valid for the whole
    // run of the program and the caller has nothing to free.
    return Rows;
}
