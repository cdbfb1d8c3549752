// The device database on a real window and real files: creating, storing,
// replacing, deleting and reopening; the companion and per-device files; the
// device-record list's commands; and broken, unreadable or unwritable files,
// which are reported and never lose what is on disk.
#include "common/filesizelimit.h"
#include "config/recordtable.h"
#include "core/frame/gpsconfform.h"
#include "core/services/programdir.h"
#include "vcl/dialogs_fake.h"
#include "vcl/vcl.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <unistd.h>

namespace {

// A file that cannot be opened gives "<missing>", not an empty array, so a check against empty
// contents fails when the file is absent.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The file is flushed and closed when f goes out of scope, so the form reads complete contents
// afterwards. A failed ASSERT_TRUE returns from this helper alone; the test that called it goes
// on.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// QFile::permissions on Unix reports the owner's bits and, separately, the same rights for the
// current user. An exact comparison therefore needs both pairs, and any group or other bit makes
// it fail.
QFileDevice::Permissions OwnerOnly()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
}

// The text StoreOld must produce. The order of fields here is not the order of its arguments: the
// 60 becomes PERIODSEND and the 30 after it PERIODWR, while the password, near the end of the
// call, comes first in the record.
const QByteArray OldRecord = "1234567:\tPASSWORD=Ab12Cd34;\tTELNUM=+79001234567;\tPIN=0000;\tPERIODWR=30;"
                             "\tPERIODSEND=60;\tAPNAPN=internet;\tAPNUSR=user;\tAPNPWD=gprs;\tIP=10.0.0.1;"
                             "\tPORT=20300;\tUSSD=*100#;";
// Handed to the store as a finished text, so the file must hold exactly these bytes, with no
// fields added from the other arguments.
const QByteArray NewRecord = "2000001:\tVERSION=FENX-12.10;\tPASSWORD=Zz99Yy88;\tPERIODWR=45;";

// RecordTable is shared by the whole program and outlives any one form, so the fixture empties it
// before and after each test. The tests then build a state in the table, press the form's buttons
// through their click handlers, and compare the log, the list and the bytes on disk.
class Database : public ::testing::Test {
protected:
    Database()
    {
        // This body runs after the members are built, so whatever the form's constructor may have
        // put in the table is dropped as well.
        ClearRecordTable(*RecordTable);
        // Storing a record writes per-device files under these folders beside the program.
        // Leftovers of an earlier test would satisfy the checks that a file exists and break the
        // ones that it does not.
        for (const char* folder : {"CONF", "dbf", "dispatcher"})
            QDir(ProgramPath(folder)).removeRecursively();
    }
    ~Database() override { ClearRecordTable(*RecordTable); }

    QString Other(const QString& name) const { return QDir(other.path()).filePath(name); }

    // A "0" as the second argument has the record text built from the separate fields. The store
    // changes the table and writes the per-device files at once; the database file itself waits
    // for SaveClick.
    void StoreOld(const char* serial = "1234567", const char* password = "Ab12Cd34")
    {
        form.StoreDeviceRecord(serial, "0", "*100#", "+79001234567", 0, "20300", "10.0.0.1", "gprs", "user",
                               "internet", 60, 30, password, "0000");
    }
    // Here the second argument carries the whole record text. The empty strings and zeros after it
    // leave no trace in the stored record.
    void StoreNew() { form.StoreDeviceRecord("2000001", NewRecord.toStdString(), "", "", 0, "", "", "", "", "", 0, 0, "Zz99Yy88", ""); }

    // A database at path holding the two records above, opened.
    void OpenTwoRecordBase(const QString& path)
    {
        // With the path set directly, SaveClick has a target and needs no answer from a dialog.
        form.DatabasePath = path;
        StoreOld();
        StoreNew();
        form.SaveClick(nullptr);
        // Without this the two records would still be in the table after a failed read, and the
        // count below would prove nothing about the file.
        ClearRecordTable(*RecordTable);
        form.OpenLastClick(nullptr);
        ASSERT_EQ(RecordTable->Count, 2);
    }

    // Searches the whole history, so a line logged earlier in the same test also counts. Checks
    // that must tell cases apart use a path of their own in the line.
    bool Logged(const QString& line) const { return form.HistoryMemo->Lines().IndexOf(line) >= 0; }
    int LogCount() const { return form.HistoryMemo->Lines().Count(); }

    // The order of these members matters: dialogs is built before the form and destroyed after it,
    // so the replacement dialogs are in place for the form's whole life. The temporary folder goes
    // first, before the form is destroyed.
    TScopedDialogs dialogs;
    TGpsConfForm form;
    QTemporaryDir other;
};

TEST_F(Database, CreateStoreReplaceDeleteAndReopen)
{
    // Answers are queued before the click, since the handler asks for the name and acts on it
    // before it returns.
    dialogs->OpenAnswers << Other("base");
    form.OpenClick(nullptr);
    const QString path = Other("base.zdb");
    ASSERT_EQ(form.DatabasePath, path);
    EXPECT_TRUE(Logged(QStringLiteral("Создан новый файл %1").arg(path)));
    // A new database is written as soon as it is named: a signature line and a count of zero, both
    // ended by CR LF.
    EXPECT_EQ(Bytes(path), "Zendor database 1.3\r\n0 records\r\n");

    StoreOld();
    StoreNew();
    form.SaveClick(nullptr);
    EXPECT_TRUE(Logged(QStringLiteral("Файл %1 успешно сохранен").arg(path)));
    EXPECT_EQ(Bytes(path), "Zendor database 1.3\r\n2 records\r\n" + OldRecord + "\r\n" + NewRecord + "\r\n");
    // The companion takes "-srv" before the extension and keeps just the serial and the password
    // of each record, in the same order as the database.
    EXPECT_EQ(Bytes(Other("base-srv.zdb")), "Zendor database 1.3\r\n2 records\r\n1234567:\tPASSWORD=Ab12Cd34;\r\n"
                                             "2000001:\tPASSWORD=Zz99Yy88;\r\n");
    EXPECT_EQ(QFile::permissions(path), OwnerOnly());
    EXPECT_EQ(QFile::permissions(Other("base-srv.zdb")), OwnerOnly());
    ASSERT_EQ(form.List->count(), 3);
    EXPECT_EQ(form.List->Items()[0], "\tSerial number: Settings (2 devices)");
    EXPECT_EQ(form.List->Items()[1], "\t" + QString::fromLatin1(OldRecord));

    // Storing a known serial replaces its record.
    StoreOld("1234567", "Qw12Er34");
    // The table still counts two afterwards, because serial 1234567 was found and its record
    // overwritten in place of a second one being added.
    form.SaveClick(nullptr);
    EXPECT_EQ(RecordTable->Count, 2);
    EXPECT_TRUE(Bytes(Other("base-srv.zdb")).contains("1234567:\tPASSWORD=Qw12Er34;\r\n"));

    form.List->SetItemIndex(1);
    dialogs->MessageAnswers << IDYES;
    form.DeleteClick(nullptr);
    EXPECT_EQ(Bytes(path), "Zendor database 1.3\r\n1 records\r\n" + NewRecord + "\r\n");

    // The table is emptied first, so the record checked below can come only from the reopened
    // file.
    ClearRecordTable(*RecordTable);
    form.OpenLastClick(nullptr);
    EXPECT_TRUE(Logged(QStringLiteral("Файл %1 открыт").arg(path)));
    ASSERT_EQ(RecordTable->Count, 1);
    EXPECT_EQ(RecordTable->Items[0]->Text, NewRecord.toStdString());
    EXPECT_EQ(RecordTable->Items[0]->Password, "Zz99Yy88");
    EXPECT_EQ(form.StatusBar->Panels().Items(2)->Text(), path);
    // The list is sorted by name and '-' sorts before '.', so the companion comes first and the
    // current database is at index 1.
    EXPECT_EQ(form.FileListBox1->Items().ToStringList(), QStringList({"base-srv.zdb", "base.zdb"}));
    EXPECT_EQ(form.FileListBox1->ItemIndex(), 1);
}

TEST_F(Database, PerDeviceFilesBesideTheProgramAndBesideAnotherDatabase)
{
    // The database lies outside the program's folder, so one store must leave the same set of
    // files in both places. No save is needed for them.
    form.DatabasePath = Other("base.zdb");
    StoreOld();
    for (const QString& folder : {ProgramDir(), other.path()}) {
        SCOPED_TRACE(folder.toStdString());
        const QDir f(folder);
        EXPECT_EQ(Bytes(f.filePath("CONF/1234567/1234567.zdb")),
                  "Zendor database 1.3\r\n1 records\r\n" + OldRecord + "\r\n");
        // This per-device file has a space after the serial's colon, while the companion of the
        // whole database has a tab there. The two formats are compared byte for byte and must not
        // be merged.
        EXPECT_EQ(Bytes(f.filePath("dbf/1234567-srv.zdb")),
                  "Zendor database 1.3\r\n1 records\r\n1234567: PASSWORD=Ab12Cd34;\r\n");
        // The file must exist and be empty; if it were absent, Bytes would give "<missing>" and
        // fail here.
        EXPECT_EQ(Bytes(f.filePath("dispatcher/1234567")), QByteArray());
        EXPECT_EQ(QFile::permissions(f.filePath("CONF/1234567/1234567.zdb")), OwnerOnly());
        EXPECT_EQ(QFile::permissions(f.filePath("dbf/1234567-srv.zdb")), OwnerOnly());
        // A folder also needs the execute right, or its owner could not open the files inside it.
        EXPECT_EQ(QFile::permissions(f.filePath("dbf")),
                  OwnerOnly() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    }

    // A database beside the program gets the files there once.
    QDir(ProgramPath("CONF")).removeRecursively();
    // Both CONF folders are removed, so whatever is found below was made by the second store
    // alone.
    QDir(Other("CONF")).removeRecursively();
    form.DatabasePath = ProgramPath("base.zdb");
    StoreOld();
    EXPECT_TRUE(QFile::exists(ProgramPath("CONF/1234567/1234567.zdb")));
    EXPECT_FALSE(QFile::exists(Other("CONF")));
}

TEST_F(Database, StoreRefusesABadSerialAndANewSerialInAFullTable)
{
    // The serial comes in as text. "12a4" is refused as a whole, not cut to 12, and the table
    // stays empty.
    form.StoreDeviceRecord("12a4", "0", "", "", 0, "", "", "", "", "", 0, 0, "Ab12Cd34", "");
    EXPECT_EQ(RecordTable->Count, 0);
    EXPECT_TRUE(Logged(QStringLiteral("Серийный номер \"12a4\" не является числом: запись в базе данных не сохранена")));

    // Serials 1 to Capacity fill every slot. Records go straight into the table, which avoids
    // making thousands of per-device files.
    for (int s = 1; s <= TRecordTable::Capacity; ++s)
        InsertRecord(*RecordTable, InitDeviceRecord(s, std::to_string(s) + ":", false, "p", QString()));
    // Serial 4096 is already in the full table, so its record is replaced without a free slot. A
    // new serial right after it is refused.
    StoreOld("4096", "Ab12Cd34");
    EXPECT_EQ(RecordTable->Items[size_t(FindRecordBySerial(*RecordTable, 4096))]->Password, "Ab12Cd34");
    StoreOld();
    EXPECT_TRUE(Logged(QStringLiteral("База данных заполнена")));
    EXPECT_EQ(FindRecordBySerial(*RecordTable, 1234567), -1);
    // The refusal comes before any per-device file is written, so a record missing from the table
    // leaves no folder behind.
    EXPECT_FALSE(QFile::exists(ProgramPath("CONF/1234567")));
}

TEST_F(Database, ChosenNamesGetTheExtensionAndACancelChangesNothing)
{
    // The extension is compared with case: "base.ZDB" does not count as having it and becomes
    // "base.ZDB.zdb". A dot in a folder name is not an extension either, so "v1.2/base" still gets
    // ".zdb".
    const struct {
        const char* Chosen;
        const char* Path;
    } cases[] = {
        {"base.ZDB", "base.ZDB.zdb"},
        {"base", "base.zdb"},
        {"base.zdb", "base.zdb"},
        {"v1.2/base", "v1.2/base.zdb"},
    };
    // The folder has to exist beforehand, because opening an unknown name creates the file in it
    // straight away.
    QDir(other.path()).mkdir("v1.2");
    for (const auto& c : cases) {
        dialogs->OpenAnswers << Other(c.Chosen);
        form.OpenClick(nullptr);
        EXPECT_EQ(form.DatabasePath, Other(c.Path)) << c.Chosen;
    }
    const QString kept = form.DatabasePath;
    const int lines = LogCount();
    // An empty answer stands for a cancelled dialog. Neither the path nor the number of log lines
    // may change after it.
    dialogs->OpenAnswers << QString();
    form.OpenClick(nullptr);
    dialogs->SaveAnswers << QString();
    form.SaveAsClick(nullptr);
    EXPECT_EQ(form.DatabasePath, kept);
    EXPECT_EQ(LogCount(), lines);

    // Saving with no name at all writes nothing.
    form.DatabasePath.clear();
    // With no current path SaveClick asks for a name as "Save as" does, and the cancel is then
    // logged as a file not saved.
    dialogs->SaveAnswers << QString();
    form.SaveClick(nullptr);
    EXPECT_TRUE(Logged(QStringLiteral("Файл srv не сохранён")));
}

TEST_F(Database, MalformedFilesAreReportedAndLeftAsTheyAre)
{
    const QString good = Other("good.zdb");
    OpenTwoRecordBase(good);
    const QByteArray goodBytes = Bytes(good);

    // Records tells the two outcomes apart: 2 means the file was rejected and the list of good.zdb
    // stayed, 1 means the file was read with a complaint and replaced the list.
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        QString Log;
        int Records; // records on the list afterwards
    };
    const QByteArray head = "Zendor database 1.3\r\n";
    // The two entries with an explicit length contain NUL bytes, at which a plain literal would be
    // cut. In the wrong-encoding one, 2 mark bytes and 6 letters of 2 bytes each make 14.
    const std::vector<TCase> cases = {
        {"truncated header", "Zendor data", "Ошибка чтения заголовка", 2},
        {"no count line", head, "Ошибка считывания числа записей", 2},
        {"binary garbage", QByteArray("\x7f\x45\x4c\x46\x00\x01\xff\xfe", 8), "Ошибка чтения заголовка", 2},
        {"wrong encoding", QByteArray("\xff\xfeZ\0e\0n\0d\0o\0r\0", 14), "Ошибка чтения заголовка", 2},
        {"lines without password", head + "2 records\r\n0000005:\tTELNUM=1;\r\n0000006:\tPASSWORD=Pw;\r\n",
         "Файл %1: пропущено строк без номера или пароля: 1", 1},
        {"fewer lines than counted", head + "4 records\r\n0000006:\tPASSWORD=Pw;\r\n",
         "Файл %1: в заголовке записей 4, строк записей 1", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString bad = Other("bad.zdb");
        Write(bad, c.Bytes);
        dialogs->OpenAnswers << bad;
        form.OpenClick(nullptr);
        // Some messages have no place for the path, and calling arg on those would only raise a Qt
        // warning, so they are compared as they stand.
        EXPECT_TRUE(Logged(c.Log.contains("%1") ? c.Log.arg(bad) : c.Log)) << form.HistoryMemo->Lines()[0].toStdString();
        // One more than the records, for the header line.
        EXPECT_EQ(form.List->count(), c.Records + 1);
        EXPECT_EQ(Bytes(bad), c.Bytes);
        if (c.Records == 2) {
            // Not read: the list and its name stay with the database they show.
            EXPECT_EQ(form.DatabasePath, good);
        } else {
            // A file read in part has become the current database, so the good one is opened again
            // to give the next case its two records and its path.
            dialogs->OpenAnswers << good;
            form.OpenClick(nullptr);
        }
    }
    // Saving after all the cases must give back the same bytes. This shows that no record of a bad
    // file slipped into the good database.
    form.SaveClick(nullptr);
    EXPECT_EQ(Bytes(good), goodBytes);

    // The companion is not needed to read; the next save makes it again.
    QFile::remove(Other("good-srv.zdb"));
    dialogs->OpenAnswers << good;
    form.OpenClick(nullptr);
    EXPECT_EQ(RecordTable->Count, 2);
    // The open above worked with the companion gone, and this save writes it again from the table.
    form.SaveClick(nullptr);
    EXPECT_TRUE(Bytes(Other("good-srv.zdb")).startsWith("Zendor database 1.3\r\n2 records\r\n"));
}

TEST_F(Database, AnUnreadableDatabaseIsNeverCreatedAnewOrWrittenOver)
{
    const QString good = Other("good.zdb");
    OpenTwoRecordBase(good);

    // A folder where the database file should be: it cannot be read.
    const QString blocked = Other("blocked.zdb");
    // A folder under that name cannot be opened as a file by any user, root included, so this case
    // needs no permission bits.
    ASSERT_TRUE(QDir().mkdir(blocked));
    dialogs->OpenAnswers << blocked;
    form.OpenClick(nullptr);
    EXPECT_TRUE(Logged(QStringLiteral("Ошибка открытия файла")));
    EXPECT_TRUE(Logged(QStringLiteral("Файл %1 не прочитан и останется как есть").arg(blocked)));
    EXPECT_FALSE(Logged(QStringLiteral("Создан новый файл %1").arg(blocked)));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_EQ(form.DatabasePath, good);
    EXPECT_EQ(RecordTable->Count, 2);

    // Named at start, it stays the current path; a write after it still leaves it alone.
    form.DatabasePath = blocked;
    form.OpenLastClick(nullptr);
    // This puts a record in the table after the failed open, so the save that follows has
    // something to write and must still refuse the path.
    StoreOld("7654321");
    form.SaveClick(nullptr);
    EXPECT_TRUE(Logged(QStringLiteral("Ошибка сохранения файла %1").arg(blocked)));
    EXPECT_TRUE(QFileInfo(blocked).isDir());

    // Chosen in the file list, it does not become the current database.
    const QString badHeader = Other("header.zdb");
    Write(badHeader, "Zendor data");
    form.DatabasePath = good;
    // Refreshes the file list, which must show header.zdb before IndexOf can find it.
    form.ShowDatabaseInFileList();
    // The count is taken here and not assumed, since the store above worked on the same table.
    const int records = RecordTable->Count;
    form.FileListBox1->SetItemIndex(form.FileListBox1->Items().IndexOf("header.zdb"));
    form.FileListBox1DblClick(nullptr);
    EXPECT_TRUE(Logged(QStringLiteral("Ошибка чтения заголовка")));
    EXPECT_EQ(form.DatabasePath, good);
    EXPECT_EQ(RecordTable->Count, records);
    form.FileListBox1->SetItemIndex(form.FileListBox1->Items().IndexOf("good.zdb"));
    form.FileListBox1DblClick(nullptr);
    EXPECT_EQ(form.DatabasePath, good);
    EXPECT_TRUE(Logged(QStringLiteral("Файл %1 открыт").arg(good)));

    // A file with a broken header, named at start, is not written over either.
    const QString broken = Other("broken.zdb");
    // Six bytes are too short for the signature but are still contents, so the failed read must
    // block the save that follows. A file of zero bytes, tried next, is treated differently.
    Write(broken, "Zendor");
    form.DatabasePath = broken;
    form.OpenLastClick(nullptr);
    form.SaveClick(nullptr);
    EXPECT_EQ(Bytes(broken), "Zendor");

    // An empty file holds nothing to lose: the next save fills it.
    const QString empty = Other("empty.zdb");
    Write(empty, "");
    form.DatabasePath = empty;
    form.OpenLastClick(nullptr);
    form.SaveClick(nullptr);
    EXPECT_TRUE(Bytes(empty).startsWith("Zendor database 1.3\r\n"));

    // Root reads files whatever their permission bits say, so the file would not be unreadable and
    // the case is left out for it.
    if (::geteuid() != 0) {
        const QString locked = Other("locked.zdb");
        Write(locked, "Zendor database 1.3\r\n0 records\r\n");
        // The owner keeps the right to write and loses the right to read. A form that took the
        // failed read for a missing file could therefore overwrite it, and the byte check would
        // show that.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        form.DatabasePath = good;
        dialogs->OpenAnswers << locked;
        form.OpenClick(nullptr);
        // The read right is given back first, or Bytes could not open the file either.
        QFile::setPermissions(locked, OwnerOnly());
        EXPECT_EQ(Bytes(locked), "Zendor database 1.3\r\n0 records\r\n");
        EXPECT_EQ(form.DatabasePath, good);
    }
}

TEST_F(Database, AFailingWriteKeepsTheWholeOldDatabase)
{
    const QString path = Other("base.zdb");
    OpenTwoRecordBase(path);
    const QByteArray before = Bytes(path);

    // The file system takes no file larger than a few bytes for a moment.
    for (int s = 3000000; s < 3000040; ++s)
        InsertRecord(*RecordTable, InitDeviceRecord(s, std::to_string(s) + ":\tPASSWORD=x;", false, "x", QString()));
    {
        // The limit lasts as long as this object. It has to be gone after the braces, because the
        // later save writes 42 records to the same folder and must succeed.
        const TFileSizeLimit small(200);
        ASSERT_TRUE(small.Set());
        form.SaveClick(nullptr);
    }

    EXPECT_TRUE(Logged(QStringLiteral("Ошибка сохранения файла %1").arg(path)));
    // The old file is compared whole, so a save that truncated it first and then failed would be
    // caught. The folder listing after it shows that no partial file stays under another visible
    // name.
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files), QStringList({"base-srv.zdb", "base.zdb"}));

    // The database is written but its companion cannot be: that is said, and
    // the folder in its place stays.
    ASSERT_TRUE(QFile::remove(Other("base-srv.zdb")));
    ASSERT_TRUE(QDir().mkdir(Other("base-srv.zdb")));
    form.SaveClick(nullptr);
    EXPECT_TRUE(Logged(QStringLiteral("Ошибка сохранения файла %1").arg(Other("base-srv.zdb"))));
    // Two records read at the start and the forty added make 42: the database goes through even
    // though its companion fails.
    EXPECT_TRUE(Bytes(path).startsWith("Zendor database 1.3\r\n42 records\r\n"));
    EXPECT_TRUE(QFileInfo(Other("base-srv.zdb")).isDir());
}

// Saving never makes a database smaller than the file it was read from: a
// file the table could not take whole is left as it is, and a record line
// keeps a NUL or a lone CR inside it.
TEST_F(Database, ASaveNeverLosesRecordsOfTheFile)
{
    const QByteArray head = "Zendor database 1.3\r\n";
    // Builds count record lines starting at serial first; lines(1, 2) gives 0000001 with password
    // p1 and 0000002 with p2, each ended by CR LF.
    const auto lines = [](int first, int count) {
        QByteArray out;
        for (int s = first; s < first + count; ++s)
            out += QByteArray(Format("%07d:\tPASSWORD=p%d;\tPERIODWR=30;\r\n", s, s).c_str());
        return out;
    };
    // The literal is split after \0 because "\023" would be read as one octal character. The
    // explicit length lets the array go past the NUL.
    const QByteArray nul = QByteArray("0000011:\tPASSWORD=Nu11Pw;\tTELNUM=1\0" "23;\tAPN=x;", 37);
    // The lone CR stands before PASSWORD, so a reader that ended lines at CR would lose the
    // password and with it the record.
    const QByteArray cr = "0000012:\tTELNUM=1\r23;\tPASSWORD=CrPw;\tAPN=y;";
    struct TCase {
        const char* Name;
        QByteArray File;
        QString Log;     // besides the line that leaves the file as it is; empty for a whole read
        int Table;       // records in the table after the read
    };
    // The figures in the messages follow from the input: 5000 lines less 4096 slots leaves 904. A
    // header count of 1 over ten lines gives 2 records in the table and 8 unread, and a count of
    // -3 reads none of the three.
    const std::vector<TCase> cases = {
        {"5,000 records", head + "5000 records\r\n" + lines(1, 5000),
         "Файл %1: записей сверх таблицы (4096): 904", 4096},
        {"count below the lines", head + "1 records\r\n" + lines(1, 10),
         "Файл %1: записей за числом в заголовке, не прочитанных: 8", 2},
        {"negative count", head + "-3 records\r\n" + lines(1, 3),
         "Файл %1: записей за числом в заголовке, не прочитанных: 3", 0},
        {"NUL in a line", head + "2 records\r\n" + lines(1, 1) + nul + "\r\n", QString(), 2},
        {"lone CR in a line", head + "2 records\r\n" + cr + "\r\n" + lines(1, 1), QString(), 2},
        {"good", head + "2 records\r\n" + lines(1, 2), QString(), 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case has its own file, so a log line or companion left by one case cannot satisfy
        // the checks of another.
        const QString path = Other(QString::fromLatin1(c.Name).replace(' ', '_') + ".zdb");
        Write(path, c.File);
        dialogs->OpenAnswers << path;
        form.OpenClick(nullptr);
        // Unlike an unreadable file, one that was read in part does become the current database.
        // The protection then has to come from the save.
        ASSERT_EQ(form.DatabasePath, path);
        EXPECT_EQ(RecordTable->Count, c.Table);
        const QString left = QStringLiteral("Файл %1 прочитан не весь и останется как есть; сохранить базу можно в "
                                            "другой файл (\"Сохранить как...\")").arg(path);
        // Checked both ways: the warning must be there after a partial read and absent after a
        // whole one.
        EXPECT_EQ(Logged(left), !c.Log.isEmpty());

        if (!c.Log.isEmpty()) {
            // Another file that cannot be read, opened by name or from the
            // file list, leaves this one the current database, still refused.
            const QString unreadable = Other("unreadable.zdb");
            Write(unreadable, "Zendor data");
            dialogs->OpenAnswers << unreadable;
            form.OpenClick(nullptr);
            ASSERT_EQ(form.DatabasePath, path);
            EXPECT_EQ(form.StatusBar->Panels().Items(2)->Text(), path);
            form.ShowDatabaseInFileList();
            form.FileListBox1->SetItemIndex(form.FileListBox1->Items().IndexOf("unreadable.zdb"));
            form.FileListBox1DblClick(nullptr);
            ASSERT_EQ(form.DatabasePath, path);
            QFile::remove(unreadable);
        }
        // The save after a write to a terminal.
        StoreOld("7654321");
        form.SaveClick(nullptr);
        if (!c.Log.isEmpty()) {
            EXPECT_TRUE(Logged(c.Log.arg(path)));
            EXPECT_TRUE(Logged(QStringLiteral("Ошибка сохранения файла %1").arg(path)));
            EXPECT_EQ(Bytes(path), c.File);
            // The refusal covers the companion too, so no shortened list of passwords appears
            // beside an untouched database.
            EXPECT_FALSE(QFile::exists(CompanionPath(path)));

            // "Save as" to another file saves the table there.
            const QString copy = Other("copy.zdb");
            // The refusal belongs to the file read in part, not to the table, so the same table
            // may be saved under another name. That copy becomes the current database and the
            // first file keeps its bytes.
            dialogs->SaveAnswers << copy;
            form.SaveAsClick(nullptr);
            EXPECT_EQ(form.DatabasePath, copy);
            EXPECT_TRUE(Logged(QStringLiteral("Файл %1 успешно сохранен").arg(copy)));
            EXPECT_EQ(Bytes(path), c.File);
            continue;
        }
        // Read whole: the save holds every line of the file and the new record,
        // and reads back with the same serials and passwords.
        QByteArray expected = head + QByteArray::number(c.Table + 1) + " records\r\n";
        // The 9 skips "records\r\n". Splitting at LF alone leaves the CR at the end of each piece
        // and keeps a lone CR inside its record, so the appended record ends in CR as well.
        QList<QByteArray> records = c.File.mid(c.File.indexOf("records\r\n") + 9).split('\n');
        // The LF at the end of the file leaves an empty last piece, which is not a record.
        records.removeAll(QByteArray());
        records.append(QByteArray(Format("7654321:\tPASSWORD=Ab12Cd34;\tTELNUM=+79001234567;\tPIN=0000;\t"
                                         "PERIODWR=30;\tPERIODSEND=60;\tAPNAPN=internet;\tAPNUSR=user;\t"
                                         "APNPWD=gprs;\tIP=10.0.0.1;\tPORT=20300;\tUSSD=*100#;\r").c_str()));
        // The save writes records in order of serial. Serials have seven digits with leading
        // zeros, so sorting the bytes gives the same order: in the CR case 0000012 stands before
        // 0000001 in the file and after it once saved.
        std::sort(records.begin(), records.end());
        for (const QByteArray& r : records)
            expected += r + "\n";
        EXPECT_EQ(Bytes(path), expected);
        // Maps by serial make the comparison independent of the position of records in the table.
        std::map<int32_t, std::string> before;
        for (int i = 0; i < RecordTable->Count; ++i)
            before[RecordTable->Items[size_t(i)]->Serial] = RecordTable->Items[size_t(i)]->Password;
        ClearRecordTable(*RecordTable);
        form.OpenLastClick(nullptr);
        std::map<int32_t, std::string> after;
        for (int i = 0; i < RecordTable->Count; ++i)
            after[RecordTable->Items[size_t(i)]->Serial] = RecordTable->Items[size_t(i)]->Password;
        EXPECT_EQ(after, before);
        // Two empty maps would also be equal, so the size is checked on its own; the extra one is
        // 7654321.
        EXPECT_EQ(after.size(), size_t(c.Table + 1));
    }
}

// The real file dialog, driven as a user would: type a name, press Open. A
// message box it raises is noted and closed, and the dialog then cancelled.
class TTypedName : public QObject {
public:
    // Must be created before the click that opens the dialog, because that click does not return
    // until the dialog closes. The timer works inside the dialog's own event loop.
    explicit TTypedName(const QString& name) : FName(name)
    {
        FTimer.setInterval(20);
        QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Step(); });
        FTimer.start();
    }
    QString Refusal; // the text of a box the dialog showed

private:
    // Runs at each tick and acts on the topmost modal window. The message box is looked for first,
    // since it lies over the dialog that raised it. With no such window yet, the step does nothing
    // and the next tick tries again.
    void Step()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Refusal = box->text();
            box->reject();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        // The name was entered on an earlier tick and the dialog did not close, so it is cancelled
        // here; otherwise the test would hang in it.
        if (FTyped) {
            dialog->reject(); // still open after a refusal
            return;
        }
        // This is the object name Qt gives the name field of its own file dialog. A native dialog
        // has no such child.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(FName);
        // Set before the accept is queued, so the next tick knows that the name has been entered.
        FTyped = true;
        // From the event loop, so that a box it raises can be answered here.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    }
    QString FName;
    bool FTyped = false;
    QTimer FTimer;
};

TEST_F(Database, TheOpenDialogTakesANameThatIsNotThereYet)
{
    // The Qt dialogs take the place of the fixture's for this test. The previous service is kept
    // and put back at the end, and no ASSERT in the test body can return before that.
    auto previous = SetDialogService(std::make_unique<TQtDialogs>());
    Write(Other("base.zdb"), "Zendor database 1.3\r\n1 records\r\n0000005:\tPASSWORD=Pw;\r\n");
    struct TCase {
        const char* Typed;
        bool FirstStart; // the start-up question when no database is known, else "Open (Create)..."
        const char* Path;
        const char* Log;
        int Records;
    };
    // A typed name without the extension must lead to the file with it: "base" opens the existing
    // base.zdb and its one record, while "workshop" creates workshop.zdb. No box may say that the
    // file does not exist.
    const TCase cases[] = {
        {"workshop", false, "workshop.zdb", "Создан новый файл %1", 0},
        {"base", false, "base.zdb", "Файл %1 открыт", 1},
        {"x.ZDB", false, "x.ZDB.zdb", "Создан новый файл %1", 0},
        {"first", true, "first.zdb", "Создан новый файл %1", 0},
        {"base", true, "base.zdb", "Файл %1 открыт", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + (c.FirstStart ? " at the first start" : ""));
        // An empty path makes OpenLastClick ask for a database. Otherwise the path lies in the
        // temporary folder, and a bare name typed in the dialog ends up there.
        form.DatabasePath = c.FirstStart ? QString() : Other("base.zdb");
        // The first start's dialog opens in the program's folder: the whole path is typed.
        TTypedName user(c.FirstStart ? Other(c.Typed) : QString::fromLatin1(c.Typed));
        if (c.FirstStart)
            form.OpenLastClick(nullptr);
        else
            form.OpenClick(nullptr);
        // Stays empty as long as the dialog accepted the name without raising a message box.
        EXPECT_EQ(user.Refusal, QString());
        const QString path = Other(c.Path);
        EXPECT_EQ(form.DatabasePath, path);
        EXPECT_TRUE(Logged(QString::fromUtf8(c.Log).arg(path)));
        EXPECT_TRUE(Bytes(path).startsWith("Zendor database 1.3\r\n"));
        EXPECT_EQ(RecordTable->Count, c.Records);
        // Only base.zdb is kept for the later cases. Removing a name this case did not create just
        // returns false.
        QFile::remove(Other("workshop.zdb"));
        QFile::remove(Other("x.ZDB.zdb"));
        QFile::remove(Other("first.zdb"));
    }
    SetDialogService(std::move(previous));
}

class RecordList : public Database {
protected:
    // Four records on the list: serials 1 to 4.
    void FourRecords()
    {
        // Gives DeleteClick a file to save to. The records are put straight into the table, so
        // ShowClick is needed afterwards to bring the list up to date.
        form.DatabasePath = Other("list.zdb");
        for (int s = 1; s <= 4; ++s)
            InsertRecord(*RecordTable,
                         InitDeviceRecord(s, Format("%07d:\tPASSWORD=p%d;", s, s), false, "p", QString()));
        form.ShowClick(nullptr);
    }
    int Deleted(int line)
    {
        form.List->SetItemIndex(line);
        dialogs->MessageAnswers << IDYES;
        form.DeleteClick(nullptr);
        return form.List->ItemIndex();
    }
};

TEST_F(RecordList, AnEmptyTableShowsOnlyTheHeader)
{
    form.ShowClick(nullptr);
    ASSERT_EQ(form.List->count(), 1);
    EXPECT_EQ(form.List->Items()[0], "\tSerial number: Settings (0 devices)");
    // The header line can be selected too, but it stands for no record: the panel shows dashes and
    // the selected serial is 0.
    form.List->SetItemIndex(0);
    form.ListClick(nullptr);
    EXPECT_EQ(form.SerNumPanel->Caption(), "-----");
    EXPECT_EQ(form.Memo1->Lines().Text(), QString());
    EXPECT_EQ(form.FSelectedRecordSerial, 0);
}

TEST_F(RecordList, SelectingARecordShowsItsSerialAndText)
{
    FourRecords();
    form.List->SetItemIndex(2);
    form.ListClick(nullptr);
    EXPECT_EQ(form.SerNumPanel->Caption(), "N 0000002");
    EXPECT_EQ(form.FSelectedRecordSerial, 2);
    // The list line starts with a tab and has another after the serial; the memo shows a space for
    // each.
    EXPECT_EQ(form.Memo1->Lines().ToStringList(), QStringList({" 0000002: PASSWORD=p2;"}));
}

TEST_F(RecordList, SelectionAfterDeleteAndTheQuestion)
{
    FourRecords();
    EXPECT_EQ(Deleted(2), 2);                       // the line that moved up is selected
    EXPECT_EQ(form.SerNumPanel->Caption(), "N 0000003");
    EXPECT_EQ(Deleted(3), 2);                       // the last line: the new last one
    EXPECT_EQ(form.SerNumPanel->Caption(), "N 0000003");
    EXPECT_EQ(RecordTable->Count, 2);
    EXPECT_EQ(dialogs->Last(TDialogCall::Message)->caption, "ZD.Paramix");
    EXPECT_EQ(dialogs->Last(TDialogCall::Message)->flags, MB_YESNO | MB_ICONWARNING);

    // "No" keeps the record; the header line deletes nothing but still saves.
    form.List->SetItemIndex(1);
    dialogs->MessageAnswers << IDNO;
    form.DeleteClick(nullptr);
    EXPECT_EQ(RecordTable->Count, 2);
    EXPECT_EQ(Deleted(0), 0);
    EXPECT_EQ(RecordTable->Count, 2);
    EXPECT_EQ(Bytes(form.DatabasePath), "Zendor database 1.3\r\n2 records\r\n0000001:\tPASSWORD=p1;\r\n"
                                        "0000003:\tPASSWORD=p3;\r\n");

    // Not asking again: no question at all.
    form.NotAsk1->SetChecked(true);
    // Ticking one of the two controls must tick the other as well; if it did not, the deletion
    // below would ask its question.
    ASSERT_TRUE(form.NotAsk->Checked());
    const int questions = dialogs->Count(TDialogCall::Message);
    form.List->SetItemIndex(1);
    form.DeleteClick(nullptr);
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), questions);
    EXPECT_EQ(RecordTable->Count, 1);
}

TEST_F(RecordList, DeleteAndEnterKeysActLikeTheButtonAndTheDoubleClick)
{
    FourRecords();
    form.List->SetItemIndex(1);
    dialogs->MessageAnswers << IDYES;
    // The key goes straight to the list and is handled before the call returns, so the table can
    // be checked at once.
    QTest::keyClick(form.List, Qt::Key_Delete);
    EXPECT_EQ(FindRecordBySerial(*RecordTable, 1), -1);

    InsertRecord(*RecordTable, InitDeviceRecord(777, "0000777:\tPERIODWR=45;\tPASSWORD=abc;", false, "abc", QString()));
    form.ShowClick(nullptr);
    // Known values in the form show what loading the record changes: the record has PERIODWR,
    // which goes to Edit1, and no TELNUM.
    form.TelNum->SetText("111");
    form.Edit1->SetText("10");
    form.List->SetItemIndex(4); // after 2, 3 and 4
    dialogs->MessageAnswers << IDNO;
    QTest::keyClick(form.List, Qt::Key_Return);
    // Enter asks before it overwrites the form. After No the old value is still there; after Yes
    // it becomes the record's 45.
    EXPECT_EQ(form.Edit1->Text(), "10");
    dialogs->MessageAnswers << IDYES;
    QTest::keyClick(form.List, Qt::Key_Return);
    EXPECT_EQ(form.Edit1->Text(), "45");
    EXPECT_EQ(form.TelNum->Text(), "111"); // a key the record lacks is left alone
    EXPECT_EQ(form.FSelectedRecordSerial, 777);
}

} // namespace
