// Configuration command files on a real window: loading them (line ends,
// limits, odd bytes, files that cannot be read), the start-up restore with
// files named on the command line, the full save and its name rule, and
// files dropped on the window.
#include "config/commandfile.h"
#include "config/configfiles_form.h"
#include "config/configfiles_fixture.h"
#include "config/savetable.h"
#include "core/frame/snapshot_form.h"
#include "core/link/exchange.h"

#include <QBuffer>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// Every byte of a literal, NUL bytes included.
template <size_t N>
QByteArray Bytes(const char (&text)[N])
{
    // N counts the terminating NUL that the compiler adds, so it is left off; building from a
    // plain pointer would stop at the first NUL inside the text.
    return QByteArray(text, qsizetype(N - 1));
}

// The permission bits of a file.
unsigned FileMode(const QString& path)
{
    struct stat st {};
    // A failed stat gives all bits set, which no real mode masked with 0777 can equal, so a
    // missing file never passes a comparison.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777u : ~0u;
}

// A text of exactly size bytes: PERIODWR=33 first, a filler record, and the
// record tail (such as "PERIODSEND=44;") ending at the last byte.
QByteArray SizedText(qint64 size, const std::string& tail)
{
    const std::string head = "PERIODWR=33;\n";
    // The filler gets what the head and tail leave. Its own fixed characters, "ZZFILL=" and ";"
    // with a line end, take 9 of that. For size 10000 and a 14-byte tail: 10000 - 13 - 14 = 9973,
    // so 9964 letters. The size must be at least head, tail and 9 together, or the letter count
    // would wrap round.
    const qint64 room = size - qint64(head.size() + tail.size());
    std::string filler = "ZZFILL=" + std::string(size_t(room - 9), 'a') + ";\n";
    return QByteArray::fromStdString(head + filler + tail);
}

// Expected lines appear in this order among the log lines (others may lie between).
void ExpectInOrder(const QStringList& log, const QStringList& expected)
{
    // The position only moves forward, so one pass over the log checks both presence and order.
    qsizetype at = 0;
    for (const QString& line : expected) {
        while (at < log.size() && log[at] != line)
            ++at;
        // ASSERT leaves this helper only; the calling test is marked as failed but runs on.
        ASSERT_LT(at, log.size()) << "missing or out of order: " << line.toStdString() << "\nlog:\n"
                                  << log.join('\n').toStdString();
        // Stepping past the match makes a line expected twice need two lines in the log.
        ++at;
    }
}

} // namespace

TEST(CommandFileNames, SaveNameGetsTheExtensionUnlessZqcFollowsItsLastDot)
{
    // The comparison is case-sensitive here, so conf.ZQC gets a second extension, and a dot in a
    // folder name does not count as the file's.
    const struct {
        const char* chosen;
        const char* saved;
    } cases[] = {
        {"/tmp/conf", "/tmp/conf.zqc"},
        {"/tmp/conf.zqc", "/tmp/conf.zqc"},
        {"/tmp/conf.ZQC", "/tmp/conf.ZQC.zqc"},
        {"/tmp/conf.txt", "/tmp/conf.txt.zqc"},
        {"/tmp/data.old/conf", "/tmp/data.old/conf.zqc"},
        // only the three characters after the dot count
        {"/tmp/conf.zqcx", "/tmp/conf.zqcx"},
        {"/tmp/conf.zq", "/tmp/conf.zq.zqc"},
        {"/tmp/conf.", "/tmp/conf..zqc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandFileSaveName(c.chosen), c.saved) << c.chosen;
}

TEST(CommandFileNames, CommandLineFilesAreThoseWithTheZqcExtensionInAnyCase)
{
    // Unlike the save name, the test for command line files ignores case.
    for (const char* yes : {"a.zqc", "/x/b.ZQC", "c.Zqc", "/x.y/d.zqc"})
        EXPECT_TRUE(HasCommandFileExtension(yes)) << yes;
    // The extension has to be the last one of the file name itself: a bare "zqc" has no dot,
    // "/x.zqc/readme" has it in the folder, and "a.zqc.bak" ends in another.
    for (const char* no : {"telit", "a.txt", "zqc", "/x.zqc/readme", "a.zqc.bak"})
        EXPECT_FALSE(HasCommandFileExtension(no)) << no;
}

// Each file through the load dialog's loader: the window after it, its log
// lines, and the file left as it was.
TEST_F(ConfigFilesTest, LoaderTakesEveryLineEndAndStopsAtTheEndOfText)
{
    // The values at the start are put back before each case, so a value left by one case cannot
    // make the next one pass.
    const QString edit1 = Text("Edit1"), edit2 = Text("Edit2");
    // In the NUL case the literal is split after \0, because \07 would be read as a single octal
    // escape. The text then ends at "PERIODWR=3", and that record is applied even without its
    // semicolon.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* edit1;  // null: as before
        const char* edit2;
    } cases[] = {
        {"crlf", "Zendor Paramix config\r\n\r\nPERIODWR=31;\r\nPERIODSEND=41;\r\n", "31", "41"},
        {"lf", "PERIODWR=32;\nPERIODSEND=42;\n", "32", "42"},
        {"cr", "PERIODWR=33;\rPERIODSEND=43;\r", "33", "43"},
        {"crcrlf", "PERIODWR=34;\r\r\nPERIODSEND=44;\r\r\n", "34", "44"},
        {"no last line end", "PERIODWR=35;\nPERIODSEND=45;", "35", "45"},
        // 0x1A ends the text: what follows is not applied.
        {"ctrl-z", "PERIODWR=36;\n\x1aPERIODSEND=46;\n", "36", nullptr},
        // A NUL ends the text, as it ends a C text.
        {"nul", Bytes("PERIODWR=3\0" "7;\nPERIODSEND=47;\n"), "3", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetControlText(*form, "Edit1", edit1);
        SetControlText(*form, "Edit2", edit2);
        const QString path = MakeFile("in.zqc", c.bytes);
        // The mark comes after the edits are reset, so the log compared below holds only what the
        // load wrote.
        MarkLog();
        EXPECT_TRUE(LoadConfigFile(*form, path, TConfigFileLoader::Chosen));
        EXPECT_EQ(Text("Edit1"), c.edit1 ? QString(c.edit1) : edit1);
        EXPECT_EQ(Text("Edit2"), c.edit2 ? QString(c.edit2) : edit2);
        // The whole new log is compared, so an extra warning would fail the case too.
        EXPECT_EQ(NewLog(), Joined({"Конфигурационный файл " + path + " открыт"}));
        EXPECT_EQ(FileBytes(path), c.bytes);
    }
}

TEST_F(ConfigFilesTest, FilesThatGiveNoTextLeaveTheWindowAsItWas)
{
    // The folder carries the right extension, so it is refused because it cannot be read as a
    // file, not because of its name.
    const QString folder = dir.filePath("folder.zqc");
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        const char* name;
        QString path;
        const char* logged;  // %1 is the path
    } cases[] = {
        {"empty", MakeFile("empty.zqc", ""), "Конфигурационный файл пуст"},
        {"line ends only as CR", MakeFile("cr.zqc", "\r\r\r"), "Конфигурационный файл пуст"},
        {"ctrl-z first", MakeFile("z.zqc", "\x1aPERIODWR=36;\n"), "Конфигурационный файл пуст"},
        {"missing", dir.filePath("missing.zqc"), "Ошибка открытия файла %1"},
        {"a folder", folder, "Ошибка открытия файла %1"},
        {"another format", MakeFile("db.zqc", "Zendor database 1.3\r\n1 records\r\n\x01\x02\xff\xfe"),
         "Конфигурационный файл %1 открыт"},
    };
    // Settings leaves out the log and the status bar, since a load may change those even when it
    // applies nothing.
    const QStringList before = Settings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MarkLog();
        LoadConfigFile(*form, c.path, TConfigFileLoader::Chosen);
        // replace is used rather than arg because some of these messages have no %1, and arg warns
        // when there is no place marker.
        const QString logged = QString(c.logged).replace("%1", c.path);
        // Only the presence of the line is checked. The file of another format is reported as
        // opened, yet none of its lines changes a control.
        EXPECT_TRUE(NewLogLines().contains(logged)) << NewLogLines().join('\n').toStdString();
        EXPECT_TRUE(Settings() == before) << SnapshotDiff(before, Settings()).toStdString();
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// Each loader reads its own number of bytes; a longer file is cut at the
// last line end within it, so its cut record is never applied.
TEST_F(ConfigFilesTest, EachLoaderReadsUpToItsLimitAndNeverACutRecord)
{
    const struct {
        TConfigFileLoader loader;
        qint64 limit;
        const char* opened;
    } loaders[] = {
        {TConfigFileLoader::ProgramFile, 50000, "Основной конфигурационный файл %1 открыт"},
        {TConfigFileLoader::CommandLine, 10000, "Дополнительный конфигурационный файл %1 открыт"},
        {TConfigFileLoader::Chosen, 64000, "Конфигурационный файл %1 открыт"},
    };
    const QString edit2 = Text("Edit2");
    for (const auto& l : loaders) {
        // The last record ends exactly at the limit, with no line end after it.
        const QByteArray whole = SizedText(l.limit, "PERIODSEND=44;");
        // The two line ends inside the text each gain a CR, so the file is limit + 2 bytes long
        // and must still be read whole: CR bytes do not count towards the limit.
        const QByteArray withCr = QByteArray(whole).replace("\n", "\r\n");
        // One byte past the limit cuts "PERIODSEND=445;" before its semicolon; applying the rest
        // would set 445, so the text goes back to the previous line end and Edit2 keeps its value.
        // In the last case the cut falls right at a line end, so the 44 before it is applied and
        // PERIODWR=99 is not. Extra line ends alone do not make a load partial.
        const struct {
            const char* name;
            QByteArray bytes;
            const char* edit2;
            bool partial;
        } cases[] = {
            {"exactly the limit", whole, "44", false},
            {"the limit and a line end", whole + "\n\n", "44", false},
            {"the limit without its CR bytes", withCr, "44", false},
            {"one byte past the limit", SizedText(l.limit + 1, "PERIODSEND=445;"), nullptr, true},
            {"a line past the limit", whole + "\nPERIODWR=99;\n", "44", true},
        };
        // Ties the sizes in this table to the limits the loader really uses, so a changed limit
        // fails here first.
        ASSERT_EQ(ConfigFileLimit(l.loader), l.limit);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(l.limit) + " " + c.name);
            // Edit1 starts at a value other than 33, so finding 33 later proves that the first
            // record was applied.
            SetControlText(*form, "Edit1", "1");
            SetControlText(*form, "Edit2", edit2);
            const QString path = MakeFile("big.zqc", c.bytes);
            MarkLog();
            EXPECT_TRUE(LoadConfigFile(*form, path, l.loader));
            EXPECT_EQ(Text("Edit1"), "33");
            EXPECT_EQ(Text("Edit2"), c.edit2 ? QString(c.edit2) : edit2);
            // The warning about a partial load is expected after the line that says the file was
            // opened.
            QStringList expected{QString(l.opened).arg(path)};
            if (c.partial)
                expected.append("Конфигурационный файл " + path + " прочитан не полностью");
            EXPECT_EQ(NewLog(), Joined(expected));
        }
    }
}

TEST_F(ConfigFilesTest, ALoadedLockRecordLeavesTheLockMaskAlone)
{
    // A mask other than zero is needed, because the record holds zeros and an applied one would
    // otherwise go unnoticed.
    ParameterLockMask = 3;
    LoadConfigFile(*form, MakeFile("lock.zqc", "EELOCK=00000000;\r\nPERIODWR=12;\r\n"), TConfigFileLoader::Chosen);
    EXPECT_EQ(ParameterLockMask, 3u);
    // The record after the ignored one is still applied.
    EXPECT_EQ(Text("Edit1"), "12");
    // The mask is not part of the window, so it is set back here rather than left for later tests.
    ParameterLockMask = 0;
}

TEST_F(ConfigFilesTest, RestoreAppliesTheProgramFileThenTheCommandLineFilesKeyByKey)
{
    // Three keys, each with a different outcome: one is kept, and each of the others is replaced
    // by a different later file.
    const QString own = MakeFile("own.zqc", "PERIODWR=10;\r\nPERIODSEND=20;\r\nALIAS=own;\r\n");
    const QString first = MakeFile("first.ZQC", "PERIODSEND=30;\r\n");
    const QString second = MakeFile("second.Zqc", "ALIAS=second;\r\n");
    const QString text = MakeFile("other.txt", "PERIODWR=99;\r\n");
    const QString empty = MakeFile("empty.zqc", "");
    MarkLog();
    // "telit" and other.txt are passed over without a log line because they lack the extension; if
    // other.txt were loaded, Edit1 would be 99.
    RestoreConfigFiles(*form, own, {"telit", first, text, second, empty});
    EXPECT_EQ(Text("Edit1"), "10");
    EXPECT_EQ(Text("Edit2"), "30");
    EXPECT_EQ(Text("Alias"), "second");
    // The exact log fixes the order of loading, and shows that an empty file is first reported as
    // opened and then as empty.
    EXPECT_EQ(NewLog(), Joined({
                                 "Основной конфигурационный файл " + own + " открыт",
                                 "Дополнительный конфигурационный файл " + first + " открыт",
                                 "Дополнительный конфигурационный файл " + second + " открыт",
                                 "Дополнительный конфигурационный файл " + empty + " открыт",
                                 "Конфигурационный файл " + empty + " пуст",
                             }));

    // The first start has no file of its own, and goes on.
    MarkLog();
    // A missing program file is logged as an error but does not keep the command line files from
    // loading.
    RestoreConfigFiles(*form, dir.filePath("none.zqc"), {first});
    EXPECT_EQ(NewLog(), Joined({"Ошибка открытия файла " + dir.filePath("none.zqc"),
                                          "Дополнительный конфигурационный файл " + first + " открыт"}));
}

TEST_F(ConfigFilesTest, TheWindowSavesItsOwnFileAtExitAndRestoresItAtStart)
{
    EXPECT_EQ(ProgramConfigFilePath(), ProgramFileName() + ".zqc");
    // Destroying the window is what writes the file, so it has to happen before the file is read.
    form.reset();
    EXPECT_TRUE(FileBytes(ProgramConfigFilePath()).startsWith(kCommandFileHeader));
    EXPECT_EQ(FileMode(ProgramConfigFilePath()), 0600u);

    // Replaces the saved file with a single record, so the 77 below can only come from the
    // restore.
    WriteFile(QFileInfo(ProgramConfigFilePath()).fileName(), "PERIODWR=77;\r\n");
    form = std::make_unique<TGpsConfForm>();
    form->show();
    EXPECT_EQ(Text("Edit1"), "77");
    // The whole log is searched because the mark was counted in the window that is now gone.
    EXPECT_TRUE(form->HistoryMemo->Lines().Text().contains("Основной конфигурационный файл " +
                                                           ProgramConfigFilePath() + " открыт"));
}

TEST_F(ConfigFilesTest, SaveUnderAChosenNameWritesTheHeaderAndTheEntriesAndReplacesTheOldFile)
{
    // The dot in the folder name must not be taken for the file's extension: ".zqc" is still added
    // to "conf".
    const QString folder = dir.filePath("data.old");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString saved = folder + "/conf.zqc";
    MakeFile("data.old/conf.zqc", "old contents\r\n");

    // The expected entries are written to memory by the same function before the save, while the
    // controls hold the same values.
    QBuffer entries;
    entries.open(QIODevice::WriteOnly);
    WriteFullSaveEntries(*form, entries);

    dialogs->SaveAnswers = {folder + "/conf"};
    MarkLog();
    form->Button27Click(form->Button27);
    EXPECT_EQ(FileBytes(saved), kCommandFileHeader + entries.data());
    // Only the owner may read or write the result, also when it replaces a file that was made with
    // other permissions.
    EXPECT_EQ(FileMode(saved), 0600u);
    EXPECT_TRUE(NewLogLines().contains("Сохранение конфигурационного файла " + saved));
    EXPECT_EQ(dialogs->Last(TDialogCall::SaveFile)->caption, "Save config");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"conf.zqc"}) << "no temporary left";

    // Through the menu item too; a cancelled dialog afterwards writes nothing.
    QFile::remove(saved);
    // The file is removed before each further save, so its presence or absence afterwards tells
    // whether that click wrote it.
    dialogs->SaveAnswers = {saved};
    form->Button27Click(form->zqc2);
    EXPECT_TRUE(QFileInfo::exists(saved));
    QFile::remove(saved);
    // An empty answer stands for a cancelled dialog.
    dialogs->SaveAnswers = {QString()};
    form->Button27Click(form->Button27);
    EXPECT_FALSE(QFileInfo::exists(saved));
}

TEST_F(ConfigFilesTest, ASaveThatCannotBeWrittenKeepsWhatWasThereAndSaysSo)
{
    // A folder in the place of the file, and a folder that is not there.
    const QString taken = dir.filePath("taken.zqc");
    // The folder is not empty, so it cannot simply be replaced by a file of the same name.
    ASSERT_TRUE(QDir().mkpath(taken + "/inside"));
    for (const QString& target : {taken, dir.filePath("nowhere/conf.zqc")}) {
        SCOPED_TRACE(target.toStdString());
        dialogs->SaveAnswers = {target};
        MarkLog();
        form->Button27Click(form->Button27);
        EXPECT_EQ(LastLogLine(), QString("Ошибка сохранения файла " + target).toStdString());
    }
    EXPECT_TRUE(QFileInfo(taken + "/inside").isDir());
    // Only files are listed, not folders, so this also shows that no partly written temporary was
    // left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});

    // The exit save the same way.
    ASSERT_TRUE(QDir().mkpath(ProgramConfigFilePath()));
    MarkLog();
    form->SaveConfigClick(form.get());
    EXPECT_EQ(LastLogLine(), QString("Ошибка сохранения файла " + ProgramConfigFilePath()).toStdString());
    // Closing the window tries the exit save once more, with the folder still in the way. Removing
    // the folder before this would let that save write a file.
    form.reset();
    EXPECT_TRUE(QFileInfo(ProgramConfigFilePath()).isDir());
    QDir(ProgramConfigFilePath()).removeRecursively();
}

TEST_F(ConfigFilesTest, TheLoadDialogLoadsTheChosenFileAndACancelLoadsNothing)
{
    const QString path = MakeFile("chosen.zqc", "PERIODWR=55;\r\n");
    dialogs->OpenAnswers = {path};
    form->ButtonLoadCanClick(form->ButtonLoadCan);
    EXPECT_EQ(Text("Edit1"), "55");
    // The filter offered by the dialog is part of what is checked.
    EXPECT_EQ(dialogs->Last(TDialogCall::OpenFile)->text, "Zendor Config (.zqc)|*.zqc");

    MarkLog();
    dialogs->OpenAnswers = {QString()};
    // The menu item shares the button's handler; a cancel must not even write a log line.
    form->ButtonLoadCanClick(form->zqc1);
    EXPECT_TRUE(NewLogLines().isEmpty());
}

// Files dropped from a file manager reach the window as a drop of URLs.
class DropTest : public ConfigFilesTest {
protected:
    // sendEvent delivers at once, so the window has handled both events when Drop returns. The
    // events only point to mime and do not own it, so it must outlive them on this stack.
    void Drop(const QStringList& paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls.append(QUrl::fromLocalFile(p));
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Clearing the flag first means that an accepted event can only be the window's own
        // answer.
        enter.ignore();
        QCoreApplication::sendEvent(form.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &drop);
    }
};

TEST_F(DropTest, DroppedFilesAreTakenInOrderByTheirExtension)
{
    const QString zqc = MakeFile("drop.zqc", "PERIODWR=66;\r\n");
    // This one is dropped first, so its failure also shows that the files after it are still
    // handled.
    const QString zdb = dir.filePath("broken.zdb"); // a folder: cannot be opened
    ASSERT_TRUE(QDir().mkpath(zdb));
    const QString txt = MakeFile("notes.txt", "PERIODWR=99;\r\n");
    // A database that fails to open must leave the current path alone, hence a recognisable value.
    form->DatabasePath = "kept.zdb";
    Drop({zdb, zqc, txt});
    EXPECT_EQ(Text("Edit1"), "66");
    EXPECT_EQ(form->DatabasePath, "kept.zdb");
    // Each dropped path is logged before its result, and an unknown extension is shown in upper
    // case.
    ExpectInOrder(NewLogLines(), {zdb, "Ошибка открытия файла " + zdb, zqc, "Конфигурационный файл " + zqc + " открыт",
                                  txt, "Неизвестное расширение .TXT"});

    form->English1Click(nullptr);
    // Marked after the change of language, so lines that the change itself may log are not
    // compared.
    MarkLog();
    // README is never created: a name without a known extension is refused as such, with an empty
    // extension in the message.
    Drop({txt, dir.filePath("README")});
    EXPECT_EQ(NewLog(), Joined({txt, "Unknown extension .TXT", dir.filePath("README"), "Unknown extension "}));
}

TEST_F(DropTest, ADroppedDatabaseBecomesTheCurrentOne)
{
    const QString zdb = MakeFile("fleet.zdb", "Zendor database 1.3\r\n1 records\r\n0123456:\tPASSWORD=abcdefgh;\r\n");
    // A second database in the same folder shows that the list is filled from the whole folder,
    // with the dropped file selected.
    MakeFile("other.zdb", "");
    Drop({zdb});
    EXPECT_EQ(form->DatabasePath, zdb);
    ExpectInOrder(NewLogLines(), {zdb, "Файл " + zdb + " открыт"});
    EXPECT_EQ(form->FileListBox1->Items().ToStringList(), (QStringList{"fleet.zdb", "other.zdb"}));
    EXPECT_EQ(form->FileListBox1->ItemIndex(), 0);
}
