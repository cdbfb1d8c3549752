/*
 * Checks TIniFile by giving it files with exact bytes and comparing what it reads, and the bytes
 * it writes, with literals. Each test has its own temporary folder. WriteAll prepares a file and
 * ReadAll inspects it, both bypassing the class under test. Edits go into the object and
 * UpdateFile puts them on disk, so it is called before the bytes are compared; some tests then
 * load a second object from the same path to see what a later run would read.
 */
#include "core/services/inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {

// The text must end in a zero unit: without a length fromUtf16 reads up to the first one.
QString U(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// A file that can't be opened gives the same empty array as an empty file, so a comparison with
// non-empty expected bytes fails in both cases.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT macros leave the function with a plain return, so this has to return void. A failure is
// recorded, but the calling test carries on.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    // Closed and flushed when it goes out of scope, so the bytes are on disk before a TIniFile
    // opens the path.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A settings file as an older version and a hand edit leave it: Windows-1251,
// CR LF, odd spacing, comments, a stray line, a lower-case section name.
const QByteArray kSample =
    "; written by hand\r\n"
    "[FORM]\r\n"
    "Language = 1 \r\n"
    "ActivePage=\xCF\xF0\xEE\xF1\xF2\xEE\xE9 \xE2\xE8\xE4\r\n"
    "ClientWidth=abc\r\n"
    "ClientHeight=\r\n"
    "this line is no setting\r\n"
    "=orphan value\r\n"
    "; Left=99\r\n"
    "Top=  -12\r\n"
    "\r\n"
    "[misc]\r\n"
    "UnRead=2\r\n"
    "NotAsk=0\r\n"
    "GSMCommand=GVERSION;\r\n"
    "unread=7\r\n"
    "\r\n"
    "[FILE]\r\n"
    "LastVornDB=/home/user/base.zdb\r\n";

// googletest builds a new fixture for each test, so no file is left over from another one;
// QTemporaryDir deletes the folder with its contents.
class IniFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name = QStringLiteral("settings.ini")) const { return Dir.filePath(name); }
    QTemporaryDir Dir;
};

}   // namespace

TEST_F(IniFileTest, ReadsValuesAsTheProfileFunctionsDo)
{
    WriteAll(Path(), kSample);
    const TIniFile ini(Path());
    ASSERT_TRUE(ini.Loaded());

    struct TStringCase {
        const char* Section;
        const char* Key;
        QString Expected;
    };
    const std::vector<TStringCase> strings = {
        {"FORM", "Language", "1"},                       // blanks around key and value trimmed
        {"form", "LANGUAGE", "1"},                       // names without regard to case
        {"FORM", "ActivePage", U(u"Простой вид")},
        {"FORM", "ClientHeight", ""},                    // present but empty: not the default
        {"FORM", "Width", "def"},                        // missing key
        {"NOSUCH", "Language", "def"},                   // missing section
        {"FORM", "Left", "def"},                         // a comment is no setting
        {"FORM", "", "def"},                             // "=value" is no setting
        {"MISC", "GSMCommand", "GVERSION;"},
        {"Misc", "UNREAD", "2"},                         // the first of two keys counts
        {"FILE", "LastVornDB", "/home/user/base.zdb"},
    };
    for (const auto& c : strings) {
        // The rows share one EXPECT line, so the trace is what tells which row failed.
        SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
        EXPECT_EQ(ini.ReadString(c.Section, c.Key, "def"), c.Expected);
    }

    struct TIntCase {
        const char* Section;
        const char* Key;
        int Def;
        int Expected;
    };
    // Language and Top pass 0 and expect something else, which proves that the number came from
    // the file. The other rows expect their own default back.
    const std::vector<TIntCase> ints = {
        {"FORM", "Language", 0, 1},
        {"FORM", "ClientWidth", 1280, 1280},   // not a number
        {"FORM", "ClientHeight", 700, 700},    // empty
        {"FORM", "Top", 0, -12},
        {"FORM", "DownPanel", 535, 535},       // missing
        {"FORM", "ActivePage", 3, 3},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
        EXPECT_EQ(ini.ReadInteger(c.Section, c.Key, c.Def), c.Expected);
    }

    EXPECT_TRUE(ini.ReadBool("MISC", "UnRead", false));           // "2" is ticked
    EXPECT_FALSE(ini.ReadBool("MISC", "NotAsk", true));
    EXPECT_TRUE(ini.ReadBool("MISC", "AutoSecure", true));        // missing: default
    EXPECT_FALSE(ini.ReadBool("MISC", "CANConstScan", false));
    // Asked with both defaults, so a fixed answer for text that is no number can't pass.
    EXPECT_TRUE(ini.ReadBool("MISC", "GSMCommand", true));        // not a number: default
    EXPECT_FALSE(ini.ReadBool("MISC", "GSMCommand", false));

    // Sections come in file order and in the file's spelling: misc stays lower case although the
    // lookups above ask for MISC.
    EXPECT_EQ(ini.ReadSections(), QStringList({"FORM", "misc", "FILE"}));
    // The stray line, the orphan value and the commented-out Left give no key, while ClientHeight
    // is listed despite its empty value.
    EXPECT_EQ(ini.ReadSection("FORM"), QStringList({"Language", "ActivePage", "ClientWidth", "ClientHeight", "Top"}));
    EXPECT_EQ(ini.ReadSection("nosuch"), QStringList());
    EXPECT_TRUE(ini.SectionExists("Misc"));
    EXPECT_FALSE(ini.SectionExists("SECURE"));
    EXPECT_TRUE(ini.ValueExists("form", "clientheight"));
    EXPECT_FALSE(ini.ValueExists("FORM", "Left"));
}

// Saving without an edit must give the same bytes, down to the blanks in "Language = 1 " and the
// second unread key. Rebuilding the lines from parsed keys and values would lose these.
TEST_F(IniFileTest, WritesBackEveryLineItDidNotChange)
{
    WriteAll(Path(), kSample);
    TIniFile ini(Path());
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(Path()), kSample);
}

TEST_F(IniFileTest, ChangesInPlaceAndAppendsInOrder)
{
    WriteAll(Path(), kSample);
    TIniFile ini(Path());
    // The changed line is written anew as "Language=0", so the blanks it had around the key and
    // the value go.
    ini.WriteInteger("form", "LANGUAGE", 0);         // changed where it stands, name as in the file
    // Goes out in the file's Windows-1251, one byte for each of the twelve letters.
    ini.WriteString("FORM", "ActivePage", U(u"Безопасность"));
    // Lands right after Top, before the blank line that separates FORM from misc.
    ini.WriteString("FORM", "DownPanel", "535");     // new key: end of its section
    // Only the first of the two keys changes; unread=7 further down keeps its line.
    ini.WriteBool("MISC", "UnRead", true);           // "2" becomes "1"
    ini.WriteString("MISC", "GSMCommand", "GVERSION;");   // unchanged text keeps its line
    // A blank line is put between the last section and the new one.
    ini.WriteBool("SECURE", "PassHide", true);       // new section: end of the file
    ini.WriteString("SECURE", "Installer", "");
    // FILE has no keys left after this, so ItemIndex below goes directly under the section's
    // header.
    ini.DeleteKey("FILE", "lastvorndb");
    ini.WriteInteger("FILE", "ItemIndex", -1);
    QString error;
    ASSERT_TRUE(ini.UpdateFile(&error)) << qPrintable(error);

    const QByteArray expected =
        "; written by hand\r\n"
        "[FORM]\r\n"
        "Language=0\r\n"
        "ActivePage=\xC1\xE5\xE7\xEE\xEF\xE0\xF1\xED\xEE\xF1\xF2\xFC\r\n"
        "ClientWidth=abc\r\n"
        "ClientHeight=\r\n"
        "this line is no setting\r\n"
        "=orphan value\r\n"
        "; Left=99\r\n"
        "Top=  -12\r\n"
        "DownPanel=535\r\n"
        "\r\n"
        "[misc]\r\n"
        "UnRead=1\r\n"
        "NotAsk=0\r\n"
        "GSMCommand=GVERSION;\r\n"
        "unread=7\r\n"
        "\r\n"
        "[FILE]\r\n"
        "ItemIndex=-1\r\n"
        "\r\n"
        "[SECURE]\r\n"
        "PassHide=1\r\n"
        "Installer=\r\n";
    EXPECT_EQ(ReadAll(Path()), expected);

    const TIniFile again(Path());
    EXPECT_EQ(again.ReadString("FORM", "ActivePage", ""), U(u"Безопасность"));
    // The default differs from the empty text, so getting "" back proves that the key was found.
    EXPECT_EQ(again.ReadString("SECURE", "Installer", "def"), "");
    EXPECT_EQ(again.ReadSections(), QStringList({"FORM", "misc", "FILE", "SECURE"}));
}

TEST_F(IniFileTest, BuildsANewFileInTheOrderOfFirstWrites)
{
    // A path without a file is no error: the object starts empty and can be filled and saved.
    TIniFile ini(Path("new.ini"));
    EXPECT_FALSE(ini.Loaded());
    EXPECT_EQ(ini.FileName(), Path("new.ini"));
    EXPECT_EQ(ini.ReadString("FILE", "LastVornDB", "def"), "def");

    ini.WriteString("FILE", "LastVornDB", "base");
    ini.WriteInteger("FILE", "ItemIndex", 0);
    ini.WriteBool("MISC", "UnRead", false);
    ini.WriteString("MISC", "GSMCommand", "  GVERSION;  ");   // blanks around a value are not kept
    // The CR LF pair becomes one blank, which keeps the whole text on the line of its key. Written
    // as it is, the second half would be read back as a Language key.
    ini.WriteString("FORM", "Installer", "line one\r\nLanguage=1");   // no way to smuggle a key in
    // Joins the other FILE keys, although MISC and FORM were started in the meantime.
    ini.WriteBool("FILE", "Extra", true);
    ASSERT_TRUE(ini.UpdateFile());

    EXPECT_EQ(ReadAll(Path("new.ini")),
              QByteArray("[FILE]\r\nLastVornDB=base\r\nItemIndex=0\r\nExtra=1\r\n\r\n"
                         "[MISC]\r\nUnRead=0\r\nGSMCommand=GVERSION;\r\n\r\n"
                         "[FORM]\r\nInstaller=line one Language=1\r\n"));
    const TIniFile again(Path("new.ini"));
    EXPECT_TRUE(again.Loaded());
    EXPECT_FALSE(again.ValueExists("FORM", "Language"));
    // The object that wrote the value and one that loaded it from disk must agree on the trimmed
    // text.
    EXPECT_EQ(again.ReadString("MISC", "GSMCommand", ""), ini.ReadString("MISC", "GSMCommand", ""));
}

TEST_F(IniFileTest, ErasesSectionsAndKeys)
{
    // A and a are one section by name but stand in two places, with B between them.
    WriteAll(Path(), "[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n");
    TIniFile ini(Path());
    // Deleting a key that is missing, or from a missing section, changes nothing: y must not go
    // because of the wrong section name.
    ini.DeleteKey("B", "nosuch");
    ini.DeleteKey("nosuch", "y");
    ini.DeleteKey("b", "Y");
    // A section outlives its last key; its header is still written at the end.
    EXPECT_TRUE(ini.SectionExists("B"));
    EXPECT_FALSE(ini.ValueExists("B", "y"));
    // Takes out both [A] and [a]. If only the first went, z=3 would come back as part of A.
    ini.EraseSection("A");
    EXPECT_EQ(ini.ReadSections(), QStringList({"B"}));
    // The erased section is made anew at the end of the file, after B, not at its former place.
    ini.WriteString("A", "w", "4");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(Path()), QByteArray("[B]\r\n\r\n[A]\r\nw=4\r\n"));
}

TEST_F(IniFileTest, UnreadableFileIsEmptyAndFailedWriteReports)
{
    // A folder under the file's name exists but can't be read as a file, which differs from a path
    // with nothing there.
    QDir(Dir.path()).mkdir("folder.ini");
    TIniFile folder(Path("folder.ini"));
    EXPECT_FALSE(folder.Loaded());
    EXPECT_EQ(folder.ReadInteger("FORM", "Language", 4), 4);

    // The parent folder is missing too, and UpdateFile must report that instead of creating it.
    TIniFile lost(Path("missing/dir/settings.ini"));
    lost.WriteInteger("FORM", "Language", 1);
    QString error;
    EXPECT_FALSE(lost.UpdateFile(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(Path("missing/dir/settings.ini")));
}

TEST_F(IniFileTest, OwnerOnlyFileHasMode0600)
{
    TIniFile ini(Path());
    ini.WriteString("SECURE", "SuperPass", "ZDP1:xyz");
    // The second argument asks for a file that only its owner can read and write.
    ASSERT_TRUE(ini.UpdateFile(nullptr, true));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Path()).constData(), &st), 0);
    // st_mode also holds the file type, so the mask leaves just the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
