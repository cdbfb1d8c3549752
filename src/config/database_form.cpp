// The device database (.zdb) of the main window: reading and writing the file,
// storing the record of a terminal just written, and choosing, opening and
// creating a database.
#include "config/recordtable.h"
#include "core/frame/gpsconfform.h"
#include "core/services/atomicfile.h"
#include "core/services/codec.h"
#include "core/services/programdir.h"
#include "vcl/comctrls.h"
#include "vcl/dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString DatabaseFilter = QStringLiteral("Zendor db (*.zdb)|*.zdb");

// A chosen name gets ".zdb" unless the three characters after the last dot of
// its file name are exactly "zdb".
QString WithDatabaseExtension(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || name.mid(dot + 1, 3) != QLatin1String("zdb"))
        return path + QStringLiteral(".zdb");
    return path;
}

// The folder the file dialogs start in: the current database's, else the program's.
QString DatabaseFolder(const QString& databasePath)
{
    return databasePath.isEmpty() ? ProgramDir() : QFileInfo(databasePath).absolutePath();
}

// A serial text is taken only as a plain decimal number other than 0.
bool ParseSerial(const std::string& text, int32_t& serial)
{
    const QByteArray digits = QByteArray::fromStdString(text).trimmed();
    if (digits.isEmpty())
        return false;
    for (char c : digits)
        if (c < '0' || c > '9')
            return false;
    bool ok = false;
    serial = digits.toInt(&ok);
    return ok && serial != 0;
}


// Whether anything is at path, a dangling link included.
bool PathIsThere(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Something at path that holds data the program could not read.
bool HoldsUnreadData(const QString& path)
{
    const QFileInfo info(path);
    return PathIsThere(path) && !(info.isFile() && info.size() == 0);
}

// The status bar's third panel names the database the list shows.
void ShowDatabasePath(TGpsConfForm& form, const QString& path)
{
    if (form.StatusBar->Panels().Count() > 2)
        form.StatusBar->Panels().Items(2)->SetText(path);
}

// A database file that could not be read, or not read whole, is never
// written over: saving the table there would lose what the table lacks.
void LogLeftAsItIs(TGpsConfForm& form, const QString& path, bool partly)
{
    if (partly)
        form.LogBilingual("Файл %s прочитан не весь и останется как есть; сохранить базу можно в другой файл "
                          "(\"Сохранить как...\")",
                          "File %s is not read whole and is left as it is; the database can be saved to another file "
                          "(\"Save as...\")",
                          path);
    else
        form.LogBilingual("Файл %s не прочитан и останется как есть", "File %s is not read and is left as it is",
                          path);
}

} // namespace

bool TGpsConfForm::ChooseDatabaseToOpen()
{
    const QString name = Dialogs()->OpenOrCreateFile(QString(), DatabaseFilter, DatabaseFolder(DatabasePath));
    if (name.isEmpty())
        return false;
    DatabasePath = WithDatabaseExtension(name);
    return true;
}

bool TGpsConfForm::ChooseDatabaseToSave()
{
    const QString name = Dialogs()->SaveFile(QString(), DatabaseFilter, DatabaseFolder(DatabasePath));
    const bool chosen = !name.isEmpty();
    if (chosen)
        DatabasePath = WithDatabaseExtension(name);
    ShowDatabasePath(*this, DatabasePath);
    return chosen;
}

int TGpsConfForm::ReadDatabaseFile()
{
    if (DatabasePath.isEmpty()) {
        LogBilingual("Файл не открыт", "The file was not opened");
        return 5;
    }
    const TDatabaseLoad load = LoadDatabaseFile(DatabasePath, *RecordTable);
    if (load.Result != 0) {
        switch (load.Result) {
        case 2: LogBilingual("Ошибка считывания числа записей", "Error reading the number of records"); break;
        case 3: LogBilingual("Ошибка чтения заголовка", "Error reading header"); break;
        default: LogBilingual("Ошибка открытия файла", "Error opening file"); break;
        }
        // A file that is there but was not read is never written over.
        if (HoldsUnreadData(DatabasePath)) {
            FUnreadDatabase = DatabasePath;
            LogLeftAsItIs(*this, DatabasePath, false);
        }
        return load.Result;
    }
    FUnreadDatabase.clear();
    if (load.Skipped > 0)
        LogBilingual("Файл %s: пропущено строк без номера или пароля: %d",
                     "File %s: %d lines without a serial number or password are skipped", DatabasePath, load.Skipped);
    if (load.RecordLines != load.Declared)
        LogBilingual("Файл %s: в заголовке записей %d, строк записей %d",
                     "File %s: the header says %d records, the file holds %d record lines", DatabasePath,
                     load.Declared, load.RecordLines);
    if (load.Refused > 0)
        LogBilingual("База данных заполнена", "Database is full");
    // Saving the table over this file would lose the records it does not hold.
    if (load.Refused > 0)
        LogBilingual("Файл %s: записей сверх таблицы (%d): %d", "File %s: records beyond the table (%d): %d",
                     DatabasePath, TRecordTable::Capacity, load.Refused);
    if (load.Unread > 0)
        LogBilingual("Файл %s: записей за числом в заголовке, не прочитанных: %d",
                     "File %s: records past the header's count, not read: %d", DatabasePath, load.Unread);
    if (load.Beyond() > 0) {
        FUnreadDatabase = DatabasePath;
        LogLeftAsItIs(*this, DatabasePath, true);
    }
    ShowClick(nullptr);
    ShowDatabaseInFileList();
    return 0;
}

void TGpsConfForm::WriteDatabaseFile()
{
    if (DatabasePath.isEmpty()) {
        LogBilingual("Файл srv не сохранён", "Srv file is not saved");
        return;
    }
    if (DatabasePath == FUnreadDatabase && HoldsUnreadData(DatabasePath)) {
        LogBilingual("Ошибка сохранения файла %s", "Error saving file %s", DatabasePath);
        // Which of the two it is, the file itself says.
        TRecordTable scratch;
        LogLeftAsItIs(*this, DatabasePath, LoadDatabaseFile(DatabasePath, scratch).Result == 0);
        ClearRecordTable(scratch);
        return;
    }
    SortRecordsBySerial(*RecordTable);
    // Both files hold the terminals' passwords: owner-only, and whole or not at all.
    if (!WriteFileAtomic(DatabasePath, DatabaseFileBytes(*RecordTable), /*ownerOnly=*/true)) {
        LogBilingual("Ошибка сохранения файла %s", "Error saving file %s", DatabasePath);
        return;
    }
    const QString companion = CompanionPath(DatabasePath);
    if (!WriteFileAtomic(companion, CompanionFileBytes(*RecordTable), /*ownerOnly=*/true)) {
        LogBilingual("Ошибка сохранения файла %s", "Error saving file %s", companion);
        return;
    }
    LogBilingual("Файл %s успешно сохранен", "File %s is saved", DatabasePath);
    ShowDatabaseInFileList();
}

void TGpsConfForm::StoreDeviceRecord(const std::string& serial, const std::string& configText,
                                     const std::string& ussd, const std::string& phone, int,
                                     const std::string& port, const std::string& ip, const std::string& apnPassword,
                                     const std::string& apnUser, const std::string& apn, int sendPeriod,
                                     int writePeriod, const std::string& password, const std::string& pin)
{
    int32_t number = 0;
    if (!ParseSerial(serial, number)) {
        LogBilingual("Серийный номер \"%s\" не является числом: запись в базе данных не сохранена",
                     "Serial number \"%s\" is not a number: the record is not stored in the database",
                     FromAnsi(serial));
        ShowClick(nullptr);
        return;
    }
    std::string text = configText;
    if (configText == "0")
        text = Format("%07d:\tPASSWORD=%s;\tTELNUM=%s;\tPIN=%s;\tPERIODWR=%d;\tPERIODSEND=%d;\tAPNAPN=%s;"
                      "\tAPNUSR=%s;\tAPNPWD=%s;\tIP=%s;\tPORT=%s;\tUSSD=%s;",
                      number, password, phone, pin, writePeriod, sendPeriod, apn, apnUser, apnPassword, ip, port,
                      ussd);
    if (FindRecordBySerial(*RecordTable, number) < 0 && RecordTable->Count >= TRecordTable::Capacity) {
        LogBilingual("База данных заполнена", "Database is full");
    } else {
        QStringList failed;
        InsertRecord(*RecordTable, InitDeviceRecord(number, text, true, password, DatabasePath, &failed));
        for (const QString& path : failed)
            LogBilingual("Ошибка сохранения файла %s", "Error saving file %s", path);
    }
    ShowClick(nullptr);
}

void TGpsConfForm::SaveClick(TObject*)
{
    if (DatabasePath.isEmpty())
        ChooseDatabaseToSave();
    WriteDatabaseFile();
}

void TGpsConfForm::SaveAsClick(TObject*)
{
    if (!ChooseDatabaseToSave())
        return;
    WriteDatabaseFile();
}

namespace {

// Creates a database without records where none is, one that the reader
// takes at the next start; false when it cannot.
bool CreateEmptyDatabase(const QString& path)
{
    TRecordTable none;
    return WriteFileAtomic(path, DatabaseFileBytes(none), /*ownerOnly=*/true);
}

// The database the list shows, put back when another could not be opened:
// its name, and whether it may be written over (a file the table does not
// hold whole must stay refused).
struct TShownDatabase {
    QString Path;
    QString Unread;
    void Restore(TGpsConfForm& form) const
    {
        form.DatabasePath = Path;
        form.FUnreadDatabase = Unread;
        ShowDatabasePath(form, Path);
    }
};

} // namespace

void TGpsConfForm::OpenClick(TObject*)
{
    const TShownDatabase previous{DatabasePath, FUnreadDatabase};
    if (!ChooseDatabaseToOpen())
        return;
    const int result = ReadDatabaseFile();
    if (result == 0) {
        LogBilingual("Файл %s открыт", "File %s is opened", DatabasePath);
        return;
    }
    if (result == 4 && !PathIsThere(DatabasePath)) {
        LogBilingual("Создан новый файл %s", "New file %s is created", DatabasePath);
        if (CreateEmptyDatabase(DatabasePath)) {
            ClearRecordTable(*RecordTable);
            ShowClick(nullptr);
            ShowDatabaseInFileList();
            return;
        }
        LogBilingual("Ошибка сохранения файла %s", "Error saving file %s", DatabasePath);
    }
    // The list still shows the database it showed: keep its name with it.
    previous.Restore(*this);
}

namespace {

// Opens the database at the form's path, or creates it when nothing is
// there; true when the list now shows that database.
bool OpenDatabaseAtPath(TGpsConfForm& form)
{
    const int result = form.ReadDatabaseFile();
    if (result == 0) {
        form.LogBilingual("Файл %s открыт", "File %s is opened", form.DatabasePath);
        ShowDatabasePath(form, form.DatabasePath);
        return true;
    }
    if (result != 4 || PathIsThere(form.DatabasePath))
        return false;
    form.LogBilingual("Создан новый файл %s", "New file %s is created", form.DatabasePath);
    ShowDatabasePath(form, form.DatabasePath);
    if (!CreateEmptyDatabase(form.DatabasePath)) {
        // The records stay: the next save makes the file, or says it cannot.
        form.LogBilingual("Ошибка сохранения файла %s", "Error saving file %s", form.DatabasePath);
        return true;
    }
    ClearRecordTable(*RecordTable);
    form.ShowClick(nullptr);
    return true;
}

} // namespace

void TGpsConfForm::OpenLastClick(TObject*)
{
    if (DatabasePath.isEmpty())
        ChooseDatabaseToOpen();
    OpenDatabaseAtPath(*this);
}

void TGpsConfForm::FileListBox1DblClick(TObject*)
{
    const int index = FileListBox1->ItemIndex();
    if (index < 0)
        return;
    const QString folder = FileListBox1->property("folder").toString();
    const QString name = QDir(folder).filePath(FileListBox1->Items().Strings(index));
    LogText(1, "%s", name);
    const TShownDatabase previous{DatabasePath, FUnreadDatabase};
    DatabasePath = name;
    // A file that could not be opened leaves the list with the database it shows.
    if (!OpenDatabaseAtPath(*this))
        previous.Restore(*this);
}

void TGpsConfForm::ShowDatabaseInFileList()
{
    if (DatabasePath.isEmpty())
        return;
    const QFileInfo file(DatabasePath);
    const QDir folder = file.absoluteDir();
    // The folder list shows the way from the root down to the database's folder.
    QStringList way;
    for (QDir d = folder;; ) {
        way.prepend(d.isRoot() ? d.absolutePath() : d.dirName());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    DirectoryListBox1->Items().Assign(way);
    DirectoryListBox1->SetItemIndex(int(way.size()) - 1);

    QStringList names = folder.entryList({QStringLiteral("*.zdb")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (!names.contains(file.fileName()))
        names.append(file.fileName());
    FileListBox1->setProperty("folder", folder.absolutePath());
    FileListBox1->Items().Assign(names);
    FileListBox1->SetItemIndex(int(names.indexOf(file.fileName())));
}
