#include "server/commandqueue.h"

#include "core/services/codec.h"

#include <algorithm>

namespace {

constexpr int MaxKey = 1023;
constexpr int MaxCommand = 1022;

bool Separator(char c)
{
    return c == '\r' || c == '\n' || c == '\t' || c == ' ' || c == '|';
}

bool Stopper(char c)
{
    return c == '\r' || c == '\n' || c == '\t' || c == '\0' || c == ';' || c == '|';
}

// A cell matches a key when its own text before its first "=" is that key; an
// empty cell matches nothing.
bool KeyMatches(const QString& cell, const QString& key)
{
    return !cell.isEmpty() && CommandKey(cell) == key;
}

} // namespace

QString CommandKey(const QString& command)
{
    const int equals = command.indexOf(QLatin1Char('='));
    return command.left(std::min(equals < 0 ? int(command.size()) : equals, MaxKey));
}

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
        while (i < n && i - start < MaxCommand && !Stopper(text[i]))
            ++i;
        QByteArray command = text.mid(start, i - start);
        if (i < n && text[i] == ';') {
            command += ';';
            ++i;
        } else if (i == start) {
            ++i;   // a zero byte between commands
            continue;
        }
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

int TCommandQueue::Append(const QString& serial, const QString& command, int column)
{
    TQueueRow row;
    row.Serial = serial;
    (column == 3 ? row.Device : row.Command) = command;
    FRows.push_back(row);
    return Count();
}

int TCommandQueue::Find(const QString& command) const
{
    const QString key = CommandKey(command);
    for (int r = 1; r <= Count(); ++r)
        if (KeyMatches(Row(r).Command, key) || KeyMatches(Row(r).Device, key))
            return r;
    return -1;
}

void TCommandQueue::Merge(const QByteArray& text, int column, const QString& serial)
{
    if (text.isEmpty())
        return;
    for (TQueueRow& row : FRows)
        if (row.Unsent())
            row.Status = QStringLiteral("!");
    for (const QString& command : SplitCommands(text.left(text.size() - 1))) {
        const int r = Find(command);
        if (r < 1) {
            Append(serial, command, column);
            continue;
        }
        TQueueRow& row = Row(r);
        (column == 3 ? row.Device : row.Command) = command;
        if (row.Unsent())
            row.Status.clear();
    }
    for (TQueueRow& row : FRows)
        if (row.Status == QLatin1String("!"))
            row.Device.clear();
    std::erase_if(FRows, [](const TQueueRow& row) { return row.Command.isEmpty() && row.Device.isEmpty(); });
}

void TCommandQueue::Queue(const QString& command, const QString& serial)
{
    for (const TQueueRow& row : FRows)
        if (row.Unsent() && row.Command == command)
            return;
    const int r = Find(command);
    if (r > 0 && Row(r).Unsent()) {
        Row(r).Command = command;
        Row(r).Serial = serial;
        return;
    }
    Append(serial, command);
}

int TCommandQueue::TakeOrAppend(const QString& command, const QString& serial)
{
    for (int r = 1; r <= Count(); ++r) {
        if (Row(r).Unsent() && Row(r).Command == command) {
            Row(r).Serial = serial;
            return r;
        }
    }
    return Append(serial, command);
}

void TCommandQueue::RemoveDuplicates()
{
    for (int r = 1; r <= Count(); ++r)
        while (r <= Count() && Row(r).Unsent() && Row(r).Command == Row(r).Device)
            Delete(r);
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
    for (const TQueueRow& row : FRows)
        if (row.Sent() && std::find(ids.begin(), ids.end(), row.Tag) == ids.end())
            ids.push_back(row.Tag);
    return ids;
}

void TCommandQueue::ApplyStatuses(const std::vector<TRequestStatus>& statuses)
{
    for (TQueueRow& row : FRows) {
        for (const TRequestStatus& s : statuses) {
            if (s.QueryId != row.Tag || s.Query != row.Command)
                continue;
            if (s.Status == QLatin1String("completed")) {
                row.Status = s.Result;
                if (s.Result == QLatin1String("ok"))
                    row.Device = s.Reply;
                row.Tag = -1;
            } else {
                row.Status = s.Status;
            }
        }
    }
}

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
