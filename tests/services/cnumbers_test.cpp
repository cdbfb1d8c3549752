/*
 * Pins down how numbers are read and written as text: integers in decimal and hexadecimal,
 * integers in decimal only, and floating-point numbers with a point. Most checks run over tables
 * of texts with the expected verdict and value, where refusals matter as much as results. Two
 * further checks tie the parts together: a formatted float must read back as exactly the same
 * number, and neither direction may follow a locale that uses a decimal comma.
 */
#include "core/services/cnumbers.h"
#include "common/russianlocale.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

TEST(CNumbers, ParsesIntegersByTheClassLibraryRules)
{
    // Value counts only where Ok64 is set. Ok32 is kept apart because a text can be a valid 64-bit
    // number and still not fit an int.
    struct TCase {
        const char* Text;
        bool Ok64;
        long long Value;
        bool Ok32;
    };
    // The 32-bit limit applies to the value, not to the number of digits: $7FFFFFFF is 2147483647
    // and fits, while $80000000 is 2147483648 and does not, although it would fill exactly 32
    // bits. A sign goes before the prefix, so -$10 is -16 and $-1 is refused.
    const std::vector<TCase> cases = {
        {"0", true, 0, true},
        {"123", true, 123, true},
        {"-123", true, -123, true},
        {"+7", true, 7, true},
        {"00012", true, 12, true},
        {"  42  ", true, 42, true},
        {"\t42", true, 42, true},
        {"$FF", true, 255, true},
        {"$ff", true, 255, true},
        {"0x1A", true, 26, true},
        {"0X1a", true, 26, true},
        {"-$10", true, -16, true},
        {"2147483647", true, 2147483647LL, true},
        {"-2147483648", true, -2147483648LL, true},
        {"2147483648", true, 2147483648LL, false},
        {"-2147483649", true, -2147483649LL, false},
        {"$7FFFFFFF", true, 0x7FFFFFFF, true},
        {"$80000000", true, 0x80000000LL, false},
        {"9223372036854775807", true, std::numeric_limits<long long>::max(), false},
        {"-9223372036854775808", true, std::numeric_limits<long long>::min(), false},
        {"9223372036854775808", false, 0, false},
        {"$10000000000000000", false, 0, false},
        {"", false, 0, false},
        {"   ", false, 0, false},
        {"+", false, 0, false},
        {"-", false, 0, false},
        {"$", false, 0, false},
        {"0x", false, 0, false},
        {"12a", false, 0, false},
        {"1 2", false, 0, false},
        {"1.5", false, 0, false},
        {"1,5", false, 0, false},
        {"1e3", false, 0, false},
        {"--1", false, 0, false},
        {"+-1", false, 0, false},
        {"$-1", false, 0, false},
        {"x10", false, 0, false},
        {"0b1", false, 0, false},
        {"$G", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // No case expects -99, so a parser that reports success without storing a value is
        // noticed.
        long long v64 = -99;
        EXPECT_EQ(TryStrToInt(c.Text, v64), c.Ok64);
        // The value is compared only after success; what a failed call leaves in the variable is
        // not fixed here.
        if (c.Ok64) {
            EXPECT_EQ(v64, c.Value);
        }
        int v32 = -99;
        EXPECT_EQ(TryStrToInt32(c.Text, v32), c.Ok32);
        if (c.Ok32) {
            EXPECT_EQ(v32, int(c.Value));
        }
        // The default must come back for everything that is no 32-bit number, so "2147483648"
        // gives -99 and not a wrapped value. The next line puts the same text through the QString
        // form.
        EXPECT_EQ(StrToIntDef(c.Text, -99), c.Ok32 ? int(c.Value) : -99);
        EXPECT_EQ(StrToIntDef(QString::fromLatin1(c.Text), -99), c.Ok32 ? int(c.Value) : -99);
    }
    // Digits of other scripts are not digits here.
    EXPECT_EQ(StrToIntDef(QString::fromUtf16(u"١٢"), 5), 5);
    // A letter after the digits spoils the whole text; the result is the default 5 and not 12.
    EXPECT_EQ(StrToIntDef(QString::fromUtf16(u"12я"), 5), 5);
}

// Where only a decimal number counts (operator identifiers), the class
// library's hexadecimal forms are no numbers, signed or not.
TEST(CNumbers, DecimalOnlyRefusesTheHexadecimalForms)
{
    // Blanks around the number, a sign and the full int range stay allowed, as in the general
    // parser.
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"25001", true, 25001}, {" -7\t", true, -7},  {"+0", true, 0},        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"$10", false, 0},      {"-$10", false, 0},    {"+0x10", false, 0},    {"0X1a", false, 0},
        {"", false, 0},         {"-", false, 0},       {"1 2", false, 0},      {"2147483648", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int v = -99;
        EXPECT_EQ(TryStrToDecimalInt32(QString::fromLatin1(c.text), v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(CNumbers, FormatsIntegers)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-1), "-1");
    EXPECT_EQ(IntToStr(1234567), "1234567");
    // The smallest value has no positive counterpart in 64 bits, so code that negates it before
    // writing the digits would overflow.
    EXPECT_EQ(IntToStr(std::numeric_limits<long long>::min()), "-9223372036854775808");
    EXPECT_EQ(IntToStr(std::numeric_limits<long long>::max()), "9223372036854775807");
}

// Expects the fewest digits that still identify the double, so 0.1 does not become
// 0.10000000000000001.
TEST(CNumbers, FormatsFloatsShortestWithAPoint)
{
    // The pairs around the change of notation fix where it happens: 0.0001 and 1e16 are written
    // out, 1e-5 and 1e17 take an exponent of at least two digits. Negative zero keeps its sign.
    const std::vector<std::pair<double, const char*>> cases = {
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {0.0, "0"},
        {-0.0, "-0"},
        {100.0, "100"},
        {0.1, "0.1"},
        {0.0001, "0.0001"},
        {1e-5, "1e-05"},
        {123456.789, "123456.789"},
        {55.7558, "55.7558"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e16, "10000000000000000"},
        {1e17, "1e+17"},
        {1.25e100, "1.25e+100"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {std::nan(""), "nan"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FloatToStrC(value), text);
}

TEST(CNumbers, ParsesFloatsWithAPointOnly)
{
    struct TCase {
        const char* Text;
        bool Ok;
        double Value;
    };
    // A point may lack digits on one side, as in ".5" and "5.", but an exponent may not lack its
    // own. "1e999" is too large for a double and is refused, not turned into infinity. "inf" and
    // "nan" are refused too, so those two outputs of FloatToStrC cannot be read back.
    const std::vector<TCase> cases = {
        {"1.5", true, 1.5},
        {" 1.5\t", true, 1.5},
        {"+1.5", true, 1.5},
        {"-1.5", true, -1.5},
        {"1e3", true, 1000.0},
        {"2.5E-3", true, 0.0025},
        {".5", true, 0.5},
        {"5.", true, 5.0},
        {"7", true, 7.0},
        {"1,5", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"1.5x", false, 0},
        {"1.5.", false, 0},
        {"--1", false, 0},
        {"+-1", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"0x10", false, 0},
        {"1e999", false, 0},
        {"1e", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        double v = -99;
        EXPECT_EQ(TryStrToFloatC(c.Text, v), c.Ok);
        if (c.Ok) {
            EXPECT_DOUBLE_EQ(v, c.Value);
        }
    }

    // Values whose decimal form is long, very large or very small, down to 5e-324, the smallest
    // positive double.
    for (double v : {0.1, 1.0 / 3.0, 55.7558, -37.6173, 1e-300, 6.02214076e23, 5e-324}) {
        double back = 0;
        ASSERT_TRUE(TryStrToFloatC(FloatToStrC(v), back)) << FloatToStrC(v);
        // Compared exactly, without the tolerance of the table above, since one lost digit would
        // change the last bits.
        EXPECT_EQ(back, v) << FloatToStrC(v);
    }
}

// The desktop's locale (Qt installs it at start-up) must not reach the numbers.
TEST(CNumbers, IgnoreACommaDecimalLocale)
{
    // Must come before the probe and the checks, which all depend on the changed locale.
    const TScopedRussianLocale russian;
    if (!russian.Name())
        GTEST_SKIP() << "no locale with a decimal comma on this machine";

    char probe[16];
    // Shows that the C library really writes a comma now. Without this the checks below would pass
    // even if the locale had never changed.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << russian.Name();

    EXPECT_EQ(FloatToStrC(1.5), "1.5");
    double parsed = 0;
    EXPECT_TRUE(TryStrToFloatC("1.5", parsed));
    EXPECT_EQ(parsed, 1.5);
    double rejected = 0;
    EXPECT_FALSE(TryStrToFloatC("1,5", rejected));
    // Large enough to reveal a thousands separator, should the locale bring one in.
    EXPECT_EQ(FloatToStrC(1234567.25), "1234567.25");
}
