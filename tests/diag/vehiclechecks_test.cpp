// The answers of the tachograph, passenger-flow and fuel-dispenser checks and
// the texts shown of them, case by case.
#include "core/services/codec.h"
#include "diag/vehiclechecks.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// One expected row text: A and B are the two words handed to TachoRowTexts, and Row counts from 1,
// so the loop below reads index Row - 1.
struct TachoCase {
    uint32_t A, B;
    int Row; // 1..14
    const char16_t* Shown;
};

TEST(TachographAnswer, RowsFromTheWords)
{
    // Output shaft speed is bits 8-23 of B times 0.125: 0x28FF is 10495, which gives 1311.875.
    // Speed is the top byte. 0xFFFE and 0xFE are the last values shown as numbers (8191.75 and
    // 254); 0xFFFF and 0xFF show "--". Most other cases set one field and leave the rest zero, so
    // a wrong shift or mask lands in the wrong row.
    const TachoCase cases[] = {
        // driving, output shaft 0x28FF x 0.125, standing still
        {3, 0x0028FF00, 1, u"011 Drive \u2013 behind wheel"},
        {3, 0x0028FF00, 2, u"000 Rest - sleeping"},
        {3, 0x0028FF00, 13, u"1311.875"},
        {3, 0x0028FF00, 14, u"0"},
        // nothing available on the B side
        {0, 0xFFFFFFFF, 9, u"11 - Not available"},
        {0, 0xFFFFFFFF, 12, u"11 - Not available"},
        {0, 0xFFFFFFFF, 13, u"--"},
        {0, 0xFFFFFFFF, 14, u"--"},
        {0, 0xFE000000, 14, u"254"},
        {0, 0x00FFFE00, 13, u"8191.75"},
        // each field at its own bits
        {0x7 << 3, 0, 2, u"111 Not available"},
        {0x2 << 0, 0, 1, u"010 Work \u2013 loading, unloading, working in an office"},
        {0x1 << 6, 0, 3, u"01 Vehicle motion detected"},
        {0x1 << 8, 0, 4, u"0001 Limit #1 \u2013 15 min before 4.5  h"},
        {0x5 << 8, 0, 4, u"0101 Limit #5 \u2013 15 min before 16 h (not having 8h rest during the last 24h)"},
        {0x2 << 12, 0, 5, u"10 - Error"},
        {0x1 << 14, 0, 6, u"01 Overspeed"},
        {0xD << 16, 0, 7, u"1101 Other"},
        {0x1 << 20, 0, 8, u"01 - Driver card present"},
        {0, 0x1, 9, u"01 - Tachograph event"},
        {0, 0x1 << 2, 10, u"01 - Handling information"},
        {0, 0x1 << 4, 11, u"01 - Performance analysis"},
        {0, 0x1 << 6, 12, u"01 - Reverse"},
        // bits 22-31 of A are not shown: they leave rows 7 and 8 alone
        {0xFFC00000u, 0, 7, u"0000 Normal/No limits reached"},
        {0xFFC00000u, 0, 8, u"00 - Driver card not present"},
    };
    for (const TachoCase& c : cases)
        EXPECT_EQ(TachoRowTexts(c.A, c.B)[size_t(c.Row - 1)], QString::fromUtf16(c.Shown))
            << std::hex << c.A << " " << c.B << " row " << std::dec << c.Row;
}

TEST(TachographAnswer, ShaftSpeedTakesTheUsersDecimalSeparator)
{
    // The default locale belongs to the whole process. It is kept here and put back at the end,
    // because the row cases expect "1311.875" with a point and would fail under a Russian default.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(TachoRowTexts(3, 0x0028FF00)[12], "1311,875");
    QLocale::setDefault(before);
}

TEST(TachographAnswer, FourWordsOrNothing)
{
    // The four words are hexadecimal in either letter case. What follows the fourth one, the
    // driver's name or nothing, plays no part in the result.
    std::array<uint32_t, 4> words{};
    EXPECT_TRUE(ParseTachoInfo("TACHOINFO=3,28FF00,ffffffff,0,;", words));
    EXPECT_EQ(words, (std::array<uint32_t, 4>{3, 0x28FF00, 0xFFFFFFFF, 0}));
    EXPECT_TRUE(ParseTachoInfo("TACHOINFO=1,2,3,4", words));
    // The words are set to 9 before each bad answer to show that a refusal leaves the caller's
    // array alone. "1,2,,4" matters most: two good words come before the gap, so a parser that
    // stored them as it went would be caught.
    for (const char* bad : {"", "TACHOINFO=1,2,3", "TACHOINFO=1,2,,4,x;", "TACHO=1,2,3,4,;", "\x07\x13garbage"}) {
        words = {9, 9, 9, 9};
        EXPECT_FALSE(ParseTachoInfo(bad, words)) << bad;
        EXPECT_EQ(words, (std::array<uint32_t, 4>{9, 9, 9, 9})) << bad;
    }
}

// DriverIdentification both returns the text to show and rewrites the answer it is given, so a
// case carries an expected value for each.
struct DriverCase {
    std::string Answer;
    const char16_t* Shown;
    std::string AnswerAfter; // the answer as logged: the name converted in place
};

TEST(TachographAnswer, DriverIdentification)
{
    const std::string iso = "\xB8\xD2\xD0\xDD\xDE\xD2 \xBF\xF1\xE2\xE0"; // "Иванов Пётр" in ISO-8859-5
    const std::string cp = ToAnsi(QStringLiteral("Иванов Пётр"));
    // A code-page byte is blanked, not removed, so the answer keeps its length. In the third case
    // FF becomes a blank, A1 (Ё) becomes A8, D6 (ж) becomes E6 and the ";" becomes a blank.
    // Without such a byte the name is taken as Windows-1251 already, as with C8 E2 E0 ED, and the
    // answer stays as it came.
    const DriverCase cases[] = {
        // code-page byte 5 first: Cyrillic, with blanks for it and the ";"
        {"TACHOINFO=0,0,0,0,\x05" + iso + ";", u" Иванов Пётр ", "TACHOINFO=0,0,0,0, " + cp + " "},
        // the code-page byte second, after a 1
        {"TACHOINFO=0,0,0,0,\x01\x05" + iso + ";", u"  Иванов Пётр ", "TACHOINFO=0,0,0,0,  " + cp + " "},
        {"TACHOINFO=0,0,0,0,\xFF\xA1\xD6;", u" Ёж ", "TACHOINFO=0,0,0,0, \xA8\xE6 "},
        // no code-page byte: shown as it stands, up to its end
        {"TACHOINFO=0,0,0,0,PETROV;", u"PETROV", "TACHOINFO=0,0,0,0,PETROV;"},
        {"TACHOINFO=0,0,0,0,PETROV;\r\n", u"PETROV", "TACHOINFO=0,0,0,0,PETROV;\r\n"},
        {"TACHOINFO=0,0,0,0,PETROV", u"PETROV", "TACHOINFO=0,0,0,0,PETROV"},
        {"TACHOINFO=0,0,0,0,\xC8\xE2\xE0\xED;", u"Иван", "TACHOINFO=0,0,0,0,\xC8\xE2\xE0\xED;"},
        // no name
        {"TACHOINFO=0,0,0,0,;", u"---", "TACHOINFO=0,0,0,0,;"},
        {"TACHOINFO=0,0,0,0,", u"---", "TACHOINFO=0,0,0,0,"},
        {"TACHOINFO=0,0,0,0", u"---", "TACHOINFO=0,0,0,0"},
    };
    for (const DriverCase& c : cases) {
        // A copy, since the call changes its argument and c.Answer is still needed for the failure
        // messages.
        std::string answer = c.Answer;
        EXPECT_EQ(DriverIdentification(answer), QString::fromUtf16(c.Shown)) << c.Answer;
        EXPECT_EQ(answer, c.AnswerAfter) << c.Answer;
    }
}

TEST(TachographAnswer, ConversionKeepsOtherBytes)
{
    // The bytes sit at the edges of the conversion. B0 to EF move up by 0x10 (B0 to C0, EF to FF),
    // F1 and A1 go to B8 and A8, and 01, 05, ";" and FF become blanks. ASCII letters and digits,
    // AF and F0 keep their values.
    char text[] = "\x01\x05;AZ09\xAF\xB0\xEF\xF0\xF1\xA1\xFF";
    ConvertIso88595(text);
    EXPECT_EQ(std::string(text), std::string("   AZ09\xAF\xC0\xFF\xF0\xB8\xA8 "));
}

// The answer of 80 values, value(group, door) each.
template <class F>
std::string FlowAnswer(F value, int count = 80)
{
    std::string text = "PPFLOW=";
    for (int i = 0; i < count; ++i) {
        // Sixteen doors make a group: a colon stands before values 16, 32, 48 and 64, a comma
        // before the others.
        if (i > 0)
            text += i % 16 == 0 ? ':' : ',';
        char v[16];
        // Values go out in hexadecimal without leading zeros, as the parser expects them.
        std::snprintf(v, sizeof v, "%X", value(i / 16, i % 16));
        text += v;
    }
    return text + ";";
}

TEST(PassengerFlowAnswer, ExactlyEightyValues)
{
    TPassengerFlow values{};
    // Each value tells its own place, group in the high byte and door in the low one, so a swapped
    // index shows. Value 17 is group 1, door 1 (0x101), and value 79 is group 4, door 15 (0x40F).
    ASSERT_TRUE(ParsePassengerFlow(FlowAnswer([](int g, int d) { return g * 0x100 + d; }).c_str(), values));
    EXPECT_EQ(values[0], 0u);
    EXPECT_EQ(values[17], 0x101u);
    EXPECT_EQ(values[79], 0x40Fu);
    // The good values are kept to check that a refused answer overwrites none of them.
    const TPassengerFlow kept = values;
    const std::string seventyNine = FlowAnswer([](int, int) { return 1; }, 79);
    // With one-digit values the first colon stands at 7 + 31: seven characters of "PPFLOW=", then
    // sixteen digits and fifteen commas. Turning it into a comma still leaves 80 values, so the
    // answer is refused for its separators and not for its count.
    for (const std::string& bad : {seventyNine, FlowAnswer([](int, int) { return 1; }).replace(7 + 31, 1, ","),
                                   std::string("PPFLOW=;"), std::string(), std::string("PFLOW=0,0")}) {
        EXPECT_FALSE(ParsePassengerFlow(bad.c_str(), values)) << bad;
        EXPECT_EQ(values, kept) << bad;
    }
}

TEST(PassengerFlowAnswer, DoorStatusTexts)
{
    // Bit 0 is open, bits 5-7 are the category and bits 10-11 the error: 1 close error, 2 defect,
    // 3 sabotage. So 0x421 reads as open, category 1, close error.
    struct {
        uint32_t Status;
        const char16_t* Russian;
        const char16_t* English;
    } cases[] = {
        {0x000, u"Закр., кат. 0", u"Closed, cat. 0"},
        {0x421, u"Откр., кат. 1, ошибка закр.", u"Opened, cat. 1, close err."},
        {0xC01, u"Откр., кат. 0, саботаж", u"Opened, cat. 0, sabotage"},
        {0x8E0, u"Закр., кат. 7, дефект", u"Closed, cat. 7, defect"},
        // bits other than 0, 5-7 and 10-11 are not shown
        {0xFFFFF31E, u"Закр., кат. 0", u"Closed, cat. 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DoorStatusText(c.Status, true), QString::fromUtf16(c.Russian)) << std::hex << c.Status;
        EXPECT_EQ(DoorStatusText(c.Status, false), QString::fromUtf16(c.English)) << std::hex << c.Status;
    }
}

TEST(PassengerFlowAnswer, EventfulTicks)
{
    // The 80 values are five groups of sixteen doors: two of totals from 0 and 16, boarding from
    // 32, alighting from 48 and door status from 64.
    TPassengerFlow v{};
    EXPECT_FALSE(PassengerFlowEventful(v));
    v[0] = 500; // totals alone are no event
    v[16 + 3] = 7;
    // 0x3E1 sets bits 0 and 5-9 but leaves the error bits 10-11 clear; an open door by itself is
    // no event.
    v[64 + 9] = 0x3E1; // open, category 7, no error
    EXPECT_FALSE(PassengerFlowEventful(v));
    // Each variant starts from the uneventful values and changes one entry, so that entry alone
    // must cause the event.
    TPassengerFlow boarding = v;
    boarding[32 + 4] = 1; // door 5
    EXPECT_TRUE(PassengerFlowEventful(boarding));
    TPassengerFlow alighting = v;
    alighting[48 + 15] = 2;
    EXPECT_TRUE(PassengerFlowEventful(alighting));
    TPassengerFlow sabotage = v;
    sabotage[64 + 1] = 0xC01;
    EXPECT_TRUE(PassengerFlowEventful(sabotage));
}

TEST(FuelDispenserAnswer, DispenserLines)
{
    TDispenserLoad load;
    ASSERT_TRUE(ParseDispenserLoad("ZAPRAV=1,10,1,11259375,120,75;", load));
    EXPECT_EQ(DispenserLoadText(load, false),
              "Fuel load: packet 0A, address 01, driver ID 00ABCDEF (11259375), volume 120, duration 75");
    EXPECT_EQ(DispenserLoadText(load, true),
              "Заправка: пакет 0A, адрес 01, карта 00ABCDEF (11259375), объём 120, время 75");
    // An answer with flag 0 still parses; the flag is handed on for the caller to judge. The
    // driver ID is a signed 32-bit number, hence -1 beside FFFFFFFF.
    ASSERT_TRUE(ParseDispenserLoad("ZAPRAV=0,0,0,-1,0,0;", load));
    EXPECT_EQ(load.Flag, 0);
    EXPECT_TRUE(DispenserLoadText(load, false).contains("driver ID FFFFFFFF (-1)"));
    // One field short, empty, and a hexadecimal digit where the dispenser's fields are decimal.
    for (const char* bad : {"ZAPRAV=1,10,1,11259375,120;", "", "ZAPRAV=1,A,1,1,1,1;"})
        EXPECT_FALSE(ParseDispenserLoad(bad, load)) << bad;
}

TEST(FuelDispenserAnswer, ControllerLines)
{
    TControllerLoad load;
    // Here the fields differ in base: packet, volume and duration are decimal, address and both
    // IDs hexadecimal. The IDs take 64 bits, and sixteen F's read as -1. The packet is kept whole:
    // 65541 is shown as 10005, not cut to its low 16 bits.
    ASSERT_TRUE(ParseControllerLoad("$FUEL=65541,D3,150,90,12345678AB,FFFFFFFFFFFFFFFF;", load));
    EXPECT_EQ(load.Packet, 65541);
    EXPECT_EQ(load.Address, 0xD3u);
    EXPECT_EQ(ControllerLoadText(load, false),
              "ZDFC load: packet 10005, address D3, volume 150, duration 90, vehicle ID 12345678AB (78187493547), "
              "driver ID FFFFFFFFFFFFFFFF (-1),");
    EXPECT_EQ(ControllerLoadText(load, true),
              "Заправка ZDFC: пакет 10005, адрес D3, объём 150, время 90, карта заправщика 12345678AB (78187493547), "
              "карта водителя FFFFFFFFFFFFFFFF (-1),");
    // Short numbers are padded with zeros, the packet to two digits and the IDs to eight; longer
    // ones are shown in full.
    ASSERT_TRUE(ParseControllerLoad("$FUEL=1,D0,1,1,1,2;", load));
    EXPECT_EQ(ControllerLoadText(load, false),
              "ZDFC load: packet 01, address D0, volume 1, duration 1, vehicle ID 00000001 (1), driver ID 00000002 (2),");
    for (const char* bad : {"$FUEL=NC;", "", "$FUEL=1,D0,1,1,1;", "FUEL=1,D0,1,1,1,2;"})
        EXPECT_FALSE(ParseControllerLoad(bad, load)) << bad;
}

} // namespace
