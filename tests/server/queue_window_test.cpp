/*
 * Drives the server window's command queue against the fake server and checks the grid, the log
 * and the request bodies. Rows are put into the queue, a click or action runs, and the answers
 * scripted in the fake decide what the rows show next. A send leaves its query number in the Tag
 * of the rows it carried, a refresh asks about the numbers still pending, and a final result sets
 * the Tag to -1.
 */
#include "core/link/exchange.h"
#include "server/commanddialog_form.h"
#include "server_fixture.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {

class QueueWindowTest : public ServerWindowTest {
protected:
    void SetUp() override
    {
        // The base makes the window, so it must run before Type writes into the window's fields.
        ServerWindowTest::SetUp();
        Type(server, server.Password);
    }

    // Queue rows as the grid shows them: "serial|status|command|device".
    QStringList GridRows() const
    {
        QStringList rows;
        const TStringGrid& grid = *window->CommandsGrid;
        // Grid row 0 is left out as the heading, so grid row numbers match those of Queue().Row.
        // An empty queue therefore has a RowCount of 1.
        for (int r = 1; r < grid.RowCount(); ++r)
            rows << QStringList{grid.Cells(0, r), grid.Cells(1, r), grid.Cells(2, r), grid.Cells(3, r)}.join('|');
        return rows;
    }
    QColor Background(int row, int col) const { return window->CommandsGrid->item(row, col)->background().color(); }
    QColor TextColour(int row, int col) const { return window->CommandsGrid->item(row, col)->foreground().color(); }

    void Queue(const QStringList& commands)
    {
        for (const QString& c : commands)
            window->Queue().Append(QString::number(server.Serial), c);
        // Append works on the queue alone; ShowQueue carries the rows to the grid, so GridRows can
        // be compared right after this helper.
        window->ShowQueue();
    }
    QString WriteFile(const QString& name, const QByteArray& content)
    {
        // The file is closed when f goes out of scope, so its content is on disk before the caller
        // hands the path to the window.
        const QString path = files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // Both are members of the derived class, so they are destroyed before the window, which the
    // base holds.
    TFakeConfServer server;
    QTemporaryDir files;
};

} // namespace

TEST_F(QueueWindowTest, SentCommandsAreFollowedToTheirResult)
{
    Queue({"IP=10.0.0.1;", "PORT=2000;", "APN=net;"});
    window->SendCommandsClick();
    ASSERT_EQ(server.Count("devices/add/commandrequest"), 1) << Log().toStdString();
    // All three commands travel in one request, in the order they were queued.
    EXPECT_EQ(server.Requests.last().Body,
              "{\"devices\":[{\"commands\":[{\"command\":\"IP=10.0.0.1;\"},{\"command\":\"PORT=2000;\"},"
              "{\"command\":\"APN=net;\"}],\"device_id\":250123}]}");
    EXPECT_EQ(GridRows(), (QStringList{"250123|Sent|IP=10.0.0.1;|", "250123|Sent|PORT=2000;|", "250123|Sent|APN=net;|"}));
    // The English mark shows as sent too.
    EXPECT_EQ(Background(1, 2), QColor(Qt::yellow));
    // 501 is the number the fake gave this request; the refresh below sends it back as query_id.
    EXPECT_EQ(window->Queue().Row(1).Tag, 501);

    // Nothing unsent: no request.
    window->SendCommandsClick();
    EXPECT_EQ(server.Count("devices/add/commandrequest"), 1);

    // This is a reference into the fake's own list, so each later change to sent alters what the
    // next refresh is told.
    QList<TFakeConfServer::TFakeCommand>& sent = server.Queries[501];
    sent[0].Status = "completed";
    sent[0].Reply = "IP=10.0.0.1;";
    sent[1].Status = "completed";
    sent[1].Result = "reject";
    sent[1].Reply = "PORT=1;";
    sent[2].Status = "processing";
    window->RefreshClick();
    EXPECT_EQ(server.Requests.last().Body,
              "{\"devices\":[{\"device_id\":250123,\"queries\":[{\"query_id\":501}]}]}");
    // The reply of a rejected command is not shown: PORT=1; is scripted for the second row, yet
    // its device column stays empty.
    EXPECT_EQ(GridRows(), (QStringList{"250123|ok|IP=10.0.0.1;|IP=10.0.0.1;", "250123|reject|PORT=2000;|",
                                       "250123|processing|APN=net;|"}));
    EXPECT_EQ(Background(1, 0), QColor(192, 220, 192));
    EXPECT_EQ(TextColour(1, 3), QColor(Qt::black));
    EXPECT_EQ(Background(2, 0), QColor(Qt::red));
    // White text belongs to the status column of a rejected row; the serial column beside it keeps
    // another colour.
    EXPECT_EQ(TextColour(2, 1), QColor(Qt::white));
    EXPECT_NE(TextColour(2, 0), QColor(Qt::white));
    EXPECT_EQ(Background(3, 3), QColor(Qt::yellow));
    // A finished row gives up its query number. The third row is still processing, so the next
    // refresh asks about 501 once more.
    EXPECT_EQ(window->Queue().Row(1).Tag, -1);
    EXPECT_EQ(window->Queue().Row(2).Tag, -1);

    // The one still pending is asked about again; the done ones are not.
    sent[2].Status = "completed";
    sent[2].Reply = "APN=net;";
    window->RefreshClick();
    EXPECT_EQ(window->Queue().PendingQueries(), std::vector<int>{});
    // The earlier refreshes are already in this count, so only an unchanged number proves that a
    // refresh with nothing pending sends no request.
    const int asked = server.Count("devices/get/commandrequeststatus");
    window->RefreshClick();
    EXPECT_EQ(server.Count("devices/get/commandrequeststatus"), asked);

    // A record of a sent key queued again gets a row of its own.
    TCommandBuffer command;
    // The record is formatted with a closing $, which is gone from the buffer once it has been
    // queued.
    FormatCommand(command, "%s", "IP=10.0.0.9;$");
    EXPECT_TRUE(window->QueueCommand(command));
    EXPECT_EQ(command.Str(), "IP=10.0.0.9;");
    // The heading, three sent rows and the new one make 5. Row 1 has the same key, IP, but was
    // already sent, so it is not overwritten.
    EXPECT_EQ(window->CommandsGrid->RowCount(), 5);
}

// Takes two rows through a refused command, a forced status 500 and a good send, then through two
// failing status requests. After each step it checks what is left to send or to ask about.
TEST_F(QueueWindowTest, FailedRequestsLeaveTheRowsToBeSentAgain)
{
    Queue({"IP=10.0.0.1;", "PORT=2000;"});
    server.CommandResult = "locked";
    window->SendCommandsClick();
    EXPECT_TRUE(Logged("Event 0: locked")) << Log().toStdString();
    // Only the first row carries the error mark, but both still count as unsent, as the check
    // after the next failure shows.
    EXPECT_EQ(GridRows(), (QStringList{"250123|Send error|IP=10.0.0.1;|", "250123||PORT=2000;|"}));

    server.CommandResult = "ok";
    server.ForcedStatus = 500;
    window->SendCommandsClick();
    EXPECT_EQ(window->Queue().Unsent().size(), 2u);

    // With 0 the fake answers normally again, and the same two rows go out without being queued
    // anew.
    server.ForcedStatus = 0;
    window->SendCommandsClick();
    EXPECT_EQ(window->Queue().Unsent().size(), 0u);
    EXPECT_EQ(window->CommandsGrid->Cells(1, 1), "Sent");

    // A status request the server refuses changes no row.
    server.StatusResult = "access_denied";
    window->RefreshClick();
    EXPECT_TRUE(Logged("Event 0: Request error"));
    EXPECT_EQ(GridRows(), (QStringList{"250123|Sent|IP=10.0.0.1;|", "250123|Sent|PORT=2000;|"}));

    // A query the server does not know is reported by its word; the rows stay sent.
    server.StatusResult = "ok";
    // Without its list the fake no longer knows 501, while the rows still hold that number.
    server.Queries.clear();
    window->RefreshClick();
    EXPECT_TRUE(Logged("Event 0: not_found")) << Log().toStdString();
    // Two rows share the query, but its number is listed once. It stays pending, so a later
    // refresh can ask again.
    EXPECT_EQ(window->Queue().PendingQueries(), std::vector<int>{501});
}

// A row belongs to the serial it was queued under. If another terminal is chosen, the send stops
// with a log line and a message box, and the row stays unsent.
TEST_F(QueueWindowTest, RowsOfAnotherTerminalAreNotSent)
{
    Queue({"IP=10.0.0.1;"});
    window->cbDevice->SetText("250999");
    window->SendCommandsClick();
    EXPECT_EQ(server.Count("devices/add/commandrequest"), 0);
    EXPECT_TRUE(Logged("written for device 250123, but device 250999 is chosen")) << Log().toStdString();
    EXPECT_EQ(dialogs->Count(TDialogCall::ShowMessage), 1);
    EXPECT_EQ(window->Queue().Unsent().size(), 1u);

    // Queued again under the chosen terminal, the row goes out.
    window->Queue().Clear();
    // The empty list adds no rows and only redraws the grid after Clear.
    Queue({});
    // Appended directly because the Queue helper always uses the fake server's own serial, not
    // 250999.
    window->Queue().Append("250999", "IP=10.0.0.1;");
    window->SendCommandsClick();
    EXPECT_EQ(server.Count("devices/add/commandrequest"), 1);
    EXPECT_TRUE(server.Requests.last().Body.contains("\"device_id\":250999"));
}

TEST_F(QueueWindowTest, OneCommandAndTheConfigurationRequest)
{
    TSendCommandDialog dialog;
    // The global must point at this dialog while its click handler runs; it is reset at the end
    // because the dialog is local to the test.
    SendCommandForm = &dialog;
    dialog.Command->SetText("RESET$");
    dialog.SendButtonClick();
    EXPECT_EQ(GridRows(), QStringList{"250123|Sent|RESET$|"});
    // The closing $ is sent as typed here, unlike in a record that goes through QueueCommand.
    EXPECT_TRUE(server.Requests.last().Body.contains("{\"command\":\"RESET$\"}"));
    EXPECT_EQ(dialog.Command->Text(), "RESET$");

    window->RequestLastConfigClick();
    EXPECT_TRUE(server.Requests.last().Body.contains("{\"command\":\"CONFREQUEST;\"}"));
    // The configuration request goes to the server without getting a row, so the queue still holds
    // only RESET$.
    EXPECT_EQ(GridRows().size(), 1);

    server.ForcedStatus = 500;
    dialog.Command->SetText("RESET$");
    dialog.SendButtonClick();   // a new row: the first one was sent
    EXPECT_EQ(GridRows(), (QStringList{"250123|Sent|RESET$|", "250123|Send error|RESET$|"}));
    SendCommandForm = nullptr;
}

TEST_F(QueueWindowTest, DroppedFilesMergeTheirCommands)
{
    const QString save = WriteFile("full.zqc", "Zendor Paramix config\r\n\r\nIP=10.0.0.1;\r\nPORT=2000;\r\n");
    // The mixed-case extension is deliberate test input: this file's commands do reach the queue
    // below.
    const QString base = WriteFile("base.ZdB", "APN=internet;\r\nIP=10.0.0.2;\r\n");
    const QString text = WriteFile("notes.txt", "IP=1.1.1.1;\r\n");
    const QString empty = WriteFile("empty.log", "");
    const QString missing = files.filePath("gone.zqc");

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(save), QUrl::fromLocalFile(text), QUrl::fromLocalFile(base),
                  QUrl::fromLocalFile(empty), QUrl::fromLocalFile(missing)});
    window->show();
    const QPoint at = window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);

    // The header line of the full save is no command; the second file replaces
    // the first one's IP and leaves its merge mark on the row it did not name.
    EXPECT_EQ(GridRows(), (QStringList{"250123||IP=10.0.0.2;|", "250123|!|PORT=2000;|", "250123||APN=internet;|"}))
        << Log().toStdString();
    EXPECT_TRUE(Logged("Configuration file " + save + " opened"));
    EXPECT_TRUE(Logged("Unknown extension .TXT"));
    EXPECT_TRUE(Logged("Configuration file is empty"));
    EXPECT_TRUE(Logged("Error opening file " + missing));

    // The open command: cancelled, nothing at all; a file, merged.
    form->HistoryMemo->Lines().Clear();
    // An empty name is the scripted answer for a cancelled dialog.
    dialogs->OpenAnswers << QString();
    window->LoadZqcExecute();
    EXPECT_TRUE(LogLines().isEmpty());
    dialogs->OpenAnswers << WriteFile("more.zqc", "ID=5;\n");
    window->LoadZqcExecute();
    EXPECT_EQ(dialogs->Last(TDialogCall::OpenFile)->text, "Zendor Config (.zqc)|*.zqc");
    EXPECT_EQ(GridRows().last(), "250123||ID=5;|");
}

TEST_F(QueueWindowTest, RecognizeAppliesTheTerminalsValues)
{
    window->Queue().Append("250123", "", 3);
    window->Queue().Row(1).Device = "VERSION=JUNT-11.21;";
    window->Queue().Append("250123", "NOSUCHKEY=1;");
    // This row stands for a command already sent and waiting under query 501.
    window->Queue().Row(2).Tag = 501;
    window->Queue().Row(2).Status = "Sent";
    window->UpdateConfigClick();
    // The known key is marked Recognized and the unknown one gets a dash in place of its old
    // status.
    EXPECT_EQ(GridRows(), (QStringList{"250123|Recognized||VERSION=JUNT-11.21;", "250123|-|NOSUCHKEY=1;|"}));
    // The digits of 11.21 are taken together, giving 1121.
    EXPECT_EQ(form->FFirmwareNumber, 1121);
    // Recognizing changes the status but not the query number, so the row can still be followed to
    // its result.
    EXPECT_EQ(window->Queue().Row(2).Tag, 501);
}

TEST_F(QueueWindowTest, TheFormsSettingsFillTheQueue)
{
    window->Action7Execute();
    EXPECT_TRUE(Logged("Command list is completed")) << Log().toStdString();
    const TCommandQueue& q = window->Queue();
    // An assertion that ends the test, because the later steps read row 1 and would prove little
    // on a nearly empty queue.
    ASSERT_GT(q.Count(), 10);
    QStringList keys;
    for (int r = 1; r <= q.Count(); ++r) {
        EXPECT_FALSE(q.Row(r).Command.endsWith('$')) << q.Row(r).Command.toStdString();
        EXPECT_EQ(q.Row(r).Serial, "250123");
        keys << CommandKey(q.Row(r).Command);
    }
    // Filling twice changes nothing; duplicates of the terminal's values go.
    window->Action7Execute();
    // The second fill finds each key already queued, so the count stays equal to the number of
    // keys collected above.
    EXPECT_EQ(q.Count(), keys.size());
    // Row 1 now asks for just what the terminal already has. It is the one duplicate
    // Action8Execute removes, hence size - 1.
    window->Queue().Row(1).Device = q.Row(1).Command;
    window->Action8Execute();
    EXPECT_EQ(q.Count(), keys.size() - 1);
    window->Action9Execute();
    // Only the heading is left: Action9Execute empties the queue.
    EXPECT_EQ(window->CommandsGrid->RowCount(), 1);
}
