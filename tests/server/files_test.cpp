/*
 * Checks how the server window lists, downloads and decodes configuration files, against a fake
 * server that holds three of them. The tests type the login, click the window's buttons, and then
 * compare the list, the file data, the log and the message boxes with the requests the server
 * recorded. Most begin with a download that works, so that a later empty result can be told from
 * one that was never filled.
 */
#include "server/serverdata.h"
#include "server_fixture.h"

#include <QDateTime>

namespace {

// The newest file stands in the middle, so taking the first or the last entry instead of comparing
// dates would be noticed. Two files share a day and differ only in time.
QList<TFakeFile> ThreeFiles()
{
    return {{"2024-05-01T08:00:00.000", "VERSION=BRIX-7.3;"},
            {"2024-05-03T09:30:00.250", "VERSION=JUNT-11.21;"},
            {"2024-05-03T07:15:00.000", "VERSION=DURM-7.3;"}};
}

} // namespace

TEST(ServerDate, ReadsTheServersDateTexts)
{
    const double may3 = DaysFromDateTime(QDateTime(QDate(2024, 5, 3), QTime(9, 30, 0, 250)));
    struct Case {
        const char* text;
        double value;
    };
    // A positive offset is added to the time: 09:30 with +02:30 gives 12:00. A negative one leaves
    // it unchanged. Texts without seconds, with a day that doesn't exist or with hour 24 give 0,
    // the value for a date that can't be read.
    const Case cases[] = {
        {"2024-05-03T09:30:00.250", may3},
        {"2024-05-03T09:30:00.250 +02:30", may3 + 2 / 24.0 + 30 / 1440.0},
        {"2024-05-03T09:30:00.250 -02:00", may3},
        {"2024-05-03T09:30:00", DaysFromDateTime(QDateTime(QDate(2024, 5, 3), QTime(9, 30)))},
        {"2024-05-03T09:30", 0},
        {"2024-02-30T09:30:00", 0},
        {"2024-05-03T24:00:00", 0},
        {"", 0},
    };
    // The values are days, so 1e-9 is under a tenth of a millisecond and a lost fraction of 250 ms
    // would fail.
    for (const Case& c : cases)
        EXPECT_NEAR(ParseServerDate(c.text), c.value, 1e-9) << c.text;
    EXPECT_TRUE(DateTimeToIso(may3).startsWith("2024-05-03T09:30:00.250")) << DateTimeToIso(may3).toStdString();
}

TEST_F(ServerWindowTest, TheFileListShowsEachFileByItsDay)
{
    TFakeConfServer server;
    server.Files = ThreeFiles();
    Type(server, server.Password);
    window->btnGetAllClick();
    QTreeWidget& list = *window->lvConfFiles;
    // Stops the test here if rows are missing, since topLevelItem returns null for them and the
    // next lines use it directly.
    ASSERT_EQ(list.topLevelItemCount(), 3) << Log().toStdString();
    EXPECT_EQ(list.topLevelItem(1)->text(0), "2024-05-03");
    EXPECT_EQ(list.topLevelItem(2)->text(0), "2024-05-03");
    EXPECT_EQ(list.topLevelItem(2)->text(1), "2024-05-03T07:15:00.000");
    const TFakeRequest& request = server.Requests.last();
    EXPECT_EQ(request.Headers.value("authorization"), "Token access-1");
    EXPECT_EQ(request.Body, "{\"devices\":[{\"device_id\":250123,\"include_real_id\":true}]}");

    // A refusal by the server is reported with its word and lists nothing.
    for (const char* result : {"no_files", "surprise"}) {
        server.Result = result;
        // Cleared for each refusal so that the single box counted below belongs to this click.
        dialogs->Calls.clear();
        window->btnGetAllClick();
        EXPECT_EQ(list.topLevelItemCount(), 0);
        ASSERT_EQ(dialogs->Count(TDialogCall::ShowMessage), 1);
        // The known word "no_files" is shown as it came, while an unknown one such as "surprise"
        // is replaced by "Error".
        EXPECT_EQ(dialogs->Last(TDialogCall::ShowMessage)->text,
                  QStringLiteral("Error!\r\n") + (server.Result == "no_files" ? "no_files" : "Error"));
    }
}

TEST_F(ServerWindowTest, TheNewestFileIsDownloadedAndItsRecordsDecode)
{
    TFakeConfServer server;
    server.Files = ThreeFiles();
    Type(server, server.Password);
    window->btnGetAllClick();
    // A selected row plays no part in taking the newest file.
    window->lvConfFiles->setCurrentItem(window->lvConfFiles->topLevelItem(0));
    window->btnGetLastClick();
    // The length of 20 takes in the terminating zero: the text has 19 characters and the file data
    // keeps the zero after it.
    EXPECT_EQ(window->FileData(), QByteArray("VERSION=JUNT-11.21;", 20)) << Log().toStdString();
    const TFakeRequest& download = server.Requests.last();
    EXPECT_EQ(download.Path, "data/getlog");
    EXPECT_EQ(download.Headers.value("accept"), "application/bson");
    // Only the beginning is compared; what follows the milliseconds in the date is left open.
    EXPECT_TRUE(download.Body.startsWith(
        "{\"devices\":[{\"device_id\":250123,\"include_real_id\":true,\"datafiles\":[{\"date\":\"2024-05-03T09:30:00.250"))
        << download.Body.constData();
    // The file's records become the terminal's values of the queue.
    ASSERT_EQ(window->Queue().Count(), 1);
    EXPECT_EQ(window->CommandsGrid->Cells(3, 1), "VERSION=JUNT-11.21;");

    const QByteArray& data = window->FileData();
    // One byte less than the data, so that the terminating zero doesn't reach the parser.
    ASSERT_TRUE(form->ApplyConfigText(std::string_view(data.constData(), size_t(data.size() - 1))));
    EXPECT_EQ(form->FFirmwareNumber, 1121);

    // The chosen row's file, by a double click.
    window->lvConfFilesDblClick();
    // Row 0 is still the current one, so the double click replaces the newest file with the
    // oldest: 17 characters and the zero.
    EXPECT_EQ(window->FileData(), QByteArray("VERSION=BRIX-7.3;", 18));
}

TEST_F(ServerWindowTest, ADownloadThatFailsOrIsNoBsonHandsNothingOver)
{
    TFakeConfServer server;
    server.Files = ThreeFiles();
    Type(server, server.Password);
    window->btnGetAllClick();
    window->lvConfFiles->setCurrentItem(window->lvConfFiles->topLevelItem(0));
    window->btnOkClick();
    // Without data from a good download, the empty results below would prove nothing.
    ASSERT_FALSE(window->FileData().isEmpty());

    server.BsonGarbage = true;
    window->btnOkClick();
    EXPECT_TRUE(window->FileData().isEmpty());
    EXPECT_TRUE(Logged("Event 1: The answer is not a valid BSON document")) << Log().toStdString();

    server.BsonGarbage = false;
    server.BsonAsJson = true;
    window->btnGetLastClick();
    EXPECT_TRUE(window->FileData().isEmpty());

    // No date that reads: nothing is downloaded.
    server.Files = {{"yesterday", "VERSION=BRIX-7.3;"}};
    // Only download requests are counted, so a click that asks for the list again doesn't disturb
    // the comparison.
    const int before = server.Count("data/getlog");
    window->btnGetLastClick();
    EXPECT_EQ(server.Count("data/getlog"), before);
}

TEST_F(ServerWindowTest, NoPasswordOrTokenIsWrittenInClear)
{
    TFakeConfServer server;
    server.Files = ThreeFiles();
    Type(server, server.Password);
    window->btnGetLastClick();
    ASSERT_FALSE(window->FileData().isEmpty());
    // Both checks make sure that a login and a download took place and the server was remembered;
    // otherwise the search for clear secrets could pass with nothing written.
    ASSERT_FALSE(ServerList().isEmpty());
    ExpectNotWrittenInClear({server.Password.toUtf8(), QByteArray("access-1"), server.RefreshToken.toUtf8()});
}

TEST_F(ServerWindowTest, WithoutATerminalOrAServerOrAFileTheLogSaysSo)
{
    TFakeConfServer server;
    server.Files = ThreeFiles();
    struct Case {
        int language;
        const char* noDevice;
        const char* noServer;
        const char* notDownloaded;
    };
    const Case cases[] = {
        {0, "Событие 1: Не выбран прибор: введите серийный номер прибора",
         "Событие 1: Не выбран сервер: введите адрес сервера или выберите его из списка",
         "Событие 0: Файл конфигурации не загружен"},
        {1, "Event 1: No device is chosen: type the device serial number",
         "Event 1: No server is chosen: type the server address or choose it from the list",
         "Event 0: The configuration file was not downloaded"},
    };
    for (const Case& c : cases) {
        form->FLanguage = c.language;
        SetUp();
        dialogs->Calls.clear();
        server.Requests.clear(); // the last case's download asked it
        window->btnGetLastClick();
        EXPECT_EQ(LogLines().last(), c.noDevice) << Log().toStdString();
        // Only the device is filled in, so the next click gets past that check and stops at the
        // missing server.
        window->cbDevice->SetText(QString::number(server.Serial));
        window->btnGetLastClick();
        EXPECT_EQ(LogLines().last(), c.noServer) << Log().toStdString();
        // Each shows the box of a failed request.
        ASSERT_EQ(dialogs->Count(TDialogCall::ShowMessage), 2);
        // section drops the text up to the first ": " and keeps the rest, later colons included,
        // so the box shows the log line without its "Event 1" prefix.
        EXPECT_EQ(dialogs->Last(TDialogCall::ShowMessage)->text,
                  QString::fromUtf8(c.language == 0 ? "Ошибка!\r\n" : "Error!\r\n")
                      + QString::fromUtf8(c.noServer).section(": ", 1));
        EXPECT_TRUE(server.Requests.isEmpty());

        // A download the server fails.
        Type(server, server.Password);
        window->btnGetAllClick();
        window->lvConfFiles->setCurrentItem(window->lvConfFiles->topLevelItem(0));
        // Set after the list has arrived, so that the download alone fails. It goes back to 0
        // afterwards because the next language needs a working list again.
        server.ForcedStatus = 404;
        server.ForcedReason = "Not Found";
        window->btnOkClick();
        server.ForcedStatus = 0;
        EXPECT_EQ(LogLines().last(), c.notDownloaded) << Log().toStdString();
        EXPECT_TRUE(window->FileData().isEmpty());
    }
    // Back to English, the language of the log texts that other tests here compare.
    form->FLanguage = 1;
}
