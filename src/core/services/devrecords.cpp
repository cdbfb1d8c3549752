#include "core/services/devrecords.h"

#include "core/services/textformat.h"

#include <limits>

namespace {

std::string TrimControls(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

// One "%d" field: blanks, an optional sign and at least one digit. The value
// is kept modulo 2^64, which is exact for everything stored in 16 bits, so
// any number of digits is read without overflow.
bool ReadWrappedInt(const char*& p, uint64_t& value)
{
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (*p < '0' || *p > '9')
        return false;
    value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + static_cast<uint64_t>(*p - '0');
    if (negative)
        value = 0 - value;
    return true;
}

} // namespace

bool TFirmwareVersion::ParseVersion(const std::string& text)
{
    if (text == "Unknown") {
        Family = "unk";
        Number = 1;
        return true;
    }
    const size_t dash = text.find('-');
    Family = dash == std::string::npos ? std::string() : text.substr(0, dash);
    const std::string rest = dash == std::string::npos ? text : text.substr(dash + 1);
    if (Family.empty())
        return false;

    // major x 100 + minor, taken to 16 bits: a minor of 100 or more runs into
    // the major part, and numbers of any size wrap instead of overflowing.
    const char* p = rest.c_str();
    uint64_t major = 0, minor = 0;
    if (!ReadWrappedInt(p, major) || *p != '.' || !ReadWrappedInt(++p, minor))
        return false;
    Number = static_cast<uint16_t>(major * 100 + minor);

    size_t i = 0;
    while (i < rest.size() && ((rest[i] >= '0' && rest[i] <= '9') || rest[i] == '.'))
        ++i;
    if (i < rest.size())
        Suffix = TrimControls(rest.substr(i));
    return true;
}

std::string TFirmwareVersion::VersionToString() const
{
    if (Family == "unk")
        return "Empty";
    if (Number == 0)
        return "?????";
    if (!Suffix.empty())
        return Format("%s-%d.%d%s", Family, Number / 100, Number % 100, Suffix);
    return Format("%s-%d.%d", Family, Number / 100, Number % 100);
}

TDevEntry::TDevEntry(const std::string& serialText, uint16_t deviceId, int32_t driverKind, uint32_t locationId)
    : Serial(SerialFromText(serialText)), DeviceId(deviceId), DriverKind(driverKind), LocationId(locationId)
{
}

int32_t TDevEntry::SerialFromText(const std::string& text)
{
    if (text.empty())
        return -1;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size())
        return -1;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
        if (value > std::numeric_limits<int32_t>::max())
            return -1;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

std::string SerialText7(int32_t serial)
{
    return Format("%07d", serial);
}
