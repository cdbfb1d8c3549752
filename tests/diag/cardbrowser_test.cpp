// The memory-card browser against the simulated terminal's card.
#include "common/filesizelimit.h"
#include "core/link/exchangeloop.h"
#include "diag/flashstore.h"
#include "diag_fixture.h"
#include "termsim/storage.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

#include <QDirIterator>
#include <cstring>
#include <functional>

namespace {

using TermSim::CardEntry;

// Byte i is (13 * i + seed) & 0xFF, so a test can rebuild the expected content from size and seed
// alone. With seed 1 the bytes run 1, 14, 27 and wrap at i = 20, where 261 becomes 5. Copies made
// with seeds 1 and 7 differ at every position, which lets a test tell an old copy from a new one.
std::string Bytes(size_t n, int seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char((i * 13 + size_t(seed)) & 0xFF);
    return s;
}

// A file carries data and no children, a folder the reverse; the flag between them tells the two
// apart.
CardEntry File(const std::string& name, std::string data) { return {name, false, std::move(data), {}}; }
CardEntry Folder(const std::string& name, std::vector<CardEntry> children) { return {name, true, {}, std::move(children)}; }

// Holds a card whose root the tests alter before Attach, and helpers that read the results from
// three sides: the grid, the commands sent and the local folder tree.
class CardBrowser : public DiagTest {
protected:
    void SetUp() override
    {
        DiagTest::SetUp();
        // Copies left by an earlier test would show up in LocalTree and could pass for files this
        // test made.
        QDir(ProgramPath("SD")).removeRecursively();
        // The lambda writes into this fixture, so TearDown has to put the former opener back
        // before the fixture is gone.
        FPrevious = SetFolderOpener([this](const QString& path) { opened << path; });
        profile.serial = "0250003";
        // The order and number of entries matter. Tests address entries by position, such as
        // busyEntries[3] or children[0], and expect a total of 8 items of which the last four are
        // skipped.
        profile.storage.card.root.children = {
            Folder("DCIM", {Folder("100", {File("A.JPG", Bytes(513, 1)), File("B.BIN", Bytes(512, 2))})}),
            Folder("EMPTY", {}),
            File("LOG.TXT", {}),
            File("INFO.TXT", Bytes(10, 3)),
            // names no local file may take
            Folder("..", {File("evil.txt", "x")}),
            File("..\\..\\evil.txt", "x"),
            File("x/y", "x"),
            File("C:boot", "x"),
        };
    }
    void TearDown() override
    {
        SetFolderOpener(FPrevious);
        DiagTest::TearDown();
    }
    // Gives each grid row as "name|size", with "DIR" in place of a folder's size and nothing after
    // the bar for "..". Row 0 holds the titles, so reading starts at row 1.
    QStringList Lines() const
    {
        QStringList lines;
        for (int r = 1; r < form->SD_View->RowCount(); ++r)
            lines << form->SD_View->Cells(0, r) + "|" + form->SD_View->Cells(1, r);
        return lines;
    }
    // Walks the browser as a user would: selects the first row with this caption and presses
    // Enter. A folder is entered, ".." goes up and a file is copied, so the caption must be in the
    // folder now shown. A missing caption fails the test but does not stop it.
    void Open(const QString& caption)
    {
        for (int r = 1; r < form->SD_View->RowCount(); ++r)
            if (form->SD_View->Cells(0, r) == caption) {
                form->SD_View->SetRow(r);
                QChar enter(13);
                form->SD_View->OnKeyPress(form->SD_View, enter);
                return;
            }
        ADD_FAILURE() << "no line " << caption.toStdString();
    }
    // Every file and folder below the program folder's "SD", relative to it.
    static QStringList LocalTree()
    {
        QStringList all;
        QDirIterator it(ProgramPath("SD"), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        // The extra 1 drops the slash after "SD", leaving paths such as "0250003/LOG.TXT".
        while (it.hasNext())
            all << it.next().mid(ProgramPath("SD").size() + 1);
        // QDirIterator promises no order, and the tests compare whole lists.
        all.sort();
        return all;
    }
    // Picks the block requests out of everything sent, repeats included. Offset and length are
    // hexadecimal: a 513-byte file is asked as 00000000,0200 and then 00000200,0001.
    std::vector<std::string> Reads() const
    {
        std::vector<std::string> reads;
        for (const std::string& c : terminal.Sent())
            if (c.starts_with("READFILE="))
                reads.push_back(c);
        return reads;
    }

    TermSim::Profile profile;
    QStringList opened;

private:
    std::function<void(const QString&)> FPrevious;
};

TEST_F(CardBrowser, ListWalkAndCopyTree)
{
    // Entries are counted from 1 here, so the busy answer falls on "EMPTY". Each of these three
    // faults happens once and must be overcome by asking again.
    profile.storage.card.busyEntries[2] = 1;
    profile.storage.card.busyReads["\\DCIM\\100\\A.JPG"] = 1;
    profile.storage.card.wrongOffsetReads["\\DCIM\\100\\B.BIN"] = 1;
    Attach(profile);

    form->Button54Click(nullptr);
    EXPECT_EQ(Lines(), (QStringList{"DCIM|DIR", "EMPTY|DIR", "LOG.TXT|0", "INFO.TXT|10"}));
    EXPECT_EQ(LogCount("skipped: its name cannot be saved"), 4);
    // The two spaces are where the folder's path goes, which is empty for the root. The total
    // counts the four skipped entries too: 8 read, 4 shown.
    EXPECT_TRUE(Log().contains("Folder  is read, total 8 items"));
    EXPECT_TRUE(Log().contains("File 2, card busy, wait..."));
    EXPECT_EQ(form->SD_View->Row(), 1);

    Open("EMPTY");
    EXPECT_EQ(form->SD_CurrenPanel->Caption(), "\\EMPTY");
    EXPECT_EQ(Lines(), QStringList{"..|"});
    Open("..");
    EXPECT_EQ(form->SD_CurrenPanel->Caption(), "");

    Open("DCIM");
    Open("100");
    EXPECT_EQ(form->SD_CurrenPanel->Caption(), "\\DCIM\\100");
    EXPECT_EQ(Lines(), (QStringList{"..|", "A.JPG|513", "B.BIN|512"}));
    // Drops the listing's traffic, so that Reads shows the requests of the copy alone.
    terminal.Terminal().ClearLog();
    form->Button60Click(nullptr);
    const QString local = ProgramPath("SD") + "/0250003/DCIM/100/";
    EXPECT_EQ(FileBytes(local + "A.JPG").toStdString(), Bytes(513, 1));
    EXPECT_EQ(FileBytes(local + "B.BIN").toStdString(), Bytes(512, 2));
    EXPECT_TRUE(Log().contains("Card busy, wait..."));
    // The offset is logged in decimal, so the line reads "Wait... (512,0)".
    EXPECT_TRUE(Log().contains(QString("Wait... (%1,0)").arg(0x200)));
    // The log has its newest line first, so startsWith checks the closing line of the copy. The
    // total is 513 + 512 = 1025 bytes; blocks asked twice are counted once.
    EXPECT_TRUE(Log().startsWith("Readed 2 files, 1025 bytes, "));
    // 512 + 1 bytes, the busy answer asked again; one whole block, the stray offset asked again
    EXPECT_EQ(Reads(), (std::vector<std::string>{
                           "READFILE=00000000,0200,\\DCIM\\100\\A.JPG;", "READFILE=00000000,0200,\\DCIM\\100\\A.JPG;",
                           "READFILE=00000200,0001,\\DCIM\\100\\A.JPG;", "READFILE=00000000,0200,\\DCIM\\100\\B.BIN;",
                           "READFILE=00000000,0200,\\DCIM\\100\\B.BIN;"}));

    // A click on the path panel opens the local counterpart of the card folder on show; the
    // replaced opener records the path.
    form->SD_CurrenPanelClick(nullptr);
    EXPECT_EQ(opened, QStringList{QDir::toNativeSeparators(ProgramPath("SD") + "/0250003/DCIM/100")});

    // back at the root: the empty file is made without a request
    Open("..");
    Open("..");
    terminal.Terminal().ClearLog();
    Open("LOG.TXT");
    EXPECT_TRUE(Reads().empty());
    // "EMPTY" was entered but has no local folder: walking the card creates nothing, copying does.
    EXPECT_EQ(LocalTree(), (QStringList{"0250003", "0250003/DCIM", "0250003/DCIM/100", "0250003/DCIM/100/A.JPG",
                                        "0250003/DCIM/100/B.BIN", "0250003/LOG.TXT"}));
    // "..\\..\\evil.txt" taken from "SD/0250003" would land here, in the program folder itself.
    EXPECT_FALSE(QFile::exists(ProgramPath("evil.txt")));
}

// A copy that cannot be made locally is logged and not counted; "Read all" goes on.
TEST_F(CardBrowser, ReadAllSkipsUncreatableFile)
{
    Attach(profile);
    form->Button54Click(nullptr);
    // A folder that already bears the file's name makes opening the local file fail.
    QDir().mkpath(ProgramPath("SD") + "/0250003/LOG.TXT");
    form->Button60Click(nullptr);
    EXPECT_TRUE(Log().contains("Unable to open file"));
    EXPECT_EQ(FileBytes(ProgramPath("SD") + "/0250003/INFO.TXT").toStdString(), Bytes(10, 3));
    // Two files are on show, but the one that could not be created adds neither to the count nor
    // to the bytes.
    EXPECT_TRUE(Log().startsWith("Readed 1 files, 10 bytes, "));
}

TEST_F(CardBrowser, BlockThatNeverComes)
{
    // Far more busy answers than the copy is willing to wait out, so it is the copy's own limit of
    // ten requests that ends it.
    profile.storage.card.busyReads["\\INFO.TXT"] = 100;
    Attach(profile);
    form->Button54Click(nullptr);
    Open("INFO.TXT");
    EXPECT_EQ(Reads().size(), 10u);
    EXPECT_EQ(LogCount("Card busy, wait..."), 10);
    EXPECT_TRUE(Log().contains("Error sending data to the device"));
    // what came (nothing) is kept beside the name, which no file takes
    const QString local = ProgramPath("SD") + "/0250003/INFO.TXT";
    EXPECT_FALSE(QFile::exists(local));
    EXPECT_TRUE(QFile::exists(local + ".partial"));
    EXPECT_TRUE(Log().startsWith(QString("The copy stopped early: what came is kept in %1.partial, the file %1 is not made")
                                     .arg(QDir::toNativeSeparators(local))))
        << Log().left(300).toStdString();
}

// The terminal goes away in the middle of a copy of a file copied whole
// before: the earlier copy stays as it was, what came is kept beside it, and
// "Read all" stops there.
TEST_F(CardBrowser, CopyCutByAVanishedTerminalKeepsTheEarlierCopy)
{
    Attach(profile);
    form->Button54Click(nullptr);
    Open("DCIM");
    Open("100");
    Open("A.JPG");
    const QString local = ProgramPath("SD") + "/0250003/DCIM/100/A.JPG";
    ASSERT_EQ(FileBytes(local).toStdString(), Bytes(513, 1));

    const std::string changed = Bytes(513, 7);
    // Changes the card under the running terminal: DCIM, then 100, then A.JPG. The size stays 513,
    // so the listing already on show still fits, while the new seed tells the second copy from the
    // first.
    terminal.Terminal().UpdateProfile([&](TermSim::Profile& p) {
        p.storage.card.root.children[0].children[0].children[0].data = changed;
    });
    terminal.Terminal().VanishAfter(2); // the first block comes, the second never
    form->Button60Click(nullptr);
    EXPECT_EQ(FileBytes(local).toStdString(), Bytes(513, 1));
    // One whole block of the new content arrived before the terminal went away, hence exactly 512
    // bytes.
    EXPECT_EQ(FileBytes(local + ".partial").toStdString(), changed.substr(0, 512));
    EXPECT_TRUE(Log().contains(QString("The copy stopped early: what came is kept in %1.partial, the earlier file %1 is "
                                       "left as it was")
                                   .arg(QDir::toNativeSeparators(local))))
        << Log().left(600).toStdString();
    EXPECT_TRUE(Log().startsWith("Readed 0 files, 0 bytes, "));
    // B.BIN comes after A.JPG in the folder, so its absence shows that the copy of the whole
    // folder ended at the failure.
    EXPECT_FALSE(QFile::exists(ProgramPath("SD") + "/0250003/DCIM/100/B.BIN"));
}

// A local disk that takes no more stops the copy with its own line: the
// terminal is not blamed, and what came is kept beside the name.
TEST_F(CardBrowser, ALocalDiskThatTakesNoMoreIsSaid)
{
    Attach(profile);
    form->Button54Click(nullptr);
    Open("DCIM");
    Open("100");
    {
        // 100 bytes is less than the first block of 512, so the very first write cannot complete.
        // The inner scope keeps the limit object to this one copy.
        const TFileSizeLimit small(100);
        ASSERT_TRUE(small.Set());
        Open("A.JPG");
    }
    const QString local = QDir::toNativeSeparators(ProgramPath("SD") + "/0250003/DCIM/100/A.JPG");
    EXPECT_TRUE(Log().contains(QString("Unable to write file %1").arg(local))) << Log().left(600).toStdString();
    EXPECT_TRUE(Log().contains(
        QString("The copy stopped early: what came is kept in %1.partial, the file %1 is not made").arg(local)))
        << Log().left(900).toStdString();
    EXPECT_FALSE(Log().contains("Error sending data to the device"));
    EXPECT_FALSE(QFile::exists(ProgramPath("SD") + "/0250003/DCIM/100/A.JPG"));
}

// Each case puts one fault on a fresh copy of the profile and lists the root. Entries read before
// a fault stay in the grid.
TEST_F(CardBrowser, BusyAndNotReadyCard)
{
    const struct {
        const char* name;
        std::function<void(TermSim::CardModel&)> fault;
        QStringList lines;
        const char* message;
    } cases[] = {
        // six busy answers after two entries spend the budget of five
        {"busy", [](TermSim::CardModel& c) { c.busyEntries[3] = 6; }, {"DCIM|DIR", "EMPTY|DIR"},
         "Memory card error: Card busy"},
        {"five busy answers are waited out", [](TermSim::CardModel& c) { c.busyEntries[3] = 5; },
         {"DCIM|DIR", "EMPTY|DIR", "LOG.TXT|0", "INFO.TXT|10"}, "Folder  is read, total 8 items"},
        {"not ready", [](TermSim::CardModel& c) { c.present = false; }, {}, "Memory card is not ready, please try later"},
        {"empty root", [](TermSim::CardModel& c) { c.root.children.clear(); }, {}, "Folder  is read, total 0 items"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TermSim::Profile p = profile;
        c.fault(p.storage.card);
        Attach(p);
        form->Button54Click(nullptr);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_TRUE(Log().startsWith(c.message)) << Log().left(200).toStdString();
    }
    // With no terminal, the row planted here must survive the click: the grid is not cleared
    // before the connection is known to work.
    terminal.Detach();
    form->SD_View->SetRowCount(2);
    form->SD_View->SetCells(0, 1, "KEPT");
    form->Button54Click(nullptr);
    EXPECT_TRUE(Log().startsWith("Device is not connected"));
    EXPECT_EQ(Lines(), QStringList{"KEPT|"});
}

// A terminal that never says "NO FILE" is asked up to the widest index only.
class EndlessCard : public TExchangeLink {
public:
    void Purge() override {}
    // Takes any command as fully written and makes one answer ready for it, so Asked equals the
    // number of requests sent.
    bool Write(const TCommandBuffer& command, int32_t& written) override
    {
        written = command.Length;
        ++Asked;
        FPending = true;
        return true;
    }
    // Hands the answer out once per command and then reports nothing more, as a link gone quiet
    // would. Without FPending one request would seem to be answered without end.
    uint32_t ReadAvailable(char* buffer, uint32_t size) override
    {
        if (!FPending)
            return 0;
        FPending = false;
        const std::string_view a = "READDIR=        1,F.BIN;";
        const size_t n = std::min<size_t>(size, a.size());
        std::memcpy(buffer, a.data(), n);
        return uint32_t(n);
    }
    int Asked = 0;

private:
    bool FPending = false;
};

TEST_F(CardBrowser, EndlessListingIsCut)
{
    Attach(profile);
    EndlessCard endless;
    // The form uses a local object here, so the link is reset before that object is destroyed.
    form->SetExchangeLink(&endless);
    form->Button54Click(nullptr);
    form->SetExchangeLink(nullptr);
    EXPECT_EQ(endless.Asked, 99999);
    // Every answer carries the same name, and duplicates are not merged: 99999 rows and the title
    // row.
    EXPECT_EQ(form->SD_View->RowCount(), 1 + 99999);
    EXPECT_TRUE(Log().startsWith("Folder  is read in part: more than 99999 items"));
}

// A "$" in a card name would end the terminal's "READFILE=...;" command: such
// names are skipped at listing with the one line of an unsavable name.
TEST_F(CardBrowser, NamesWithADollarAreNotListed)
{
    profile.storage.card.root.children = {File("A$B.TXT", "x"), Folder("LOGS$", {File("C.TXT", "y")}),
                                          File("OK.TXT", "z")};
    Attach(profile);
    form->Button54Click(nullptr);
    EXPECT_EQ(Lines(), QStringList{"OK.TXT|1"});
    EXPECT_EQ(LogCount("Card entry \"A$B.TXT\" skipped: its name cannot be saved"), 1);
    EXPECT_EQ(LogCount("Card entry \"LOGS$\" skipped: its name cannot be saved"), 1);
    EXPECT_TRUE(Log().contains("Folder  is read, total 3 items"));
    terminal.Terminal().ClearLog();
    form->Button60Click(nullptr);
    // "Read all" works from the listed rows, so the two skipped names cause no request at all.
    EXPECT_EQ(Reads(), std::vector<std::string>{"READFILE=00000000,0001,\\OK.TXT;"});
    EXPECT_EQ(LocalTree(), (QStringList{"0250003", "0250003/OK.TXT"}));
}

TEST_F(CardBrowser, CardTestAndFormat)
{
    Attach(profile);
    // from the camera page while the card page is there: only the page changes
    form->Button42->Click();
    // Either nothing was sent or the last command was part of a listing; in particular no card
    // test was started.
    EXPECT_TRUE(terminal.Sent().empty() || terminal.Sent().back().starts_with("READDIR="));
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet46);

    // 0 is a pass, 13 is a code the program has a text for, and 25 one it has not, so the raw
    // answer is shown instead.
    const struct {
        int code;
        const char* message;
        int image;
    } tests[] = {
        {0, "The memory card has been tested successfully", 6},
        {13, "Memory card error: (13) There is no valid FAT volume", 5},
        {25, "Memory card error: TESTSD=25", 5},
    };
    for (const auto& t : tests) {
        terminal.Terminal().UpdateProfile([&](TermSim::Profile& p) { p.storage.card.testCode = t.code; });
        // A path other than the root is planted first, so that a listing from the root can be told
        // from no listing.
        form->SD_CurrenPanel->SetCaption("\\DCIM");
        form->Button61->Click();
        EXPECT_TRUE(Log().contains(t.message)) << t.code;
        EXPECT_EQ(form->Button42->ImageIndex(), t.image);
        EXPECT_EQ(form->Button61->ImageIndex(), t.image);
        // a card that passed is listed from its root
        EXPECT_EQ(form->SD_CurrenPanel->Caption(), t.code == 0 ? "" : "\\DCIM");
    }

    // The answers are used in order: the first press is refused and must send nothing, the second
    // is confirmed.
    dialogs->MessageAnswers = {IDNO, IDYES};
    terminal.Terminal().ClearLog();
    form->Button62->Click();
    EXPECT_TRUE(terminal.Sent().empty());
    form->Button62->Click();
    // The format command is looked for at the front because the listing that follows it adds its
    // own requests behind.
    EXPECT_EQ(terminal.Sent().front(), "FORMATSD;$");
    EXPECT_TRUE(Log().contains("The memory card has been formatted successfully"));
    EXPECT_TRUE(Log().startsWith("Folder  is read, total 0 items"));
    EXPECT_EQ(dialogs->Last(TDialogCall::Message)->flags, MB_YESNO | MB_ICONWARNING);
}

} // namespace
