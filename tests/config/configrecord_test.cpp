/*
 * Checks that ScanRecord reads a record by a scanf-style format, returning one field per value
 * read and stopping at the first mismatch, with a decimal point even under a Russian locale.
 */
#include "config/configrecord.h"
#include "common/russianlocale.h"

#include <gtest/gtest.h>

TEST(ConfigRecord, ScansRecordsAsSscanfWould)
{
    const TScopedRussianLocale russian;   // a decimal comma must not change "%g"

    struct TCase {
        const char* Record;
        const char* Format;
        std::vector<long long> Ints;   // of the fields read, in order (Real fields: 0)
    };
    // With "%02X" the scan takes two digits, AB, then meets C where the comma should be and stops.
    // Sixteen f digits fill all 64 bits, so the signed Int reads -1.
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
    // A decimal comma would swallow "2,5" as one number and leave one field.
    EXPECT_EQ(ScanRecord("D=2,5", "D=%g,%d").size(), 2u);
}
