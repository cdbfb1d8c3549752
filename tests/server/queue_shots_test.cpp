// Pictures of the server window's command queue with rows in each state, in
// both languages, for review (scripts/screenshots).
#include "common/pageshot.h"
#include "server_fixture.h"

// Sends four commands to the fake server, scripts three of their answers, adds a fifth row by hand
// and saves the grid as one picture per language. The folder is checked first, so without one
// nothing is sent.
TEST_F(ServerWindowTest, CommandQueueScreenshots)
{
    const QString dir = PageShotFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "ZD_PAGE_SHOTS names no folder";
    TFakeConfServer server;
    Type(server, server.Password);
    window->resize(1262, 693);
    window->show();
    for (const char* c : {"IP=10.0.0.1;", "PORT=2000;", "APN=internet;", "SMSPHONE=+70000000000;"})
        window->Queue().Append(QString::number(server.Serial), c);
    window->SendCommandsClick();
    QList<TFakeConfServer::TFakeCommand>& sent = server.Queries[501];
    // The send above fills the list under 501, so the answers are scripted after it and before the
    // refresh that reads them.
    sent[0] = {"IP=10.0.0.1;", "completed", "ok", "IP=10.0.0.1;"};
    sent[1] = {"PORT=2000;", "completed", "reject", "PORT=1;"};
    sent[2].Status = "waiting_for_device";
    window->RefreshClick();
    window->Queue().Append(QString::number(server.Serial), "ID=5;");
    // Rows count from 1: this is the row just appended.
    window->Queue().Row(5).Device = "ID=4;";
    window->ShowQueue();

    for (int language : {0, 1}) {
        ShowLanguage(*form, language);
        window->ShowQueue();
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().save(
            QStringLiteral("%1/LoadFromServer_queue_%2.png").arg(dir, language == 0 ? "ru" : "en")));
    }
}
