#include "core/protection/keyfilters.h"



namespace {

constexpr const char* Numbers = "EditKeyPress";
constexpr const char* Ips = "ipKeyPress";
constexpr const char* Phones = "Point1TelKeyPress";
constexpr const char* Passwords = "PassEdit";

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsLatin(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsEditingKey(char16_t c)
{
    return c == 3 || c == 8 || c == 22;
}

} // namespace

const std::vector<TKeyFilterRow>& KeyFilterTable()
{
    using F = TKeyFilter;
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
        // Wi-Fi network key and name
        {"WiFiKey", F::WifiKey, "WiFiKeyKeyPress"}, {"SSID", F::Ssid, "SSIDKeyPress"},
    };
    return table;
}

bool NeedsUsLayout(TKeyFilter filter)
{
    return filter == TKeyFilter::Password || filter == TKeyFilter::Apn;
}

TKeyVerdict JudgeKey(TKeyFilter filter, char16_t key)
{
    if (NeedsUsLayout(filter) && key > 0x7F)
        return TKeyVerdict::IllegalLayout;
    bool passes = IsEditingKey(key) || IsDigit(key);
    switch (filter) {
    case TKeyFilter::Number: passes = passes || key == u'*'; break;
    case TKeyFilter::Ip: passes = passes || key == u'.'; break;
    case TKeyFilter::Phone: passes = passes || key == u'+' || key == u'#' || key == u'*'; break;
    case TKeyFilter::Password: passes = passes || IsLatin(key); break;
    case TKeyFilter::Apn: passes = true; break;
    case TKeyFilter::WifiKey: passes = key != u';'; break;
    case TKeyFilter::Ssid:
        passes = passes || IsLatin(key) || key == u'_' || key == u'-' || key == u'+' || key == u' ' || key == u'.';
        break;
    }
    return passes ? TKeyVerdict::Pass : TKeyVerdict::Drop;
}

uint32_t LayoutIdForLocale(const QLocale& locale)
{
    struct Known {
        QLocale::Language language;
        QLocale::Territory territory; // AnyTerritory: the language's main one
        uint16_t id;
    };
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
    for (const Known& k : known)
        if (k.language == locale.language() &&
            (k.territory == QLocale::AnyTerritory || k.territory == locale.territory()))
            return (uint32_t(k.id) << 16) | k.id;
    return 0x10001000;
}
