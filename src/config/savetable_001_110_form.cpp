// The full save, entries 1 to 110: identity, servers and GPRS, inputs 1 to 4,
// analog inputs, the three control points, thresholds, fuel-level sensors,
// CAN identifiers, 1-Wire sensors, roaming, the receiver mode, inputs 5 to 8
// and the three dynamic points.
#include "config/decoderapply_form.h"
#include "config/savetable_rows.h"
#include "core/frame/gpsconfform.h"

#include <string>

using namespace savefield;

namespace {

// ---- Window changes before the control points and the dynamic points ----------

void ZeroWhenEmpty(TGpsConfForm& form, const std::string& edit)
{
    if (ControlText(form, edit.c_str()).isEmpty())
        SetControlText(form, edit.c_str(), QStringLiteral("0"));
}

// Empty coordinates become 0 and an empty radius 50; the fractions of a
// minute are padded to five digits, so the edits show what is saved.
void NormalisePoint(TGpsConfForm& form, int point)
{
    // The two fraction edits are in this list too, so an empty one becomes "0" here and "00000" in
    // the padding loop below.
    for (const char* part : {"Point#Latd", "Point#Lond", "Point#Latm", "Point#Lonm", "Point#Latmm", "Point#Lonmm"})
        ZeroWhenEmpty(form, Numbered(part, point));
    const std::string radius = Numbered("Point#Rad", point);
    if (ControlText(form, radius.c_str()).isEmpty())
        SetControlText(form, radius.c_str(), QStringLiteral("50"));
    for (const char* part : {"Point#Latmm", "Point#Lonmm"}) {
        const std::string edit = Numbered(part, point);
        const QString text = ControlText(form, edit.c_str());
        // The digits are decimals of a minute, so the zeros go on the right: "5" means half a
        // minute and becomes "50000". Coordinate adds this text as a whole number, and unpadded it
        // would add 5 instead of 50000.
        if (text.size() < 5)
            SetControlText(form, edit.c_str(), text.leftJustified(5, QLatin1Char('0')));
    }
}

// Hook of the CONTROLPOINT1 row. It fills the PointTime edits of all three control points at once,
// before the CONTROLFLAGS rows read them; coordinates and radii are done point by point.
void BeforePoint1(TGpsConfForm& form)
{
    for (int point = 1; point <= 3; ++point)
        ZeroWhenEmpty(form, Numbered("PointTime#", point));
    NormalisePoint(form, 1);
}

// A row's hook takes nothing but the form, so the point number is a template argument. The
// PointTime edits are left alone here, as BeforePoint1 has already handled them.
template <int Point>
void BeforePoint(TGpsConfForm& form)
{
    NormalisePoint(form, Point);
}

// An empty stay time would make the terminal ignore the whole record.
void BeforeDynamicPoints(TGpsConfForm& form)
{
    // Named by the DPFLAGS1 row alone; the loop covers all three points, so the DPFLAGS2 and
    // DPFLAGS3 rows need no hook.
    for (int point = 1; point <= 3; ++point)
        ZeroWhenEmpty(form, Numbered("DPointTime#", point));
}

// ---- Named values --------------------------------------------------------------

// Degrees × 10,000,000 + minutes × 100,000 + the fraction of a minute.
TSaveValue Coordinate(TGpsConfForm& form, int point, const char* axis)
{
    // axis is "Lat" or "Lon": point 1 with "Lat" reads Point1Latd, Point1Latm and Point1Latmm.
    const std::string base = Numbered("Point#", point) + axis;
    const long long degrees = DecimalOr(ControlText(form, (base + "d").c_str()), 0);
    const long long minutes = DecimalOr(ControlText(form, (base + "m").c_str()), 0);
    const long long fraction = DecimalOr(ControlText(form, (base + "mm").c_str()), 0);
    // 55 degrees, 45 minutes and the fraction "12345" give 550000000 + 4500000 + 12345 =
    // 554512345. The factor 100000 leaves room for just five fraction digits, the width
    // NormalisePoint pads to. The text half of the value stays empty, because the row prints a %d.
    return {{}, degrees * 10000000 + minutes * 100000 + fraction};
}

template <int Point>
TSaveValue Latitude(TGpsConfForm& form)
{
    return Coordinate(form, Point, "Lat");
}

template <int Point>
TSaveValue Longitude(TGpsConfForm& form)
{
    return Coordinate(form, Point, "Lon");
}

// Counterpart of the numeric values: the text is filled and the number is 0, for rows that print a
// %c.
TSaveValue Letter(bool on, const char* yes, const char* no)
{
    return {on ? yes : no, 0};
}

TSaveValue WriteMode(TGpsConfForm& form)
{
    return Letter(ControlIndex(form, "WriteMethod") == 1, "A", "N");
}

TSaveValue AnalogMode(TGpsConfForm& form)
{
    return Letter(ControlIndex(form, "AnalogMethod") == 1, "F", "V");
}

TSaveValue NoSmsLevel(TGpsConfForm& form)
{
    // Tests against 0, where WriteMode and AnalogMode test for 1: index 2 gives "1" here but the
    // second letter there.
    return Letter(ControlIndex(form, "NOSMSLEVEL") != 0, "1", "0");
}

// The receiver mode: the first selected button counts; without OUT485GPS the
// GLONASS priority has no number of its own.
TSaveValue ReceiverMode(TGpsConfForm& form)
{
    struct TChoice {
        const char* Button;
        int Mode;
    };
    // The same button has two numbers: GPSPrior is 2 with OUT485GPS ticked and 5 without it.
    static const TChoice withOutput[] = {{"GLONASSPrior", 1}, {"GPSPrior", 2}, {"GLONASSOnly", 3}, {"GPSOnly", 4}};
    static const TChoice without[] = {{"GPSPrior", 5}, {"GLONASSOnly", 6}, {"GPSOnly", 7}};
    const bool output = ControlChecked(form, "OUT485GPS");
    // The arrays have 4 and 3 elements and thus different types; the explicit spans give both
    // branches of ?: one type.
    for (const TChoice& c : output ? std::span<const TChoice>(withOutput) : std::span<const TChoice>(without))
        if (ControlChecked(form, c.Button))
            return {{}, c.Mode};
    // Reached when no listed button is checked, which includes GLONASSPrior checked while
    // OUT485GPS is not.
    return {{}, 0};
}

// ---- Rows ------------------------------------------------------------------------

std::vector<TSaveField> InputFlags(int input, const std::string& modes, const char* otherwise)
{
    // The six fields meet the six conversions of kInputFlags in this order: four %d, the mode
    // letter as %c, then %d for RS485. Moving one shifts the values behind it.
    return {Index(Numbered("InputBox#", input)), Ticked(Numbered("GPRS#", input)), Ticked(Numbered("SMS#", input)),
            Ticked(Numbered("Golos#", input)),   Pick(modes, otherwise),       Ticked(Numbered("RS485_#", input))};
}

// Serves inputs 1, 2 and 4. Input 1 gives "FREQ1=F|RadioButton1=A|CheckBox1=B" with "C" for the
// remaining case. Input 3 spells out its own list, with TempBox3 for "C" and "A" as the rest;
// inputs 5 to 8 have shorter lists, with "A" or "B" as the rest.
std::vector<TSaveField> ModeABC(int input)
{
    return InputFlags(input, Numbered("FREQ#=F|", input) + Numbered("RadioButton#=A|", input) + Numbered("CheckBox#=B", input),
                      "C");
}

// Begins at the "=", since the rows put INPFLAGS and the number in front. They wrap that name in
// std::string, because two char pointers cannot be added. The three zeros are fixed text and take
// no field.
const char* const kInputFlags = "=%d,%d,%d,%d,%c,%d,0,0,0;$";

// Eleven fields for the CONTROLFLAGS format: eight %d from the boxes, %s for the time, %d for each
// of the two lists. A box added here needs a conversion in all three CONTROLFLAGS rows.
std::vector<TSaveField> PointFlags(int point)
{
    std::vector<TSaveField> f;
    for (const char* box : {"Point#InOut", "Point#OutOut", "Point#InOut2", "Point#OutOut2", "Point#InGPRS",
                            "Point#OutGPRS", "Point#InSMS", "Point#OutSMS"})
        f.push_back(Ticked(Numbered(box, point)));
    f.push_back(Text(Numbered("PointTime#", point)));
    f.push_back(Index(Numbered("VirtInInCP#", point)));
    f.push_back(Index(Numbered("VirtInOutCP#", point)));
    return f;
}

// latitude and longitude must be instantiated for the same number as point, as in PointPlace(2,
// Latitude<2>, Longitude<2>); point itself only names the controls.
std::vector<TSaveField> PointPlace(int point, TSaveCompute latitude, TSaveCompute longitude)
{
    const std::string p = Numbered("Point#", point);
    // The "|" strings name the edits that each computed value reads, three per axis. The order
    // number, NS, number, EW matches "%d,%s,%d,%s".
    return {Compute(latitude, p + "Latd|" + p + "Latm|" + p + "Latmm"), Text(p + "NS"),
            Compute(longitude, p + "Lond|" + p + "Lonm|" + p + "Lonmm"), Text(p + "EW")};
}

// Like PointFlags but with 13 fields: two more lists, DPointset and DPointclr, come between the
// time and the VirtIn lists. The number ends the control name here (DPointInOut1), while it sits
// inside it for the control points (Point1InOut).
std::vector<TSaveField> DynamicPointFlags(int point)
{
    std::vector<TSaveField> f;
    for (const char* box : {"DPointInOut#", "DPointOutOut#", "DPointInOut2#", "DPointOutOut2#", "DPointInGPRS#",
                            "DPointOutGPRS#", "DPointInSMS#", "DPointOutSMS#"})
        f.push_back(Ticked(Numbered(box, point)));
    f.push_back(Text(Numbered("DPointTime#", point)));
    for (const char* list : {"DPointset#", "DPointclr#", "VirtInInDP#", "VirtInOutDP#"})
        f.push_back(Index(Numbered(list, point)));
    return f;
}

// kind is a field maker such as Text or Hex64. For LLSADDR, field 3 is LLSAddr3 with the gate LLS3
// and the text "255". count has to equal the number given to Repeat in the row's format: 8 for
// LLSADDR and TEMPADDR, 4 for IBUTTADDR.
std::vector<TSaveField> Gated(TSaveField (*kind)(std::string), const char* control, const char* gate, int count,
                              const char* gated)
{
    std::vector<TSaveField> f;
    for (int n = 1; n <= count; ++n)
        f.push_back(kind(Numbered(control, n)).When(Numbered(gate, n), gated));
    return f;
}

// The vector is a function-local static, built on the first call and then handed out unchanged, so
// the order of static initialisation between source files does not matter.
const std::vector<TSaveEntry>& Rows()
{
    // A row holds number, format and fields, plus a hook in rows 45, 50, 55 and 102. The fields
    // must match the conversions in count, order and kind. Row order also matters for the window:
    // the CONTROLPOINT1 hook puts "50" into an empty Point1Rad before RADIUS1 reads it, and row
    // 102 fills the DPointTime edits that rows 103 and 104 print. Each() takes the first and the
    // last number, so 0 to 9 gives the ten CANWEIGHT values.
    static const std::vector<TSaveEntry> rows = {
        {  1, "PASSWORD=%s;$",       {Text("Edit6")}},
        {  2, "TELNUM=%s;$",         {Text("TelNum")}},
        {  3, "IP=%s;$",             {Text("ip")}},
        {  4, "PORT=%s;$",           {Text("port")}},
        {  5, "PERIODWR=%s;$",       {Text("Edit1")}},
        {  6, "PERIODANALOG=%s;$",   {Text("AnalogTime")}},
        {  7, "PERIODSEND=%s;$",     {Text("Edit2")}},
        {  8, "ALIAS=%s;$",          {Text("Alias")}},
        {  9, "PIN=%s;$",            {Text("PIN")}},
        { 10, "APNFULL=\"%s\",\"%s\",\"%s\";$", {Text("Apn"), Text("User"), Text("Password")}},
        { 11, "MODEWR=%c;$",         {Compute(WriteMode, "WriteMethod")}},
        { 12, "INALIAS1=%s;$",       {Text("INALIAS1")}},
        { 13, "INALIAS2=%s;$",       {Text("INALIAS2")}},
        { 14, "INALIAS3=%s;$",       {Text("INALIAS3")}},
        { 15, "INALIAS4=%s;$",       {Text("INALIAS4")}},
        { 16, "TELSMS1=%s;$",        {Text("TelNum1")}},
        { 17, "TELSMS2=%s;$",        {Text("TelNum2")}},
        { 18, "TELSMS3=%s;$",        {Text("TelNum3")}},
        { 19, "TELSMS4=%s;$",        {Text("TelNum4")}},
        { 20, std::string("INPFLAGS1") + kInputFlags, ModeABC(1)},
        { 21, std::string("INPFLAGS2") + kInputFlags, ModeABC(2)},
        { 22, std::string("INPFLAGS3") + kInputFlags, InputFlags(3, "FREQ3=F|RadioButton3=A|CheckBox3=B|TempBox3=C", "A")},
        { 23, std::string("INPFLAGS4") + kInputFlags, ModeABC(4)},
        { 24, "MODE1=%d;$",          {Pick("StaticBox=0", "1")}},
        { 25, "MODEWIDE=%d;$",       {Ticked("WideWrite")}},
        { 26, "TELUP1=%s;$",         {Text("TelUp1")}},
        { 27, "TELUP2=%s;$",         {Text("TelUp2")}},
        { 28, "RINGOUT=%c;$",        {Pick("RingOut=Y", "N")}},
        { 29, "ONLYBUTTON=%c;$",     {Pick("iButtonCheck=Y", "N")}},
        { 30, "RESIP=%s;$",          {Text("RESIP").When("RESSERV", "255.255.255.255")}},
        { 31, "RESPORT=%s;$",        {Text("RESPORT").When("RESSERV", "0")}},
        { 32, "MICAMP=%d;$",         {Value("MicAmp")}},
        { 33, "DYNAMP=%d;$",         {Value("DynAmp")}},
        { 34, "PERIODCOUNT12=%s;$",  {Text("CounterTime")}},
        { 35, "PERIODCOUNT34=%s;$",  {Text("CounterTime34")}},
        { 36, "MODEAD1=%c;$",        {Pick("AnalogWrite1=D", "A")}},
        { 37, "MODEAD2=%c;$",        {Pick("AnalogWrite2=D", "A")}},
        { 38, "MODEANALOG=%c;$",     {Compute(AnalogMode, "AnalogMethod")}},
        { 39, "PERIODUSR1=%s;$",     {Text("Usr1")}},
        { 40, "PERIODUSR2=%s;$",     {Text("Usr2")}},
        { 41, "ALEVEL1=%s;$",        {Text("Ain1")}},
        { 42, "ALEVEL2=%s;$",        {Text("Ain2")}},
        { 43, "POROG1=%d;$",         {Value("Porog1")}},
        { 44, "POROG2=%d;$",         {Value("Porog2")}},
        { 45, "CONTROLPOINT1=%d,%s,%d,%s;$", PointPlace(1, Latitude<1>, Longitude<1>), BeforePoint1},
        { 46, "RADIUS1=%s;$",        {Text("Point1Rad")}},
        { 47, "CONTROLFLAGS1=%d,%d,%d,%d,%d,%d,%d,%d,%s,%d,%d;$", PointFlags(1)},
        { 48, "CPALIAS1=%s;$",       {Text("Point1Name")}},
        { 49, "CPTELNUM1=%s;$",      {Text("Point1Tel")}},
        { 50, "CONTROLPOINT2=%d,%s,%d,%s;$", PointPlace(2, Latitude<2>, Longitude<2>), BeforePoint<2>},
        { 51, "RADIUS2=%s;$",        {Text("Point2Rad")}},
        { 52, "CONTROLFLAGS2=%d,%d,%d,%d,%d,%d,%d,%d,%s,%d,%d;$", PointFlags(2)},
        { 53, "CPALIAS2=%s;$",       {Text("Point2Name")}},
        { 54, "CPTELNUM2=%s;$",      {Text("Point2Tel")}},
        { 55, "CONTROLPOINT3=%d,%s,%d,%s;$", PointPlace(3, Latitude<3>, Longitude<3>), BeforePoint<3>},
        { 56, "RADIUS3=%s;$",        {Text("Point3Rad")}},
        { 57, "CONTROLFLAGS3=%d,%d,%d,%d,%d,%d,%d,%d,%s,%d,%d;$", PointFlags(3)},
        { 58, "CPALIAS3=%s;$",       {Text("Point3Name")}},
        { 59, "CPTELNUM3=%s;$",      {Text("Point3Tel")}},
        { 60, "TELAKN=%s;$",         {Text("AkkNumber")}},
        { 61, "SPEEDFLAGS=%d,%d,%d;$", {Ticked("SpeedLiminOut1"), Ticked("SpeedLimitOut2"), Fixed(0)}},
        { 62, "ACCELFLAGS=%d,%d,%d;$", {Ticked("AccelLimitOut1"), Ticked("AccelLimitOut2"), Fixed(0)}},
        { 63, "ACCELPOROG=%s;$",     {Text("AccelLimit")}},
        { 64, "SPEEDPOROG=%s;$",     {Text("SpeedLimit")}},
        { 65, "LLSADDR=" + Repeat("%s", 8, ",") + ";$", Gated(Text, "LLSAddr#", "LLS#", 8, "255")},
        { 66, "LLSPERIOD=%s,%s;$",   {Text("LLSPeriod1234"), Text("LLSPeriod5678")}},
        { 67, "CANPERIOD=%s;$",      {Text("CanPeriod")}},
        { 68, "CANCOMMON=" + Repeat("%08X", 8, ",") + ";$", Each(Hex, "CAN#", 1, 8)},
        { 69, "CANFUEL=" + Repeat("%08X", 6, ",") + ";$", Each(Hex, "FuelGrid:0:#", 1, 6)},
        { 70, "CANADD=%08X,%d,%08X,%d,%08X,%d,%08X,%d;$",
              {Hex("CANADD1"), Value("CANSHIFT1"), Hex("CANADD2"), Value("CANSHIFT2"),
               Hex("CANADD3"), Value("CANSHIFT3"), Hex("CANADD4"), Value("CANSHIFT4")}},
        { 71, "CANWEIGHT=" + Repeat("%08X", 10, ",") + ";$", Each(Hex, "AxisGrid:0:#", 0, 9)},
        { 72, "TEMPADDR=" + Repeat("%012LX", 8, ",") + ";$", Gated(Hex64, "temper#id", "temper#ch", 8, "0")},
        { 73, "IBUTTOUT=%c,%c;$",    {Pick("IBUTTOUT1=Y", "N"), Pick("IBUTTOUT2=Y", "N")}},
        { 74, "TEMPPERIOD=%s;$",     {Text("TEMPERPERIOD")}},
        { 75, "ONLYTEMP=%c;$",       {Pick("OnlyTemp=Y", "N")}},
        { 76, "PERIODROAMING=%s;$",  {Text("Edit3")}},
        { 77, "ROAMINGMODE=%c;$",    {Pick("ROAMINGMODE=R", "N")}},
        { 78, "GLONASSMODE=%d;$",    {Compute(ReceiverMode, "OUT485GPS|GLONASSPrior|GPSPrior|GLONASSOnly|GPSOnly")}},
        { 79, "RPMFILTER=%c;$",      {Pick("RPMFILTER=3", "0")}},
        { 80, "IBUTTADDR=" + Repeat("%012LX", 4, ",") + ";$", Gated(Hex64, "IBUTTID#", "iButton#ch", 4, "0")},
        { 81, "NOSENDSMS=%c,%c;$",   {Pick("NOSMS=1", "0"), Compute(NoSmsLevel, "NOSMSLEVEL")}},
        { 82, "NOMOVEOUTSET=%c,%c,%c,%c;$",
              {Pick("OFFOut1=1", "0"), Pick("ONOut1=1", "0"), Pick("OFFOut2=1", "0"), Pick("ONOut2=1", "0")}},
        { 83, "INALIAS5=%s;$",       {Text("INALIAS5")}},
        { 84, "INALIAS6=%s;$",       {Text("INALIAS6")}},
        { 85, "INALIAS7=%s;$",       {Text("INALIAS7")}},
        { 86, "INALIAS8=%s;$",       {Text("INALIAS8")}},
        { 87, "TELSMS5=%s;$",        {Text("TelNum5")}},
        { 88, "TELSMS6=%s;$",        {Text("TelNum6")}},
        { 89, "TELSMS7=%s;$",        {Text("TelNum7")}},
        { 90, "TELSMS8=%s;$",        {Text("TelNum8")}},
        { 91, std::string("INPFLAGS5") + kInputFlags, InputFlags(5, "FREQ5=F|CheckBox5=B", "A")},
        { 92, std::string("INPFLAGS6") + kInputFlags, InputFlags(6, "FREQ6=F|CheckBox6=B", "A")},
        { 93, std::string("INPFLAGS7") + kInputFlags, InputFlags(7, "FREQ7=F|RadioButton7=A", "B")},
        { 94, std::string("INPFLAGS8") + kInputFlags, InputFlags(8, "FREQ8=F|RadioButton8=A", "B")},
        { 95, "PERIODCOUNT56=%s;$",  {Text("CounterTime56")}},
        { 96, "PERIODCOUNT78=%s;$",  {Text("CounterTime78")}},
        { 97, "RASHPERIOD=%s;$",     {Text("RASHIRPERIOD")}},
        { 98, "RASHFLAGS=%d,0,0,0,0,0,0,0;$", {Ticked("RASHIRWRITE")}},
        { 99, "DPRADIUS1=%s;$",      {Text("DPointRad1")}},
        {100, "DPRADIUS2=%s;$",      {Text("DPointRad2")}},
        {101, "DPRADIUS3=%s;$",      {Text("DPointRad3")}},
        {102, "DPFLAGS1=%d,%d,%d,%d,%d,%d,%d,%d,%s,%d,%d,%d,%d;$", DynamicPointFlags(1), BeforeDynamicPoints},
        {103, "DPFLAGS2=%d,%d,%d,%d,%d,%d,%d,%d,%s,%d,%d,%d,%d;$", DynamicPointFlags(2)},
        {104, "DPFLAGS3=%d,%d,%d,%d,%d,%d,%d,%d,%s,%d,%d,%d,%d;$", DynamicPointFlags(3)},
        {105, "DPALIAS1=%s;$",       {Text("DPointName1")}},
        {106, "DPALIAS2=%s;$",       {Text("DPointName2")}},
        {107, "DPALIAS3=%s;$",       {Text("DPointName3")}},
        {108, "DPTELNUM1=%s;$",      {Text("DPointTel1")}},
        {109, "DPTELNUM2=%s;$",      {Text("DPointTel2")}},
        {110, "DPTELNUM3=%s;$",      {Text("DPointTel3")}},
    };
    return rows;
}

} // namespace

// The span stays valid until the static vector is destroyed at program exit, since nothing changes
// the vector after it is built.
std::span<const TSaveEntry> FullSaveEntries001To110()
{
    return Rows();
}
