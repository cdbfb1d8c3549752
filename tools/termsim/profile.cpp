/*
 * Turns profile text into the state of a simulated terminal. LoadProfileFile cuts a file into keys
 * and values and hands them to ApplyProfileSetting, which also works by itself for a single
 * setting. Lines take effect in file order and directly on the caller's profile, so a load that
 * stops at a bad line leaves the earlier settings applied. FirmwareNumber goes the other way and
 * derives a comparable number from the stored version text.
 */
#include "termsim/profile.h"

#include <charconv>
#include <cstdint>
#include <fstream>

namespace TermSim {

namespace {

// Accepts the text only when all of it is one number that fits 32 bits. from_chars stops at the
// first foreign character, so "12a" fails the end check, and so does "0x1F", because base 16 takes
// no prefix. Signs, blanks and 4294967296 are refused too. out may be changed even when the result
// is false, as with "12a".
bool ParseUnsigned(const std::string& text, int base, uint32_t& out)
{
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return ec == std::errc() && end == text.data() + text.size();
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

bool ApplyProfileSetting(Profile& profile, const std::string& key, const std::string& value,
                         const std::string& baseDir, std::string* error,
                         std::vector<std::string>* problems)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    uint32_t number = 0;
    if (key == "serial") {
        // The number serves as a check and is then dropped; storing the text is what keeps "0012"
        // apart from "12".
        if (!ParseUnsigned(value, 10, number))
            return fail("serial must be decimal digits: " + value);
        profile.serial = value;
    } else if (key == "version") {
        profile.version = value;
    } else if (key == "hardware") {
        if (!ParseUnsigned(value, 16, number))
            return fail("hardware must be a hexadecimal word: " + value);
        profile.hardware = number;
    } else if (key == "protection") {
        if (!ParseUnsigned(value, 10, number) || number > 3)
            return fail("protection must be a level 0 to 3: " + value);
        profile.protectionLevel = int(number);
    } else if (key == "password") {
        if (value.size() != 8)
            return fail("password must have 8 characters: " + value);
        profile.password = value;
    } else if (key == "lockmask") {
        if (!ParseUnsigned(value, 16, number))
            return fail("lockmask must be a hexadecimal word: " + value);
        profile.lockMask = number;
    } else if (key == "hideversion") {
        if (value != "0" && value != "1")
            return fail("hideversion must be 0 or 1: " + value);
        profile.hideVersion = value == "1";
    } else if (key == "onewire") {
        std::string rom;
        // Decodes two digits at a time: "28AB..." gives the bytes 0x28, 0xAB and so on. A bad pair
        // ends the loop and leaves rom short of 8 bytes, while a 17th digit would go unnoticed
        // here, so the check below needs both sizes. An empty value passes with an empty rom,
        // which means no device.
        for (size_t i = 0; i + 2 <= value.size(); i += 2) {
            if (!ParseUnsigned(value.substr(i, 2), 16, number))
                break;
            rom += char(number);
        }
        if (!value.empty() && (value.size() != 16 || rom.size() != 8))
            return fail("onewire must be 16 hexadecimal digits or empty: " + value);
        profile.oneWireRom = rom;
    } else if (key == "onewireanswer") {
        if (value == "normal")
            profile.oneWireAnswer = OneWireAnswer::Normal;
        else if (value == "long")
            profile.oneWireAnswer = OneWireAnswer::Long;
        else if (value == "short")
            profile.oneWireAnswer = OneWireAnswer::Short;
        else if (value == "error")
            profile.oneWireAnswer = OneWireAnswer::Error;
        else
            return fail("onewireanswer must be normal, long, short or error: " + value);
    } else if (key == "legacy") {
        if (value == "configured")
            SeedLegacySettings(profile);
        else if (value == "empty")
            profile.legacy.clear();
        else
            return fail("legacy must be configured or empty: " + value);
    } else if (key == "modemerror") {
        if (value != "0" && value != "1")
            return fail("modemerror must be 0 or 1: " + value);
        profile.modemError = value == "1";
    } else if (key == "canscript") {
        const std::string path = value.empty() || value[0] == '/' || baseDir.empty() ? value : baseDir + "/" + value;
        if (!LoadCanScript(path, profile, error))
            return false;
    } else if (key == "imei" || key == "loader") {
        // Board identity the terminal answers "GIMEI$" and "GLOADER$" with.
        profile.settings.Set(key == "imei" ? "IMEI" : "LOADER", value);
    } else if (key == "canvin") {
        profile.canVin = value;
    } else if (key == "cancin") {
        profile.canCin = value;
    } else if (key == "zqc") {
        // With baseDir "profiles", "seed.zqc" becomes "profiles/seed.zqc"; an absolute or empty
        // value is passed on as it is.
        const std::string path = value.empty() || value[0] == '/' || baseDir.empty()
                                     ? value : baseDir + "/" + value;
        if (!profile.settings.SeedFromZqcFile(path, error, problems))
            return false;
    } else {
        return fail("unknown profile key: " + key);
    }
    return true;
}

bool LoadProfileFile(const std::string& path, Profile& profile, std::string* error,
                     std::vector<std::string>* problems)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open profile " + path;
        return false;
    }
    const auto slash = path.rfind('/');
    const std::string baseDir = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // The file is opened in binary mode, so the CR of a CR LF line end is still here and Trim
        // has to remove it.
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        // The first "=" divides the line, so a value may contain more of them: "a=b=c" gives the
        // key "a" and the value "b=c".
        const auto eq = line.find('=');
        std::string why;
        if (eq == std::string::npos) {
            why = "not a key=value line";
        } else if (ApplyProfileSetting(profile, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), baseDir,
                                       &why, problems)) {
            continue;
        }
        if (error)
            *error = path + ":" + std::to_string(lineNumber) + ": " + why;
        return false;
    }
    return true;
}

// "JUNT-12.84;" gives 12 * 100 + 84 = 1284; text after the minor number is ignored. The minor
// number is not padded, so "9.7" gives 907 but "9.70" gives 970. The sum wraps at 65536.
int FirmwareNumber(const Profile& profile)
{
    const std::string& v = profile.version;
    const size_t dash = v.find('-');
    if (dash == std::string::npos)
        return 0;
    // Read as the tool reads it: each number kept modulo 2^64 (exact for the
    // 16 bits that count), so no length of digits overflows.
    const auto number = [&](size_t& i, uint64_t& value) {
        while (i < v.size() && (v[i] == ' ' || (v[i] >= '\t' && v[i] <= '\r')))
            ++i;
        const bool negative = i < v.size() && v[i] == '-';
        if (i < v.size() && (v[i] == '-' || v[i] == '+'))
            ++i;
        const size_t first = i;
        value = 0;
        for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
            value = value * 10 + uint64_t(v[i] - '0');
        // Unsigned negation wraps, so a major number of -1 with minor 0 ends as 65436 in the 16
        // bits kept.
        if (negative)
            value = 0 - value;
        return i > first;
    };
    size_t i = dash + 1;
    uint64_t major = 0;
    uint64_t minor = 0;
    // The order matters: the bounds test must come before v[i], and ++i steps over the dot before
    // the minor number is read.
    if (!number(i, major) || i >= v.size() || v[i] != '.' || !number(++i, minor))
        return 0;
    return int(uint16_t(major * 100 + minor));
}

} // namespace TermSim
