// The frame answer, the row decoding of the CAN protocol pages, and the texts
// of the check pages.
#include "common/russianlocale.h"
#include "diag/livecheck.h"

#include <gtest/gtest.h>

namespace {

// Builds an answer of the given number of frames, one to a CRLF-ended line. Fifteen frames of
// three values make the forty-five that the parser wants.
std::string Answer(int frames, const char* line = "18fef100.12345678.9ABCDEF0")
{
    std::string text = "CANTEST=\r\n";
    for (int i = 0; i < frames; ++i) {
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace

TEST(CanFrameAnswer, FortyFiveValuesOrNothing)
{
    TCanFrames frames{};
    ASSERT_TRUE(ParseCanTest(Answer(15).c_str(), frames));
    EXPECT_EQ(frames[14].Id, 0x18FEF100u);
    EXPECT_EQ(frames[14].A, 0x12345678u);
    EXPECT_EQ(frames[14].B, 0x9ABCDEF0u);
    // Byte 0 is the lowest byte of A and byte 7 the highest of B.
    EXPECT_EQ(frames[0].Byte(0), 0x78);
    EXPECT_EQ(frames[0].Byte(7), 0x9A);
    // The middle 16 bits of 0x18FEF100 are 0xFEF1 = 65265.
    EXPECT_EQ(frames[0].Pgn(), 65265u);
    // any white space between frames, even none before the first
    std::string spaced = "CANTEST=";
    for (int i = 0; i < 15; ++i)
        spaced += "1.2.3 ";
    EXPECT_TRUE(ParseCanTest(spaced.c_str(), frames));

    // The frames now hold the identifier 1 from the spaced answer. The short answers below carry
    // 0x18FEF100, so a parser that stored frames before finding the count wrong would be caught by
    // the comparison.
    const TCanFrames before = frames;
    for (const std::string& bad : {Answer(14), Answer(15).substr(1), std::string("CANTEST="), std::string(), std::string("CANTEST=") + std::string(90, ' '),
                                   Answer(14) + "1.2\r\n", std::string("LLSTEST=") + Answer(15).substr(8)}) {
        EXPECT_FALSE(ParseCanTest(bad.c_str(), frames)) << bad;
        EXPECT_EQ(frames[0].Id, before[0].Id);
    }
}

TEST(CanTuneRows, RawValuesAndTexts)
{
    TScopedRussianLocale russian;
    const uint64_t data = 0x9ABCDEF012345678ull;
    struct {
        int Start;
        uint32_t Mask;
        uint32_t Raw;
    } raws[] = {
        {0, 0xFF, 0x78},  {32, 0xFFFFFFFF, 0x9ABCDEF0}, {60, 0xFFFFFFFF, 0x9}, {63, 0xFFFFFFFF, 1},
        {64, 0xFFFFFFFF, 0}, {127, 0xFFFFFFFF, 0},      {-1, 0xFF, 0},       {8, 0, 0},
    };
    // The field is shifted down to bit 0 and then masked. From bit 60 four bits remain, giving 9;
    // starts outside 0 to 63 give 0.
    for (const auto& r : raws)
        EXPECT_EQ(TuneRaw(data, r.Start, r.Mask), r.Raw) << r.Start;

    // measured: "-" when the field is all ones; a raw value with the top bit
    // set is signed in brackets but unsigned in the value
    EXPECT_EQ(MeasuredText(8000, 0xFFFF, 0.125, 0), "1000 (8000)");
    EXPECT_EQ(MeasuredText(0xFF, 0xFF, 1, -40), "-");
    // With an empty mask a raw 0 equals the mask, so it also counts as all ones.
    EXPECT_EQ(MeasuredText(0, 0, 1, 0), "-");
    EXPECT_EQ(MeasuredText(0x80000000u, 0xFFFFFFFF, 1, 0), "2147483648 (-2147483648)");
    EXPECT_EQ(MeasuredText(75, 0xFF, 0.4, 0), "30 (75)");
    // 11264 x 0.03125 = 352, less 273 is 79.
    EXPECT_EQ(MeasuredText(11264, 0xFFFF, 0.03125, -273), "79 (11264)");
    EXPECT_EQ(MeasuredText(5, 0xFF, 0.5, 0), "2,5 (5)");
    for (auto [raw, text] : {std::pair{0u, "false"}, {1u, "true"}, {2u, "error"}, {3u, "-"}, {7u, "error"}})
        EXPECT_EQ(DiscreteText(raw), text);
}

TEST(CanTuneRows, FieldTexts)
{
    // A field must be one to eight hexadecimal digits and nothing else. A sign, a prefix, a space
    // or a ninth digit turns the whole field into 0.
    for (auto [text, value] : {std::pair{"18FEEE00", 0x18FEEE00u}, {"cf00300", 0xCF00300u}, {"FFFFFFFF", 0xFFFFFFFFu},
                               {"", 0u}, {"123456789", 0u}, {"-1", 0u}, {"0x12", 0u}, {"1 2", 0u}, {"G", 0u}})
        EXPECT_EQ(HexFieldValue(QString::fromLatin1(text)), value) << text;
    // Reading stops at the first character that does not fit, and the separator is a point, so
    // "0,5" yields 0.
    for (auto [text, value] : {std::pair{"0.5", 0.5}, {"0,5", 0.0}, {"-40", -40.0}, {"abc", 0.0}, {"", 0.0}})
        EXPECT_EQ(LeadingNumber(QString::fromLatin1(text)), value) << text;
    EXPECT_EQ(BitCell(0x8421, 0), "1000 0100 0010 0001");
    // The second argument is the lowest bit shown; 16 picks the upper half of the word.
    EXPECT_EQ(BitCell(0x84210000u, 16), "1000 0100 0010 0001");
    EXPECT_EQ(Hex8(0xCF00300), "0CF00300");
    EXPECT_EQ(CanTestQuery(true, "500"), "CANTEST=1,500;$");
}
