/*
 * Decides which typed characters a form field accepts. KeyFilterTable ties field names to a
 * filter, and JudgeKey takes a filter and one key and answers pass, drop or illegal layout;
 * joining the two is up to the caller. The layout test comes before the character rules, so for
 * the filters named by NeedsUsLayout a non-ASCII key is told apart from one that is merely not
 * allowed. LayoutIdForLocale stands apart and turns a locale into a Windows keyboard layout
 * number. Nothing here keeps changing state: the tables are constant and built once.
 */
#include "core/protection/keyfilters.h"



namespace {

constexpr const char* Numbers = "EditKeyPress";
constexpr const char* Ips = "ipKeyPress";
constexpr const char* Phones = "Point1TelKeyPress";
constexpr const char* Passwords = "PassEdit";
constexpr const char* Apns = "ApnKeyPress";
constexpr const char* Names = "INALIAS1KeyPress";
constexpr const char* Addresses = "TRKADDRKeyPress";

// Only ASCII digits count; digits of other scripts, such as U+0661, fail.
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Unaccented ASCII letters only: the Cyrillic letter that looks like a Latin a is U+0430 and
// fails.
bool IsLatin(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Control codes that arrive as characters: 3 is Ctrl+C, 8 is Backspace and 22 is Ctrl+V. Without
// them a filter built on digits would block copying, deleting and pasting. JudgeKey sees only the
// Ctrl+V key, not the text it pastes.
bool IsEditingKey(char16_t c)
{
    return c == 3 || c == 8 || c == 22;
}

} // namespace

// The table is a local static, built at the first call and kept to the end of the program, so the
// returned reference stays valid.
const std::vector<TKeyFilterRow>& KeyFilterTable()
{
    using F = TKeyFilter;
    // A row holds a field name, its filter and a third name that has no effect on JudgeKey. The
    // filter alone sets the rule: User and Apn carry different third names but share the Apn
    // filter, so they accept the same keys.
    static const std::vector<TKeyFilterRow> table = {
        // numbers: simple view, SIM pages, modem 2, Wi-Fi, recording, server,
        // voice, inputs, analog inputs, control points
        {"Edit11", F::Number, Numbers}, {"port1", F::Number, Numbers}, {"PIN1", F::Number, Numbers},
        {"Edit21", F::Number, Numbers}, {"SIM2PIN1", F::Number, Numbers}, {"SIM2Edit21", F::Number, Numbers},
        {"PIN", F::Number, Numbers}, {"Edit2", F::Number, Numbers}, {"Edit3", F::Number, Numbers},
        {"SIM2PIN", F::Number, Numbers}, {"SIM2Edit2", F::Number, Numbers}, {"SIM2Edit3", F::Number, Numbers},
        {"MODEM2PIN", F::Number, Numbers}, {"MODEM2PERIODSEND", F::Number, Numbers},
        {"MODEM2PORT", F::Number, Numbers}, {"MODEM2RESPORT", F::Number, Numbers},
        {"WiFiPeriodSend", F::Number, Numbers}, {"Edit1", F::Number, Numbers},
        {"port", F::Number, Numbers}, {"RESPORT", F::Number, Numbers}, {"PARALLELPORT", F::Number, Numbers},
        {"TelUp1", F::Number, Numbers}, {"TelUp2", F::Number, Numbers},
        {"CounterTime", F::Number, Numbers}, {"CounterTime34", F::Number, Numbers},
        {"CounterTime56", F::Number, Numbers}, {"CounterTime78", F::Number, Numbers},
        {"Ain1", F::Number, Numbers}, {"Usr1", F::Number, Numbers}, {"Ain2", F::Number, Numbers},
        {"Usr2", F::Number, Numbers}, {"AnalogTime", F::Number, Numbers},
        {"PointTime1", F::Number, Numbers}, {"PointTime2", F::Number, Numbers}, {"PointTime3", F::Number, Numbers},
        {"DPointTime1", F::Number, Numbers}, {"DPointTime2", F::Number, Numbers},
        {"DPointTime3", F::Number, Numbers},
        // IP addresses: simple view, modem 2, Wi-Fi, server
        {"ip1", F::Ip, Ips}, {"MODEM2IP", F::Ip, Ips}, {"MODEM2RESIP", F::Ip, Ips},
        {"DevIp", F::Ip, Ips}, {"Netmask", F::Ip, Ips}, {"DefGW", F::Ip, Ips}, {"DNS", F::Ip, Ips},
        {"ip", F::Ip, Ips}, {"RESIP", F::Ip, Ips}, {"PARALLELIP", F::Ip, Ips},
        // phone numbers
        {"TelNum_1", F::Phone, Phones}, {"SIM2TelNum_1", F::Phone, Phones},
        {"TelNum", F::Phone, Phones}, {"SIM2TelNum", F::Phone, Phones},
        {"MODEM2TELNUM", F::Phone, Phones}, {"MODEM2DIAL", F::Phone, Phones},
        {"TelNum1", F::Phone, Phones}, {"TelNum2", F::Phone, Phones}, {"TelNum3", F::Phone, Phones},
        {"TelNum4", F::Phone, Phones}, {"TelNum5", F::Phone, Phones}, {"TelNum6", F::Phone, Phones},
        {"TelNum7", F::Phone, Phones}, {"TelNum8", F::Phone, Phones},
        {"TelNum11", F::Phone, Phones}, {"TelNum21", F::Phone, Phones},
        {"EVENT_TELNUM1", F::Phone, Phones}, {"EVENT_TELNUM2", F::Phone, Phones},
        {"EVENT_TELNUM3", F::Phone, Phones}, {"EVENT_TELNUM4", F::Phone, Phones},
        {"EVENT_TELNUM5", F::Phone, Phones}, {"EVENT_TELNUM6", F::Phone, Phones},
        {"EVENT_TELNUM7", F::Phone, Phones}, {"EVENT_TELNUM8", F::Phone, Phones},
        {"VOPERIOD", F::Phone, Phones}, {"Edit4_", F::Phone, Phones},
        {"Point1Tel", F::Phone, Phones}, {"Point2Tel", F::Phone, Phones}, {"Point3Tel", F::Phone, Phones},
        {"DPointTel1", F::Phone, Phones}, {"DPointTel2", F::Phone, Phones}, {"DPointTel3", F::Phone, Phones},
        {"AkkNumber", F::Phone, Phones},
        // passwords: data server (simple view, server page), protection
        {"Edit61", F::Password, Passwords}, {"Edit6", F::Password, Passwords},
        {"qwbnmzpk", F::Password, Passwords},
        // APN users and passwords: SIM 1, modem 2, SIM 2
        {"User", F::Apn, "UserKeyPress"}, {"MODEM2APNUSER", F::Apn, "UserKeyPress"},
        {"Password", F::Apn, "PasswordKeyPress"}, {"MODEM2APNPASS", F::Apn, "PasswordKeyPress"},
        {"RoamUser", F::Apn, "RoamUserKeyPress"}, {"RoamPassword", F::Apn, "RoamPasswordKeyPress"},
        {"SIM2User", F::Apn, "SIM2UserKeyPress"}, {"SIM2Password", F::Apn, "SIM2PasswordKeyPress"},
        {"SIM2RoamUser", F::Apn, "SIM2RoamUserKeyPress"},
        {"SIM2RoamPassword", F::Apn, "SIM2RoamPasswordKeyPress"},
        // access points: SIM 1, roaming, SIM 2, its roaming, modem 2; the USSD code
        {"Apn", F::Apn, Apns}, {"RoamApn", F::Apn, Apns}, {"SIM2Apn", F::Apn, Apns},
        {"SIM2RoamApn", F::Apn, Apns}, {"MODEM2APNAPN", F::Apn, Apns},
        {"USSD", F::Free, "USSDKeyPress"},
        // control points: coordinates and radii (the dynamic points' radii too)
        {"Point1Latd", F::Coordinate, "Point1LatdKeyPress"}, {"Point1Latm", F::Coordinate, "Point1LatmKeyPress"},
        {"Point1Latmm", F::Coordinate, "Point1LatmmKeyPress"}, {"Point1Lond", F::Coordinate, "Point1LondKeyPress"},
        {"Point1Lonm", F::Coordinate, "Point1LonmKeyPress"}, {"Point1Lonmm", F::Coordinate, "Point1LonmmKeyPress"},
        {"Point1Rad", F::Coordinate, "Point1RadKeyPress"}, {"DPointRad1", F::Coordinate, "Point1RadKeyPress"},
        {"Point2Latd", F::CoordinateCopy, "Point2LatdKeyPress"}, {"Point2Latm", F::CoordinateCopy, "Point2LatmKeyPress"},
        {"Point2Latmm", F::CoordinateCopy, "Point2LatmmKeyPress"},
        {"Point2Lond", F::CoordinateCopy, "Point2LondKeyPress"}, {"Point2Lonm", F::CoordinateCopy, "Point2LonmKeyPress"},
        {"Point2Lonmm", F::CoordinateCopy, "Point2LonmmKeyPress"},
        {"Point2Rad", F::CoordinateCopy, "Point2RadKeyPress"}, {"DPointRad2", F::CoordinateCopy, "Point2RadKeyPress"},
        {"Point3Latd", F::CoordinateCopy, "Point3LatdKeyPress"}, {"Point3Latm", F::CoordinateCopy, "Point3LatmKeyPress"},
        {"Point3Latmm", F::CoordinateCopy, "Point3LatmmKeyPress"},
        {"Point3Lond", F::CoordinateCopy, "Point3LondKeyPress"}, {"Point3Lonm", F::CoordinateCopy, "Point3LonmKeyPress"},
        {"Point3Lonmm", F::CoordinateCopy, "Point3LonmmKeyPress"},
        {"Point3Rad", F::CoordinateCopy, "Point3RadKeyPress"}, {"DPointRad3", F::CoordinateCopy, "Point3RadKeyPress"},
        // names: device, server domains, adaptive sensitivity, inputs, events, points
        {"Alias", F::Name, Names}, {"Alias1", F::Name, Names}, {"DOMAIN", F::Name, Names},
        {"DOMAIN1", F::Name, Names}, {"RESDOMAIN", F::Name, Names}, {"PARALLELDOMAIN", F::Name, Names},
        {"MODEM2MAINDOMAIN", F::Name, Names}, {"MODEM2RESDOMAIN", F::Name, Names},
        {"ADAPTIVESENS", F::Name, Names},
        {"INALIAS1", F::Name, Names}, {"INALIAS2", F::Name, Names}, {"INALIAS3", F::Name, Names},
        {"INALIAS4", F::Name, Names}, {"INALIAS5", F::Name, Names}, {"INALIAS6", F::Name, Names},
        {"INALIAS7", F::Name, Names}, {"INALIAS8", F::Name, Names},
        {"EVENT_ALIAS1", F::Name, Names}, {"EVENT_ALIAS2", F::Name, Names}, {"EVENT_ALIAS3", F::Name, Names},
        {"EVENT_ALIAS4", F::Name, Names}, {"EVENT_ALIAS5", F::Name, Names}, {"EVENT_ALIAS6", F::Name, Names},
        {"EVENT_ALIAS7", F::Name, Names}, {"EVENT_ALIAS8", F::Name, Names}, {"Edit5_", F::Name, Names},
        {"Point1Name", F::Name, Names}, {"Point2Name", F::Name, Names}, {"Point3Name", F::Name, Names},
        {"DPointName1", F::Name, Names}, {"DPointName2", F::Name, Names}, {"DPointName3", F::Name, Names},
        // addresses of the RS-485 sensors, Modbus registers and CAN extension
        {"TRKADDR", F::Address, Addresses}, {"MVAMADDR", F::Address, Addresses},
        {"MVKZADDR", F::Address, Addresses}, {"MODBUSSENSOR", F::Address, Addresses},
        {"CANEXTGRID", F::Address, Addresses},
        {"AddressMB5", F::Address, Addresses}, {"AddressMB6", F::Address, Addresses},
        {"AddressMB7", F::Address, Addresses}, {"AddressMB8", F::Address, Addresses},
        {"RegisterMB5", F::Address, Addresses}, {"RegisterMB6", F::Address, Addresses},
        {"RegisterMB7", F::Address, Addresses}, {"RegisterMB8", F::Address, Addresses},
        {"CoefficientMB5", F::Address, Addresses}, {"CoefficientMB6", F::Address, Addresses},
        {"CoefficientMB7", F::Address, Addresses}, {"CoefficientMB8", F::Address, Addresses},
        {"MODBUSCOMMANDS1", F::Address, Addresses}, {"MODBUSCOMMANDS2", F::Address, Addresses},
        {"MODBUSCOMMANDS3", F::Address, Addresses}, {"MODBUSCOMMANDS4", F::Address, Addresses},
        {"MODBUSID", F::Address, Addresses},
        {"MODBUSLLSA1", F::Address, Addresses}, {"MODBUSLLSA2", F::Address, Addresses},
        {"MODBUSLLSA3", F::Address, Addresses}, {"MODBUSLLSA4", F::Address, Addresses},
        {"MODBUSLLSA5", F::Address, Addresses}, {"MODBUSLLSA6", F::Address, Addresses},
        {"MODBUSLLSA7", F::Address, Addresses}, {"MODBUSLLSA8", F::Address, Addresses},
        {"MODBUSLLSR1", F::Address, Addresses}, {"MODBUSLLSR2", F::Address, Addresses},
        {"MODBUSLLSR3", F::Address, Addresses}, {"MODBUSLLSR4", F::Address, Addresses},
        {"MODBUSLLSR5", F::Address, Addresses}, {"MODBUSLLSR6", F::Address, Addresses},
        {"MODBUSLLSR7", F::Address, Addresses}, {"MODBUSLLSR8", F::Address, Addresses},
        {"STRUNAA0", F::Address, Addresses}, {"STRUNAA1", F::Address, Addresses},
        {"STRUNAA2", F::Address, Addresses}, {"STRUNAA3", F::Address, Addresses},
        {"STRUNAA4", F::Address, Addresses}, {"STRUNAA5", F::Address, Addresses},
        {"STRUNAA6", F::Address, Addresses}, {"STRUNAA7", F::Address, Addresses},
        {"STRUNAA8", F::Address, Addresses}, {"STRUNAA9", F::Address, Addresses},
        {"STRUNAA10", F::Address, Addresses}, {"STRUNAA11", F::Address, Addresses},
        {"STRUNAA12", F::Address, Addresses}, {"STRUNAA13", F::Address, Addresses},
        {"STRUNAA14", F::Address, Addresses}, {"STRUNAA15", F::Address, Addresses},
        // Wi-Fi network key and name
        {"WiFiKey", F::WifiKey, "WiFiKeyKeyPress"}, {"SSID", F::Ssid, "SSIDKeyPress"},
    };
    return table;
}

// For these filters a non-ASCII key yields IllegalLayout instead of a plain Drop. Number, Ip,
// Phone, Ssid and the two coordinate filters just drop it, while Free and WifiKey let it through.
bool NeedsUsLayout(TKeyFilter filter)
{
    return filter == TKeyFilter::Password || filter == TKeyFilter::Apn || filter == TKeyFilter::Name ||
           filter == TKeyFilter::Address;
}

// Starts from a base of editing keys and digits; a case then widens that base, replaces it or
// leaves it as it is. For example, the Cyrillic letter U+0444 gives IllegalLayout for Name, Drop
// for Number and Pass for WifiKey.
TKeyVerdict JudgeKey(TKeyFilter filter, char16_t key)
{
    // Must come first, since the Apn case passes everything and would otherwise let non-ASCII keys
    // through. 0x7F itself still gets past this test, 0x80 does not.
    if (NeedsUsLayout(filter) && key > 0x7F)
        return TKeyVerdict::IllegalLayout;
    bool passes = IsEditingKey(key) || IsDigit(key);
    // Codes 48 to 122: digits, Latin letters and the signs between them.
    const bool printable = key >= 48 && key <= 122;
    switch (filter) {
    // The asterisk is the only addition, so a minus sign or a decimal point is dropped.
    case TKeyFilter::Number: passes = passes || key == u'*'; break;
    case TKeyFilter::Ip: passes = passes || key == u'.'; break;
    // Adds the signs of dialled numbers and service codes, as in +7 or *100#; spaces, hyphens and
    // brackets are dropped.
    case TKeyFilter::Phone: passes = passes || key == u'+' || key == u'#' || key == u'*'; break;
    // Letters and digits only, besides the editing keys; an underscore or hyphen is dropped.
    case TKeyFilter::Password: passes = passes || IsLatin(key); break;
    // Reached with codes up to 0x7F only, because of the layout test above, so this means all of
    // ASCII, the space and signs included.
    case TKeyFilter::Apn: passes = true; break;
    case TKeyFilter::Free: passes = true; break;
    // Replaces the base: digits, Backspace and Ctrl+V pass, but Ctrl+C does not. A sign or decimal
    // point is dropped as well.
    case TKeyFilter::Coordinate: passes = IsDigit(key) || key == 8 || key == 22; break;
    // Leaves the base as it is, so it differs from Coordinate in one key: code 3, Ctrl+C, passes
    // here.
    case TKeyFilter::CoordinateCopy: break;
    // Space (32), hyphen (45) and dot (46) lie below 48 and must be named one by one. A slash (47)
    // is dropped, while the underscore (95), inside the range, passes.
    case TKeyFilter::Name: passes = passes || printable || key == u' ' || key == u'-' || key == u'.'; break;
    // Codes 44 to 46 are comma, hyphen and dot. Unlike Name, this drops the space.
    case TKeyFilter::Address: passes = passes || printable || (key >= 44 && key <= 46); break;
    // Replaces the base too, but by exclusion: everything except the semicolon passes, control
    // keys and non-ASCII letters among them.
    case TKeyFilter::WifiKey: passes = key != u';'; break;
    // Letters here are Latin only. With no layout test for this filter, a Cyrillic letter is
    // dropped without the layout verdict.
    case TKeyFilter::Ssid:
        passes = passes || IsLatin(key) || key == u'_' || key == u'-' || key == u'+' || key == u' ' || key == u'.';
        break;
    }
    return passes ? TKeyVerdict::Pass : TKeyVerdict::Drop;
}

// The list is searched from the top and the first match wins. French in Canada has no row of its
// own and gets 0x040C through the French row, which gives 0x040C040C.
uint32_t LayoutIdForLocale(const QLocale& locale)
{
    struct Known {
        QLocale::Language language;
        QLocale::Territory territory; // AnyTerritory: the language's main one
        uint16_t id;
    };
    // A row for one territory must stand before the AnyTerritory row of its language, or it would
    // never be reached: en_GB finds 0x0809 only because its row comes before the general English
    // one, which en_AU falls through to.
    static const Known known[] = {
        {QLocale::English, QLocale::UnitedStates, 0x0409}, {QLocale::English, QLocale::UnitedKingdom, 0x0809},
        {QLocale::English, QLocale::AnyTerritory, 0x0409}, {QLocale::Russian, QLocale::AnyTerritory, 0x0419},
        {QLocale::Ukrainian, QLocale::AnyTerritory, 0x0422}, {QLocale::Belarusian, QLocale::AnyTerritory, 0x0423},
        {QLocale::Kazakh, QLocale::AnyTerritory, 0x043F}, {QLocale::Uzbek, QLocale::AnyTerritory, 0x0443},
        {QLocale::Azerbaijani, QLocale::AnyTerritory, 0x042C}, {QLocale::Georgian, QLocale::AnyTerritory, 0x0437},
        {QLocale::Armenian, QLocale::AnyTerritory, 0x042B}, {QLocale::German, QLocale::AnyTerritory, 0x0407},
        {QLocale::French, QLocale::AnyTerritory, 0x040C}, {QLocale::Polish, QLocale::AnyTerritory, 0x0415},
        {QLocale::C, QLocale::AnyTerritory, 0x0409},
    };
    // The identifier fills both halves: 0x0419 for Russian becomes 0x04190419. The cast to 32 bits
    // keeps the shift in unsigned arithmetic.
    for (const Known& k : known)
        if (k.language == locale.language() &&
            (k.territory == QLocale::AnyTerritory || k.territory == locale.territory()))
            return (uint32_t(k.id) << 16) | k.id;
    // A language that is not listed gets this value, which has the same doubled form, 0x1000 in
    // each half.
    return 0x10001000;
}
