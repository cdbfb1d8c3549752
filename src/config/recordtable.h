#pragma once
// The device-record database: one record per terminal (serial, protection
// password, last configuration text), the program-wide table that holds them,
// and the .zdb file with its "-srv.zdb" password companion and the small
// per-device files written for every terminal stored.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// One terminal.
struct VornField1 {
    int32_t Serial = 0;
    std::string Password;   // at most 8 characters
    std::string Text;       // the record line, without line end
};

struct TRecordTable {
    static constexpr int Capacity = 4096;
    std::array<std::unique_ptr<VornField1>, Capacity> Items;
    int Count = 0;
    // The record most recently built by an insert.
    VornField1* NewRecord = nullptr;
};

extern TRecordTable* RecordTable;

// First line of every database file.
inline constexpr char kDatabaseHeader[] = "Zendor database 1.3";

// Frees each record up to the count and sets the count to 0.
void ClearRecordTable(TRecordTable& table);
// Index of the first record with that serial, or -1.
int FindRecordBySerial(const TRecordTable& table, int32_t serial);
// Removes the record at index and closes the gap; an index outside the table does nothing.
void DeleteRecordAt(TRecordTable& table, int index);
// Ascending by serial taken as an unsigned number; equal serials keep their order.
void SortRecordsBySerial(TRecordTable& table);

enum class TInsertResult { Added, Replaced, Full };
// Puts the record in place of the one with the same serial, or after the last.
// A full table still replaces a known serial; only a new serial is refused.
TInsertResult InsertRecord(TRecordTable& table, std::unique_ptr<VornField1> record);

// A record of serial, its text up to the first CR, LF or NUL, and the first 8
// characters of the password. With writeFiles the per-device files are
// written (DeviceFileFolders); paths that could not be written go to failed.
std::unique_ptr<VornField1> InitDeviceRecord(int32_t serial, std::string_view text, bool writeFiles,
                                             std::string_view password, const QString& databasePath,
                                             QStringList* failed = nullptr);

// The folders that get per-device files: the program's folder, and the
// database's folder when that is another one.
QStringList DeviceFileFolders(const QString& programDir, const QString& databasePath);
// Writes folder/CONF/s/s.zdb, folder/dbf/s-srv.zdb and the empty
// folder/dispatcher/s for the record; returns the paths that failed.
QStringList WriteDeviceFiles(const QString& folder, const VornField1& record);

// The value after the first occurrence of key in line, up to ";", CR, LF or
// the end, at most size - 1 characters; -1 when the key is absent, else the
// number of characters copied.
int ReadRecordField(std::string_view line, std::string_view key, int minimum, int size, std::string& destination);

// The database path with its file's extension replaced by "-srv.zdb".
QString CompanionPath(const QString& databasePath);
// The bytes of the database file and of its companion, in table order.
QByteArray DatabaseFileBytes(const TRecordTable& table);
QByteArray CompanionFileBytes(const TRecordTable& table);

// What reading a database file found.
struct TDatabaseLoad {
    int Result = 0;          // 0 read, 2 bad count line, 3 bad header, 4 cannot be opened
    int Declared = 0;        // the count line's number
    int RecordLines = 0;     // non-empty lines after the count line in the file
    int Skipped = 0;         // non-empty lines read that were no record
    int Refused = 0;         // records that did not fit into a full table
    int Unread = 0;          // records in lines past the header's count, not read
    // Records of the file that the table does not hold: saving the table over
    // the file would lose them.
    int Beyond() const { return Refused + Unread; }
};

// Reads the bytes of a database file into the table (emptied first, only when
// the header and the count line are good). A record keeps its whole line, a
// NUL or a lone CR inside it included; only the line end is dropped.
TDatabaseLoad LoadDatabaseBytes(const QByteArray& bytes, TRecordTable& table);
// Reads the file at path; result 4 when it cannot be opened or read.
TDatabaseLoad LoadDatabaseFile(const QString& path, TRecordTable& table);
