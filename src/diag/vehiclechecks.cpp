/*
 * Turns the text answers of the tachograph, passenger-flow and fuel-dispenser queries into
 * numbers, and those numbers into the texts that are shown and logged. Each parser fills its
 * output only once all its values have converted, so a caller's earlier values survive a bad
 * answer. The text functions cut bit fields out of the parsed words and look them up in tables, or
 * format the values directly. No state is kept between calls; the driver name alone is converted
 * inside the caller's own buffer.
 */
#include "diag/vehiclechecks.h"

#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "diag/livecheck.h"

#include <cctype>
#include <cstdlib>

namespace {

// The state tables of the tachograph message; the value selects the entry.
// The dashes are the message's own: hyphens and en dashes as they stand.
const char16_t* const kWorkingState[8] = {
    u"000 Rest - sleeping",
    u"001 Driver available \u2013 short break",
    u"010 Work \u2013 loading, unloading, working in an office",
    u"011 Drive \u2013 behind wheel",
    u"100 Reserved",
    u"101 Reserved",
    u"110 Error",
    u"111 Not available",
};
const char16_t* const kMotion[4] = {u"00 Vehicle motion not detected", u"01 Vehicle motion detected",
                                    u"10 - Error", u"11 - Not available"};
const char16_t* const kTimeRelated[16] = {
    u"0000 Normal/No limits reached",
    u"0001 Limit #1 \u2013 15 min before 4.5  h",
    u"0010 Limit #2 \u2013 4.5 h reached",
    u"0011 Limit #3 \u2013 15 min before 9 h",
    u"0100 Limit #4 \u2013 9 h reached",
    u"0101 Limit #5 \u2013 15 min before 16 h (not having 8h rest during the last 24h)",
    u"0110 Limit #6 \u2013 16 h reached",
    u"0111 Reserved",
    u"1000 Reserved",
    u"1001 Reserved",
    u"1010 Reserved",
    u"1011 Reserved",
    u"1100 Reserved",
    u"1101 Other",
    u"1110 Error",
    u"1111 Not available",
};
const char16_t* const kCard[4] = {u"00 - Driver card not present", u"01 - Driver card present", u"10 - Error",
                                  u"11 - Not available"};
const char16_t* const kOverspeed[4] = {u"00 No overspeed", u"01 Overspeed", u"10 Error", u"11 Not available"};
const char16_t* const kEvent[4] = {u"00 - No tachograph event", u"01 - Tachograph event", u"10 - Error",
                                   u"11 - Not available"};
const char16_t* const kHandling[4] = {u"00 - No handling information", u"01 - Handling information", u"10 - Error",
                                      u"11 - Not available"};
const char16_t* const kPerformance[4] = {u"00 - Normal performance", u"01 - Performance analysis", u"10 - Error",
                                         u"11 - Not available"};
const char16_t* const kDirection[4] = {u"00 - Forward", u"01 - Reverse", u"10 - Error", u"11 - Not available"};

// Bit 0 is the lowest. For word 0x1A, first 3 and count 2 the result is (0x1A >> 3) & 3 = 3. The
// count must stay below 32, because shifting a 32-bit 1 by 32 is undefined.
uint32_t Bits(uint32_t word, int first, int count)
{
    return (word >> first) & ((1u << count) - 1);
}

// N is not checked against count: a table needs 2 to the power of count entries, so 4 for 2 bits,
// 8 for 3 and 16 for 4, or the index could run past its end.
template <size_t N>
QString Entry(const char16_t* const (&table)[N], uint32_t word, int first, int count)
{
    return QString::fromUtf16(table[Bits(word, first, count)]);
}

} // namespace

bool ParseTachoInfo(const char* answer, std::array<uint32_t, 4>& words)
{
    // The scan writes to plain locals and copies them afterwards. The driver field behind the
    // fourth word is not read here; DriverIdentification takes it from the same answer.
    unsigned w[4] = {};
    if (ScanC(answer, "TACHOINFO=%X,%X,%X,%X", &w[0], &w[1], &w[2], &w[3]) < 4)
        return false;
    for (int i = 0; i < 4; ++i)
        words[size_t(i)] = w[i];
    return true;
}

// Word a holds eight state fields in bits 0 to 21; word b holds four 2-bit fields in its low byte,
// then a 16-bit and an 8-bit number. For a = 0x5A the first three rows read entry 2 (work), entry
// 3 (drive) and entry 1 (motion detected). The caller places the texts by position, so their order
// must match the page's rows.
std::array<QString, 14> TachoRowTexts(uint32_t a, uint32_t b)
{
    // All ones in either number shows as "--". Other shaft values are scaled by an eighth, so a
    // raw 8000 shows as 1000, while speed is shown unscaled.
    const uint32_t shaft = Bits(b, 8, 16);
    const uint32_t speed = Bits(b, 24, 8);
    return {
        Entry(kWorkingState, a, 0, 3),
        Entry(kWorkingState, a, 3, 3),
        Entry(kMotion, a, 6, 2),
        Entry(kTimeRelated, a, 8, 4),
        Entry(kCard, a, 12, 2),
        Entry(kOverspeed, a, 14, 2),
        Entry(kTimeRelated, a, 16, 4),
        Entry(kCard, a, 20, 2),
        Entry(kEvent, b, 0, 2),
        Entry(kHandling, b, 2, 2),
        Entry(kPerformance, b, 4, 2),
        Entry(kDirection, b, 6, 2),
        shaft == 0xFFFF ? QStringLiteral("--") : GeneralText(shaft * 0.125),
        speed == 0xFF ? QStringLiteral("--") : QString::number(speed),
    };
}

// The letters 0xB0 to 0xEF sit 0x10 lower in ISO-8859-5 than in Windows-1251, so 0xB0 becomes
// 0xC0. One byte replaces one byte, which is why the text can be converted in place. A second run
// would shift letters again, 0xC0 to 0xD0, so a text must pass through once.
void ConvertIso88595(char* text)
{
    for (auto* p = reinterpret_cast<unsigned char*>(text); *p; ++p) {
        // The tests look at this copy, not at the byte just written: 0xEF becomes the letter 0xFF
        // and stays, while a 0xFF in the source becomes a blank.
        const unsigned char c = *p;
        if (c >= 0xB0 && c <= 0xEF)
            *p = c + 0x10;
        else if (c == 0xF1)
            *p = 0xB8; // small yo
        else if (c == 0xA1)
            *p = 0xA8; // capital yo
        else if (c == 0x01 || c == 0x05 || c == 0xFF || c == ';')
            *p = ' ';
    }
}

QString DriverIdentification(std::string& answer)
{
    // After four commas start stands on the fifth field: in "TACHOINFO=1,2,3,4,NAME;" that is the
    // N.
    size_t start = 0;
    for (int comma = 0; comma < 4; ++comma) {
        start = answer.find(',', start);
        if (start == std::string::npos)
            return QStringLiteral("---");
        ++start;
    }
    if (start >= answer.size() || answer[start] == ';')
        return QStringLiteral("---");
    // The tachograph puts its code-page byte first or second: 5 is ISO-8859-5.
    const auto first = static_cast<unsigned char>(answer[start]);
    const auto second = static_cast<unsigned char>(answer[start + 1]); // the terminating zero at worst
    if (first == 5 || second == 5 || first == 0xFF)
        ConvertIso88595(answer.data() + start);
    std::string_view name(answer.c_str() + start);
    // Without any of the three characters find_first_of gives npos and the whole rest is kept.
    name = name.substr(0, name.find_first_of(";\r\n"));
    return FromAnsi(name);
}

bool ParsePassengerFlow(const char* answer, TPassengerFlow& values)
{
    static constexpr char kHead[] = "PPFLOW=";
    // sizeof counts the terminating zero, hence the minus one. An answer shorter than the head
    // gives a shorter piece and compares unequal.
    if (std::string_view(answer).substr(0, sizeof kHead - 1) != kHead)
        return false;
    const char* p = answer + sizeof kHead - 1;
    TPassengerFlow read{};
    for (size_t i = 0; i < read.size(); ++i) {
        if (i > 0) {
            // With 16 doors a colon stands before values 16, 32, 48 and 64 and a comma before the
            // others, so a group that is too short or too long fails here.
            const char separator = i % kDoors == 0 ? ':' : ',';
            if (*p != separator)
                return false;
            ++p;
        }
        // As "%X" reads a value: blanks skipped, then at least one digit.
        while (std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        char* end = nullptr;
        const unsigned long v = std::strtoul(p, &end, 16);
        // strtoul leaves end at p when it finds no digits, so an empty field such as the one in
        // "1,,2" is refused.
        if (end == p)
            return false;
        read[i] = uint32_t(v);
        p = end;
    }
    values = read;
    return true;
}

// Bit 0 tells open from closed, bits 5 to 7 are the category and bits 10 and 11 choose the error
// suffix. Status 0x421 gives "Opened, cat. 1, close err.".
QString DoorStatusText(uint32_t status, bool russian)
{
    static const char16_t* const kErrors[2][4] = {
        {u"", u", close err.", u", defect", u", sabotage"},
        {u"", u", ошибка закр.", u", дефект", u", саботаж"},
    };
    const bool open = status & 1;
    QString text = russian ? (open ? QStringLiteral("Откр., кат. ") : QStringLiteral("Закр., кат. "))
                           : (open ? QStringLiteral("Opened, cat. ") : QStringLiteral("Closed, cat. "));
    text += QString::number(Bits(status, 5, 3));
    text += QString::fromUtf16(kErrors[russian ? 1 : 0][Bits(status, 10, 2)]);
    return text;
}

// For door 1 this reads values 32, 48 and 64. The totals in the first two groups are left out,
// since a total that stays above zero would make tick after tick eventful.
bool PassengerFlowEventful(const TPassengerFlow& values)
{
    for (int d = 0; d < kDoors; ++d)
        if (values[size_t(2 * kDoors + d)] != 0 || values[size_t(3 * kDoors + d)] != 0 ||
            Bits(values[size_t(4 * kDoors + d)], 10, 2) != 0)
            return true;
    return false;
}

bool ParseDispenserLoad(const char* answer, TDispenserLoad& load)
{
    TDispenserLoad l;
    if (ScanC(answer, "ZAPRAV=%d,%d,%d,%d,%d,%d;", &l.Flag, &l.Packet, &l.Address, &l.Card, &l.Volume,
              &l.Duration) != 6)
        return false;
    load = l;
    return true;
}

// The card is passed twice, for its hex and its decimal form. Both language formats must take the
// same arguments in the same order.
QString DispenserLoadText(const TDispenserLoad& l, bool russian)
{
    const char* format = russian ? "Заправка: пакет %02X, адрес %02X, карта %08X (%d), объём %d, время %d"
                                 : "Fuel load: packet %02X, address %02X, driver ID %08X (%d), volume %d, duration %d";
    return QString::fromStdString(Format(format, l.Packet, l.Address, l.Card, l.Card, l.Volume, l.Duration));
}

// The bases are mixed: packet, volume and duration are decimal, the address and both cards are
// hex. The field types follow the conversions, so a change to one needs the other.
bool ParseControllerLoad(const char* answer, TControllerLoad& load)
{
    TControllerLoad l;
    if (ScanC(answer, "$FUEL=%d,%02X,%d,%d,%llX,%llX;", &l.Packet, &l.Address, &l.Volume, &l.Duration,
              &l.VehicleCard, &l.DriverCard) != 6)
        return false;
    load = l;
    return true;
}

// The casts give %lld the signed type it expects; a card with its top bit set therefore shows as
// negative in decimal.
QString ControllerLoadText(const TControllerLoad& l, bool russian)
{
    const char* format =
        russian ? "Заправка ZDFC: пакет %02X, адрес %02X, объём %d, время %d, карта заправщика %08llX (%lld), "
                  "карта водителя %08llX (%lld),"
                : "ZDFC load: packet %02X, address %02X, volume %d, duration %d, vehicle ID %08llX (%lld), "
                  "driver ID %08llX (%lld),";
    return QString::fromStdString(Format(format, l.Packet, l.Address, l.Volume, l.Duration, l.VehicleCard,
                                         static_cast<long long>(l.VehicleCard), l.DriverCard,
                                         static_cast<long long>(l.DriverCard)));
}
