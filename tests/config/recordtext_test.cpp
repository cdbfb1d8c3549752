// Finding a record by its key, Base64 of the setting blocks, the VIN check.
#include "config/recordtext.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Find(const char* text, const char* key, int maxLength = 2500)
{
    // One place more than maxLength leaves room for the NUL. The buffer is filled with 0x7F and
    // not with zeros, so that a missing NUL cannot go unnoticed.
    std::vector<char> out(size_t(maxLength) + 1, '\x7f');
    const char* found = FindConfigKey(text, key, int(std::strlen(key)), maxLength, out.data());
    return found ? std::string(found) : std::string("<none>");
}

TEST(RecordText, FindsARecordOnlyWhereARecordCanBegin)
{
    struct Case {
        const char* text;
        const char* key;
        const char* found;
    };
    const Case cases[] = {
        {"IP=1.2.3.4", "IP=", "IP=1.2.3.4"},
        {"X;IP=1.2.3.4;", "IP=", "IP=1.2.3.4"},
        {"ZIP=5;IP=1.2.3.4;", "IP=", "<none>"}, // the first occurrence follows a letter
        {"MODEM2IP=5.6.7.8;IP=1.2.3.4;", "IP=", "<none>"},
        {"IP=1.2.3.4;MODEM2IP=5.6.7.8;", "MODEM2IP=", "MODEM2IP=5.6.7.8"},
        {"A=1\tIP=9\r\n", "IP=", "IP=9"},
        {"A=1\rIP=9\nB=2", "IP=", "IP=9"},
        {"A=1\nIP=9\tB=2", "IP=", "IP=9"},
        {"A=1 IP=9", "IP=", "IP=9"},
        {"1234567:\tPASSWORD=12345678;\tTID=7", "TID=", "TID=7"},
        {"APNFULL=\"a\",\"b c\",\"d=e\";", "APNFULL=", "APNFULL=\"a\",\"b c\",\"d=e\""},
        {"IP=", "IP=", "IP="}, // an empty value is found
        {"", "IP=", "<none>"},
        {"IP", "IP=", "<none>"},
        {"485SPEED=3;", "485SPEED=", "485SPEED=3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(c.text, c.key), c.found) << c.text;
}

TEST(RecordText, ALongRecordIsCutAndAlwaysEndsWithNul)
{
    // The limit covers the key too: 7 leaves the five characters of "NAME=" and two of the value.
    EXPECT_EQ(Find("NAME=abcdefgh;", "NAME=", 7), "NAME=ab");
    EXPECT_EQ(Find("NAME=abcdefgh;", "NAME=", 0), "");
    // The copy stops at the text's NUL.
    const char text[] = "A=1;NAME=xy\0NAME=zz";
    EXPECT_EQ(Find(text, "NAME="), "NAME=xy");
    // The explicit length 9 takes the NUL and the ";" into the view, and the record must still end
    // at the NUL.
    EXPECT_EQ(FindConfigRecord(std::string_view("NAME=xy\0;", 9), "NAME=", 100), std::optional<std::string>("NAME=xy"));
}

TEST(RecordText, VinIsSeventeenCapitalLettersOrDigits)
{
    EXPECT_TRUE(IsValidVin("XTA21099043576182"));
    // I, O and Q pass here, although the VIN standard leaves them out: the check looks only at
    // capitals and digits.
    EXPECT_TRUE(IsValidVin("IOQIOQIOQIOQIOQIO"));
    // Only the first 17 characters are looked at; what follows them does not matter.
    EXPECT_TRUE(IsValidVin("XTA21099043576182 and more"));
    EXPECT_FALSE(IsValidVin("xta21099043576182"));
    // With 16 characters the NUL stands in the seventeenth place and fails the check.
    EXPECT_FALSE(IsValidVin("XTA2109904357618"));
    EXPECT_FALSE(IsValidVin("XTA21099 43576182"));
    EXPECT_FALSE(IsValidVin(""));
    EXPECT_FALSE(IsValidVin(nullptr));
}

TEST(RecordText, Base64EncodesWithItsFillAndRefusesASmallBuffer)
{
    struct Case {
        std::vector<uint8_t> bytes;
        const char* text;
    };
    const Case cases[] = {
        {{}, ""},
        {{0x00}, "AA=="},
        {{0xFF, 0xFE}, "//4="},
        {{'M', 'a', 'n'}, "TWFu"},
        {{0x12, 0x34, 0x56, 0x78}, "EjRWeA=="},
    };
    for (const Case& c : cases) {
        char out[16];
        const int n = Base64Encode(c.bytes.data(), int(c.bytes.size()), out, sizeof out);
        // The returned length leaves out the NUL: four bytes give 8 characters, padding included.
        EXPECT_EQ(n, int(std::strlen(c.text)));
        EXPECT_STREQ(out, c.text);
    }
    std::vector<uint8_t> block(504, 0xA5);
    // 504 bytes are 168 groups of three and give 672 characters, so 673 is the smallest buffer
    // that also holds the NUL.
    std::vector<char> text(673);
    EXPECT_EQ(Base64Encode(block.data(), 504, text.data(), 673), 672);
    char small[4] = {'x', 'x', 'x', 'x'};
    // Three bytes need four characters and a NUL, which is five places.
    EXPECT_EQ(Base64Encode(block.data(), 3, small, 4), -1) << "no room for the NUL";
    EXPECT_EQ(small[0], 'x') << "nothing written";
}

TEST(RecordText, Base64DecodesWithItsResultCodes)
{
    // The table is set up before the first decode.
    InitBase64Table();
    uint8_t out[8] = {};
    EXPECT_EQ(Base64Decode("AA==", 4, out, 8), 1);
    EXPECT_EQ(Base64Decode("//4=", 4, out, 8), 2);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0xFE);
    EXPECT_EQ(Base64Decode("TWFu", 4, out, 8), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), "Man");
    // The length must be a multiple of four; an empty text meets this and gives 0 bytes, not an
    // error.
    EXPECT_EQ(Base64Decode("TWF", 3, out, 8), -1);
    EXPECT_EQ(Base64Decode("", 0, out, 8), 0);
    out[0] = 0x55;
    // Eight characters give six bytes. The size is checked before any byte is stored, so out keeps
    // its marker.
    EXPECT_EQ(Base64Decode("TWFuTWFu", 8, out, 5), -2);
    EXPECT_EQ(out[0], 0x55) << "nothing written";
    // A character outside the alphabet decodes as "A" would.
    uint8_t a[3];
    uint8_t b[3];
    ASSERT_EQ(Base64Decode("T*Fu", 4, a, 3), 3);
    ASSERT_EQ(Base64Decode("TAFu", 4, b, 3), 3);
    EXPECT_EQ(std::vector<uint8_t>(a, a + 3), std::vector<uint8_t>(b, b + 3));

    std::vector<uint8_t> block(504);
    // The product wraps at 256, so the block runs through all byte values and not just a few.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uint8_t(i * 7);
    std::vector<char> text(673);
    ASSERT_EQ(Base64Encode(block.data(), 504, text.data(), 673), 672);
    std::vector<uint8_t> back(504);
    // The output buffer has exactly the decoded size, so the decoder must not ask for spare room.
    EXPECT_EQ(Base64Decode(text.data(), 672, back.data(), 504), 504);
    EXPECT_EQ(back, block);
}

} // namespace
