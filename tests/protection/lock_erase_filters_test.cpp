// The configuration lock's commands and files, the erase's progress rules and
// the key filters, without the window.
#include "core/protection/keyfilters.h"
#include "core/protection/lockconfig.h"
#include "core/services/programdir.h"
#include "core/protection/trackerase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace {

// Calls the lock, erase and key-filter functions directly and compares their results with tables
// of expected values. The file tests write under the program directory and read content and
// permission bits back from disk, since the functions report only success or failure. The erase
// rules keep a count between calls, so each script of reads is fed to a fresh object.
mode_t ModeOf(const QString& path)
{
    // Zeroed first, so a failed stat yields mode 0, which matches none of the expected modes.
    struct stat st {};
    stat(QFile::encodeName(path).constData(), &st);
    // The mask drops the file type bits and leaves the permissions, e.g. 0600.
    return st.st_mode & 0777;
}

} // namespace

// The order is part of the contract: EELOCK stands last, so the server settings are sent before
// the lock takes hold.
TEST(LockCommands, ElevenInOrder)
{
    const std::vector<std::string> expected = {
        "MAINDOMAIN=srv.example.com;$", "PORT=2225;$", "MAINTRANSPORT=0;$", "IP=1.1.1.1;$",
        "RESIP=255.255.255.255;$", "PARALLELIP=255.255.255.255;$", "PARALLELDOMAIN=;$", "RESDOMAIN=;$",
        "PARALLELPORT=-1;$", "RESPORT=-1;$", "EELOCK=2,AbCdEfGh;$"};
    EXPECT_EQ(LockCommands("srv.example.com", 2225, "AbCdEfGh"), expected);
    // An empty server keeps its command with an empty value, so the positions of the others do not
    // shift.
    EXPECT_EQ(LockCommands("", 2225, "x")[0], "MAINDOMAIN=;$");

    // Text that is not wholly a number falls back to 2225, so "12x" is not read as 12; surrounding
    // spaces are allowed.
    struct {
        const char* text;
        int port;
    } ports[] = {{"", 2225}, {"abc", 2225}, {"12x", 2225}, {"20021", 20021}, {" 7000 ", 7000}};
    for (const auto& p : ports)
        EXPECT_EQ(LockPort(p.text), p.port) << p.text;
}

TEST(LockFiles, FixedDatesAndOwnerOnly)
{
    // Single-digit parts show the zero padding: 5 March, 07:08:09 becomes 05.03.2026-070809, and
    // serial 12345 is widened to seven digits.
    const QDateTime when(QDate(2026, 3, 5), QTime(7, 8, 9));
    EXPECT_EQ(LockRecordPath(12345, when), ProgramPath("EECONF/0012345/0012345-05.03.2026-070809.zqc"));
    EXPECT_EQ(LockUnlockPath(12345, when), ProgramPath("EECONF/0012345/0012345-EEULOCK-05.03.2026-070809.zqc"));

    const QString record = LockRecordPath(12345, when);
    // Also creates the two folders above the file, whose modes are checked below.
    ASSERT_TRUE(PrepareLockRecordFile(record));
    EXPECT_EQ(ModeOf(record), 0600u);
    EXPECT_EQ(ModeOf(ProgramPath("EECONF")), 0700u);
    EXPECT_EQ(ModeOf(ProgramPath("EECONF/0012345")), 0700u);
    // a file left readable by others is made private before the code goes in
    chmod(QFile::encodeName(record).constData(), 0644);
    ASSERT_TRUE(PrepareLockRecordFile(record));
    EXPECT_EQ(ModeOf(record), 0600u);

    const QString unlock = LockUnlockPath(12345, when);
    ASSERT_TRUE(WriteUnlockFile(unlock, "AbCdEfGh"));
    QFile f(unlock);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds the unlocking command ready to send, with the code in clear, hence the
    // owner-only mode.
    EXPECT_EQ(f.readAll(), QByteArray("EEULOCK=2,AbCdEfGh;\r\n"));
    EXPECT_EQ(ModeOf(unlock), 0600u);

    // a path that cannot be a file
    const QString blocked = LockRecordPath(777, when);
    // Puts a directory where the file should be, so opening it for writing must fail and both
    // functions have to return false.
    QDir().mkpath(blocked);
    EXPECT_FALSE(PrepareLockRecordFile(blocked));
    EXPECT_FALSE(WriteUnlockFile(blocked, "AbCdEfGh"));
}

// The mask puts one star for each character of the code, so lengths stay the same. A text that
// ends inside the code is masked too: "AbCd" at the end gives four stars.
TEST(LockFiles, CodeMaskedInLogText)
{
    EXPECT_EQ(MaskLockCode("EELOCK=2,AbCdEfGh;\r", "AbCdEfGh"), "EELOCK=2,********;\r");
    EXPECT_EQ(MaskLockCode("EELOCK=2,AbCd", "AbCdEfGh"), "EELOCK=2,****");     // a cut echo
    EXPECT_EQ(MaskLockCode("xx AbCdEfGh yy", "AbCdEfGh"), "xx ******** yy");
    EXPECT_EQ(MaskLockCode("PORT=2225;", "AbCdEfGh"), "PORT=2225;");
}

TEST(EraseProgress, ReadByRead)
{
    using S = TEraseStep;
    // One read of the port: got tells whether a byte arrived, and step is the verdict expected for
    // it.
    struct Read {
        bool got;
        uint8_t byte;
        S step;
    };
    // Each script starts with a new object, so silent reads of one script do not count in the
    // next.
    const auto run = [](const std::vector<Read>& reads) {
        TEraseProgress p;
        for (size_t i = 0; i < reads.size(); ++i)
            EXPECT_EQ(p.Feed(reads[i].got, reads[i].byte), reads[i].step) << "read " << i;
    };
    const Read silent {false, 0, S::Silent};
    // sectors, then the end byte
    run({{true, 0, S::Sector}, {true, 1, S::Sector}, {true, 2, S::Sector}, {true, 31, S::Finished}});
    // four silent reads, a byte, four more, the end: the count starts again at every byte
    run({silent, silent, silent, silent, {true, 7, S::Sector}, silent, silent, silent, silent, {true, 31, S::Finished}});
    // five silent reads in a row
    run({silent, silent, silent, silent, {false, 0, S::TimedOut}});
    // a silent read never counts as the end, whatever the byte value
    run({{false, 31, S::Silent}});

    // 120 sector bytes without the end: not finished at the last read
    TEraseProgress p;
    // Bytes start at 32 to stay above 31, the end byte, so nothing in the loop can finish the
    // erase early.
    for (int i = 0; i < EraseMaxReads - 1; ++i)
        ASSERT_EQ(p.Feed(true, uint8_t(i + 32)), S::Sector);
    // The last permitted read turns a plain sector byte into NotFinished.
    EXPECT_EQ(p.Feed(true, 200), S::NotFinished);
    EXPECT_STREQ(EraseCommand, "FL_ERASE_NUM,17000$");
}

TEST(KeyFilters, CharactersByFilter)
{
    using F = TKeyFilter;
    using V = TKeyVerdict;
    // Codes 8, 3 and 22 are Backspace, Ctrl+C and Ctrl+V, which arrive as characters and must pass
    // for editing to work. U+0431 has the low byte 0x31, the code of "1", so a filter that cut
    // keys to one byte would accept it. A character outside ASCII is just dropped by Number but
    // reported as IllegalLayout by Password and Apn, and U+00E9 shows that this is not limited to
    // Cyrillic.
    struct Case {
        F filter;
        char16_t key;
        V verdict;
    } cases[] = {
        {F::Number, u'7', V::Pass}, {F::Number, u'*', V::Pass}, {F::Number, 8, V::Pass},
        {F::Number, 3, V::Pass}, {F::Number, 22, V::Pass}, {F::Number, u'-', V::Drop},
        {F::Number, u' ', V::Drop}, {F::Number, u'.', V::Drop}, {F::Number, 24, V::Drop}, // Ctrl+X
        {F::Number, u'\u0431', V::Drop}, // ends in the byte of "1"
        {F::Ip, u'.', V::Pass}, {F::Ip, u'0', V::Pass}, {F::Ip, u'*', V::Drop}, {F::Ip, u'a', V::Drop},
        {F::Phone, u'+', V::Pass}, {F::Phone, u'#', V::Pass}, {F::Phone, u'*', V::Pass},
        {F::Phone, u' ', V::Drop}, {F::Phone, u'-', V::Drop},
        {F::Password, u'a', V::Pass}, {F::Password, u'Z', V::Pass}, {F::Password, u'5', V::Pass},
        {F::Password, 22, V::Pass}, {F::Password, u';', V::Drop}, {F::Password, u'_', V::Drop},
        {F::Password, u'\u0444', V::IllegalLayout}, {F::Password, u'\u00e9', V::IllegalLayout},
        {F::Apn, u';', V::Pass}, {F::Apn, u'%', V::Pass}, {F::Apn, u' ', V::Pass},
        {F::Apn, u'\u0444', V::IllegalLayout},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgeKey(c.filter, c.key), c.verdict) << int(c.filter) << " " << int(c.key);
}

TEST(KeyFilters, OneTableOfFields)
{
    std::map<TKeyFilter, int> counts;
    std::set<std::string> names;
    for (const TKeyFilterRow& row : KeyFilterTable()) {
        // insert reports false for a name already present, so a field listed under two filters
        // fails here.
        EXPECT_TRUE(names.insert(row.Field).second) << row.Field << " twice";
        ++counts[row.Filter];
    }
    // These counts pin the table: adding, removing or moving a field between filters needs the
    // matching number changed.
    EXPECT_EQ(counts[TKeyFilter::Number], 38);
    EXPECT_EQ(counts[TKeyFilter::Ip], 10);
    EXPECT_EQ(counts[TKeyFilter::Phone], 33);
    EXPECT_EQ(counts[TKeyFilter::Password], 3);
    EXPECT_EQ(counts[TKeyFilter::Apn], 15);
    EXPECT_EQ(counts[TKeyFilter::Free], 1);
    EXPECT_EQ(counts[TKeyFilter::Coordinate], 8);
    EXPECT_EQ(counts[TKeyFilter::CoordinateCopy], 16);
    EXPECT_EQ(counts[TKeyFilter::Name], 32);
    EXPECT_EQ(counts[TKeyFilter::Address], 54);
}

// The 16-bit identifier fills both halves of the result, so 0x0419 for Russian gives 0x04190419.
// For Japanese the expected value is 0x1000 doubled.
TEST(KeyFilters, LayoutIdentifiers)
{
    EXPECT_EQ(LayoutIdForLocale(QLocale(QLocale::Russian, QLocale::Russia)), 0x04190419u);
    EXPECT_EQ(LayoutIdForLocale(QLocale(QLocale::English, QLocale::UnitedStates)), 0x04090409u);
    EXPECT_EQ(LayoutIdForLocale(QLocale(QLocale::Ukrainian, QLocale::Ukraine)), 0x04220422u);
    EXPECT_EQ(LayoutIdForLocale(QLocale(QLocale::Japanese, QLocale::Japan)), 0x10001000u);
}
