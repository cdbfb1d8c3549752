#include "server/commandqueue.h"

#include <gtest/gtest.h>

namespace {

QByteArray Text(const char* text)
{
    return QByteArray(text) + '\0';
}

// Rows as "serial|tag|status|command|device" for compact comparisons.
QStringList Rows(const TCommandQueue& q)
{
    QStringList rows;
    for (int r = 1; r <= q.Count(); ++r) {
        const TQueueRow& row = q.Row(r);
        rows << QStringList{row.Serial, QString::number(row.Tag), row.Status, row.Command, row.Device}.join('|');
    }
    return rows;
}

} // namespace

TEST(CommandQueue, QueueingKeepsOneUnsentRowPerKeyUntilItIsSent)
{
    TCommandQueue q;
    q.Queue("IP=10.0.0.1;", "250123");
    q.Queue("IP=10.0.0.1;", "250123");
    EXPECT_EQ(Rows(q), QStringList{"250123|0||IP=10.0.0.1;|"});
    q.Queue("IP=10.0.0.2;", "250124");
    EXPECT_EQ(Rows(q), QStringList{"250124|0||IP=10.0.0.2;|"});

    q.Row(1).Tag = 501;   // sent
    q.Queue("IP=10.0.0.3;", "250124");
    EXPECT_EQ(Rows(q), (QStringList{"250124|501||IP=10.0.0.2;|", "250124|0||IP=10.0.0.3;|"}));
    q.Row(2).Tag = -1;    // done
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
    EXPECT_EQ(CommandKey("RESET$"), "RESET$");
    EXPECT_EQ(CommandKey(QString(1500, 'K')).size(), 1023);
}

TEST(CommandQueue, SplitsTextIntoCommands)
{
    struct Case {
        QByteArray text;
        QStringList commands;
    };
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

    const QStringList cut = SplitCommands(QByteArray(1500, 'Q'));
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut[0].size(), 1022);
    EXPECT_EQ(cut[1].size(), 478);
}

TEST(CommandQueue, MergeFillsItsColumnAndDropsWhatIsNoLongerThere)
{
    TCommandQueue q;
    q.Merge(Text("IP=1.1.1.1;\r\nPORT=20;\r\n"), 3, "7");
    EXPECT_EQ(Rows(q), (QStringList{"7|0|||IP=1.1.1.1;", "7|0|||PORT=20;"}));
    // A row of the new text keeps the terminal's value; one not in it loses its
    // value and, then empty, goes.
    q.Merge(Text("IP=2.2.2.2;\r\nAPN=net;\r\n"), 2, "8");
    EXPECT_EQ(Rows(q), (QStringList{"7|0||IP=2.2.2.2;|IP=1.1.1.1;", "8|0||APN=net;|"}));
}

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
    EXPECT_EQ(Rows(q), (QStringList{"7|0||C=1;|C=2;", "7|501||D=1;|D=1;"}));
    q.Clear();
    EXPECT_EQ(q.Count(), 0);
}

TEST(CommandQueue, StatusesMoveSentRowsOn)
{
    TCommandQueue q;
    for (const char* c : {"A=1;", "B=1;", "C=1;", "D=1;"})
        q.Append("7", c);
    q.Row(1).Tag = q.Row(2).Tag = q.Row(3).Tag = 501;
    q.Row(4).Tag = 502;
    EXPECT_EQ(q.PendingQueries(), (std::vector<int>{501, 502}));
    EXPECT_TRUE(q.Unsent().empty());
    q.ApplyStatuses({{"A=1;", "completed", "ok", "A=1;", "", 501},
                     {"B=1;", "completed", "reject", "B=0;", "", 501},
                     {"C=1;", "busy", "", "", "", 501},
                     {"D=1;", "completed", "ok", "D=9;", "", 501}});   // another query's row
    EXPECT_EQ(Rows(q), (QStringList{"7|-1|ok|A=1;|A=1;", "7|-1|reject|B=1;|", "7|501|busy|C=1;|", "7|502||D=1;|"}));
    EXPECT_EQ(q.PendingQueries(), (std::vector<int>{501, 502}));
}

TEST(CommandQueue, RowShadeOfEveryStatusWord)
{
    struct Case {
        const char* status;
        TRowShade russian;   // sent mark "Отправлено"
        TRowShade english;   // sent mark "Sent"
    };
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
