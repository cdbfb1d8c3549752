// Setter blocks 1 to 98: password, phone, main and reserve server, periods,
// name, PIN, serial, access point, inputs 1-4, auto-answer, 1-Wire, volumes,
// counters, analog inputs, control points, speed and acceleration, RS-485
// sensors, CAN, temperature sensors, roaming, receiver, iButton, security,
// inputs 5-8 and the input expander.
#include "core/frame/gpsconfform.h"
#include "config/decoderapply_form.h"
#include "pages/composer.h"
#include "transfer/writetable.h"
#include "transfer/writevalues_form.h"

#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>

using namespace writefield;

namespace {

char YesNo(bool on)
{
    // The result is a single char, so callers have to print it with "%c".
    return on ? 'Y' : 'N';
}

// "hex64 of" a text: the same within 64 bits, else 0.
uint64_t Hex64(const QString& text)
{
    // Reads the text digit by digit in either case, so "1a2B" gives 0x1A2B. An empty text never
    // enters the loop and also gives 0, so a caller cannot tell an empty or unreadable text from a
    // real zero.
    uint64_t value = 0;
    int digits = 0;
    for (QChar c : text) {
        // Each character of the literal stands at the position equal to its own value, so indexOf
        // gives the digit's value directly and -1 for anything else. One foreign character, a
        // space included, makes the whole result 0 instead of a number cut short.
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0)
            return 0;
        // Leading zeros are not counted, so a text of eighteen zeros followed by "1F" still gives
        // 0x1F. Only the digits from the first non-zero one on count towards the limit.
        if (value != 0 || digit != 0)
            ++digits;
        // Sixteen significant digits fill 64 bits. Giving up at the seventeenth, before the
        // multiplication below, keeps the value from silently losing its top digits.
        if (digits > 16)
            return 0;
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    return value;
}

// Twelve is the least width, not a limit: 0x1A2B prints as 000000001A2B, while a value that needs
// all sixteen digits prints all sixteen. The 24-character buffer has room for those and the
// closing zero.
std::string Hex12(uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%012" PRIX64, value);
    return text;
}

std::string GridHex(TWriteValues& v, const char* grid, int col, int row)
{
    // A grid that is not found is treated like an empty cell, so the caller's list keeps its
    // number of values either way. Cells takes the column first and the row second.
    auto* g = v.Form.FindControl<TStringGrid>(grid);
    return Hex8(Hex32(g ? g->Cells(col, row) : QString()));
}

// ---- blocks 1-30 ----------------------------------------------------------------

std::string Password(TWriteValues& v)
{
    return Format("PASSWORD=%s;$", v.Secret("Edit6"));
}

// Despite its name, the result is true when the box holds something other than the mask, and
// false, after a log line, when it holds exactly four asterisks. An empty box gives true as well.
// The PIN row names this as its preparation, so the mask itself is kept apart from a PIN that was
// typed in.
bool PinKept(TGpsConfForm& form)
{
    if (ControlText(form, "PIN") != QStringLiteral("****"))
        return true;
    form.LogBilingual("PIN-код защищен", "PIN is protected");
    return false;
}

std::string Pin(TWriteValues& v)
{
    const std::string pin = v.Secret("PIN");
    // The tick only adds a second value to the command: a PIN value of 1234 gives "PIN=1234,1;$"
    // when it is set and "PIN=1234;$" when it is not. No ",0" is sent for the unticked state.
    return Format(Tick(v, "PIN1Protect") ? "PIN=%s,1;$" : "PIN=%s;$", pin);
}

std::string SerialNumber(TWriteValues& v)
{
    // The -1 is the fallback handed to Number; the volume and threshold setters further down hand
    // it 0 instead.
    return Format("SERNUM=%d;$", Number(v, "SerNum", -1));
}

std::string AccessPoint(TWriteValues& v)
{
    // The three values are read into locals first because the order in which the arguments of one
    // call are evaluated is unspecified in C++. This way the reads happen as access point, user,
    // password, whatever the compiler.
    const std::string apn = v.Text("Apn", true);
    const std::string user = v.Text("User", true);
    const std::string password = v.Secret("Password", true);
    return Format("APNFULL=\"%s\",\"%s\",\"%s\";$", apn, user, password);
}

std::string WriteMode(TWriteValues& v)
{
    // Only index 1 gives "A"; every other index, whatever it is, gives "N".
    return Format("MODEWR=%s;$", Index(v, "WriteMethod") == 1 ? "A" : "N");
}

// Inputs 1-4: F frequency, A simple, B counter, C pulse counter; input 3 with
// no mode chosen is simple.
template <int N>
std::string InputFlags(TWriteValues& v)
{
    // "C" is what remains when no test below matches. The tests run from strongest to weakest, so
    // with both FREQ1 and CheckBox1 ticked the input is sent as "F". Input 3 differs in one case:
    // with nothing ticked at all it becomes "A", and it stays "C" only when TempBox3 is ticked,
    // whereas inputs 1, 2 and 4 with nothing ticked stay "C".
    const char* letter = "C";
    if (Tick(v, Name("FREQ%d", N).c_str()))
        letter = "F";
    else if (Tick(v, Name("RadioButton%d", N).c_str()))
        letter = "A";
    else if (Tick(v, Name("CheckBox%d", N).c_str()))
        letter = "B";
    else if (N == 3 && !Tick(v, "TempBox3"))
        letter = "A";
    // The order of values is fixed: choice of the input box, GPRS, SMS, Golos, letter, RS485 and
    // three zeros. For input 1 with choice 2, GPRS1 and CheckBox1 ticked and the rest clear, the
    // text is "INPFLAGS1=2,1,0,0,B,0,0,0,0;$". The strings made by Name are temporaries that live
    // until the end of the whole statement, so their c_str() pointers are valid for the calls here
    // but must not be stored.
    return Format("INPFLAGS%d=%d,%d,%d,%d,%s,%d,0,0,0;$", N, Index(v, Name("InputBox%d", N).c_str()),
                  int(Tick(v, Name("GPRS%d", N).c_str())), int(Tick(v, Name("SMS%d", N).c_str())),
                  int(Tick(v, Name("Golos%d", N).c_str())), letter, int(Tick(v, Name("RS485_%d", N).c_str())));
}

std::string StaticMode(TWriteValues& v)
{
    // The sense is inverted: a ticked StaticBox sends 0 and a clear one sends 1.
    return Format("MODE1=%d;$", Tick(v, "StaticBox") ? 0 : 1);
}

std::string WideMode(TWriteValues& v)
{
    return Format("MODEWIDE=%d;$", int(Tick(v, "WideWrite")));
}

// An empty auto-answer number goes out, and stays, as "(null)".
template <int N>
bool AutoAnswerShown(TGpsConfForm& form)
{
    const std::string name = Format("TelUp%d", N);
    // The replacement is written into the box itself, because the TELUP rows are plain setters
    // that name this box as their source. Running it again changes nothing, since the box is then
    // no longer empty.
    if (ControlText(form, name.c_str()).isEmpty())
        SetControlText(form, name.c_str(), QStringLiteral("(null)"));
    return true;
}

std::string RingOut(TWriteValues& v)
{
    return Format("RINGOUT=%c;$", YesNo(Tick(v, "RingOut")));
}

std::string OnlyButton(TWriteValues& v)
{
    return Format("ONLYBUTTON=%c;$", YesNo(Tick(v, "iButtonCheck")));
}

// ---- blocks 31-51 ----------------------------------------------------------------

std::string ReserveAddress(TWriteValues& v)
{
    // Without the RESSERV tick the address box is not read at all and the fixed address goes out
    // instead. ReservePort tests the same tick and sends "0", so the two commands always agree on
    // whether there is a reserve server; change both together.
    const std::string ip = Tick(v, "RESSERV") ? v.Text("RESIP") : "255.255.255.255";
    return Format("RESIP=%s;$", ip);
}

std::string ReservePort(TWriteValues& v)
{
    // The port travels as the text of its box, not as a parsed number, so nothing here checks its
    // range.
    const std::string port = Tick(v, "RESSERV") ? v.Text("RESPORT") : "0";
    return Format("RESPORT=%s;$", port);
}

std::string MicGain(TWriteValues& v)
{
    return Format("MICAMP=%d;$", Number(v, "MicAmp", 0));
}

std::string SpeakerGain(TWriteValues& v)
{
    return Format("DYNAMP=%d;$", Number(v, "DynAmp", 0));
}

template <int N>
std::string AnalogAsDigital(TWriteValues& v)
{
    // N serves both as the number in the key and as the number in the control's name, so the two
    // cannot drift apart. The same holds for the other templates with an N.
    return Format("MODEAD%d=%c;$", N, Tick(v, Name("AnalogWrite%d", N).c_str()) ? 'D' : 'A');
}

std::string AnalogMode(TWriteValues& v)
{
    // Index 1 gives 'F'; every other index falls back to 'V'.
    return Format("MODEANALOG=%c;$", Index(v, "AnalogMethod") == 1 ? 'F' : 'V');
}

template <int N>
std::string Threshold(TWriteValues& v)
{
    return Format("POROG%d=%d;$", N, Number(v, Name("Porog%d", N).c_str(), 0));
}

// A coordinate in degrees, minutes and the first five decimals of the
// minute: empty fields become "0", the fraction is padded on the right.
int32_t Coordinate(TGpsConfForm& form, const std::string& degrees, const std::string& minutes,
                   const std::string& fraction)
{
    // The fraction is a decimal part, so its zeros belong on the right: "5" means five tenths of a
    // minute and must count as 50000, not as 5. An empty box becomes "00000".
    QString padded = ControlText(form, fraction.c_str());
    while (padded.size() < 5)
        padded += QLatin1Char('0');
    // The padded text is put back into the box, so that the form shows the very digits that are
    // sent.
    SetControlText(form, fraction.c_str(), padded);
    // The result is packed decimal places, not a linear angle: degrees take the places from
    // 10,000,000 up, minutes the places from 100,000 up, and the fraction the lowest five. With 55
    // degrees, 45 minutes and "12" this is 550000000 + 4500000 + 12000 = 554512000. The products
    // are made in 64 bits because 215 * 10000000 is already above the largest 32-bit signed
    // number, and signed overflow would be undefined.
    const int64_t value = int64_t(IntField(ControlText(form, degrees.c_str()), 0)) * 10000000 +
                          int64_t(IntField(ControlText(form, minutes.c_str()), 0)) * 100000 + IntField(padded, 0);
    // 32 bits as the terminal takes them: a longitude past 214 degrees wraps.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

template <int N>
std::string PointCentre(TWriteValues& v)
{
    // Building this command also changes the form: empty coordinate boxes become "0" and an empty
    // radius becomes "50". The radius is not part of the command. It is filled in here because the
    // RADIUS row of the same point, next in the table, is a plain setter on that box, so the two
    // rows have to keep their order.
    TGpsConfForm& form = v.Form;
    const std::string p = Format("Point%d", N);
    for (const char* field : {"Latd", "Lond", "Latm", "Lonm", "Latmm", "Lonmm"})
        if (ControlText(form, (p + field).c_str()).isEmpty())
            SetControlText(form, (p + field).c_str(), QStringLiteral("0"));
    if (ControlText(form, (p + "Rad").c_str()).isEmpty())
        SetControlText(form, (p + "Rad").c_str(), QStringLiteral("50"));
    // The defaults above must be in place by now. Coordinate then widens an empty fraction from
    // "0" to "00000" and writes that back too.
    const int32_t latitude = Coordinate(form, p + "Latd", p + "Latm", p + "Latmm");
    const int32_t longitude = Coordinate(form, p + "Lond", p + "Lonm", p + "Lonmm");
    // The hemisphere letters go out as separate values after each number; Coordinate itself does
    // not look at them or put a sign on its result.
    const std::string ns = v.Text((p + "NS").c_str());
    const std::string ew = v.Text((p + "EW").c_str());
    return Format("CONTROLPOINT%d=%d,%s,%d,%s;$", N, latitude, ns, longitude, ew);
}

// Virtual inputs of the control and dynamic points: none before 10.44, and
// a choice outside "-", "1" to "6" counts as "-".
bool VirtualInputsSound(TGpsConfForm& form)
{
    // The list covers both kinds of point, control (CP) and dynamic (DP), for all three numbers,
    // although only the CONTROLFLAGS1 row names this function. CONTROLFLAGS2, CONTROLFLAGS3 and
    // the DPFLAGS rows of the next table read their boxes without a check of their own and rely on
    // that earlier row.
    static const char* const names[] = {"VirtInInDP1", "VirtInOutDP1", "VirtInInCP1", "VirtInOutCP1",
                                        "VirtInInDP2", "VirtInOutDP2", "VirtInInCP2", "VirtInOutCP2",
                                        "VirtInInDP3", "VirtInOutDP3", "VirtInInCP3", "VirtInOutCP3"};
    if (form.FFirmwareNumber < 1044)
        for (const char* name : names)
            SetControlIndex(form, name, 0);
    for (const char* name : names) {
        const int index = ControlIndex(form, name);
        // A negative index is what a box without a choice would give, so it is caught together
        // with values that are too large. After this loop each index sent lies between 0 and 6.
        if (index < 0 || index > 6)
            SetControlIndex(form, name, 0);
    }
    return true;
}

template <int N>
std::string PointFlags(TWriteValues& v)
{
    const std::string p = Format("Point%d", N);
    // Eight ticks are each followed by a comma and the delay text closes the list, so no separator
    // is left over: only InOut ticked and a delay of 10 give "1,0,0,0,0,0,0,0,10".
    std::string flags;
    for (const char* box : {"InOut", "OutOut", "InOut2", "OutOut2", "InGPRS", "OutGPRS", "InSMS", "OutSMS"})
        flags += Format("%d,", int(Tick(v, (p + box).c_str())));
    flags += v.Text(Format("PointTime%d", N).c_str());
    const int fw = v.Form.FFirmwareNumber;
    // The two virtual inputs are sent for firmware 1044 to 1100 and again from 1113. In between,
    // 1101 to 1112 get the older form with a single 0, just like everything before 1044. The
    // number of values therefore depends on the version, and the gap must not be closed by
    // simplifying the test to a single lower bound.
    if ((fw >= 1044 && fw <= 1100) || fw >= 1113)
        return Format("CONTROLFLAGS%d=%s,%d,%d;$", N, flags, Index(v, Format("VirtInInCP%d", N).c_str()),
                      Index(v, Format("VirtInOutCP%d", N).c_str()));
    return Format("CONTROLFLAGS%d=%s,0;$", N, flags);
}

// ---- blocks 52-72 ----------------------------------------------------------------

std::string SpeedFlags(TWriteValues& v)
{
    // Both outputs go out as 0 or 1, followed by a third value that is always 0. AccelFlags has
    // the same shape.
    return Format("SPEEDFLAGS=%d,%d,0;$", int(Tick(v, "SpeedLiminOut1")), int(Tick(v, "SpeedLimitOut2")));
}

std::string AccelFlags(TWriteValues& v)
{
    return Format("ACCELFLAGS=%d,%d,0;$", int(Tick(v, "AccelLimitOut1")), int(Tick(v, "AccelLimitOut2")));
}

// A threshold as "%f" reads it, kept at its least and printed with its decimals.
void NormaliseThreshold(TGpsConfForm& form, const char* name, float least, const char* format, const char* none)
{
    // NAN marks "no number", so that every real number, 0 included, stays usable. It has to be
    // tested with std::isnan, because NaN compares unequal even to itself.
    const float value = ScanFloatField(ControlText(form, name), NAN);
    // The test comes before std::max because max would hand a NaN straight through. For
    // acceleration, "0.04" is raised to the least value and becomes "0.10", while a text that is
    // no number becomes "10.00". For speed, "3" becomes "5.0". There is no upper limit.
    const QString text = std::isnan(value) ? QString::fromLatin1(none)
                                           : QString::fromStdString(Format(format, double(std::max(value, least))));
    // The rows that send the thresholds are plain setters, so the result has to land in the box;
    // returning it would not reach the command.
    SetControlText(form, name, text);
}

bool AccelThresholdSound(TGpsConfForm& form)
{
    NormaliseThreshold(form, "AccelLimit", 0.1f, "%.02f", "10.00");
    return true;
}

bool SpeedThresholdSound(TGpsConfForm& form)
{
    NormaliseThreshold(form, "SpeedLimit", 5.0f, "%.01f", "100.0");
    return true;
}

std::string SensorAddresses(TWriteValues& v)
{
    // The list always has eight places and a sensor is known only by its place, so an unticked one
    // is sent as 255 and not left out. With only LLS1 and LLS3 ticked, at addresses 1 and 3, the
    // result is "LLSADDR=1,255,3,255,255,255,255,255;$".
    std::string list;
    for (int i = 1; i <= 8; ++i)
        list += (i > 1 ? "," : "") +
                (Tick(v, Name("LLS%d", i).c_str()) ? v.Text(Name("LLSAddr%d", i).c_str()) : std::string("255"));
    return "LLSADDR=" + list + ";$";
}

std::string SensorPeriods(TWriteValues& v)
{
    const std::string first = v.Text("LLSPeriod1234");
    const std::string second = v.Text("LLSPeriod5678");
    return Format("LLSPERIOD=%s,%s;$", first, second);
}

bool CanPeriodSound(TGpsConfForm& form)
{
    // The box is rewritten with the number that was read from it, so extra characters disappear
    // and a text that is no number is shown and sent as 0.
    SetControlText(form, "CanPeriod", QString::number(IntField(ControlText(form, "CanPeriod"), 0)));
    return true;
}

std::string CanCommon(TWriteValues& v)
{
    std::string list;
    for (int i = 1; i <= 8; ++i)
        list += (i > 1 ? "," : "") + Hex8(Hex32(ControlText(v.Form, Name("CAN%d", i).c_str())));
    return "CANCOMMON=" + list + ";$";
}

std::string CanFuel(TWriteValues& v)
{
    std::string list;
    // Rows 1 to 6 are sent and row 0 is skipped, unlike CanWeight, which starts at row 0 of its
    // own grid.
    for (int row = 1; row <= 6; ++row)
        list += (row > 1 ? "," : "") + GridHex(v, "FuelGrid", 0, row);
    return "CANFUEL=" + list + ";$";
}

std::string CanAdditional(TWriteValues& v)
{
    std::string list;
    // Each pass adds a pair, the identifier as eight hexadecimal digits and its shift in decimal,
    // giving eight values in all. From the second pair on the format string itself brings the
    // leading comma.
    for (int i = 1; i <= 4; ++i)
        list += Format(i > 1 ? ",%s,%d" : "%s,%d", Hex8(Hex32(ControlText(v.Form, Name("CANADD%d", i).c_str()))),
                       Number(v, Name("CANSHIFT%d", i).c_str(), 0));
    return "CANADD=" + list + ";$";
}

std::string CanWeight(TWriteValues& v)
{
    std::string list;
    for (int row = 0; row <= 9; ++row) {
        // The command keeps ten places on every firmware, but from 965 the last one is always sent
        // as FFFFFFFF and grid row 9 is no longer read. Below 965 that row counts like the others.
        // The CANECONOMY row of the next table carries the same number in its gate.
        const std::string value = row == 9 && v.Form.FFirmwareNumber >= 965 ? Hex8(0xFFFFFFFFu)
                                                                           : GridHex(v, "AxisGrid", 0, row);
        list += (row > 0 ? "," : "") + value;
    }
    return "CANWEIGHT=" + list + ";$";
}

// ---- blocks 73-98 ----------------------------------------------------------------

std::string Addresses64(TWriteValues& v, const char* key, int count, const char* tick, const char* id)
{
    // Shared by the temperature sensors and the iButtons. The tick and id arguments are name
    // patterns and each needs exactly one "%d", which takes the slot number from 1 to count.
    std::string list;
    for (int i = 1; i <= count; ++i) {
        // An unticked slot is sent as zero and its text is not read, and a text Hex64 cannot read
        // ends the same way. Every slot keeps its place: four iButtons with only the first ticked,
        // holding 1A2B, give 000000001A2B followed by three groups of twelve zeros.
        const uint64_t value = Tick(v, Name(tick, i).c_str()) ? Hex64(ControlText(v.Form, Name(id, i).c_str())) : 0;
        list += (i > 1 ? "," : "") + Hex12(value);
    }
    return std::string(key) + "=" + list + ";$";
}

std::string TemperatureAddresses(TWriteValues& v)
{
    return Addresses64(v, "TEMPADDR", 8, "temper%dch", "temper%did");
}

std::string ButtonOutputs(TWriteValues& v)
{
    return Format("IBUTTOUT=%c,%c;$", YesNo(Tick(v, "IBUTTOUT1")), YesNo(Tick(v, "IBUTTOUT2")));
}

bool TemperaturePeriodSound(TGpsConfForm& form)
{
    // INT_MIN stands for "no number" here, so a typed 0 or a negative number is not mistaken for a
    // missing one. A text that can be read stays exactly as typed, unlike in CanPeriodSound, which
    // rewrites its box every time.
    if (ScanIntField(ControlText(form, "TEMPERPERIOD"), INT_MIN) == INT_MIN)
        SetControlText(form, "TEMPERPERIOD", QStringLiteral("0"));
    // The change handler is called directly, with no sender, and after the correction, so it sees
    // the final text even when nothing had to be corrected.
    form.TEMPERPERIODChange(nullptr);
    return true;
}

std::string OnlyTemperature(TWriteValues& v)
{
    return Format("ONLYTEMP=%c;$", YesNo(Tick(v, "OnlyTemp")));
}

// Roaming period: empty is 0 (off), not a number 43200, 1 to 29 become 30.
bool RoamingPeriodSound(TGpsConfForm& form)
{
    // This must come first: an empty box counts as no number, and the next test would turn it into
    // 43200 instead of 0.
    if (ControlText(form, "Edit3").isEmpty())
        SetControlText(form, "Edit3", QStringLiteral("0"));
    // The fallback 43205 lies above the limit on purpose, so a text that is no number takes the
    // same branch as one that is too large: both "abc" and "50000" end as "43200".
    if (IntField(ControlText(form, "Edit3"), 43205) > 43200) {
        SetControlText(form, "Edit3", QStringLiteral("43200"));
    } else {
        // By now the text is known to be a number of at most 43200. Zero passes untouched as the
        // off value, 12 becomes 30 and so does a negative number such as -5, while 600 stays as
        // typed.
        const int value = IntField(ControlText(form, "Edit3"), 1);
        if (value != 0 && value < 30)
            SetControlText(form, "Edit3", QStringLiteral("30"));
    }
    return true;
}

std::string RoamingMode(TWriteValues& v)
{
    return Format("ROAMINGMODE=%c;$", Tick(v, "ROAMINGMODE") ? 'R' : 'N');
}

std::string ReceiverMode(TWriteValues& v)
{
    // 0 is sent when no case below applies, for example with neither an external receiver ticked
    // nor an internal GLONASS one present.
    int mode = 0;
    if (Tick(v, "OUT485GPS")) {
        // With OUT485GPS ticked the four choices have a mode of their own each, and the first
        // ticked one wins, in the order GLONASSPrior, GPSPrior, GLONASSOnly, GPSOnly.
        mode = Tick(v, "GLONASSPrior") ? 1 : Tick(v, "GPSPrior") ? 2 : Tick(v, "GLONASSOnly") ? 3 : Tick(v, "GPSOnly") ? 4 : 0;
    } else if (v.Form.FInternalGlonass != 0) {
        // The internal receiver knows only two modes, so three of the choices share 5 and
        // GLONASSOnly alone gives 6. GPSPrior is thus sent as 5 here but as 2 in the branch above.
        mode = Tick(v, "GPSPrior") || Tick(v, "GLONASSPrior") || Tick(v, "GPSOnly") ? 5 : Tick(v, "GLONASSOnly") ? 6 : 0;
    }
    // Tested last and outside the chain, so OUT232GPS overrides whatever was found before, even
    // when OUT485GPS is ticked too.
    if (Tick(v, "OUT232GPS"))
        mode = 8;
    return Format("GLONASSMODE=%d;$", mode);
}

std::string RpmFilter(TWriteValues& v)
{
    return Format("RPMFILTER=%c;$", Tick(v, "RPMFILTER") ? '3' : '0');
}

std::string ButtonAddresses(TWriteValues& v)
{
    return Addresses64(v, "IBUTTADDR", 4, "iButton%dch", "IBUTTID%d");
}

std::string NoSms(TWriteValues& v)
{
    // The second value is only a yes or no: each index other than 0 is sent as '1'.
    return Format("NOSENDSMS=%c,%c;$", Tick(v, "NOSMS") ? '1' : '0', Index(v, "NOSMSLEVEL") != 0 ? '1' : '0');
}

std::string OutputsWhenStopped(TWriteValues& v)
{
    const auto bit = [&v](const char* name) { return Tick(v, name) ? '1' : '0'; };
    // The order is off and on for output 1, then off and on for output 2. Each box is sent as it
    // stands; ticking both for one output is not prevented here.
    return Format("NOMOVEOUTSET=%c,%c,%c,%c;$", bit("OFFOut1"), bit("ONOut1"), bit("OFFOut2"), bit("ONOut2"));
}

// Inputs 5-8: F frequency; 5 and 6 B counter, else A; 7 and 8 A simple, else B.
template <int N>
std::string InputFlagsHigh(TWriteValues& v)
{
    // No start value is needed since each branch below sets the letter. "C" does not occur for
    // these inputs, and the letter for an unticked box differs by pair: inputs 5 and 6 fall back
    // to "A", inputs 7 and 8 to "B". Apart from the letter the command has the same layout as that
    // of inputs 1 to 4.
    const char* letter;
    if (Tick(v, Name("FREQ%d", N).c_str()))
        letter = "F";
    else if (N <= 6)
        letter = Tick(v, Name("CheckBox%d", N).c_str()) ? "B" : "A";
    else
        letter = Tick(v, Name("RadioButton%d", N).c_str()) ? "A" : "B";
    return Format("INPFLAGS%d=%d,%d,%d,%d,%s,%d,0,0,0;$", N, Index(v, Name("InputBox%d", N).c_str()),
                  int(Tick(v, Name("GPRS%d", N).c_str())), int(Tick(v, Name("SMS%d", N).c_str())),
                  int(Tick(v, Name("Golos%d", N).c_str())), letter, int(Tick(v, Name("RS485_%d", N).c_str())));
}

// ---- gates -----------------------------------------------------------------------

TGate Voice() { return Hw(2) || !HardwareGated(); }
// One gate for the CAN rows of this table. It also opens for terminals that are not hardware
// gated, which CanFitted in the next table does not do, so the two are not interchangeable.
TGate Can() { return !HardwareGated() || Hw(0) || Fw(1210); }
// Inputs 7 and 8 need more than the Fw(71) and FullBoard() of inputs 5 and 6. This gate is added
// to each of their rows: alias, phone, flags and the counter period they share.
TGate Inputs78() { return !HardwareGated() || Hw(3) || SerialRangeA() || Fw(1210); }

using S = TServerLock;
using R = TWriteRule;

std::vector<TWriteRow> MakeRows()
{
    // A Setter row pairs a format with the control that supplies its "%s"; a Composed row names a
    // builder from above, and its key has to repeat the key that builder writes. The order carries
    // meaning: PointCentre fills in the radius for the row after it, and VirtualInputsSound on row
    // 48 corrects boxes that later rows read. For rows that share one announcement, only the first
    // has the Says text. The address and port pairs are marked Opens and Member, in that order.
    return {
        Composed(1, "PASSWORD", Password, "Ошибка настройки пароля").Says("Запись пароля", "Password is writing").Unrecorded(),
        Setter(2, "TELNUM=%s;$", "TelNum", "Ошибка настройки телефона устройства").Says("Установка телефона устройства", "Phone number is writing"),
        Setter(3, "IP=%s;$", "ip", "Ошибка настройки IP сервера").SaysWhen(ServerUnlocked(), "Установка IP сервера", "Server IP is writing").Guarded(S::Opens).Rule_(R::ServerEchoRetry),
        Setter(4, "PORT=%s;$", "port", "Ошибка настройки порта сервера").SaysWhen(ServerUnlocked(), "Установка порта сервера", "Server port is writing").Guarded(S::Member).Rule_(R::ServerEcho),
        Setter(5, "PERIODWR=%s;$", "Edit1", "Ошибка настройки периода записи").Says("Установка периода записи", "Write period is writing").Then(FullBoard()),
        Setter(6, "PERIODANALOG=%s;$", "AnalogTime", "Ошибка настройки периода записи аналоговых данных").If(FullBoard()).Says("Установка периода записи аналоговых данных", "Analog inputs write period is writing"),
        Setter(7, "PERIODSEND=%s;$", "Edit2", "Ошибка настройки периода отправки данных").Says("Установка периода отправки данных", "GPRS transmission period is writing"),
        Setter(8, "ALIAS=%s;$", "Alias", "Ошибка настройки имени").Says("Запись названия прибора", "Device alias is writing"),
        Composed(9, "PIN", Pin, "Ошибка записи PIN-кода").Says("Запись PIN-кода", "PIN is writing").Prepared(PinKept).Rule_(R::PinEcho).Unrecorded().WrongLine("Ошибка настройки PIN-кода (неверный ответ %s)"),
        Composed(10, "SERNUM", SerialNumber, "Ошибка настройки серийного номера").If(DirectWrite()).Says("Установка серийного номера", "Serial number  is writing").Unrecorded(),
        Composed(11, "APNFULL", AccessPoint, "Ошибка настройки точки доступа").Says("Установка точки доступа", "GPRS settings are writing"),
        Composed(12, "MODEWR", WriteMode, "Ошибка настройки способа записи").If(FullBoard()).Says("Установка способа записи", "Write mode is writing"),
        Setter(13, "INALIAS1=%s;$", "INALIAS1", "Ошибка настройки имени входа 1").If(FullBoard()).Says("Установка имен входов", "Inputs aliases are writing"),
        Setter(14, "INALIAS2=%s;$", "INALIAS2", "Ошибка настройки имени входа 2").If(FullBoard()),
        Setter(15, "INALIAS3=%s;$", "INALIAS3", "Ошибка настройки имени входа 3").If(FullBoard()),
        Setter(16, "INALIAS4=%s;$", "INALIAS4", "Ошибка настройки имени входа 4").If(FullBoard()),
        Setter(17, "TELSMS1=%s;$", "TelNum1", "Ошибка настройки телефонного номера 1").If(FullBoard()).Says("Установка телефонных номеров", "Inputs phone numbers are writing"),
        Setter(18, "TELSMS2=%s;$", "TelNum2", "Ошибка настройки телефонного номера 2").If(FullBoard()),
        Setter(19, "TELSMS3=%s;$", "TelNum3", "Ошибка настройки телефонного номера 3").If(FullBoard()),
        Setter(20, "TELSMS4=%s;$", "TelNum4", "Ошибка настройки телефонного номера 4").If(FullBoard()),
        Composed(21, "INPFLAGS1", InputFlags<1>, "Ошибка настройки режима работы входа 1").If(FullBoard()).Says("Установка режима работы входов", "Inputs flags are writing"),
        Composed(22, "INPFLAGS2", InputFlags<2>, "Ошибка настройки режима работы входа 2").If(FullBoard()),
        Composed(23, "INPFLAGS3", InputFlags<3>, "Ошибка настройки режима работы входа 3").If(FullBoard()),
        Composed(24, "INPFLAGS4", InputFlags<4>, "Ошибка настройки режима работы входа 4").If(FullBoard()),
        Composed(25, "MODE1", StaticMode, "Ошибка настройки режима работы").If(FullBoard()).Says("Установка дополнительных режимов работы", "Static mode is writing"),
        Composed(26, "MODEWIDE", WideMode, "Ошибка настройки расширенной записи").If(FullBoard()),
        Setter(27, "TELUP1=%s;$", "TelUp1", "Ошибка настройки телефона автоподнятия 1").If(FullBoard() && Voice()).Says("Установка телефонов автоподнятия", "Telups are writing").Prepared(AutoAnswerShown<1>),
        Setter(28, "TELUP2=%s;$", "TelUp2", "Ошибка настройки телефона автоподнятия 2").If(FullBoard() && Voice()).Prepared(AutoAnswerShown<2>),
        Composed(29, "RINGOUT", RingOut, "Ошибка настройки управления выходом при звонке").If(FullBoard()).Says("Установка управления выходом при звонке", "Ring indication is writing"),
        Composed(30, "ONLYBUTTON", OnlyButton, "Ошибка настройки 1-wire").If(FullBoard()).Says("Настройка 1-wire", "1wire configuration is writing"),

        Composed(31, "RESIP", ReserveAddress, "Ошибка настройки IP резервного сервера").Says("Установка дополнительного сервера", "Reserve server is writing").Guarded(S::Opens).Rule_(R::ServerEcho),
        Composed(32, "RESPORT", ReservePort, "Ошибка настройки порта резервного сервера").Guarded(S::Member).Rule_(R::ServerEcho),
        Composed(33, "MICAMP", MicGain, "Ошибка настройки усиления микрофона").If(FullBoard() && Voice()).Says("Установка громкостей", "Volumes are writing"),
        Composed(34, "DYNAMP", SpeakerGain, "Ошибка настройки усиления динамика").If(FullBoard() && Voice()),
        Setter(35, "PERIODCOUNT12=%s;$", "CounterTime", "Ошибка настройки периодов записи счётчиков 1 и 2").If(FullBoard()).Says("Установка периодов записи счётчиков", "Counters periods are writing"),
        Setter(36, "PERIODCOUNT34=%s;$", "CounterTime34", "Ошибка настройки периодов записи счётчиков 3 и 4").If(FullBoard()),
        Composed(37, "MODEAD1", AnalogAsDigital<1>, "Ошибка настройки аналогового входа 1 как цифрового").If(FullBoard()).Says("Настройка аналоговых входов", "Analog inputs are writing"),
        Composed(38, "MODEAD2", AnalogAsDigital<2>, "Ошибка настройки аналогового входа 2 как цифрового").If(FullBoard()),
        Composed(39, "MODEANALOG", AnalogMode, "Ошибка настройки режима аналоговых входов").If(FullBoard()),
        Setter(40, "PERIODUSR1=%s;$", "Usr1", "Ошибка настройки периода усреднения 1").If(FullBoard()),
        Setter(41, "PERIODUSR2=%s;$", "Usr2", "Ошибка настройки периода усреднения 2").If(FullBoard()),
        Setter(42, "ALEVEL1=%s;$", "Ain1", "Ошибка настройки адаптивного режима входа 1").If(FullBoard()),
        Setter(43, "ALEVEL2=%s;$", "Ain2", "Ошибка настройки адаптивного режима входа 2").If(FullBoard()),
        Composed(44, "POROG1", Threshold<1>, "Ошибка настройки порога срабатывания входа 1").If(FullBoard()),
        Composed(45, "POROG2", Threshold<2>, "Ошибка настройки порога срабатывания входа 2").If(FullBoard()),
        Composed(46, "CONTROLPOINT1", PointCentre<1>, "Ошибка настройки центра контрольной точки 1").If(FullBoard()).Says("Настройка контрольных точек", "Control points are writing"),
        Setter(47, "RADIUS1=%s;$", "Point1Rad", "Ошибка настройки радиуса контрольной точки 1").If(FullBoard()),
        Composed(48, "CONTROLFLAGS1", PointFlags<1>, "Ошибка настройки флагов контрольной точки 1").If(FullBoard()).Prepared(VirtualInputsSound),
        Setter(49, "CPALIAS1=%s;$", "Point1Name", "Ошибка настройки имени контрольной точки 1").If(FullBoard()),
        Setter(50, "CPTELNUM1=%s;$", "Point1Tel", "Ошибка настройки телефона контрольной точки 1").If(FullBoard()),
        Composed(51, "CONTROLPOINT2", PointCentre<2>, "Ошибка настройки центра контрольной точки 2").If(FullBoard()),

        Setter(52, "RADIUS2=%s;$", "Point2Rad", "Ошибка настройки радиуса контрольной точки 2").If(FullBoard()),
        Composed(53, "CONTROLFLAGS2", PointFlags<2>, "Ошибка настройки флагов контрольной точки 2").If(FullBoard()),
        Setter(54, "CPALIAS2=%s;$", "Point2Name", "Ошибка настройки имени контрольной точки 2").If(FullBoard()),
        Setter(55, "CPTELNUM2=%s;$", "Point2Tel", "Ошибка настройки телефона контрольной точки 2").If(FullBoard()),
        Composed(56, "CONTROLPOINT3", PointCentre<3>, "Ошибка настройки центра контрольной точки 3").If(FullBoard()),
        Setter(57, "RADIUS3=%s;$", "Point3Rad", "Ошибка настройки радиуса контрольной точки 3").If(FullBoard()),
        Composed(58, "CONTROLFLAGS3", PointFlags<3>, "Ошибка настройки флагов контрольной точки 3").If(FullBoard()),
        Setter(59, "CPALIAS3=%s;$", "Point3Name", "Ошибка настройки имени контрольной точки 3").If(FullBoard()),
        Setter(60, "CPTELNUM3=%s;$", "Point3Tel", "Ошибка настройки телефона контрольной точки 3").If(FullBoard()),
        Setter(61, "TELAKN=%s;$", "AkkNumber", "Ошибка настройки телефона для отсылки о разряде аккумулятора").If(FullBoard() && (!HardwareGated() || Fw(70))).Says("Настройка телефона для отсылки о разряде аккумулятора", "Battery phone number is writing"),
        Composed(62, "SPEEDFLAGS", SpeedFlags, "Ошибка настройки срабатывания скорости").If(FullBoard() && Fw(52)),
        Composed(63, "ACCELFLAGS", AccelFlags, "Ошибка настройки срабатывания ускорения").If(FullBoard() && Fw(52)),
        Setter(64, "ACCELPOROG=%s;$", "AccelLimit", "Ошибка настройки порога ускорения").If(FullBoard() && Fw(52)).Prepared(AccelThresholdSound),
        Setter(65, "SPEEDPOROG=%s;$", "SpeedLimit", "Ошибка настройки порога скорости").If(FullBoard() && Fw(52)).Prepared(SpeedThresholdSound),
        Composed(66, "LLSADDR", SensorAddresses, "Ошибка настройки адресов датчиков LLS").If(FullBoard() && Fw(53) && Rs485()).Says("Настройка интерфейса 485", "RS485 is writing").WrongLine("Ошибка настройки адресов датчиков LLS (%s)"),
        Composed(67, "LLSPERIOD", SensorPeriods, "Ошибка настройки периодов записи датчиков LLS").If(FullBoard() && Fw(53) && Rs485()).WrongLine("Ошибка настройки периодов записи датчиков LLS (%s)"),
        Setter(68, "CANPERIOD=%s;$", "CanPeriod", "Ошибка настройки периода записи CAN").If(FullBoard() && Fw(53)).Prepared(CanPeriodSound).SaysWhen(Can(), "Настройка интерфейса CAN", "CAN is writing").Then(Can()).WrongLine("Ошибка настройки периода записи CAN (%s)"),
        Composed(69, "CANCOMMON", CanCommon, "Ошибка настройки адресов CAN").If(FullBoard() && Fw(53) && Can()).WrongLine("Ошибка настройки адресов CAN (%s)"),
        Composed(70, "CANFUEL", CanFuel, "Ошибка настройки адресов CAN баков").If(FullBoard() && Fw(53) && Can()).WrongLine("Ошибка настройки адресов CAN баков (%s)"),
        Composed(71, "CANADD", CanAdditional, "Ошибка настройки дополнительных записей CAN").If(FullBoard() && Fw(53) && Can()).WrongLine("Ошибка настройки дополнительных записей CAN (%s)"),
        Composed(72, "CANWEIGHT", CanWeight, "Ошибка настройки записей веса CAN").If(FullBoard() && Fw(53) && Can()).WrongLine("Ошибка настройки записей веса CAN (%s)"),

        Composed(73, "TEMPADDR", TemperatureAddresses, "Ошибка настройки адресов термодатчиков 1Wire").If(Fw(55) && FullBoard()).Says("Настройка расширенного интерфейса 1Wire", "Additional configuration of 1wire is writing").WrongLine("Ошибка настройки адресов термодатчиков 1Wire (%s)"),
        Composed(74, "IBUTTOUT", ButtonOutputs, "Ошибка настройки выхода при срабатывании iButton").If(Fw(55) && FullBoard()).WrongLine("Ошибка настройки выхода при срабатывании iButton (%s)"),
        Setter(75, "TEMPPERIOD=%s;$", "TEMPERPERIOD", "Ошибка настройки периода записи температурных датчиков 1Wire").If(Fw(55) && FullBoard()).Prepared(TemperaturePeriodSound).WrongLine("Ошибка настройки периода записи температурных датчиков 1Wire (%s)"),
        Composed(76, "ONLYTEMP", OnlyTemperature, "Ошибка настройки режима работы термодатчиков 1Wire").If(Fw(55) && FullBoard()).WrongLine("Ошибка настройки режима работы термодатчиков 1Wire (%s)"),
        Setter(77, "PERIODROAMING=%s;$", "Edit3", "Ошибка настройки периода отправки в роуминге").If(Fw(56)).Says("Установка периода отправки данных в роуминге", "Roaming transmission period is writing").Prepared(RoamingPeriodSound),
        Composed(78, "ROAMINGMODE", RoamingMode, "Ошибка настройки режима экономии в роуминге").If(Fw(56)),
        Composed(79, "GLONASSMODE", ReceiverMode, "Ошибка настройки режима работы прибора с ГЛОНАСС").If(Fw(56) && FullBoard() && (Rs485() || Hw(6))).Says("Настройка режима работы прибора с ГЛОНАСС", "GLONASS mode is writing"),
        Composed(80, "RPMFILTER", RpmFilter, "Ошибка настройки использования CAN для фильтрации").If(Fw(56) && FullBoard() && Can()).Says("Настройка использования CAN для фильтрации", "CAN filtering is writing"),
        Composed(81, "IBUTTADDR", ButtonAddresses, "Ошибка настройки адресов iButton").If(Fw(56) && FullBoard()).Says("Настройка адресов iButton", "iButton addresses are writing").WrongLine("Ошибка настройки адресов iButton (%s)"),
        Composed(82, "NOSENDSMS", NoSms, "Ошибка настройки запрета отсылки SMS").If(Fw(57) && FullBoard()).Says("Настройка охранного функционала", "Security configuration is writing"),
        Composed(83, "NOMOVEOUTSET", OutputsWhenStopped, "Ошибка настройки переключения выхода").If(Fw(57) && FullBoard()),
        Setter(84, "INALIAS5=%s;$", "INALIAS5", "Ошибка настройки имени входа 5").If(Fw(71) && FullBoard()).Says("Установка имен входов 5-8", "Inputs 5..8 aliases are writing"),
        Setter(85, "INALIAS6=%s;$", "INALIAS6", "Ошибка настройки имени входа 6").If(Fw(71) && FullBoard()),
        Setter(86, "INALIAS7=%s;$", "INALIAS7", "Ошибка настройки имени входа 7").If(Fw(71) && FullBoard() && Inputs78()),
        Setter(87, "INALIAS8=%s;$", "INALIAS8", "Ошибка настройки имени входа 8").If(Fw(71) && FullBoard() && Inputs78()),
        Setter(88, "TELSMS5=%s;$", "TelNum5", "Ошибка настройки телефонного номера 5").If(Fw(71) && FullBoard()).Says("Установка телефонных номеров 5-8", "Inputs 5..8 phone numbers are writing"),
        Setter(89, "TELSMS6=%s;$", "TelNum6", "Ошибка настройки телефонного номера 6").If(Fw(71) && FullBoard()),
        Setter(90, "TELSMS7=%s;$", "TelNum7", "Ошибка настройки телефонного номера 7").If(Fw(71) && FullBoard() && Inputs78()),
        Setter(91, "TELSMS8=%s;$", "TelNum8", "Ошибка настройки телефонного номера 8").If(Fw(71) && FullBoard() && Inputs78()),
        Composed(92, "INPFLAGS5", InputFlagsHigh<5>, "Ошибка настройки режима работы входа 5").If(Fw(71) && FullBoard()).Says("Установка режима работы входов 5-8", "Inputs 5..8 flags are writing"),
        Composed(93, "INPFLAGS6", InputFlagsHigh<6>, "Ошибка настройки режима работы входа 6").If(Fw(71) && FullBoard()),
        Composed(94, "INPFLAGS7", InputFlagsHigh<7>, "Ошибка настройки режима работы входа 7").If(Fw(71) && FullBoard() && Inputs78()),
        Composed(95, "INPFLAGS8", InputFlagsHigh<8>, "Ошибка настройки режима работы входа 8").If(Fw(71) && FullBoard() && Inputs78()),
        Setter(96, "PERIODCOUNT56=%s;$", "CounterTime56", "Ошибка настройки периодов записи счётчиков 5 и 6").If(Fw(71) && FullBoard()).Says("Установка периодов записи счётчиков 5-8", "Counters 5..8 write periods are writing"),
        Setter(97, "PERIODCOUNT78=%s;$", "CounterTime78", "Ошибка настройки периодов записи счётчиков 7 и 8").If(Fw(71) && FullBoard() && Inputs78()),
        Setter(98, "RASHPERIOD=%s;$", "RASHIRPERIOD", "Ошибка настройки периодов записи записи расширителя входов").If(Fw(72) && FullBoard() && Rs485()).WrongLine("Ошибка настройки периода записи расширителя входов (неверный ответ %s)"),
    };
}

} // namespace

std::span<const TWriteRow> WriteRows001to098()
{
    // The table is built on the first call and then kept until the program ends, so the returned
    // span stays valid and later calls cost nothing. Returning a span over a local vector without
    // static would leave it dangling.
    static const std::vector<TWriteRow> rows = MakeRows();
    return rows;
}
