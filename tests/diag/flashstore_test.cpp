// Camera shots and record pages read from the simulated terminal's flash.
#include "diag/flashstore.h"
#include "diag_fixture.h"
#include "termsim/storage.h"
#include "vcl/extctrls.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <functional>

namespace {

// 12 May 2023 14:35:58 packed as the shot header keeps it.
constexpr uint32_t kMay2023 = (43u << 25) | (5u << 21) | (12u << 16) | (14u << 11) | (35u << 5) | 29u;

// Byte i is (i * 31 + seed * 7) mod 256, so seed 1 starts 7, 38, 69 and seed 2 starts 14, 45, 76.
// The pattern repeats after 256 bytes, and different small seeds give different contents, which
// tells one shot or page from another.
std::string Bytes(size_t n, int seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char((i * 31 + size_t(seed) * 7) & 0xFF);
    return s;
}

class FlashStore : public DiagTest {
protected:
    // The base goes first because it builds the window and the terminal. CAM and Data are emptied
    // so that files left by an earlier test are not counted here, and the folder opener is
    // replaced by one that only notes the path.
    void SetUp() override
    {
        DiagTest::SetUp();
        for (const char* f : {"CAM", "Data"})
            QDir(ProgramPath(f)).removeRecursively();
        FPrevious = SetFolderOpener([this](const QString& path) { opened << path; });
    }
    // The replaced opener captures this fixture, so the earlier one must be back before the object
    // goes away.
    void TearDown() override
    {
        SetFolderOpener(FPrevious);
        DiagTest::TearDown();
    }
    // Counts by prefix, so reads of different addresses add up whatever stands after the comma.
    int Sent(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& c : terminal.Sent())
            n += c.starts_with(prefix) ? 1 : 0;
        return n;
    }
    // Serial, camera 1 and the time of kMay2023 are fixed in the name, and only the shot number
    // varies: 1 gives _00001.jpg. A test that uses it must keep serial 0250001 and those header
    // values.
    static QString ShotFile(int number)
    {
        return ProgramPath("CAM") + QString("/Year_2023/Mon_05/Date_12/ZDDS_0250001_01_230512_143558_%1.jpg")
                                        .arg(number, 5, 10, QChar('0'));
    }

    QStringList opened;

private:
    std::function<void(const QString&)> FPrevious;
};

TEST(FlashCrc, CheckValueAndShotHeader)
{
    // Both functions compute the same CRC over the digits 1 to 9 but return its two bytes in
    // opposite order, 0x374B against 0x4B37. Mixing them up would fail every header.
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Crc16Modbus(check, 9), 0x374B);
    EXPECT_EQ(TermSim::ModbusCrc("123456789"), 0x4B37);

    TermSim::Storage s;
    // 1000 bytes take two pieces of 512, the second holding 488. Camera 7 and number 42 come back
    // in the file name below as _07_ and _00042.
    s.flash.shots[0] = {7, kMay2023, 42, Bytes(1000, 1)};
    const std::string image = TermSim::SlotImage(s, 0);
    const TShotHeader h = ParseShotHeader(reinterpret_cast<const uint8_t*>(image.data()));
    EXPECT_TRUE(h.Valid());
    EXPECT_EQ(h.Pieces(), 2);
    EXPECT_EQ(ShotRelativePath(h, "0250001"), "Year_2023/Mon_05/Date_12/ZDDS_0250001_07_230512_143558_00042.jpg");
    // an erased slot fails its CRC
    const std::string erased = TermSim::SlotImage(s, 1);
    EXPECT_FALSE(ParseShotHeader(reinterpret_cast<const uint8_t*>(erased.data())).Valid());

    // Refused are the empty name, the two dot names, both separators, a colon and a control
    // character, since a name from the terminal becomes part of a path. A space and an inner dot
    // are allowed.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "C:x", "a\x01"})
        EXPECT_FALSE(UsableName(std::string_view(bad))) << bad;
    EXPECT_TRUE(UsableName(std::string_view("DSC 0001.JPG")));
}

TEST_F(FlashStore, ShotsDownloaded)
{
    TermSim::Profile p;
    p.serial = "0250001";
    // Slots count from 0 and shot numbers from 1. Slot 1 is an exact multiple of 512, slot 2 is
    // empty, slot 3 has a header that fails its CRC, and slot 4 stays erased so that slot 5 proves
    // the walk goes on past a gap.
    p.storage.flash.shots[0] = {1, kMay2023, 1, Bytes(1000, 1)};
    p.storage.flash.shots[1] = {1, kMay2023, 2, Bytes(1024, 2)};
    p.storage.flash.shots[2] = {1, kMay2023, 3, {}};
    p.storage.flash.shots[3] = {1, kMay2023, 4, Bytes(600, 4), true};
    p.storage.flash.shots[5] = {1, kMay2023, 6, Bytes(700, 6)};
    // slot 5's first data block answers short twice, then whole
    p.storage.flash.shortBlocks[5 * 65536 + 512] = 2;
    Attach(p);

    form->Button38Click(nullptr);
    for (int slot : {0, 1, 2, 5})
        EXPECT_EQ(FileBytes(ShotFile(slot + 1)).toStdString(), p.storage.flash.shots[slot].data) << slot;
    EXPECT_FALSE(QFile::exists(ShotFile(4)));
    EXPECT_TRUE(Log().contains("Shot 3 error, Wrong CRC"));
    // The piece count is size / 512 + 1: 1000 bytes give 2, 1024 give 3 and an empty shot gives 1.
    // The exact multiple therefore costs one read more than its data needs, which the total below
    // includes.
    EXPECT_TRUE(Log().contains("Shot 00001 OK, size 01000, pieces 2, year 2023, Mon 05, Date 12, Time 143558"));
    // every header, then 2 + 3 + 1 + (2 + 2 retried) data blocks
    EXPECT_EQ(Sent("vReadDataFromSST1,"), 64 + 10);
    // The log is newest first, so startsWith checks the last message of the run.
    EXPECT_TRUE(Log().startsWith("Stop: "));

    // A shot whose second data block never comes leaves the whole copy saved
    // before untouched and keeps what came beside it; a header block that
    // never comes ends the walk.
    const std::string retaken = Bytes(1000, 9);
    terminal.Terminal().UpdateProfile([&](TermSim::Profile& t) {
        // A slot spans 65536 bytes with its header block at 0 and data from 512, so offset 1024 is
        // the second data block. Ten short answers use up the tries for a block.
        t.storage.flash.shots[0].data = retaken;
        t.storage.flash.shortBlocks[0 * 65536 + 1024] = 10;
        t.storage.flash.shortBlocks[2 * 65536] = 10;
    });
    // Empties the terminal's list of commands, so that the count below covers the second run
    // alone.
    terminal.Terminal().ClearLog();
    form->Button38Click(nullptr);
    EXPECT_EQ(FileBytes(ShotFile(1)).toStdString(), p.storage.flash.shots[0].data);
    EXPECT_EQ(FileBytes(ShotFile(1) + ".partial").toStdString(), retaken.substr(0, 512));
    EXPECT_EQ(LogCount("Error sending data to the device"), 2);
    EXPECT_TRUE(Log().contains(QString("The copy stopped early: what came is kept in %1.partial, the earlier file %1 "
                                       "is left as it was")
                                   .arg(QDir::toNativeSeparators(ShotFile(1)))))
        << Log().toStdString();
    // In order: header and first block of slot 0, ten tries at its second block, header and three
    // blocks of slot 1, ten tries at the header of slot 2. Nothing follows, so slots 3 and up are
    // not asked for. A lost data block ends only its shot, a lost header the whole walk.
    EXPECT_EQ(Sent("vReadDataFromSST1,"), 1 + 1 + 10 + 1 + 3 + 10);
    // a whole copy replaces the earlier one
    terminal.Terminal().UpdateProfile([](TermSim::Profile& t) { t.storage.flash.shortBlocks.clear(); });
    form->Button38Click(nullptr);
    EXPECT_EQ(FileBytes(ShotFile(1)).toStdString(), retaken);
}

// The terminal goes away in the middle of a shot that was never saved: what
// came is kept, and no file of the shot's own name is made.
TEST_F(FlashStore, ShotCutByAVanishedTerminal)
{
    TermSim::Profile p;
    p.serial = "0250001";
    p.storage.flash.shots[0] = {1, kMay2023, 1, Bytes(1500, 1)};
    Attach(p);
    terminal.Terminal().VanishAfter(3); // the header and one data block come
    form->Button38Click(nullptr);
    EXPECT_FALSE(QFile::exists(ShotFile(1)));
    // 1500 bytes need three data blocks and one arrived, so the partial file holds exactly 512.
    EXPECT_EQ(FileBytes(ShotFile(1) + ".partial").toStdString(), p.storage.flash.shots[0].data.substr(0, 512));
    EXPECT_TRUE(Log().contains(QString("The copy stopped early: what came is kept in %1.partial, the file %1 is not made")
                                   .arg(QDir::toNativeSeparators(ShotFile(1)))))
        << Log().toStdString();
}

// No terminal is attached. The run still closes with its Stop line, and the CAM folder is not made
// before a device answers.
TEST_F(FlashStore, ShotWithoutDevice)
{
    form->Button38Click(nullptr);
    EXPECT_TRUE(Log().contains("Error opening USB port"));
    EXPECT_TRUE(Log().startsWith("Stop: "));
    EXPECT_FALSE(QDir(ProgramPath("CAM")).exists());
}

TEST_F(FlashStore, RecordDump)
{
    TermSim::Profile p;
    p.serial = "0250001";
    // bits above 30 and below 16 are not the page number: pages 0 to 5
    p.storage.flash.pageWord = 0x8005ABCD;
    // A page gets three tries: one fault on page 2 is cured by the second read, while three on
    // page 3 exhaust them.
    p.storage.flash.pageCrcFaults[2] = 1; // read again
    p.storage.flash.pageCrcFaults[3] = 3; // given up
    p.storage.flash.pageShortAnswers[4] = 1;
    std::string last = Bytes(528, 5);
    // The last 32 bytes are two erased 16-byte blocks at the end of the last page, which the dump
    // cuts off. Page 1 is erased completely but lies in the middle, so it must stay whole.
    std::fill(last.end() - 32, last.end(), char(0xFF));
    p.storage.flash.pages[5] = last;
    std::string early(528, char(0xFF));
    p.storage.flash.pages[1] = early;
    Attach(p);

    form->ReadSBINClick(nullptr);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], ProgramPath("Data") + "/0250001");
    const QStringList files = QDir(opened[0]).entryList({"*.sbin"});
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression("^0250001-\\d{6}-\\d{6}\\.sbin$").match(files[0]).hasMatch()) << files[0].toStdString();

    // The page given up is written as 528 bytes of 0xFF, which keeps the pages after it at their
    // offsets of page * 528. Only then are the 32 erased bytes cut from the end.
    std::string expected;
    for (int page = 0; page <= 5; ++page)
        expected += page == 3 ? std::string(528, char(0xFF)) : TermSim::PageBytes(p.storage, page);
    expected.resize(expected.size() - 32);
    EXPECT_EQ(FileBytes(opened[0] + "/" + files[0]).toStdString(), expected);
    // One fault on page 2 and three on page 3 make four. The short answer of page 4 is reported as
    // not read but is no CRC error.
    EXPECT_EQ(LogCount("CRC error: "), 4);
    EXPECT_EQ(LogCount("Page 3 not readed"), 3);
    EXPECT_EQ(LogCount("Page 4 not readed"), 1);
    EXPECT_TRUE(Log().contains("size 8005ABCD"));
    EXPECT_TRUE(Log().contains("5 pages of data to read"));
    EXPECT_TRUE(QRegularExpression("^\\d+ seconds").match(Log()).hasMatch());
}

// The cut of erased 16-byte blocks applies to the last page only.
TEST_F(FlashStore, RecordDumpLastPage)
{
    // A page is 33 blocks of 16. A fully erased one still keeps its first block, giving 16. Two
    // erased blocks leave 496. With 500 data bytes the block 496 to 511 holds four of them and
    // stays, so only the last 16 bytes go and 512 remain.
    const std::string ff(16, char(0xFF));
    const struct {
        std::string page;
        size_t kept;
    } cases[] = {
        {std::string(528, char(0xFF)), 16},
        {Bytes(496, 1) + ff + ff, 496},
        {Bytes(500, 2) + std::string(28, char(0xFF)), 512},
    };
    TermSim::Profile p;
    p.serial = "0250001";
    Attach(p);
    for (const auto& c : cases) {
        // The folder is emptied for each case, otherwise the dumps of earlier cases would break
        // the count of one file.
        QDir(ProgramPath("Data")).removeRecursively();
        terminal.Terminal().UpdateProfile([&](TermSim::Profile& t) { t.storage.flash.pages[0] = c.page; });
        form->ReadSBINClick(nullptr);
        const QString folder = ProgramPath("Data") + "/0250001";
        const QStringList files = QDir(folder).entryList({"*.sbin"});
        ASSERT_EQ(files.size(), 1);
        EXPECT_EQ(FileBytes(folder + "/" + files[0]).toStdString(), c.page.substr(0, c.kept));
    }
}

TEST_F(FlashStore, RecordDumpFailures)
{
    form->ReadSBINClick(nullptr);
    EXPECT_TRUE(Log().startsWith("Device is not connected"));

    TermSim::Profile p;
    p.serial = "0250001";
    Attach(p);
    // Three bytes are too few for the 32-bit page word, so the dump ends before it makes a folder
    // or opens one.
    terminal.Terminal().SetOverride("FL_GET_NUM", "\x01\x02\x03");
    form->ReadSBINClick(nullptr);
    EXPECT_TRUE(Log().contains("Error reading record number"));
    EXPECT_FALSE(QDir(ProgramPath("Data")).exists());
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
