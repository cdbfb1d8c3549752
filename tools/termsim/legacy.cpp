/*
 * Answers the old queries and setters out of profile.legacy, a map whose keys are the query texts.
 * LegacyQuery asks LegacyAnswerSize for the length, looks the body up and fits the stored value to
 * that length, or takes Unset's answer when nothing is stored. LegacySetter translates a setter
 * into the key of the matching query, so the next query shows the new value. SeedLegacySettings
 * fills the same map with the values of a configured terminal.
 */
#include "termsim/legacy.h"

#include <cstdio>
#include <cstring>

namespace TermSim {

namespace {

// Works both ways: a short text is filled up with NULs and a long one is cut, which is how "EMPTY"
// becomes "EMPT" at size 4.
std::string Padded(std::string text, size_t size)
{
    text.resize(size, '\0');
    return text;
}

// Writes the low byte first and drops what does not fit: 60 in two bytes is 3C 00. At most 4 bytes
// may be asked for, since shifting a 32-bit value by 32 is undefined.
std::string LittleEndian(uint32_t v, size_t bytes)
{
    std::string out;
    for (size_t i = 0; i < bytes; ++i)
        out += char((v >> (8 * i)) & 0xFF);
    return out;
}

// What an unset setting answers: "EMPTY" (the PIN "EMPT") for texts and
// blocks, erased memory for numbers.
std::string Unset(std::string_view body, size_t size)
{
    // Modes are always set: a fresh terminal answers its factory choice.
    struct Mode {
        std::string_view body;
        const char* answer;
    };
    static constexpr Mode modes[] = {{"FL_GET_NCOUNT", "NCOUNT=1,1"}, {"FL_GET_NTEMP", "NTEMP=1,1"},
                                     {"FL_GET_RINGOUT", "RIOUT=1"},    {"FL_GET_NDIST", "NDIST=0"},
                                     {"FL_GET_MODE", "MODE=0"},        {"FL_GET_WIDE", "RWIDE=1"}};
    for (const Mode& m : modes)
        if (body == m.body)
            return Padded(m.answer, size);
    static constexpr std::string_view numbers[] = {"FL_GET_RATE", "GSM_GET_PERIODSEND", "FL_GET_ADD_R", "FL_GET_COUNT_R"};
    // A number has no text form here, so a 2-byte one reads as 65535 and not as the letters "EM".
    for (std::string_view n : numbers)
        if (body == n)
            return std::string(size, char(0xFF));
    return Padded("EMPTY", size);
}

// The caller must have checked that body starts with prefix: substr throws when the prefix is
// longer than the body.
std::string_view After(std::string_view body, std::string_view prefix)
{
    return body.substr(prefix.size());
}

// The copy supplies the terminating NUL that atoi needs and a view lacks. Text that does not start
// with a number gives 0.
int Number(std::string_view text)
{
    return std::atoi(std::string(text).c_str());
}

} // namespace

// Reads "major.minor" right after the first dash: "-3.9" gives 39, "-4.0" gives 40 and "-4.12"
// gives 412. Text it cannot read gives 0, which the size checks treat as firmware below 40.
int ToolFirmwareNumber(const Profile& profile)
{
    const size_t dash = profile.version.find('-');
    if (dash == std::string::npos)
        return 0;
    int major = 0, minor = 0;
    if (std::sscanf(profile.version.c_str() + dash + 1, "%d.%d", &major, &minor) != 2)
        return 0;
    return major * (minor >= 10 ? 100 : 10) + minor;
}

size_t LegacyAnswerSize(const Profile& profile, std::string_view body)
{
    struct Size {
        std::string_view body;
        size_t size;
    };
    static constexpr Size sizes[] = {
        {"GSM_GET_IP_PORT", 30}, {"GSM_GET_APN", 80},     {"FL_GET_RATE", 4},     {"GSM_GET_PERIODSEND", 4},
        {"FL_GET_ADD_R", 2},     {"FL_GET_NCOUNT", 10},   {"FL_GET_NTEMP", 9},    {"FL_GET_RINGOUT", 7},
        {"GSM_GET_PIN", 4},      {"GSM_GET_PASSWORD", 8}, {"GSM_GET_AKKNUM", 16}, {"GSM_GET_TELUP1", 16},
        {"GSM_GET_TELUP2", 16},  {"GSM_GET_TELNUM", 20},  {"FL_GET_NDIST", 7},    {"FL_GET_MODE", 6},
        {"FL_GET_WIDE", 7},
    };
    for (const Size& s : sizes)
        if (body == s.body)
            return s.size;
    // LegacySetter repeats this test when it stores the number. Change both together, or
    // LegacyQuery will cut or pad what the setter wrote.
    if (body == "FL_GET_COUNT_R")
        return ToolFirmwareNumber(profile) < 40 ? 2 : 4;
    // Only the start is compared here, while LegacyQuery looks up the whole body. An input that
    // was never stored therefore still gets 21 bytes, "EMPTY" and NULs.
    if (body.starts_with("GSM_GET_SMS,"))
        return 21;
    if (body.starts_with("GSM_GET_CPOINT"))
        return 32;
    return 0;
}

std::optional<std::string> LegacyQuery(Profile& profile, std::string_view body)
{
    const size_t size = LegacyAnswerSize(profile, body);
    if (size == 0)
        return std::nullopt;
    const auto stored = profile.legacy.find(std::string(body));
    if (stored == profile.legacy.end())
        return Unset(body, size);
    // Setters may store a value of another length; fitting it here keeps the answer at the
    // promised size. The seeded address and port take 17 bytes, so 13 NULs follow to make 30.
    return Padded(stored->second, size);
}

// Tries the prefixes in turn, and the first match stores and answers. Nothing is written before a
// match, so nullopt means the settings are unchanged.
std::optional<std::string> LegacySetter(Profile& profile, std::string_view body)
{
    auto& legacy = profile.legacy;
    const std::string ok = "SET_OK";
    // "<key>,<text>": the text, or the byte 0xFF for an emptied number.
    const auto phone = [&](std::string_view prefix, const char* query, size_t size) {
        const std::string_view value = After(body, prefix);
        // The emptied form is byte for byte what Unset answers for the same query, so a cleared
        // number and one never set look alike.
        legacy[query] = value == std::string_view("\xFF", 1) ? Padded("EMPTY", size) : Padded(std::string(value), size);
        return ok;
    };
    if (body.starts_with("GSM_SET_IP_PORT,")) {
        legacy["GSM_GET_IP_PORT"] = std::string(After(body, "GSM_SET_IP_PORT,"));
        return ok;
    }
    if (body.starts_with("GSM_SET_APN,")) {
        legacy["GSM_GET_APN"] = std::string(After(body, "GSM_SET_APN,"));
        return ok;
    }
    // The prefix takes 12 bytes, the input's digit is byte 12, a separator byte 13, and the
    // payload starts at 14. The size check keeps substr(14) from throwing; at exactly 14 bytes the
    // payload is empty.
    if (body.starts_with("GSM_SET_SMS,") && body.size() > 13) {
        const char input = body[12];
        const std::string_view payload = body.substr(14);
        std::string block;
        // A payload of 21 bytes is a whole block and is kept as it is. Any other length counts as
        // the flags byte and up to 15 phone bytes, with the rest zero. An empty payload stores an
        // empty block, which is later answered as 21 NULs and not as "EMPTY".
        if (payload.size() == 21) {
            block = std::string(payload);
        } else if (!payload.empty()) { // flags byte and phone text
            block = Padded(std::string(payload.substr(0, 1)) + std::string(payload.substr(1, 15)), 21);
        }
        legacy[std::string("GSM_GET_SMS,") + input] = block;
        return ok;
    }
    // The same layout two bytes further on: digit at 14, separator at 15, data from 16.
    // "GSM_SET_CPOINT2," plus data is stored under "GSM_GET_CPOINT2".
    if (body.starts_with("GSM_SET_CPOINT") && body.size() > 15) {
        legacy[std::string("GSM_GET_CPOINT") + body[14]] = std::string(body.substr(16));
        return ok;
    }
    // LegacyAnswerSize knows no query for this value, so it is confirmed without being stored.
    if (body.starts_with("GSM_SET_SERNUM,"))
        return ok;
    if (body.starts_with("GSM_SET_PIN,")) {
        legacy["GSM_GET_PIN"] = std::string(After(body, "GSM_SET_PIN,"));
        return ok;
    }
    if (body.starts_with("GSM_SET_TELNUM,"))
        return phone("GSM_SET_TELNUM,", "GSM_GET_TELNUM", 20);
    if (body.starts_with("GSM_SET_AKKNUM,"))
        return phone("GSM_SET_AKKNUM,", "GSM_GET_AKKNUM", 16);
    if (body.starts_with("GSM_SET_TELUP1,"))
        return phone("GSM_SET_TELUP1,", "GSM_GET_TELUP1", 16);
    if (body.starts_with("GSM_SET_TELUP2,"))
        return phone("GSM_SET_TELUP2,", "GSM_GET_TELUP2", 16);
    if (body.starts_with("GSM_SET_PASSWORD,")) {
        legacy["GSM_GET_PASSWORD"] = std::string(After(body, "GSM_SET_PASSWORD,"));
        return ok;
    }
    if (body == "GSM_SET_MAXPACKET,0")
        return std::string("0");
    // Setters answered with the value as the matching query shows it.
    struct Echoed {
        std::string_view prefix;
        const char* query;
        const char* record;
    };
    static constexpr Echoed echoed[] = {
        {"FL_CHANGE_RINGOUT,", "FL_GET_RINGOUT", "RIOUT="}, {"FL_CHANGE_NTEMP,", "FL_GET_NTEMP", "NTEMP="},
        {"FL_CHANGE_WIDE,", "FL_GET_WIDE", "RWIDE="},       {"FL_SET_MODE,", "FL_GET_MODE", "MODE="},
        {"FL_CHANGE_NCOUNT,", "FL_GET_NCOUNT", "NCOUNT="},  {"FL_CHANGE_NDIST,", "FL_GET_NDIST", "NDIST="},
    };
    for (const Echoed& e : echoed)
        if (body.starts_with(e.prefix)) {
            // The record name is stored along with the value because LegacyQuery returns stored
            // text as it is: "FL_CHANGE_NTEMP,1,0" stores and answers "NTEMP=1,0".
            const std::string answer = e.record + std::string(After(body, e.prefix));
            legacy[e.query] = answer;
            return answer;
        }
    // Periods: the stored number, little-endian.
    if (body.starts_with("FL_SET_RATE,")) {
        const int v = Number(After(body, "FL_SET_RATE,"));
        // Only the low 16 bits are kept although four bytes are answered: 65566 is stored as 30,
        // and the upper two bytes are 0.
        legacy["FL_GET_RATE"] = LittleEndian(uint32_t(v) & 0xFFFF, 4);
        return legacy["FL_GET_RATE"];
    }
    if (body.starts_with("GSM_SET_PERIODSEND,")) {
        legacy["GSM_GET_PERIODSEND"] = LittleEndian(uint32_t(Number(After(body, "GSM_SET_PERIODSEND,"))), 4);
        return legacy["GSM_GET_PERIODSEND"];
    }
    if (body.starts_with("FL_SET_ADD_R,")) {
        legacy["FL_GET_ADD_R"] = LittleEndian(uint32_t(Number(After(body, "FL_SET_ADD_R,"))), 2);
        return legacy["FL_GET_ADD_R"];
    }
    if (body.starts_with("FL_SET_COUNT_R,")) {
        // Must agree with the size LegacyAnswerSize gives for "FL_GET_COUNT_R".
        const size_t size = ToolFirmwareNumber(profile) < 40 ? 2 : 4;
        legacy["FL_GET_COUNT_R"] = LittleEndian(uint32_t(Number(After(body, "FL_SET_COUNT_R,"))), size);
        return legacy["FL_GET_COUNT_R"];
    }
    return std::nullopt;
}

// Overwrites the entries it names and leaves others in the map. Afterwards Unset is reached only
// for inputs other than 1 to 4 and points other than 1 to 3, unless those were stored before.
void SeedLegacySettings(Profile& profile)
{
    auto& l = profile.legacy;
    l["GSM_GET_IP_PORT"] = "\"10.1.2.3\",\"5055\"";
    l["GSM_GET_APN"] = "\"internet\",\"user\",\"secret\"";
    l["FL_GET_RATE"] = LittleEndian(30, 4);
    l["GSM_GET_PERIODSEND"] = LittleEndian(120, 4);
    l["FL_GET_ADD_R"] = LittleEndian(60, 2);
    l["FL_GET_NCOUNT"] = "NCOUNT=1,1";
    l["FL_GET_NTEMP"] = "NTEMP=1,1";
    l["FL_GET_RINGOUT"] = "RIOUT=0";
    // Two 16-bit numbers in one, stored as 10 0E 08 07. Below firmware 40 LegacyQuery cuts this to
    // the first two bytes, leaving 3600.
    l["FL_GET_COUNT_R"] = LittleEndian(3600 | (1800u << 16), 4);
    l["GSM_GET_PIN"] = "1234";
    l["GSM_GET_PASSWORD"] = "Pass1234";
    l["GSM_GET_AKKNUM"] = "+79001112233";
    l["GSM_GET_TELUP1"] = "+79001112244";
    l["GSM_GET_TELUP2"] = "+79001112255";
    l["GSM_GET_TELNUM"] = "+79001112266";
    l["FL_GET_NDIST"] = "NDIST=1";
    l["FL_GET_MODE"] = "MODE=0";
    l["FL_GET_WIDE"] = "RWIDE=0";
    // Inputs: simple mode, data and SMS on, level "open", thresholds 512 and 10.
    for (char k : {'1', '2', '3', '4'}) {
        std::string block(21, '\0');
        block[0] = char(0x60 | 0x10);
        // The 11 characters fill bytes 1 to 11 and the input's digit completes the number at byte
        // 12. Bytes 13 to 16 stay NUL, and the thresholds take 17 to 20.
        std::memcpy(&block[1], "+7900111220", 11);
        block[12] = k;
        // The second threshold starts at bit 10: 512 + 10 x 1024 = 10752, stored as 00 2A 00 00.
        const uint32_t thresholds = 512u | (10u << 10);
        block.replace(17, 4, LittleEndian(thresholds, 4));
        l[std::string("GSM_GET_SMS,") + k] = block;
    }
    for (char k : {'1', '2', '3'}) {
        // Four 4-byte numbers and a 16-byte phone field make the 32 bytes LegacyAnswerSize
        // promises for a point.
        std::string block = LittleEndian(0xFFFFFFF0u, 4);
        // The number itself fits in 31 bits, which leaves the top bit free as the sign.
        block += LittleEndian(0x80000000u | 553012345u, 4); // south
        block += LittleEndian(373000123u, 4);
        block += LittleEndian(150, 4);
        block += Padded(std::string("+7900111230") + k, 16);
        l[std::string("GSM_GET_CPOINT") + k] = block;
    }
}

} // namespace TermSim
