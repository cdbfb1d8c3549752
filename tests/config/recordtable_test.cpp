// The device-record table and the database file format, without a window:
// table operations, the password field, the companion's name, the bytes
// written, and reading files that are good, odd or broken.
#include "config/recordtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Put drops the result of InsertRecord, so the tests that check Replaced or Full call InsertRecord
// themselves.
void Put(TRecordTable& t, int serial, const std::string& text, const std::string& password = "Pass1234")
{
    InsertRecord(t, InitDeviceRecord(serial, text, false, password, QString()));
}

// The walk goes over the first Count items in table order, so one comparison checks the order of
// the records and their number together.
std::vector<int> Serials(const TRecordTable& t)
{
    std::vector<int> out;
    for (int i = 0; i < t.Count; ++i)
        out.push_back(t.Items[size_t(i)]->Serial);
    return out;
}

std::string Text(const TRecordTable& t, int serial)
{
    const int at = FindRecordBySerial(t, serial);
    return at < 0 ? std::string("<none>") : t.Items[size_t(at)]->Text;
}

class RecordTableTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test and destroys it even after a failed ASSERT, so no
    // record passes from one test to the next.
    ~RecordTableTest() override { ClearRecordTable(table); }
    TRecordTable table;
};

TEST_F(RecordTableTest, InsertReplacesBySerialDeleteClosesTheGapSortIsUnsigned)
{
    Put(table, 300, "0000300:\tA");
    Put(table, -5, "-000005:\tB");
    Put(table, 100, "0000100:\tC");
    // Serial 300 is already at index 0, so this call must swap the record there and leave the
    // count at 3.
    Put(table, 300, "0000300:\tA2");
    EXPECT_EQ(Serials(table), (std::vector<int>{300, -5, 100})); // a replacement keeps its place
    EXPECT_EQ(Text(table, 300), "0000300:\tA2");
    // NewRecord gives the record stored last, and a replacement counts as well as an added record.
    EXPECT_EQ(table.NewRecord->Text, "0000300:\tA2");

    // A signed sort would put -5 first; compared as unsigned it is 4294967291 and goes behind 300.
    SortRecordsBySerial(table);
    EXPECT_EQ(Serials(table), (std::vector<int>{100, 300, -5})); // -5 is 0xFFFFFFFB unsigned

    // With three records the valid indexes are 0 to 2. An index below, just past or far past them
    // must be ignored without touching the count.
    for (int bad : {-1, 3, 4096})
        DeleteRecordAt(table, bad);
    EXPECT_EQ(table.Count, 3);
    // Index 0 holds serial 100 after the sort; the two records behind it move down by one and keep
    // their order.
    DeleteRecordAt(table, 0);
    EXPECT_EQ(Serials(table), (std::vector<int>{300, -5}));
    EXPECT_EQ(FindRecordBySerial(table, 100), -1);
}

TEST_F(RecordTableTest, FullTableStillReplacesAKnownSerialButRefusesANewOne)
{
    // The serials 1 to Capacity are all different, so each call takes a new place and the table
    // ends exactly full, with 17 among the known serials.
    for (int s = 1; s <= TRecordTable::Capacity; ++s)
        Put(table, s, std::to_string(s) + ":");
    EXPECT_EQ(InsertRecord(table, InitDeviceRecord(17, "17:new", false, "x", QString())), TInsertResult::Replaced);
    EXPECT_EQ(Text(table, 17), "17:new");
    // No record has serial 99999, so there is nothing to replace and no free place. The refusal
    // must leave the count as it was and the serial unknown.
    EXPECT_EQ(InsertRecord(table, InitDeviceRecord(99999, "99999:", false, "x", QString())), TInsertResult::Full);
    EXPECT_EQ(table.Count, TRecordTable::Capacity);
    EXPECT_EQ(FindRecordBySerial(table, 99999), -1);
}

TEST(RecordFields, RecordTextEndsAtTheLineEndAndPasswordKeepsEightCharacters)
{
    // The text is cut at the CR, so "Y=2;" is dropped, and of the twelve password characters the
    // first eight stay.
    const auto r = InitDeviceRecord(5, std::string("0000005:\tX=1;\r\nY=2;"), false, "ABCDEFGHIJKL", QString());
    EXPECT_EQ(r->Text, "0000005:\tX=1;");
    EXPECT_EQ(r->Password, "ABCDEFGH");
    // A lone LF ends the text just as CR LF does.
    EXPECT_EQ(InitDeviceRecord(5, "a\nb", false, "", QString())->Text, "a");
}

TEST(RecordFields, PasswordFieldEndsAtSemicolonWhateverItsLength)
{
    // Result is the number of characters taken, or -1 when the key is absent. Zero therefore means
    // that the field is there but empty.
    struct TCase {
        const char* Line;
        int Result;
        const char* Value;
    };
    const TCase cases[] = {
        {"0000001:\tTELNUM=1;", -1, ""},
        {"0000001:\tPASSWORD=;\tPIN=1;", 0, ""},
        {"0000001:\tPASSWORD=abc;\tPIN=1;", 3, "abc"},   // a short password stops at its ";"
        {"0000001:\tPASSWORD=12345678;", 8, "12345678"},
        {"0000001:\tPASSWORD=ABCDEFGHIJKL;", 8, "ABCDEFGH"},
        {"0000001:\tPASSWORD=ab\r\n", 2, "ab"},
        {"0000001:XPASSWORD=zz;", 2, "zz"},              // no separator is needed before the key
        {"0000001:\tPASSWORD=abc", 3, "abc"},
    };
    for (const TCase& c : cases) {
        // The old content shows that the output is overwritten in each case: when the key is
        // missing, value must come back empty and not as "stale".
        std::string value = "stale";
        // The 9 equals the length of "PASSWORD=", and the 8 equals the longest value the cases
        // expect: "ABCDEFGHIJKL" is cut to "ABCDEFGH".
        EXPECT_EQ(ReadRecordField(c.Line, "PASSWORD=", 8, 9, value), c.Result) << c.Line;
        EXPECT_EQ(value, c.Value) << c.Line;
    }
}

TEST(RecordFields, CompanionReplacesOnlyTheFilesOwnExtension)
{
    // Only a dot in the last path component starts an extension. In "/data/v1.2/base" the dot
    // belongs to the folder, so the ending is added to the whole name.
    EXPECT_EQ(CompanionPath("/data/base.zdb"), "/data/base-srv.zdb");
    EXPECT_EQ(CompanionPath("/data/v1.2/base.zdb"), "/data/v1.2/base-srv.zdb");
    EXPECT_EQ(CompanionPath("/data/v1.2/base"), "/data/v1.2/base-srv.zdb");
    EXPECT_EQ(CompanionPath("/data/base.ZDB.zdb"), "/data/base.ZDB-srv.zdb");
}

TEST_F(RecordTableTest, FilesAreWrittenInTableOrderWithCrLf)
{
    // The higher serial goes in first. The writers follow the table order, so without the sort
    // below 2000001 would come before 1234.
    Put(table, 2000001, "2000001:\tVERSION=X;\tPASSWORD=Ab12Cd34;", "Ab12Cd34");
    Put(table, 1234, "0001234:\tPASSWORD=zz;", "zz");
    SortRecordsBySerial(table);
    EXPECT_EQ(DatabaseFileBytes(table), "Zendor database 1.3\r\n2 records\r\n0001234:\tPASSWORD=zz;\r\n"
                                        "2000001:\tVERSION=X;\tPASSWORD=Ab12Cd34;\r\n");
    // The companion keeps the serial prefix and the password field of each record; VERSION is in
    // the database bytes but not here.
    EXPECT_EQ(CompanionFileBytes(table), "Zendor database 1.3\r\n2 records\r\n0001234:\tPASSWORD=zz;\r\n"
                                         "2000001:\tPASSWORD=Ab12Cd34;\r\n");
    ClearRecordTable(table);
    // An empty table still gives a valid header and a count line with 0.
    EXPECT_EQ(DatabaseFileBytes(table), "Zendor database 1.3\r\n0 records\r\n");
}

TEST_F(RecordTableTest, ReadingTakesRecordsWithSerialAndPassword)
{
    // Skipped counts the lines that were read but gave no record. In the case with count 1, the
    // third line is not read at all, so Skipped stays 0.
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        std::vector<int> Serials;
        int Skipped;
    };
    const QByteArray head = "Zendor database 1.3\r\n";
    const std::vector<TCase> cases = {
        {"another version is read", "Zendor database 9.9\r\n1 records\r\n0000007:\tPASSWORD=abcdefgh;\r\n", {7}, 0},
        {"LF only", "Zendor database 1.3\n1 records\n0000007:\tPASSWORD=abcdefgh;\n", {7}, 0},
        {"count 3, five lines: all five",
         head + "3 records\r\n1:PASSWORD=p;\r\n2:PASSWORD=p;\r\n3:PASSWORD=p;\r\n4:PASSWORD=p;\r\n5:PASSWORD=p;\r\n",
         {1, 2, 3, 4, 5}, 0},
        {"count 1, three lines: the first two",
         head + "1 records\r\n1:PASSWORD=p;\r\n2:PASSWORD=p;\r\n3:PASSWORD=p;\r\n", {1, 2}, 0},
        {"empty password, serial 0, no serial",
         head + "4 records\r\n1:PASSWORD=;\r\n0000000:PASSWORD=abc;\r\nnothing\r\n4:PASSWORD=ok;\r\n", {4}, 3},
        {"truncated inside a record", head + "2 records\r\n0000001:\tPASSWORD=abc;\r\n00000", {1}, 1},
    };
    // The table is not cleared between the cases, so each load must replace what the one before
    // left there.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TDatabaseLoad load = LoadDatabaseBytes(c.Bytes, table);
        // Skipped lines do not make a load fail: the result is 0 even where three of four lines
        // give no record.
        EXPECT_EQ(load.Result, 0);
        EXPECT_EQ(Serials(table), c.Serials);
        EXPECT_EQ(load.Skipped, c.Skipped);
    }
}

TEST_F(RecordTableTest, ReadingKeepsTheLastOfTwoLinesWholeLinesAndEightCharacterPasswords)
{
    // A value of 200,000 characters would show any fixed line buffer in the reader by a shortened
    // text.
    const std::string huge(200000, 'Z');
    const QByteArray bytes = "Zendor database 1.3\r\n3 records\r\n"
                             "0000009:\tPASSWORD=first;\r\n"
                             "0000009:\tPASSWORD=ABCDEFGHIJKL;\tX=1;\r\n"
                             "0000010:\tPASSWORD=p;\tBIG=" + QByteArray::fromStdString(huge) + ";\r\n";
    const TDatabaseLoad load = LoadDatabaseBytes(bytes, table);
    ASSERT_EQ(load.Result, 0);
    EXPECT_EQ(Serials(table), (std::vector<int>{9, 10}));
    // The second line for serial 9 wins. Its text keeps all twelve password characters, while the
    // Password field holds only eight.
    EXPECT_EQ(Text(table, 9), "0000009:\tPASSWORD=ABCDEFGHIJKL;\tX=1;");
    EXPECT_EQ(table.Items[0]->Password, "ABCDEFGH");
    EXPECT_EQ(Text(table, 10).size(), huge.size() + 26); // prefix, value and ";"
    EXPECT_EQ(load.Declared, 3);
    // RecordLines counts both lines of serial 9, so it is 3 although the table holds two records.
    EXPECT_EQ(load.RecordLines, 3);
}

TEST_F(RecordTableTest, BrokenHeaderOrCountLineLeavesTheTableAsItWas)
{
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        int Result;
    };
    QByteArray utf16;
    // A zero after each ASCII byte makes UTF-16 in little-endian order; the case below puts the
    // matching byte order mark in front.
    for (char c : QByteArray("Zendor database 1.3\r\n1 records\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    // Result 3 stands for a bad first line and 2 for a bad or absent count line. The garbage needs
    // its explicit length of 14, because its first byte is zero and would end a plain C string.
    const std::vector<TCase> cases = {
        {"empty", "", 3},
        {"part of the header", "Zendor data", 3},
        {"binary garbage", QByteArray("\x00\xff\x13\x88garbage\r\n\x01", 14), 3},
        {"UTF-16", "\xff\xfe" + utf16, 3},
        {"UTF-8 mark", "\xef\xbb\xbfZendor database 1.3\r\n1 records\r\n1:PASSWORD=p;\r\n", 3},
        {"header only", "Zendor database 1.3\r\n", 2},
        {"count not a number", "Zendor database 1.3\r\nmany records\r\n1:PASSWORD=p;\r\n", 2},
    };
    // This record must outlast all the cases, so a load may touch the table only after both the
    // header and the count line are accepted.
    Put(table, 42, "0000042:\tPASSWORD=kept;");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(LoadDatabaseBytes(c.Bytes, table).Result, c.Result);
        EXPECT_EQ(Serials(table), std::vector<int>{42});
    }
}

} // namespace
