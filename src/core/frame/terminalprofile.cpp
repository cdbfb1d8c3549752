/*
 * Turns a terminal's serial number and version text into profile values, and builds predicates
 * that rules ask about that profile. A version text goes through ParseVersionIdentity into tag,
 * major and minor, which ApplyVersionIdentity stores as model flags and one comparable firmware
 * number. The gates hold only their bounds and read the profile when called, so one gate can serve
 * changing profiles.
 */
#include "core/frame/terminalprofile.h"

#include <cctype>
#include <cstring>

void TTerminalProfile::SetSerial(int32_t serial)
{
    // The first range excludes both ends, the second includes 8210000. The flags can overlap:
    // 2500000 sets both, 2100000 only SerialRangeA.
    SerialRangeA = (serial > 2000000 && serial < 3000000) || (serial >= 8210000 && serial < 8220000);
    SerialRangeB = serial > 2200000 && serial < 3000000;
}

namespace {

// "%d" as scanf reads it: blanks, a sign, then at least one digit.
bool ScanInt(const char*& p, int& value)
{
    const char* s = p;
    while (std::isspace(static_cast<unsigned char>(*s)))
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*s)))
        return false;
    long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*s))) {
        // Past this bound further digits are consumed but not added, so v cannot overflow however
        // long the number is.
        if (v < 100000000000LL)
            v = v * 10 + (*s - '0');
        ++s;
    }
    value = static_cast<int>(negative ? -v : v);
    p = s;
    return true;
}

} // namespace

bool ParseVersionIdentity(const std::string& text, TVersionIdentity& identity)
{
    static const char* const tags[] = {"BRIX", "CORV", "DURM", "FENX", "GORT", "HEXL", "JUNT"};
    for (const char* tag : tags) {
        // A text shorter than five characters simply compares unequal, so the pointer below never
        // starts past its end.
        if (text.compare(0, 5, std::string(tag) + "-") != 0)
            continue;
        const char* p = text.c_str() + 5;
        int major = 0;
        int minor = 0;
        if (!ScanInt(p, major) || *p != '.')
            continue;
        ++p;
        if (!ScanInt(p, minor))
            continue;
        identity = {tag, major, minor};
        return true;
    }
    return false;
}

int32_t FirmwareNumberOf(int major, int minor)
{
    // 12.84 goes 120, then 1200 for the two-digit minor, then 1284.
    int32_t n = major * 10;
    if (minor >= 10)
        n *= 10;
    return n + minor;
}

void ApplyVersionIdentity(const TVersionIdentity& identity, TTerminalProfile& profile)
{
    const std::string& tag = identity.ModelTag;
    profile.ModelTag = tag;
    // Every flag is assigned, not just set, so nothing of a previously applied model remains.
    profile.InternalGlonass = tag == "DURM" ? 1 : 0;
    profile.ModelHexlJunt = tag == "HEXL" || tag == "JUNT";
    profile.HardwareGated = tag == "FENX";
    profile.FirmwareNumber = FirmwareNumberOf(identity.Major, identity.Minor);
}

TGate operator&&(TGate a, TGate b)
{
    // The new gate owns both operands, so temporaries can be combined; b is not asked when a
    // fails.
    return TGate([a = std::move(a), b = std::move(b)](const TTerminalProfile& p) { return a(p) && b(p); });
}

TGate operator||(TGate a, TGate b)
{
    return TGate([a = std::move(a), b = std::move(b)](const TTerminalProfile& p) { return a(p) || b(p); });
}

TGate operator!(TGate a)
{
    return TGate([a = std::move(a)](const TTerminalProfile& p) { return !a(p); });
}

TGate Always()
{
    return TGate([](const TTerminalProfile&) { return true; });
}

TGate Fw(int32_t a)
{
    return TGate([a](const TTerminalProfile& p) { return p.FirmwareNumber >= a; });
}

TGate FwBelow(int32_t b)
{
    return TGate([b](const TTerminalProfile& p) { return p.FirmwareNumber < b; });
}

TGate FwIn(int32_t a, int32_t b)
{
    return TGate([a, b](const TTerminalProfile& p) { return p.FirmwareNumber >= a && p.FirmwareNumber < b; });
}

TGate FwLines(int32_t a, int32_t c)
{
    // FwLines(1045, 1120) passes 1050, fails 1100 and passes 1120.
    return FwIn(a, 1100) || Fw(c);
}

TGate Hw(int bit)
{
    // The bit must be 0 to 31, as a wider shift of the 32-bit mask is undefined. The HardwareGated
    // flag is not consulted here.
    return TGate([bit](const TTerminalProfile& p) { return ((p.HardwareMask >> bit) & 1u) != 0; });
}

TGate HardwareGated()
{
    return TGate([](const TTerminalProfile& p) { return p.HardwareGated; });
}

TGate SerialRangeA()
{
    return TGate([](const TTerminalProfile& p) { return p.SerialRangeA; });
}

TGate SerialRangeB()
{
    return TGate([](const TTerminalProfile& p) { return p.SerialRangeB; });
}
