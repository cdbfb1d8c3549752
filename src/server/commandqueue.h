#pragma once
// The configuration server's command queue for one terminal: what the tool
// wants the terminal to execute, what the terminal last reported for the same
// key, and where each command stands on the server. The server window shows it
// as its grid, row 0 being the captions and queue row i grid row i.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QHash>
#include <optional>
#include <set>
#include <vector>

struct TQueueRow {
    QString Serial;    // the serial chosen when the row was written
    // 0: unsent; -1: done; else the query id of the request that carried it.
    int Tag = 0;
    QString Status;
    QString Command;   // in the program
    QString Device;    // in the terminal
    bool Unsent() const { return Tag == 0; }
    bool Sent() const { return Tag != 0 && Tag != -1; }
};

// One command of a request and its queue row (0: none).
struct TMyCommand {
    QString Text;
    int Row = 0;
};

// One command's state as the server reports it.
struct TRequestStatus {
    QString Query;
    QString Status;
    QString Result;
    QString Reply;
    QString ReplyDate;
    int QueryId = 0;
};

// The characters before the first "=" (the whole text without one), at most 1,023.
QString CommandKey(const QString& command);

// The commands of a text as the merge reads them: separators CR, LF, TAB, blank
// and "|" between commands; a command runs to CR, LF, TAB, NUL, ";" or "|", at
// most 1,022 bytes, a ";" that ends it stays with it. Commands shorter than two
// characters, those beginning with "-" and a full save's header line are left out.
QStringList SplitCommands(const QByteArray& text);

// The header line a full save of the main window begins with.
inline constexpr char SaveHeaderLine[] = "Zendor Paramix config";

// The rows keep an index of their keys beside them, so that finding a
// command's row takes the same time however long the queue is.
class TCommandQueue {
public:
    // Grid rows: 1 .. Count().
    int Count() const { return int(FRows.size()); }
    // A row to change at once: its keys are indexed again at the next search.
    TQueueRow& Row(int gridRow)
    {
        FStale.push_back(gridRow);
        return FRows[size_t(gridRow - 1)];
    }
    const TQueueRow& Row(int gridRow) const { return FRows[size_t(gridRow - 1)]; }
    int Append(const QString& serial, const QString& command, int column = 2);
    void Delete(int gridRow);
    void Clear();

    // The first row whose command or device value has exactly the command's
    // key before its first "=", or -1.
    int Find(const QString& command) const;
    // Merges the commands of a text (up to its last byte, which is taken as its
    // end) into column 2 (commands) or 3 (device values).
    void Merge(const QByteArray& text, int column, const QString& serial);
    // One command from the writer's server mode, already cut at its line end
    // and without its "$". The row it wrote, or 0 when it changed none.
    int Queue(const QString& command, const QString& serial);
    // The unsent row holding exactly this command, or a new one; its serial
    // becomes the one given.
    int TakeOrAppend(const QString& command, const QString& serial);
    // Unsent rows whose command equals the device value go.
    void RemoveDuplicates();

    // Unsent rows with a command, in row order.
    std::vector<TMyCommand> Unsent() const;
    // The distinct query ids of the sent rows, in row order.
    std::vector<int> PendingQueries() const;
    // Statuses into the rows they belong to (same query id and command).
    void ApplyStatuses(const std::vector<TRequestStatus>& statuses);

private:
    // The keys a row is indexed under; an empty cell has none.
    struct TRowKeys {
        std::optional<QString> Command;
        std::optional<QString> Device;
    };

    // Brings the index up to date with rows changed through Row().
    void Refresh() const;
    void Reindex(int gridRow) const;
    void Unindex(int gridRow) const;
    void Rebuild() const;
    // The first unsent row, from the rows of the command's key, whose command
    // is exactly this one; -1 when none.
    int FindUnsentCommand(const QString& command);

    std::vector<TQueueRow> FRows;
    // The index is a cache of the rows: searching may bring it up to date.
    mutable std::vector<TRowKeys> FKeys;                 // one per row
    mutable QHash<QString, std::set<int>> FIndex;        // key -> grid rows holding it
    mutable std::vector<int> FStale;                     // rows handed out for change
};

// How a queue row is shaded, by its status; sentMark is the current language's
// word for "Отправлено" (which always counts too).
enum class TRowShade { Window, Ok, Pending, Refused };
TRowShade QueueRowShade(const QString& status, const QString& sentMark);
// A refused row's text is white in columns 1 to 3; column 0 keeps its colour.
inline bool WhiteText(TRowShade shade, int column) { return shade == TRowShade::Refused && column >= 1; }
