/*
 * Keeps device records in a fixed array and converts them to and from .zdb text. Loading checks
 * the header and the count line, empties the table, then sends each record line through
 * InitDeviceRecord and InsertRecord. Slots 0 to Count - 1 own their records and stay without gaps;
 * sorting and the two file writers dereference them on that ground. Both writers walk the table in
 * the same order, so the database and its companion list the devices alike.
 */
#include "config/recordtable.h"

#include "core/services/atomicfile.h"
#include "core/services/programdir.h"
#include "core/services/textformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

TRecordTable* RecordTable = nullptr;

void ClearRecordTable(TRecordTable& table)
{
    for (int i = 0; i < table.Count; ++i)
        table.Items[size_t(i)].reset();
    table.Count = 0;
    // NewRecord may point to a record just freed, so it is cleared along with the table.
    table.NewRecord = nullptr;
}

int FindRecordBySerial(const TRecordTable& table, int32_t serial)
{
    for (int i = 0; i < table.Count; ++i)
        if (table.Items[size_t(i)] && table.Items[size_t(i)]->Serial == serial)
            return i;
    return -1;
}

void DeleteRecordAt(TRecordTable& table, int index)
{
    if (index < 0 || index >= table.Count)
        return;
    auto first = table.Items.begin() + index;
    first->reset();
    // With 4 records and index 1, records 2 and 3 move to slots 1 and 2; slot 3 is left null by
    // the move and drops out of the count.
    std::move(first + 1, table.Items.begin() + table.Count, first);
    --table.Count;
}

void SortRecordsBySerial(TRecordTable& table)
{
    // Taken as unsigned, a serial of -1 counts as 4294967295 and sorts behind all non-negative
    // ones.
    const auto key = [&table](int i) { return uint32_t(table.Items[size_t(i)]->Serial); };
    for (int i = 0; i < table.Count; ++i) {
        int smallest = i;
        for (int j = i + 1; j < table.Count; ++j)
            if (key(j) < key(smallest))
                smallest = j;
        if (smallest != i)
            std::swap(table.Items[size_t(i)], table.Items[size_t(smallest)]);
    }
}

TInsertResult InsertRecord(TRecordTable& table, std::unique_ptr<VornField1> record)
{
    const int at = FindRecordBySerial(table, record->Serial);
    if (at < 0 && table.Count >= TRecordTable::Capacity)
        return TInsertResult::Full;
    // Taken before the move, which leaves record null. This pointer does not own the record; the
    // table's slot does.
    table.NewRecord = record.get();
    if (at >= 0) {
        // Assigning to the slot frees the old record with this serial.
        table.Items[size_t(at)] = std::move(record);
        return TInsertResult::Replaced;
    }
    table.Items[size_t(table.Count++)] = std::move(record);
    return TInsertResult::Added;
}

namespace {

std::string Serial7(int32_t serial)
{
    // 12345 becomes "0012345"; a longer serial keeps all its digits.
    return Format("%07d", serial);
}

QByteArray Bytes(const std::string& s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

std::string HeaderLines(int count)
{
    return Format("%s\r\n%d records\r\n", kDatabaseHeader, count);
}

// A folder made here that holds passwords is the owner's alone; one that is
// already there keeps its mode.
bool MakeFolder(const QString& path, bool ownerOnly)
{
    if (QFileInfo(path).isDir())
        return true;
    if (!QDir().mkpath(path))
        return false;
    // mkpath creates missing parents too, but the mode is set on the last folder only.
    return !ownerOnly || QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner);
}

} // namespace

std::unique_ptr<VornField1> InitDeviceRecord(int32_t serial, std::string_view text, bool writeFiles,
                                             std::string_view password, const QString& databasePath,
                                             QStringList* failed)
{
    auto record = std::make_unique<VornField1>();
    record->Serial = serial;
    record->Password = std::string(password.substr(0, 8));
    // The explicit length 3 keeps the NUL in the set of characters searched for; without it the
    // literal would end before the NUL.
    record->Text = std::string(text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3))));
    // A password never holds a line end or NUL: the files keep it on one line.
    record->Password = record->Password.substr(0, record->Password.find_first_of(std::string_view("\r\n\0", 3)));
    if (writeFiles) {
        QStringList bad;
        for (const QString& folder : DeviceFileFolders(ProgramDir(), databasePath))
            bad += WriteDeviceFiles(folder, *record);
        if (failed)
            *failed = bad;
    }
    return record;
}

QStringList DeviceFileFolders(const QString& programDir, const QString& databasePath)
{
    const QString program = QDir::cleanPath(programDir);
    QStringList folders{program};
    if (!databasePath.isEmpty()) {
        const QString own = QDir::cleanPath(QFileInfo(databasePath).absolutePath());
        // Both paths are cleaned before this, so "/x/./y" and "/x/y" count as one folder and its
        // files are not written twice.
        if (own != program)
            folders.append(own);
    }
    return folders;
}

QStringList WriteDeviceFiles(const QString& folder, const VornField1& record)
{
    const QString s = QString::fromStdString(Serial7(record.Serial));
    const QString conf = folder + QStringLiteral("/CONF");
    const QString confSerial = conf + QLatin1Char('/') + s;
    const QString dbf = folder + QStringLiteral("/dbf");
    const QString dispatcher = folder + QStringLiteral("/dispatcher");
    // CONF gets its own call before CONF/serial: created as a mere parent by mkpath it would keep
    // the default mode. The results are not used; only failed file writes reach the returned list.
    MakeFolder(conf, true);
    MakeFolder(confSerial, true);
    MakeFolder(dbf, true);
    MakeFolder(dispatcher, false);

    struct TFile {
        QString Path;
        std::string Bytes;
        bool OwnerOnly;
    };
    const TFile files[] = {
        {confSerial + QLatin1Char('/') + s + QStringLiteral(".zdb"), HeaderLines(1) + record.Text + "\r\n", true},
        {dbf + QLatin1Char('/') + s + QStringLiteral("-srv.zdb"),
         HeaderLines(1) + Serial7(record.Serial) + ": PASSWORD=" + record.Password + ";\r\n", true},
        {dispatcher + QLatin1Char('/') + s, std::string(), false},
    };
    QStringList failed;
    for (const TFile& f : files)
        if (!WriteFileAtomic(f.Path, Bytes(f.Bytes), f.OwnerOnly))
            failed.append(f.Path);
    return failed;
}

// With size 9 at most 8 characters are taken. A key followed directly by ";" gives 0 and an absent
// key -1; destination is empty in both cases.
int ReadRecordField(std::string_view line, std::string_view key, int minimum, int size, std::string& destination)
{
    (void)minimum; // a ";" ends the value however short it is
    destination.clear();
    const size_t at = line.find(key);
    if (at == std::string_view::npos)
        return -1;
    const std::string_view value = line.substr(at + key.size());
    for (char c : value) {
        if (c == ';' || c == '\0' || c == '\r' || c == '\n' || int(destination.size()) >= size - 1)
            break;
        destination.push_back(c);
    }
    return int(destination.size());
}

QString CompanionPath(const QString& databasePath)
{
    const qsizetype slash = databasePath.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = databasePath.lastIndexOf(QLatin1Char('.'));
    // Only a dot behind the last slash starts an extension: "/a.b/base" becomes
    // "/a.b/base-srv.zdb".
    const QString base = dot > slash ? databasePath.left(dot) : databasePath;
    return base + QStringLiteral("-srv.zdb");
}

QByteArray DatabaseFileBytes(const TRecordTable& table)
{
    std::string out = HeaderLines(table.Count);
    for (int i = 0; i < table.Count; ++i)
        out += table.Items[size_t(i)]->Text + "\r\n";
    return Bytes(out);
}

QByteArray CompanionFileBytes(const TRecordTable& table)
{
    std::string out = HeaderLines(table.Count);
    for (int i = 0; i < table.Count; ++i) {
        const VornField1& r = *table.Items[size_t(i)];
        out += Serial7(r.Serial) + ":\tPASSWORD=" + r.Password + ";\r\n";
    }
    return Bytes(out);
}

namespace {

// Line by line over the file's text; after the end every line is empty.
class TLineReader {
public:
    // Keeps a reference, so the text must outlive the reader.
    explicit TLineReader(const QByteArray& text) : FText(text) {}
    bool AtEnd() const { return FPos >= FText.size(); }
    std::string Next()
    {
        if (AtEnd())
            return {};
        qsizetype end = FText.indexOf('\n', FPos);
        // Steps past the LF, so the line keeps it; a last line without LF runs to the end of the
        // text.
        end = end < 0 ? FText.size() : end + 1;
        std::string line(FText.constData() + FPos, size_t(end - FPos));
        FPos = end;
        return line;
    }

private:
    const QByteArray& FText;
    qsizetype FPos = 0;
};

// The line without its LF and the CRs just before it (a CR CR LF end).
std::string WithoutLineEnd(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

} // namespace

TDatabaseLoad LoadDatabaseBytes(const QByteArray& bytes, TRecordTable& table)
{
    TDatabaseLoad load;
    // Read as text: CR LF comes in as LF.
    QByteArray text = bytes;
    text.replace("\r\n", "\n");

    static constexpr std::string_view head = "Zendor database";
    // Just the start is compared, so a different version number passes.
    if (!text.startsWith(QByteArray(head.data(), qsizetype(head.size())))) {
        load.Result = 3;
        return load;
    }
    TLineReader lines(text);
    lines.Next(); // the version after the header is not examined
    const std::string countLine = lines.Next();
    if (ScanC(countLine.c_str(), "%d records", &load.Declared) != 1) {
        load.Result = 2;
        return load;
    }

    ClearRecordTable(table);
    // The limit counts lines, blank ones included: a count of 3 covers 6 lines, enough for 3
    // records with an empty line after each. 8192 is twice the table's capacity, and long long
    // keeps the doubling from overflowing. A count of 0 or less reads no record.
    const long long limit = std::min<long long>(2LL * load.Declared, 8192);
    for (long long n = 0; !lines.AtEnd(); ++n) {
        const std::string line = WithoutLineEnd(lines.Next());
        if (line.empty())
            continue;
        ++load.RecordLines;
        int serial = 0;
        std::string password;
        const bool record = ScanC(line.c_str(), "%d:", &serial) == 1 && serial != 0
                            && ReadRecordField(line, "PASSWORD=", 8, 9, password) >= 1;
        // Lines past the limit are still parsed, so that Beyond() can tell what a save would lose.
        if (n >= limit) {
            load.Unread += record;
            continue;
        }
        if (!record) {
            ++load.Skipped;
            continue;
        }
        // The text is passed empty and set afterwards, because InitDeviceRecord would cut the line
        // at a NUL or a lone CR.
        auto entry = InitDeviceRecord(serial, std::string_view(), false, password, QString());
        entry->Text = line;
        // A repeated serial replaces the earlier record, so the last line wins.
        if (InsertRecord(table, std::move(entry)) == TInsertResult::Full)
            ++load.Refused;
    }
    return load;
}

TDatabaseLoad LoadDatabaseFile(const QString& path, TRecordTable& table)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        TDatabaseLoad load;
        load.Result = 4;
        return load;
    }
    const QByteArray bytes = file.readAll();
    // A read that breaks off midway ends here, before the table is touched.
    if (file.error() != QFileDevice::NoError) {
        TDatabaseLoad load;
        load.Result = 4;
        return load;
    }
    return LoadDatabaseBytes(bytes, table);
}
