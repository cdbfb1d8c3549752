/*
 * Checks which rows a TCommandQueue holds after queueing, merging and status updates. The first
 * tests compare against rows written out by hand. The last one runs the same steps on the real
 * queue and on TWalkedQueue, a plain model that finds rows by scanning: Apply performs a TStep on
 * both, and ExpectSame then compares their rows and their answers to Find. Rows turns either queue
 * into the same kind of strings, so a difference shows as readable text. A change of behaviour in
 * the queue therefore has to be made in the model as well.
 */
#include "server/commandqueue.h"

#include <gtest/gtest.h>

namespace {

// Merge leaves out the last byte of its text. The added zero byte is there to be lost; without it
// the last character of the literal would go.
QByteArray Text(const char* text)
{
    return QByteArray(text) + '\0';
}

// Rows as "serial|tag|status|command|device" for compact comparisons.
QStringList Rows(const TCommandQueue& q)
{
    QStringList rows;
    // Row numbers run from 1 to Count(), and Find gives the same numbers, with -1 for no row.
    for (int r = 1; r <= q.Count(); ++r) {
        const TQueueRow& row = q.Row(r);
        rows << QStringList{row.Serial, QString::number(row.Tag), row.Status, row.Command, row.Device}.join('|');
    }
    return rows;
}

} // namespace

// While a row is unsent, a command with the same key replaces its command and its serial; once the
// row has been sent, the command gets a new row.
TEST(CommandQueue, QueueingKeepsOneUnsentRowPerKeyUntilItIsSent)
{
    TCommandQueue q;
    q.Queue("IP=10.0.0.1;", "250123");
    q.Queue("IP=10.0.0.1;", "250123");
    EXPECT_EQ(Rows(q), QStringList{"250123|0||IP=10.0.0.1;|"});
    q.Queue("IP=10.0.0.2;", "250124");
    EXPECT_EQ(Rows(q), QStringList{"250124|0||IP=10.0.0.2;|"});

    // The tag carries the state: 0 is unsent, a positive number is the query the row was sent
    // with, and -1 is done.
    q.Row(1).Tag = 501;   // sent
    q.Queue("IP=10.0.0.3;", "250124");
    EXPECT_EQ(Rows(q), (QStringList{"250124|501||IP=10.0.0.2;|", "250124|0||IP=10.0.0.3;|"}));
    q.Row(2).Tag = -1;    // done
    // Row 1 is sent and row 2 done, so neither may be overwritten and a third row appears.
    q.Queue("IP=10.0.0.4;", "250124");
    EXPECT_EQ(q.Count(), 3);
}

TEST(CommandQueue, KeysMatchWholeNotByTheirBeginning)
{
    TCommandQueue q;
    q.Queue("IPPORT=2000;", "1");
    q.Queue("IP=10.0.0.1;", "1");    // "IP" begins "IPPORT" but is another key
    EXPECT_EQ(q.Count(), 2);
    EXPECT_EQ(q.Find("IPPORT=1;"), 1);
    EXPECT_EQ(q.Find("IP=2;"), 2);
    EXPECT_EQ(q.Find("I=2;"), -1);
    EXPECT_EQ(q.Find("=2;"), -1);     // an empty key matches no row
    q.Row(1).Device = "APN=internet;";
    EXPECT_EQ(q.Find("APN=other;"), 1);   // the device column counts too
    EXPECT_EQ(q.Find("RESET$"), -1);
    // The key is the text before "=", or the whole text where there is none.
    EXPECT_EQ(CommandKey("RESET$"), "RESET$");
    // A key is cut to 1023 characters, so two longer ones that differ only after that are the same
    // key.
    EXPECT_EQ(CommandKey(QString(1500, 'K')).size(), 1023);
}

TEST(CommandQueue, SplitsTextIntoCommands)
{
    struct Case {
        QByteArray text;
        QStringList commands;
    };
    // A ";" ends a command and stays in it, while line breaks and "|" end one and are dropped. The
    // text with the zero byte is given its length, 4 + 1 + 4 = 9, because a plain literal would
    // stop at that byte.
    const Case cases[] = {
        {"A=1;B=2;", {"A=1;", "B=2;"}},
        {"\r\n\t |A=1\r\nB=2 ;|C=3", {"A=1", "B=2 ;", "C=3"}},
        {"X|-A=1;ID=7;", {"ID=7;"}},                          // too short, commented out
        {"Zendor Paramix config\r\n\r\nA=1;\r\n", {"A=1;"}},  // a full save's header is no command
        {QByteArray("A=1;\0B=2;", 9), {"A=1;", "B=2;"}},
        {";;;|||", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommands(c.text), c.commands) << c.text.constData();

    // A command without an end is cut after 1022 characters, and the remaining 1500 - 1022 = 478
    // start a second one.
    const QStringList cut = SplitCommands(QByteArray(1500, 'Q'));
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut[0].size(), 1022);
    EXPECT_EQ(cut[1].size(), 478);
}

TEST(CommandQueue, MergeFillsItsColumnAndDropsWhatIsNoLongerThere)
{
    TCommandQueue q;
    // Column 3 is the device value and column 2 the command.
    q.Merge(Text("IP=1.1.1.1;\r\nPORT=20;\r\n"), 3, "7");
    EXPECT_EQ(Rows(q), (QStringList{"7|0|||IP=1.1.1.1;", "7|0|||PORT=20;"}));
    // A row of the new text keeps the terminal's value; one not in it loses its
    // value and, then empty, goes.
    q.Merge(Text("IP=2.2.2.2;\r\nAPN=net;\r\n"), 2, "8");
    // The first row still has serial 7, because a merge gives its serial only to the rows it adds.
    EXPECT_EQ(Rows(q), (QStringList{"7|0||IP=2.2.2.2;|IP=1.1.1.1;", "8|0||APN=net;|"}));
}

// A text that holds no command is not the same as an empty text: the first still runs the whole
// merge, the second returns at once.
TEST(CommandQueue, MergingOnlySeparatorsMarksAndEmptiesTheUnsentRows)
{
    TCommandQueue q;
    q.Append("7", "IP=1;");
    q.Row(1).Device = "IP=0;";
    q.Append("7", "", 3);
    q.Row(2).Device = "PORT=1;";
    q.Append("7", "APN=a;");
    q.Row(3).Tag = 501;
    q.Row(3).Status = "Sent";
    q.Row(3).Device = "APN=b;";
    // The final ";" is the byte that Merge cuts off, and the rest splits into no commands. The
    // unsent rows are marked "!" all the same, and no match takes the mark away again.
    q.Merge(Text(" \r\n|\t;"), 2, "7");
    // The sent row keeps everything; the unsent ones lose their device value,
    // and the one left with nothing goes.
    EXPECT_EQ(Rows(q), (QStringList{"7|0|!|IP=1;|", "7|501|Sent|APN=a;|APN=b;"}));
    q.Merge(QByteArray(), 2, "7");   // nothing at all: nothing happens
    EXPECT_EQ(q.Count(), 2);
}

TEST(CommandQueue, DuplicatesAndClear)
{
    TCommandQueue q;
    const char* rows[][2] = {{"A=1;", "A=1;"}, {"B=1;", "B=1;"}, {"C=1;", "C=2;"}, {"", ""}, {"D=1;", "D=1;"}};
    for (const auto& r : rows) {
        q.Append("7", r[0]);
        q.Row(q.Count()).Device = r[1];
    }
    q.Row(5).Tag = 501;   // sent rows stay
    q.RemoveDuplicates();
    // The row with two empty cells goes as well, since its cells are equal.
    EXPECT_EQ(Rows(q), (QStringList{"7|0||C=1;|C=2;", "7|501||D=1;|D=1;"}));
    q.Clear();
    EXPECT_EQ(q.Count(), 0);
}

TEST(CommandQueue, StatusesMoveSentRowsOn)
{
    TCommandQueue q;
    for (const char* c : {"A=1;", "B=1;", "C=1;", "D=1;"})
        q.Append("7", c);
    // Three rows belong to query 501 and one to 502; PendingQueries names each query once.
    q.Row(1).Tag = q.Row(2).Tag = q.Row(3).Tag = 501;
    q.Row(4).Tag = 502;
    EXPECT_EQ(q.PendingQueries(), (std::vector<int>{501, 502}));
    EXPECT_TRUE(q.Unsent().empty());
    // A status must match a row by query number and by command. The last one names D=1; under 501,
    // but that row was sent with 502, so it stays as it is. The reply is stored only for "ok": the
    // rejected row does not take B=0; as its device value.
    q.ApplyStatuses({{"A=1;", "completed", "ok", "A=1;", "", 501},
                     {"B=1;", "completed", "reject", "B=0;", "", 501},
                     {"C=1;", "busy", "", "", "", 501},
                     {"D=1;", "completed", "ok", "D=9;", "", 501}});   // another query's row
    EXPECT_EQ(Rows(q), (QStringList{"7|-1|ok|A=1;|A=1;", "7|-1|reject|B=1;|", "7|501|busy|C=1;|", "7|502||D=1;|"}));
    // 501 is still pending because of C=1;, although its other two rows are done.
    EXPECT_EQ(q.PendingQueries(), (std::vector<int>{501, 502}));
}

TEST(CommandQueue, RowShadeOfEveryStatusWord)
{
    struct Case {
        const char* status;
        TRowShade russian;   // sent mark "Отправлено"
        TRowShade english;   // sent mark "Sent"
    };
    // The words are compared with their case, so "OK" gets no shade. The Russian sent mark is
    // pending under either language, the English one only when it is passed in as the current
    // mark.
    const Case cases[] = {
        {"ok", TRowShade::Ok, TRowShade::Ok},
        {"processing", TRowShade::Pending, TRowShade::Pending},
        {"busy", TRowShade::Pending, TRowShade::Pending},
        {"waiting_for_device", TRowShade::Pending, TRowShade::Pending},
        {"Отправлено", TRowShade::Pending, TRowShade::Pending},
        {"Sent", TRowShade::Window, TRowShade::Pending},
        {"wrong_format", TRowShade::Refused, TRowShade::Refused},
        {"wrong_channel", TRowShade::Refused, TRowShade::Refused},
        {"reject", TRowShade::Refused, TRowShade::Refused},
        {"locked", TRowShade::Refused, TRowShade::Refused},
        {"do_not_reply", TRowShade::Refused, TRowShade::Refused},
        {"completed", TRowShade::Window, TRowShade::Window},
        {"Ошибка отправки", TRowShade::Window, TRowShade::Window},
        {"Send error", TRowShade::Window, TRowShade::Window},
        {"Распознано", TRowShade::Window, TRowShade::Window},
        {"!", TRowShade::Window, TRowShade::Window},
        {"-", TRowShade::Window, TRowShade::Window},
        {"", TRowShade::Window, TRowShade::Window},
        {"OK", TRowShade::Window, TRowShade::Window},
    };
    for (const Case& c : cases) {
        const QString status = QString::fromUtf8(c.status);
        EXPECT_EQ(QueueRowShade(status, QStringLiteral("Отправлено")), c.russian) << c.status;
        EXPECT_EQ(QueueRowShade(status, QStringLiteral("Sent")), c.english) << c.status;
    }
    EXPECT_FALSE(WhiteText(TRowShade::Refused, 0));
    EXPECT_TRUE(WhiteText(TRowShade::Refused, 3));
    EXPECT_FALSE(WhiteText(TRowShade::Ok, 2));
}

namespace {

// The queue as the rows alone give it: every search walks all rows, every
// change is made in place. The indexed queue must give the same rows.
struct TWalkedQueue {
    // The vector counts from 0 while Find, Append and TakeOrAppend count from 1, hence the r - 1
    // below.
    std::vector<TQueueRow> rows;

    // A cell "=1;" has an empty key and can be found by it. An empty cell must not be, or "=1;"
    // would match the first row with a blank column.
    static bool Matches(const QString& cell, const QString& key) { return !cell.isEmpty() && CommandKey(cell) == key; }
    // The first row wins, whichever of its two columns matches; this is the order the key index
    // has to keep.
    int Find(const QString& command) const
    {
        const QString key = CommandKey(command);
        for (size_t r = 0; r < rows.size(); ++r)
            if (Matches(rows[r].Command, key) || Matches(rows[r].Device, key))
                return int(r) + 1;
        return -1;
    }
    int Append(const QString& serial, const QString& command, int column = 2)
    {
        TQueueRow row;
        row.Serial = serial;
        (column == 3 ? row.Device : row.Command) = command;
        rows.push_back(row);
        return int(rows.size());
    }
    // Works by marking and sweeping: unsent rows get the status "!", each command found in the
    // text clears the mark of its row, and rows still marked at the end lose their device value.
    // Rows with both cells empty are then erased.
    void Merge(const QByteArray& text, int column, const QString& serial)
    {
        // Has to come before the marking, and before size() - 1, which would be -1 here.
        if (text.isEmpty())
            return;
        for (TQueueRow& row : rows)
            if (row.Unsent())
                row.Status = "!";
        for (const QString& command : SplitCommands(text.left(text.size() - 1))) {
            // Searched anew for each command, so a row added earlier in this merge is found too:
            // "A=1;A=2;" merged into an empty queue leaves one row with A=2;.
            const int r = Find(command);
            if (r < 1) {
                Append(serial, command, column);
                continue;
            }
            // The match may come from the other column, but only the merged column is written.
            // Sent rows take the new value as well and keep their status.
            TQueueRow& row = rows[size_t(r - 1)];
            (column == 3 ? row.Device : row.Command) = command;
            if (row.Unsent())
                row.Status.clear();
        }
        // The mark decides here, not the tag: a row left with "!" by an earlier merge and tagged
        // since then is cleared too.
        for (TQueueRow& row : rows)
            if (row.Status == "!")
                row.Device.clear();
        // Erasing moves the next row to position r, so r advances only when the row stays.
        for (size_t r = 0; r < rows.size();)
            rows[r].Command.isEmpty() && rows[r].Device.isEmpty() ? void(rows.erase(rows.begin() + long(r))) : void(++r);
    }
    // Only the first row of a key is considered for replacement. With A=1; sent in row 1 and A=2;
    // unsent in row 2, queueing A=3; finds row 1 and appends a third row.
    void Queue(const QString& command, const QString& serial)
    {
        // An unsent row that already holds this very command ends the call with nothing changed,
        // not even the serial.
        for (const TQueueRow& row : rows)
            if (row.Unsent() && row.Command == command)
                return;
        const int r = Find(command);
        if (r > 0 && rows[size_t(r - 1)].Unsent()) {
            rows[size_t(r - 1)].Command = command;
            rows[size_t(r - 1)].Serial = serial;
            return;
        }
        Append(serial, command);
    }
    // Goes by the whole command and not by its key, so A=2; never replaces an unsent A=1;. A row
    // that is taken gets the new serial, and either way the row's number is returned.
    int TakeOrAppend(const QString& command, const QString& serial)
    {
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].Unsent() && rows[r].Command == command) {
                rows[r].Serial = serial;
                return int(r) + 1;
            }
        return Append(serial, command);
    }
    void RemoveDuplicates()
    {
        for (size_t r = 0; r < rows.size();)
            rows[r].Unsent() && rows[r].Command == rows[r].Device ? void(rows.erase(rows.begin() + long(r))) : void(++r);
    }
    // For each row the statuses are applied in their order, so a later one overwrites an earlier
    // one as long as it still matches.
    void ApplyStatuses(const std::vector<TRequestStatus>& statuses)
    {
        for (TQueueRow& row : rows)
            for (const TRequestStatus& s : statuses) {
                if (s.QueryId != row.Tag || s.Query != row.Command)
                    continue;
                if (s.Status == "completed") {
                    row.Status = s.Result;
                    if (s.Result == "ok")
                        row.Device = s.Reply;
                    // From here on the row matches only statuses with query number -1. In the
                    // status case below, A=1; is busy, then completed with "ok", which sets its
                    // device value to C=1;, and then the entry with -1 still turns its status into
                    // "reject".
                    row.Tag = -1;
                } else {
                    row.Status = s.Status;
                }
            }
    }
};

// One step on both queues: m merge (column, text), q queue, t take, d remove
// duplicates, s tag row (row, tag), e edit a cell through Row() (row, column,
// text), a statuses, c clear.
struct TStep {
    char op;
    int row = 0;
    // Read according to op: the column for m and e, the tag for s, the serial for q and t.
    int value = 0;
    QString text = {};
    std::vector<TRequestStatus> statuses = {};
};

void Apply(const TStep& step, TCommandQueue& indexed, TWalkedQueue& walked)
{
    const QString serial = QString::number(step.value);
    switch (step.op) {
    case 'm':
        indexed.Merge(step.text.toUtf8() + '\0', step.value, "7");
        walked.Merge(step.text.toUtf8() + '\0', step.value, "7");
        break;
    case 'q':
        indexed.Queue(step.text, serial);
        walked.Queue(step.text, serial);
        break;
    case 't':
        EXPECT_EQ(indexed.TakeOrAppend(step.text, serial), walked.TakeOrAppend(step.text, serial));
        break;
    case 'd':
        indexed.RemoveDuplicates();
        walked.RemoveDuplicates();
        break;
    case 's':
        // A random step names row 1 even when the queue is empty, and such a step is skipped. One
        // check serves both queues, since they had equal rows after the step before.
        if (step.row <= indexed.Count()) {
            indexed.Row(step.row).Tag = step.value;
            walked.rows[size_t(step.row - 1)].Tag = step.value;
        }
        break;
    case 'e':
        // The cell is changed through the reference that Row() gives, so the queue is not told
        // which key went or came and must find the right rows afterwards regardless.
        if (step.row <= indexed.Count()) {
            (step.value == 3 ? indexed.Row(step.row).Device : indexed.Row(step.row).Command) = step.text;
            TQueueRow& row = walked.rows[size_t(step.row - 1)];
            (step.value == 3 ? row.Device : row.Command) = step.text;
        }
        break;
    case 'a':
        indexed.ApplyStatuses(step.statuses);
        walked.ApplyStatuses(step.statuses);
        break;
    case 'c':
        indexed.Clear();
        walked.rows.clear();
        break;
    }
}

QStringList Rows(const TWalkedQueue& q)
{
    QStringList rows;
    for (const TQueueRow& row : q.rows)
        rows << QStringList{row.Serial, QString::number(row.Tag), row.Status, row.Command, row.Device}.join('|');
    return rows;
}

// Same rows, and the same first row for every key that can occur.
void ExpectSame(TCommandQueue& indexed, const TWalkedQueue& walked, const QString& where)
{
    ASSERT_EQ(Rows(indexed), Rows(walked)) << where.toStdString();
    // The probes include keys that begin one another, the empty key in two spellings and keys with
    // no "=". Comparing the rows alone would not show a stale index.
    for (const char* probe : {"A=0;", "AB=0;", "B=0;", "=0;", "A", "AB", "C=0", "", "K1=0;", "K2=0;", "K3=0;"})
        ASSERT_EQ(indexed.Find(probe), walked.Find(probe)) << where.toStdString() << " key " << probe;
}

} // namespace

TEST(CommandQueue, TheKeyIndexGivesTheRowsTheWalkGives)
{
    const std::vector<std::vector<TStep>> cases = {
        // The first of several rows of a key, by either column.
        {{'m', 0, 3, "A=1;B=1;A=2;AB=1;"}, {'m', 0, 2, "B=2;A=3;C=1;"}, {'q', 0, 8, "A=9;"}, {'q', 0, 8, "AB=9;"}},
        // A row whose cell changes to another key leaves its old key to the next row.
        {{'q', 0, 1, "A=1;"}, {'q', 0, 1, "B=1;"}, {'e', 1, 2, "C=1;"}, {'q', 0, 1, "A=2;"}, {'q', 0, 1, "C=5;"},
         {'e', 2, 3, "A=7;"}, {'q', 0, 1, "A=8;"}},
        // Sent and done rows keep their command; the key gets a new row.
        {{'q', 0, 1, "A=1;"}, {'s', 1, 501}, {'q', 0, 1, "A=2;"}, {'q', 0, 1, "A=1;"}, {'s', 2, -1}, {'q', 0, 1, "A=3;"},
         {'t', 0, 2, "A=3;"}, {'t', 0, 2, "A=1;"}},
        // Duplicates go, sent ones stay; merging again drops vanished values and empty rows.
        {{'m', 0, 2, "A=1;B=1;C=1;D=1;"}, {'m', 0, 3, "A=1;B=2;D=1;"}, {'s', 4, 501}, {'d'}, {'m', 0, 3, "B=2;"},
         {'q', 0, 1, "B=3;"}, {'m', 0, 2, " |;"}},
        // Empty keys and commands: "=1;" has the empty key, an empty command none.
        {{'q', 0, 1, "=1;"}, {'q', 0, 1, "=2;"}, {'e', 1, 2, ""}, {'q', 0, 1, ""}, {'e', 1, 3, "X=1;"}, {'q', 0, 1, ""},
         {'t', 0, 1, ""}},
        // Statuses: completed ones make rows done and may bring a reply of another key.
        {{'q', 0, 1, "A=1;"}, {'q', 0, 1, "B=1;"}, {'q', 0, 1, "K1=1;"}, {'s', 1, 501}, {'s', 2, 501}, {'s', 3, 502},
         {'a', 0, 0, "", {{"A=1;", "busy", "", "", "", 501}, {"A=1;", "completed", "ok", "C=1;", "", 501},
                          {"A=1;", "completed", "reject", "", "", -1}, {"B=1;", "completed", "reject", "B=0;", "", 501},
                          {"K1=1;", "completed", "ok", "K1=1;", "", 501}}},
         {'q', 0, 1, "C=2;"}, {'q', 0, 1, "K1=2;"}, {'c'}, {'q', 0, 1, "A=1;"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        TCommandQueue indexed;
        TWalkedQueue walked;
        for (size_t k = 0; k < cases[i].size(); ++k) {
            Apply(cases[i][k], indexed, walked);
            ExpectSame(indexed, walked, QStringLiteral("case %1 step %2").arg(i).arg(k));
            // A failed ASSERT leaves only ExpectSame, not this test, and going on with queues that
            // already differ would bury the first difference.
            if (HasFatalFailure())
                return;
        }
    }

    // And a long run of every kind of step over a few keys that begin one another.
    TCommandQueue indexed;
    TWalkedQueue walked;
    // A fixed start gives the same steps on every run, so the step number in a failure message can
    // be reached again.
    quint32 seed = 12345;
    // Gives a number from 0 to n - 1, so n must not be 0. The multiplication wraps at 32 bits, and
    // the upper half is used because the low bits of such a generator repeat after few steps.
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(n));
    };
    const QStringList commands = {"A=1;", "A=2;", "AB=1;", "B=1;", "B=2;", "=1;", "K1=1;", "K2=2;", "A", "C=1"};
    for (int k = 0; k < 3000; ++k) {
        // The letters are weights: of 12 draws on average three queue, two merge and two edit.
        // Taking at least 1 for the count keeps next from dividing by 0 on an empty queue.
        TStep step{"mmqqqtdseeac"[next(12)], 1 + next(std::max(1, indexed.Count())), 0, commands[next(commands.size())]};
        if (step.op == 'm') {
            step.value = 2 + next(2);
            // Up to four commands are added to the one already drawn. As no separator follows that
            // one, "A" and then "B=1;" run together into "AB=1;".
            for (int n = next(5); n > 0; --n)
                step.text += commands[next(commands.size())] + (next(2) ? "\r\n" : "|");
        } else if (step.op == 's') {
            // With 0 among the tags, a sent or done row can also become unsent again.
            step.value = QList<int>{0, 501, 502, -1}[next(4)];
        } else if (step.op == 'e') {
            step.value = 2 + next(2);
            if (next(4) == 0)
                step.text.clear();
        } else if (step.op == 'a') {
            // Zero to three statuses, with numbers that include 0 and -1, so unsent and done rows
            // are matched too.
            for (int n = next(4); n > 0; --n)
                step.statuses.push_back({commands[next(commands.size())], next(2) ? "completed" : "busy",
                                         next(2) ? "ok" : "reject", commands[next(commands.size())], "",
                                         QList<int>{0, 501, 502, -1}[next(4)]});
        } else if (step.op == 'c' && next(10) != 0) {
            // One clear in ten is kept, which makes about one in 120 steps.
            step.op = 'q';   // clear seldom, so that the queue grows
        }
        Apply(step, indexed, walked);
        ExpectSame(indexed, walked, QStringLiteral("random step %1 (%2)").arg(k).arg(step.op));
        if (HasFatalFailure())
            return;
    }
}
