/*
 * Holds a terminal's commands as rows and keeps a hash from command key to row numbers beside
 * them. Whole texts are split and merged by key, while single commands are queued one at a time. A
 * row's Tag follows it through sending: while it holds a query id, PendingQueries lists that id
 * and ApplyStatuses matches the server's answers to it. Rows changed through Row() are only noted,
 * and a search indexes them again first; removing rows shifts the numbers, so it rebuilds the
 * whole index.
 */
#include "server/commandqueue.h"

#include "core/services/codec.h"

#include <QSet>
#include <algorithm>

namespace {

constexpr int MaxKey = 1023;
constexpr int MaxCommand = 1022;

bool Separator(char c)
{
    return c == '\r' || c == '\n' || c == '\t' || c == ' ' || c == '|';
}

// A blank is not among these, so a command may contain blanks although leading ones are skipped.
bool Stopper(char c)
{
    return c == '\r' || c == '\n' || c == '\t' || c == '\0' || c == ';' || c == '|';
}

} // namespace

// "A=1;" and "A=2;" share the key "A", but "A;" has no "=" and keeps its ";" in the key, so it
// matches neither.
QString CommandKey(const QString& command)
{
    const int equals = command.indexOf(QLatin1Char('='));
    return command.left(std::min(equals < 0 ? int(command.size()) : equals, MaxKey));
}

// For example, "A=1;B=2", a line end, "-x", a line end and "C;" give "A=1;", "B=2" and "C;".
QStringList SplitCommands(const QByteArray& text)
{
    QStringList commands;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        while (i < n && Separator(text[i]))
            ++i;
        if (i >= n)
            break;
        const int start = i;
        // A longer run is cut at the limit, and its remainder is read as the next command.
        while (i < n && i - start < MaxCommand && !Stopper(text[i]))
            ++i;
        QByteArray command = text.mid(start, i - start);
        if (i < n && text[i] == ';') {
            command += ';';
            ++i;
        } else if (i == start) {
            // Nothing was consumed in this pass, so without this step the loop would not end.
            ++i;   // a zero byte between commands
            continue;
        }
        // A lone ";" is one byte long and is dropped here.
        if (command.size() < 2 || command.startsWith('-'))
            continue;
        const QString decoded = FromAnsi(command.toStdString());
        // A full save's title line is no command for the terminal.
        if (decoded == QLatin1String(SaveHeaderLine))
            continue;
        commands << decoded;
    }
    return commands;
}

// The keys come from FKeys and not from the row's text, because the row may already have been
// changed through Row() while the index still holds it under the old key.
void TCommandQueue::Unindex(int gridRow) const
{
    TRowKeys& keys = FKeys[size_t(gridRow - 1)];
    for (std::optional<QString>* key : {&keys.Command, &keys.Device}) {
        if (!*key)
            continue;
        const auto it = FIndex.find(**key);
        if (it != FIndex.end()) {
            // Both cells may share one key, in which case the second pass finds the row already
            // gone. Emptied sets are removed, which lets Find read the first element unchecked.
            it->erase(gridRow);
            if (it->empty())
                FIndex.erase(it);
        }
        key->reset();
    }
}

void TCommandQueue::Reindex(int gridRow) const
{
    Unindex(gridRow);
    const TQueueRow& row = FRows[size_t(gridRow - 1)];
    TRowKeys& keys = FKeys[size_t(gridRow - 1)];
    if (!row.Command.isEmpty())
        FIndex[*(keys.Command = CommandKey(row.Command))].insert(gridRow);
    if (!row.Device.isEmpty())
        FIndex[*(keys.Device = CommandKey(row.Device))].insert(gridRow);
}

void TCommandQueue::Rebuild() const
{
    // FKeys needs one entry per row before Reindex runs, since Reindex writes into it by row
    // number.
    FIndex.clear();
    FKeys.assign(FRows.size(), TRowKeys());
    FStale.clear();
    for (int r = 1; r <= Count(); ++r)
        Reindex(r);
}

void TCommandQueue::Refresh() const
{
    for (const int r : FStale)
        if (r >= 1 && r <= Count())
            Reindex(r);
    FStale.clear();
}

// Rows and keys grow together to stay in step. Column 3 fills the device value; any other number
// fills the command.
int TCommandQueue::Append(const QString& serial, const QString& command, int column)
{
    TQueueRow row;
    row.Serial = serial;
    (column == 3 ? row.Device : row.Command) = command;
    FRows.push_back(row);
    FKeys.emplace_back();
    Reindex(Count());
    return Count();
}

// The row number must lie within 1 .. Count(); it is not checked here.
void TCommandQueue::Delete(int gridRow)
{
    FRows.erase(FRows.begin() + (gridRow - 1));
    Rebuild();   // every row after it moves up
}

void TCommandQueue::Clear()
{
    FRows.clear();
    Rebuild();
}

int TCommandQueue::Find(const QString& command) const
{
    Refresh();
    const auto it = FIndex.constFind(CommandKey(command));
    // The set is ordered, so its first element is the topmost row with this key.
    return it == FIndex.cend() ? -1 : *it->begin();
}

// Unlike Find, this compares the whole command: "A=1" does not match a row holding "A=2", although
// both have the key "A".
int TCommandQueue::FindUnsentCommand(const QString& command)
{
    // An empty command has no key of its own: the rows are walked.
    if (command.isEmpty()) {
        for (int r = 1; r <= Count(); ++r)
            if (FRows[size_t(r - 1)].Unsent() && FRows[size_t(r - 1)].Command.isEmpty())
                return r;
        return -1;
    }
    // A row holding exactly this command is indexed under its key.
    Refresh();
    const auto it = FIndex.constFind(CommandKey(command));
    if (it != FIndex.cend())
        for (const int r : *it)
            if (FRows[size_t(r - 1)].Unsent() && FRows[size_t(r - 1)].Command == command)
                return r;
    return -1;
}

void TCommandQueue::Merge(const QByteArray& text, int column, const QString& serial)
{
    if (text.isEmpty())
        return;
    // The "!" marks unsent rows that the text has not mentioned yet. A match clears it; rows still
    // marked after the loop lose their device value, and those left with neither value are
    // removed. Sent and done rows are not marked and keep theirs.
    for (TQueueRow& row : FRows)
        if (row.Unsent())
            row.Status = QStringLiteral("!");
    for (const QString& command : SplitCommands(text.left(text.size() - 1))) {
        const int r = Find(command);
        if (r < 1) {
            Append(serial, command, column);
            continue;
        }
        TQueueRow& row = FRows[size_t(r - 1)];
        (column == 3 ? row.Device : row.Command) = command;
        if (row.Unsent())
            row.Status.clear();
        // Indexed at once, so that a later command of the same text finds this row.
        Reindex(r);
    }
    for (TQueueRow& row : FRows)
        if (row.Status == QLatin1String("!"))
            row.Device.clear();
    std::erase_if(FRows, [](const TQueueRow& row) { return row.Command.isEmpty() && row.Device.isEmpty(); });
    Rebuild();
}

// With an unsent row "A=1", queueing "A=1" returns 0 and queueing "A=2" overwrites it. If the row
// found has been sent or is done, a new row is added, so the sent command stays as it was.
int TCommandQueue::Queue(const QString& command, const QString& serial)
{
    if (FindUnsentCommand(command) > 0)
        return 0;
    const int r = Find(command);
    if (r > 0 && FRows[size_t(r - 1)].Unsent()) {
        FRows[size_t(r - 1)].Command = command;
        FRows[size_t(r - 1)].Serial = serial;
        Reindex(r);
        return r;
    }
    return Append(serial, command);
}

// Another value under the same key gets its own row here, where Queue may overwrite the unsent
// one.
int TCommandQueue::TakeOrAppend(const QString& command, const QString& serial)
{
    const int r = FindUnsentCommand(command);
    if (r > 0) {
        FRows[size_t(r - 1)].Serial = serial;
        return r;
    }
    return Append(serial, command);
}

void TCommandQueue::RemoveDuplicates()
{
    std::erase_if(FRows, [](const TQueueRow& row) { return row.Unsent() && row.Command == row.Device; });
    Rebuild();
}

std::vector<TMyCommand> TCommandQueue::Unsent() const
{
    std::vector<TMyCommand> commands;
    for (int r = 1; r <= Count(); ++r)
        if (Row(r).Unsent() && !Row(r).Command.isEmpty())
            commands.push_back({Row(r).Command, r});
    return commands;
}

std::vector<int> TCommandQueue::PendingQueries() const
{
    std::vector<int> ids;
    QSet<int> seen;
    for (const TQueueRow& row : FRows)
        if (row.Sent() && !seen.contains(row.Tag)) {
            // Several rows can travel in one request, so its id is listed once, at its first row.
            seen.insert(row.Tag);
            ids.push_back(row.Tag);
        }
    return ids;
}

void TCommandQueue::ApplyStatuses(const std::vector<TRequestStatus>& statuses)
{
    // The statuses of each query id and command, in the order they came.
    QHash<std::pair<int, QString>, std::vector<size_t>> byCommand;
    for (size_t i = 0; i < statuses.size(); ++i)
        byCommand[{statuses[i].QueryId, statuses[i].Query}].push_back(i);
    for (int r = 1; r <= Count(); ++r) {
        TQueueRow& row = FRows[size_t(r - 1)];
        // Each status in turn, as long as it still belongs to the row: a
        // completed one changes the row's tag, and later ones must match that.
        size_t next = 0;
        // For a row with Tag 7, "processing" followed by "completed" with result "ok" first sets
        // the status, then stores "ok" and the reply and sets Tag to -1. Each pass moves next
        // forward, so the loop ends.
        for (;;) {
            const auto it = byCommand.constFind({row.Tag, row.Command});
            if (it == byCommand.cend())
                break;
            // The positions under each key are ascending, so a binary search finds the first
            // status not yet passed, even after the tag has changed.
            const auto at = std::lower_bound(it->begin(), it->end(), next);
            if (at == it->end())
                break;
            const TRequestStatus& s = statuses[*at];
            next = *at + 1;
            if (s.Status == QLatin1String("completed")) {
                row.Status = s.Result;
                if (s.Result == QLatin1String("ok")) {
                    row.Device = s.Reply;
                    // The device value was changed directly and not through Row(), so the index
                    // has to be updated here.
                    Reindex(r);
                }
                row.Tag = -1;
            } else {
                row.Status = s.Status;
            }
        }
    }
}

// An empty sentMark is ruled out before the comparison; otherwise rows with an empty status would
// shade as pending. An unknown status gets the plain window shade.
TRowShade QueueRowShade(const QString& status, const QString& sentMark)
{
    static const QStringList pending = {"processing", "busy", "waiting_for_device", QStringLiteral("Отправлено")};
    static const QStringList refused = {"wrong_format", "wrong_channel", "reject", "locked", "do_not_reply"};
    if (status == QLatin1String("ok"))
        return TRowShade::Ok;
    if (pending.contains(status) || (!sentMark.isEmpty() && status == sentMark))
        return TRowShade::Pending;
    if (refused.contains(status))
        return TRowShade::Refused;
    return TRowShade::Window;
}
