/*
 * Pins down Base64Encode and Base64Decode with known pairs, then a round trip of a 504-byte block.
 * The decoder returns the byte count or an error constant and hands the bytes back through its
 * output string.
 */
#include "config/base64.h"

#include <gtest/gtest.h>

TEST(Base64, EncodesWithPaddingToWholeGroups)
{
    EXPECT_EQ(Base64Encode(""), "");
    EXPECT_EQ(Base64Encode("M"), "TQ==");
    EXPECT_EQ(Base64Encode("Ma"), "TWE=");
    EXPECT_EQ(Base64Encode("Man"), "TWFu");
    // The explicit length keeps the zero bytes, which would otherwise end the string early.
    EXPECT_EQ(Base64Encode(std::string("\x01\x10\x00\x32\x64\x00", 6)), "ARAAMmQA");
    EXPECT_EQ(Base64Encode(std::string("\xFF\xFE\xFD", 3)), "//79");
    // 504 bytes are 168 groups of three, each giving four characters: 672.
    EXPECT_EQ(Base64Encode(std::string(504, '\x5A')).size(), 672u);
}

TEST(Base64, DecodesAndReportsLengthAndCapacity)
{
    struct TCase {
        const char* Text;
        size_t Capacity;
        int Result;
        std::string Bytes;
    };
    const TCase cases[] = {
        {"", 10, 0, ""},
        {"TQ==", 10, 1, "M"},
        {"TWE=", 10, 2, "Ma"},
        {"TWFu", 10, 3, "Man"},
        {"ARAAMmQA", 6, 6, std::string("\x01\x10\x00\x32\x64\x00", 6)},
        {"TWF", 10, kBase64BadLength, ""},
        {"TWFuTWFu", 5, kBase64TooLong, ""},
        // Outside the alphabet counts as "A".
        {"T*Fu", 10, 3, std::string("\x4C\x01\x6E", 3)},
        {"TAFu", 10, 3, std::string("\x4C\x01\x6E", 3)},
    };
    for (const TCase& c : cases) {
        // The old content shows that failed and empty decodes clear the output.
        std::string out = "old";
        EXPECT_EQ(Base64Decode(c.Text, out, c.Capacity), c.Result) << c.Text;
        EXPECT_EQ(out, c.Bytes) << c.Text;
    }
    std::string out;
    const std::string block(504, '\xA5');
    // A result exactly as long as the capacity is accepted.
    EXPECT_EQ(Base64Decode(Base64Encode(block), out, 504), 504);
    EXPECT_EQ(out, block);
}
