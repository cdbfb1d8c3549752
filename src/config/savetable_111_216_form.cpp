// The full save, entries 111 to 216: events, roaming APN, server domains,
// RS-485 and passenger flow, the SIM lists, the second SIM, stop detection,
// CAN groups and tuning tables, the door matrix, Modbus, the parallel server,
// Wi-Fi, RS-232, the alarm input, the records the feature pages compose, the
// address lists, the vehicle CAN profiles and the second modem's list.
#include "config/decoderapply_form.h"
#include "config/savetable_rows.h"
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "pages/composer.h"
#include "pages/stopdetect_form.h"
#include "vcl/vcl.h"

#include <string>

using namespace savefield;

namespace {

// ---- Window changes made while saving ----------------------------------------------

// Out-of-range stop settings go back to their defaults. The accelerometer
// option is dropped only where the hardware word decides and says it is not
// fitted: before a terminal was read the word is 0 and says nothing.
void BeforeMotion(TGpsConfForm& form)
{
    // Row 136 runs this before its fields are read, and both steps change the window itself, so
    // the MOTION record matches what the window then shows.
    StopSettingsInRange(form);
    if (form.FHardwareGated && (form.FHardwareMask & 0x20) == 0)
        SetControlChecked(form, "StopDetectAccel", false);
}

// Four dotted numbers, each cut to its low 8 bits; parts missing are 255.
void NormaliseAddress(TGpsConfForm& form, const char* edit)
{
    // Masking keeps the low byte, so a part of 300 becomes 300 - 256 = 44 rather than being
    // refused.
    const std::array<int, 4> p = ScanIPv4Field(ControlText(form, edit));
    // The result goes back into the edit because the rows read the address from the control
    // afterwards.
    SetControlText(form, edit,
                   QString::fromStdString(Format("%d.%d.%d.%d", p[0] & 255, p[1] & 255, p[2] & 255, p[3] & 255)));
}

// Attached to row 165, but it also prepares the port that row 166 reads. Row 165 therefore has to
// stay ahead of 166, or the port would be saved as typed. It runs whether or not PARALLELSERV is
// ticked; the gates on the fields decide later what is written.
void BeforeParallelServer(TGpsConfForm& form)
{
    SetControlText(form, "PARALLELPORT", QString::number(DecimalOr(ControlText(form, "PARALLELPORT"), 0)));
    NormaliseAddress(form, "PARALLELIP");
}

// Attached to row 173, which writes just the SSID, while the four addresses are used by row 176.
// Moving 176 ahead of 173 would save them before they are normalised.
void BeforeWifi(TGpsConfForm& form)
{
    for (const char* edit : {"DevIp", "Netmask", "DefGW", "DNS"})
        NormaliseAddress(form, edit);
}

// Row 193 writes the list index as it stands, so an index outside the list is moved to the first
// item beforehand.
void BeforeTacho(TGpsConfForm& form)
{
    const int mode = ControlIndex(form, "TACHOMODE");
    if (mode < 0 || mode >= ControlItemCount(form, "TACHOMODE"))
        SetControlIndex(form, "TACHOMODE", 0);
}

// ---- Named values --------------------------------------------------------------

// Four bytes 0xFF stand for "no PIN", which the decoder turns back into an
// empty field.
TSaveValue Sim2Pin(TGpsConfForm& form)
{
    const QString pin = ControlText(form, "SIM2PIN");
    // A clear EnableSim2 wins over a typed PIN: the PIN stays in the window, but the record gets
    // the four filler bytes.
    if (pin.isEmpty() || !ControlChecked(form, "EnableSim2"))
        return {"\xFF\xFF\xFF\xFF", 0};
    return {ToAnsi(pin), 0};
}

// The record kinds: every item of the list that begins with a number.
TSaveValue RecordKinds(TGpsConfForm& form)
{
    // Builds a complete record, not a single field. Items "5 a", "b" and "12 c" give
    // "COMPACT=0,5,12;$"; an empty or absent list gives "COMPACT=0;$".
    std::string record = "COMPACT=0";
    if (auto* list = form.FindControl<TListBox>(QStringLiteral("ListBox2")))
        for (int i = 0; i < list->Items().Count(); ++i) {
            int kind = 0;
            if (ScanC(ToAnsi(list->Items()[i]).c_str(), "%d", &kind) == 1)
                record += "," + std::to_string(kind);
        }
    // The record brings its own ending because the template of row 146 is a bare "%s".
    // SplitsRecord drops one "$" and then one ";" from such a value before it looks for
    // separators, so this ending passes.
    return {record + ";$", 0};
}

// The door number is a template argument because DoorMatrix keeps these functions as plain
// pointers that take the form alone, which leaves no place to pass it at run time.
template <int Door>
TSaveValue DoorFirst(TGpsConfForm& form)
{
    // Shifted by one so that no selection, index -1, is written as 0 and the first item as 1.
    return {{}, ControlIndex(form, Numbered("ComboBoxFA#", Door).c_str()) + 1};
}

// Item 8 of the first list has no second value.
template <int Door>
TSaveValue DoorSecond(TGpsConfForm& form)
{
    // The index tested here is not shifted, so this is the door whose first value is written as 9;
    // its pair in the record is "9,0" whatever the second list shows.
    if (ControlIndex(form, Numbered("ComboBoxFA#", Door).c_str()) == 8)
        return {{}, 0};
    return {{}, ControlIndex(form, Numbered("ComboBoxFAi#", Door).c_str())};
}

// ---- Rows ------------------------------------------------------------------------

std::vector<TSaveField> EventFlags(int event)
{
    std::vector<TSaveField> f;
    // The order of these names is the order of the six %d in kEventFlags; changing one without the
    // other would put a tick under the wrong flag.
    for (const char* box : {"EVENT_PLUS#", "EVENT_MINUS#", "SEND_GPRS#", "SEND_SMS#", "SEND_GOLOS#", "WRITE_POINT#"})
        f.push_back(Ticked(Numbered(box, event)));
    return f;
}

// Begins at the equals sign so that the rows can put EVENTFLAGS1, EVENTFLAGS2 and so on in front.
// The last four places are literal zeros and take no field.
const char* const kEventFlags = "=%d,%d,%d,%d,%d,%d,0,0,0,0;$";
// SplitsRecord recognises a quoted field by the characters on both sides of its %s, so a quote
// typed into one of these values keeps the whole record from being written.
const char* const kQuotedApn = "=\"%s\",\"%s\",\"%s\";$";

// Groups of edits named prefix_group, the groups in order.
std::vector<TSaveField> TuneGroups(std::initializer_list<const char*> groups,
                                   std::initializer_list<const char*> prefixes)
{
    // The group is the outer loop: ID_CONSUP, MASK_CONSUP and the rest of CONSUP come before
    // ID_MH. TuneFormat lays out its conversions in the same order, and nothing but position ties
    // the two together.
    std::vector<TSaveField> f;
    for (const char* group : groups)
        for (const char* prefix : prefixes)
            f.push_back(Text(std::string(prefix) + "_" + group));
    return f;
}

// Colons part the groups and commas the fields inside one: two groups of three give
// "%s,%s,%s:%s,%s,%s;$" after the key. Groups times fields has to equal the number of fields in
// the row, 10 x 5 = 50 for CANTUNEMAIN; a shortfall is printed as empty values and a surplus is
// dropped without a message.
std::string TuneFormat(const char* key, int groups, int fields)
{
    return std::string(key) + Repeat(Repeat("%s", fields, ","), groups, ":") + ";$";
}

// Fills the 18 conversions of CANIRMA: one tick, two values for each of eight doors, then the
// delay. The template alternates colon and comma, so the record reads
// tick:first1,second1:first2,second2 and so on to first8,second8:delay, and a comma joins the two
// values of one door.
std::vector<TSaveField> DoorMatrix()
{
    using TDoor = TSaveValue (*)(TGpsConfForm&);
    // Spelled out because a template argument cannot come from a loop variable. Doors count from 1
    // and the array from 0, hence door - 1 below.
    static const TDoor first[] = {DoorFirst<1>, DoorFirst<2>, DoorFirst<3>, DoorFirst<4>,
                                  DoorFirst<5>, DoorFirst<6>, DoorFirst<7>, DoorFirst<8>};
    static const TDoor second[] = {DoorSecond<1>, DoorSecond<2>, DoorSecond<3>, DoorSecond<4>,
                                   DoorSecond<5>, DoorSecond<6>, DoorSecond<7>, DoorSecond<8>};
    std::vector<TSaveField> f = {Ticked("CanIrmaCheck")};
    for (int door = 1; door <= 8; ++door) {
        f.push_back(Compute(first[door - 1], Numbered("ComboBoxFA#", door)));
        // DoorSecond looks at both lists, so both are named: for door 1 the text is
        // "ComboBoxFA1|ComboBoxFAi1", which FullSaveControls splits at the bar.
        f.push_back(Compute(second[door - 1], Numbered("ComboBoxFA#|", door) + Numbered("ComboBoxFAi#", door)));
    }
    f.push_back(Number("MATRIXDELAY", 0));
    return f;
}

// Makes four groups of three for the template of row 164. Just the address depends on the tick
// box: with CheckBoxMB5 clear the first group begins with "00", yet its register and coefficient
// are still written as typed.
std::vector<TSaveField> ModbusTemperatures()
{
    std::vector<TSaveField> f;
    for (int n = 5; n <= 8; ++n) {
        f.push_back(Text(Numbered("AddressMB#", n)).When(Numbered("CheckBoxMB#", n), "00"));
        f.push_back(Text(Numbered("RegisterMB#", n)));
        f.push_back(Text(Numbered("CoefficientMB#", n)));
    }
    return f;
}

// Eight pairs for the "%02X,%04X" groups of row 181. The defaults 255 and 65535 fill those widths
// exactly, as FF and FFFF.
std::vector<TSaveField> ModbusLevelSensors()
{
    std::vector<TSaveField> f;
    for (int n = 1; n <= 8; ++n) {
        f.push_back(HexNumber(Numbered("MODBUSLLSA#", n), 255));
        f.push_back(HexNumber(Numbered("MODBUSLLSR#", n), 65535));
    }
    return f;
}

// The names address grid cells as column, then row, so row 3 reads MODBUSSENSOR:1:3 to
// MODBUSSENSOR:4:3. A row made of the four defaults is written as "FF,FFFF,2,1024".
std::vector<TSaveField> ModbusSensors()
{
    std::vector<TSaveField> f;
    for (int row = 1; row <= 16; ++row) {
        f.push_back(HexNumber(Numbered("MODBUSSENSOR:1:#", row), 255));
        f.push_back(HexNumber(Numbered("MODBUSSENSOR:2:#", row), 65535));
        f.push_back(Number(Numbered("MODBUSSENSOR:3:#", row), 2));
        f.push_back(Number(Numbered("MODBUSSENSOR:4:#", row), 1024));
    }
    return f;
}

// The first eight lines of a memo of operator codes.
std::vector<TSaveField> HomeNetworks(const char* memo)
{
    // Lines the memo does not have are read as 0, so the record keeps its eight numbers.
    std::vector<TSaveField> f;
    for (int line = 0; line < 8; ++line)
        f.push_back(Line(memo, line));
    return f;
}

// Each calls its field maker with a name alone, while Number also takes a fallback, so this
// wrapper supplies the 0.
TSaveField NumberOrZero(std::string control)
{
    return Number(std::move(control), 0);
}

// A polled address row: the period, then the sixteen cells of row 1.
std::vector<TSaveField> PolledRow(const char* period, const char* grid)
{
    // Gives 17 fields: one for the %s before the colon, then sixteen from, for example,
    // MVAMADDR:0:1 to MVAMADDR:15:1.
    return Fields({{Text(period)}, Each(Text, std::string(grid) + ":#:1", 0, 15)});
}

// A row holds its number, the record template, the fields in the order of the template's
// conversions and, optionally, a window change and a composer. The order of rows matters beyond
// the layout of the saved file, because the changes attached to 165 and 173 also prepare rows 166
// and 176.
const std::vector<TSaveEntry>& Rows()
{
    static const std::vector<TSaveEntry> rows = {
        {111, "EVENTALIAS1=%s;$",    {Text("EVENT_ALIAS1")}},
        {112, "EVENTALIAS2=%s;$",    {Text("EVENT_ALIAS2")}},
        {113, "EVENTTELNUM1=%s;$",   {Text("EVENT_TELNUM1")}},
        {114, "EVENTTELNUM2=%s;$",   {Text("EVENT_TELNUM2")}},
        {115, std::string("EVENTFLAGS1") + kEventFlags, EventFlags(1)},
        {116, std::string("EVENTFLAGS2") + kEventFlags, EventFlags(2)},
        {117, std::string("APNROAMING") + kQuotedApn, {Text("RoamApn"), Text("RoamUser"), Text("RoamPassword")}},
        {118, "MAINDOMAIN=%s;$",     {Text("DOMAIN")}},
        {119, "RESDOMAIN=%s;$",      {Text("RESDOMAIN")}},
        {120, "485SPEED=%s;$",       {Text("speed485")}},
        {121, "PPADDR=%s;$",         {Text("ucPPAddrs")}},
        {122, "PPPERIOD=%s;$",       {Text("PeriodWritePP")}},
        {123, "SIM1HOME=" + Repeat("%d", 8, ",") + ";$", HomeNetworks("SIM1Operators")},
        {124, "SIM2HOME=" + Repeat("%d", 8, ",") + ";$", HomeNetworks("SIM2Operators")},
        {125, "SIM1PRIORITY=" + Repeat("%d", 16, ",") + ";$", Each(NumberOrZero, "PriorityGrid:1:#", 1, 16)},
        {126, "SIM2PRIORITY=" + Repeat("%d", 16, ",") + ";$", Each(NumberOrZero, "PriorityGrid:2:#", 1, 16)},
        {127, "SIMSELECTMODE=%d;$",  {Pick("RadioButton11=2|RadioButton10=1", "0")}},
        {128, "SIM2PERIODSEND=%s;$", {Text("SIM2Edit2")}},
        {129, "SIM2PIN=%s;$",        {Compute(Sim2Pin, "SIM2PIN|EnableSim2")}},
        {130, std::string("SIM2APNFULL") + kQuotedApn, {Text("SIM2Apn"), Text("SIM2User"), Text("SIM2Password")}},
        {131, std::string("SIM2APNROAMING") + kQuotedApn,
              {Text("SIM2RoamApn"), Text("SIM2RoamUser"), Text("SIM2RoamPassword")}},
        {132, "SIM2PERIODROAMING=%s;$", {Text("SIM2Edit3")}},
        {133, "SIM2ROAMINGMODE=%c;$", {Pick("SIM2ROAMINGMODE=R", "N")}},
        {134, "SIM2TELNUM=%s;$",     {Text("SIM2TelNum")}},
        {135, "CANECONOMY=%08X;$",   {Hex("CANEC")}},
        {136, "MOTION=%d,%d,%d,%d,%d,%d,%d;$",
              {Index("StopDetectBox"), Index("StopInputComboBox"), Ticked("StopDetectSpeed"),
               Ticked("StopDetectAccel"), Ticked("StopDetectCAN"), Value("StopSendMult"), Value("StopLLSMult")},
              BeforeMotion},
        {137, "MODETN=%d;$",         {Ticked("CheckBoxTN")}},
        {138, "DISTANCE=%d;$",       {Ticked("DISTANCE")}},
        {139, "CANACTIVE=%d;$",      {Ticked("ActiveCan")}},
        {140, "FULLONLINE=%d;$",     {Ticked("FullOnline")}},
        {141, "LLSWIDE=%d;$",        {Ticked("LLSWIDE")}},
        {142, "CANNEW=%08X,%08X,%08X,%08X,%08X;$", Each(Hex, "CAN#", 102, 106)},
        {143, "CANNOVA=%08X,%08X,%08X,%08X,%08X;$",
              {Hex("CANISOBUS"), Hex("CANADBLUE"), Hex("TYREPRESSID"), Hex("CANTACHOGRAPH"), Fixed(0xFFFFFFFF)}},
        {144, "CANALL=%d;$",         {Ticked("FULLCAN")}},
        {145, "SPEEDOUT=%c,%c;$",    {Pick("SPEEDOUT1=1", "0"), Pick("SPEEDOUT2=1", "0")}},
        {146, "%s",                  {Compute(RecordKinds, "ListBox2")}},
        {147, "IBUTTMODE=%c,%c;$",   {Pick("ButtonCARD=3|ButtonSwitching=2", "1"), Pick("CHIBUTTOUT2=2", "1")}},
        {148, "SMSFORMAT=%s;$",      {Text("SMSFORMAT")}},
        {149, "EVENTALIAS3=%s;$",    {Text("EVENT_ALIAS3")}},
        {150, "EVENTTELNUM3=%s;$",   {Text("EVENT_TELNUM3")}},
        {151, std::string("EVENTFLAGS3") + kEventFlags, EventFlags(3)},
        {152, "EVENTALIAS4=%s;$",    {Text("EVENT_ALIAS4")}},
        {153, "EVENTTELNUM4=%s;$",   {Text("EVENT_TELNUM4")}},
        {154, std::string("EVENTFLAGS4") + kEventFlags, EventFlags(4)},
        {155, "TUNECAN=%d;$",        {Pick("CanSimpleCheck=0", "1")}},
        {156, "CANSPEED=%s,%d;$",    {Text("CANSPEED"), Number("CAN2SPEED", 250000)}},
        {157, TuneFormat("CANTUNEMAIN=", 10, 5),
              TuneGroups({"CONSUP", "MH", "RPM", "COOLANT", "OIL", "DISTANCE", "FUEL", "ADBLUE", "LEVEL1", "LEVEL2"},
                         {"ID", "MASK", "START", "COEFF", "SHIFT"})},
        {158, TuneFormat("CANTUNECOMMON=", 10, 5),
              TuneGroups({"SPEED", "ACCEL", "LOAD", "RATE", "THROTTLE", "PRESSURE", "FUELTEMP", "NADDUVTEMP",
                          "NADDUVPRESS", "OILPRESS"},
                         {"ID", "MASK", "START", "COEFF", "SHIFT"})},
        {159, TuneFormat("CANTUNEBOOL=", 16, 3),
              TuneGroups({"CRUISE", "BRAKE", "CLUTCH", "PARK", "KICK", "IDLE", "DISCRET01", "DISCRET02", "DISCRET03",
                          "DISCRET04", "DISCRET05", "DISCRET06", "DISCRET07", "DISCRET08", "DISCRET09", "DISCRET10"},
                         {"ID", "MASK", "START"})},
        {160, TuneFormat("CANTUNEOTHER=", 10, 4),
              TuneGroups({"PARAM01", "PARAM02", "PARAM03", "PARAM04", "PARAM05", "PARAM06", "PARAM07", "PARAM08",
                          "PARAM09", "PARAM10"},
                         {"ID", "MASK", "START", "TYPE"})},
        {161, "PPIRMA=%d;$",         {Ticked("CheckBoxIRMA")}},
        {162, "CANIRMA=%d:%d,%d:%d,%d:%d,%d:%d,%d:%d,%d:%d,%d:%d,%d:%d,%d:%d;$", DoorMatrix()},
        {163, "P285=%d;$",           {Ticked("P285")}},
        {164, TuneFormat("MODBUSTEMP1=", 4, 3), ModbusTemperatures()},
        {165, "PARALLELIP=%s;$",     {Text("PARALLELIP").When("PARALLELSERV", "255.255.255.255")}, BeforeParallelServer},
        {166, "PARALLELPORT=%s;$",   {Text("PARALLELPORT").When("PARALLELSERV", "0")}},
        {167, "PARALLELDOMAIN=%s;$", {Text("PARALLELDOMAIN").When("PARALLELSERV", "")}},
        {168, "TID=%s;$",            {Text("TID")}},
        {169, "MAINTRANSPORT=%d;$",  {Index("MAINTRANSPORT")}},
        {170, "PARALLELTRANSPORT=%d;$", {Index("PARALLELTRANSPORT")}},
        {171, "CAMERAPERIOD=%d;$",   {Number("CAMERAPERIOD", 600)}},
        {172, "RFIDMASK=%llX;$",     {Hex64("RFIDMASK")}},
        {173, "WIFISSID=%s;$",       {Text("SSID")}, BeforeWifi},
        {174, "WIFIKEY=%s;$",        {Text("WiFiKey")}},
        {175, "WIFIPERIODSEND=%s;$", {Text("WiFiPeriodSend")}},
        {176, "WIFICONF=%d,%d,%d,%d,%d:%s:%s:%s:%s:%d;$",
              {Ticked("rbDHCPIp"), Index("AuthType"), Index("NetType"), Index("EncryptMode"), Index("Channel"),
               Text("DevIp"), Text("Netmask"), Text("DefGW"), Text("DNS"), Ticked("WiFiOpenNet")}},
        {177, "RS232MODE=%d;$",      {Index("RS232MODE")}},
        {178, "RS232SPEED=%d;$",     {Number("RS232SPEED", 115200)}},
        {179, "MODBUSID=%s;$",       {Text("MODBUSID").When("MODBUSIDREAD", "00")}},
        {180, "MODBUSFORMAT=%d;$",   {Index("MODBUSFORMAT")}},
        {181, "MODBUSLSA=" + Repeat("%02X,%04X", 8, ":") + ";$", ModbusLevelSensors()},
        {182, "MODBUSLSPERIOD=%d;$", {Number("MODBUSLSPERIOD", 0)}},
        {183, "MODBUSSENCONF=" + Repeat("%02X,%04X,%d,%d", 16, ":") + ";$", ModbusSensors()},
        {184, "MODBUSSENPERIOD=%d;$", {Number("MODBUSSENPERIOD", 0)}},
        {185, "ALARM=%d,%d,%d,%d;$", {Index("ALARMIN"), Index("ALARMSTATE"), Ticked("ALARMOUT1"), Ticked("ALARMOUT2")}},
        {186, "ADAPTIVESENS=%d;$",   {Number("ADAPTIVESENS", 100)}},
        {187, "%s$",                 {Text("CAMERACONFIG")}, nullptr, ZD_SAVE_COMPOSER(CheckListBoxCam1Click)},
        {188, "ZDHIP=%d;$",          {Ticked("ZDHIP")}},
        {189, "APCOUT485=%d;$",      {Ticked("HISENSE")}},
        {190, "SDDEBUG=%d,%d;$",     {Index("SDDEBUG1"), Ticked("SDDEBUG2")}},
        {191, "NTRIP=%d,%s,%s,%s,%s;$",
              {Index("NTRIPMODE"), Text("NTRIPADDR"), Text("NTRIPPORT"), Text("NTRIPUSER"), Text("NTRIPPASS")}},
        {192, "BLEADDR=" + Repeat("%d", 8, ",") + ";$", Each(NumberOrZero, "BLEADDR#", 1, 8)},
        {193, "TACHOMODE=%d;$",      {Index("TACHOMODE")}, BeforeTacho},
        {194, "%s$",                 {Text("STRUNACONF")}, nullptr, ZD_SAVE_COMPOSER(STRUNAA0Change)},
        {195, "TRKADDR=" + Repeat("%s", 16, ",") + ";$", Each(Text, "TRKADDR:#:1", 0, 15)},
        {196, "RS232FORMAT=%d;$",    {Index("RS232FORMAT")}},
        {197, "%s$",                 {Items("ListBoxVO")}, nullptr, ZD_SAVE_COMPOSER(EVENT_PLUS7Click)},
        {198, "%s$",                 {Items("ListBoxRPM")}},
        {199, "EVENTTELNUM6=%s;$",   {Text("EVENT_TELNUM6")}},
        {200, "EVENTALIAS6=%s;$",    {Text("EVENT_ALIAS6")}},
        {201, std::string("EVENTFLAGS6") + kEventFlags, EventFlags(6)},
        {202, "%s$",                 {Text("IGLACONF")}, nullptr, ZD_SAVE_COMPOSER(IGLAF0Click)},
        {203, "MVAM=%s:" + Repeat("%s", 16, ",") + ";$", PolledRow("MVAMPERIOD", "MVAMADDR")},
        {204, "MVKZ=%s:" + Repeat("%s", 16, ",") + ";$", PolledRow("MVKZPERIOD", "MVKZADDR")},
        {205, "%s$",                 {Text("CANCON")}, nullptr, ZD_SAVE_COMPOSER(CANAID_0Change)},
        {206, "%s$",                 {NonEmptyItems("CANCAR")}},
        {207, "%s$",                 {Text("IRIDIUMCONF")}, nullptr, ZD_SAVE_COMPOSER(IRIDTransferPeriodClick)},
        {208, "IVE50CONF=%d,%s;",    {Number("IVEPeriod", 0), Text("IVEAddrss")}},
        {209, "%s$",                 {Text("MODBUSEXT")}, nullptr, ZD_SAVE_COMPOSER(MODBUSSENSORClick)},
        {210, "SENDALL=%d,%d;$",     {Ticked("SENDALL"), Ticked("SENDALLWIFI")}},
        {211, "%s$",                 {Items("ListBox2Modem")}, nullptr, ZD_SAVE_COMPOSER(MODEM2TELNUMChange)},
        {212, "%s$",                 {Text("VEHICLEDATA")}, nullptr, ZD_SAVE_COMPOSER(VINChange)},
        {213, "%s$",                 {Text("GONETSCONF")}, nullptr, ZD_SAVE_COMPOSER(GonetsConf_SendingPeriodChange)},
        {214, "%s $",                {Text("CANEXT")}, nullptr, ZD_SAVE_COMPOSER(CANEXTGRIDClick)},
        {215, "CANIRMASPEED=%s;$",   {Text("CANIRMASPEED")}},
        {216, "BLEADVMASK=%s;$",     {Pick("BLEADVMASK=t", "MV")}},
    };
    return rows;
}

} // namespace

// The span points into the static vector of Rows, which lives until the program ends, so it stays
// valid after the return.
std::span<const TSaveEntry> FullSaveEntries111To216()
{
    return Rows();
}
