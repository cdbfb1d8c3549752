#include "config/configrecord.h"
#include "common/russianlocale.h"

#include <gtest/gtest.h>

TEST(ConfigRecord, FindsARecordOnlyAtTheStartOrAfterASeparator)
{
    struct TCase {
        std::string Text;
        const char* Key;
        size_t Max;
        const char* Expected;   // null: not found
    };
    const TCase cases[] = {
        {"IP=1.2.3.4", "IP=", 2500, "IP=1.2.3.4"},
        {"X;IP=1.2.3.4;", "IP=", 2500, "IP=1.2.3.4"},
        {"A=1 IP=5;", "IP=", 2500, "IP=5"},
        {"A=1\r\nIP=5\r\n", "IP=", 2500, "IP=5"},
        {"A=1\tIP=5\tB=2", "IP=", 2500, "IP=5"},
        // Only the first occurrence counts, and here it follows a letter.
        {"ZIP=5;IP=1.2.3.4;", "IP=", 2500, nullptr},
        {"MODEM2IP=1.1.1.1;IP=2.2.2.2;", "IP=", 2500, nullptr},
        {"MODEM2IP=1.1.1.1;IP=2.2.2.2;", "MODEM2IP=", 2500, "MODEM2IP=1.1.1.1"},
        {"IP=2.2.2.2;MODEM2IP=1.1.1.1;", "IP=", 2500, "IP=2.2.2.2"},
        // The value ends at ";", TAB, CR, LF or the end, and may hold "=" and blanks.
        {"APN=\"a b\",x=y;T=1", "APN=", 2500, "APN=\"a b\",x=y"},
        {"IP=", "IP=", 2500, "IP="},
        {"IP=123456", "IP=", 5, "IP=12"},
        {"", "IP=", 2500, nullptr},
        {"PORT=1", "IP=", 2500, nullptr},
        {std::string("A=1\0IP=5;", 9), "IP=", 2500, nullptr},   // the text ends at NUL
    };
    for (const TCase& c : cases) {
        const std::optional<std::string> found = FindConfigKey(c.Text, c.Key, c.Max);
        if (c.Expected) {
            ASSERT_TRUE(found.has_value()) << c.Text << " / " << c.Key;
            EXPECT_EQ(*found, c.Expected) << c.Text;
        } else {
            EXPECT_FALSE(found.has_value()) << c.Text << " / " << c.Key << " gave " << found.value_or("");
        }
    }
}

// ScanRecord counts what one sscanf call would have converted, and keeps
// sscanf's readings: widths, 32-bit hexadecimal, floats with a decimal point.
TEST(ConfigRecord, ScansRecordsAsSscanfWould)
{
    const TScopedRussianLocale russian;   // a decimal comma must not change "%g"

    struct TCase {
        const char* Record;
        const char* Format;
        std::vector<long long> Ints;   // of the fields read, in order (Real fields: 0)
    };
    const TCase cases[] = {
        {"K=5:1A,ff", "K=%d:%X,%X", {5, 0x1A, 0xFF}},
        {"K=5:1A", "K=%d:%X,%X", {5, 0x1A}},
        {"K=5;", "K=%d:%X,%X", {5}},
        {"K=x", "K=%d", {}},
        {"L=5", "K=%d", {}},
        {"K=-1,FFFFFFFF", "K=%d,%X", {-1, 0xFFFFFFFF}},
        {"K=ABC,1", "K=%02X,%d", {0xAB}},
        {"K=123456", "K=%04X%d", {0x1234, 56}},
        {"K=ffffffffffffffff", "K=%llx", {-1}},
        {"K=y", "K=%c", {'y'}},
        {"K=100%", "K=%d%%", {100}},
    };
    for (const TCase& c : cases) {
        const std::vector<TScanField> f = ScanRecord(c.Record, c.Format);
        std::vector<long long> ints;
        for (const TScanField& field : f)
            ints.push_back(field.Int);
        EXPECT_EQ(ints, c.Ints) << c.Record << " with " << c.Format;
    }

    const std::vector<TScanField> f = ScanRecord("D=2.5,100:0.125", "D=%g,%d:%lf");
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].Real, 2.5);
    EXPECT_EQ(f[1].Int, 100);
    EXPECT_EQ(f[2].Real, 0.125);
    EXPECT_EQ(ScanRecord("D=2,5", "D=%g,%d").size(), 2u);
}
