/*
 * Follows a version answer from raw bytes to what the user sees. The parser is first run alone on
 * a table of answers. Then hand-made files go to the report step, and last the whole check runs
 * against a fake HTTP server on this machine. The fixture shares one form across its tests, while
 * the recorded dialogs and caught addresses start afresh in each, and SetUp resets the form's
 * language and memo so that no test sees another's log.
 */
#include "common/fakeinfoserver.h"
#include "core/frame/gpsconfform.h"
#include "server/updates.h"
#include "server/versioncheck_form.h"
#include "vcl/dialogs_fake.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's browser: what would have been opened.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    // Found by its name through the meta-object when QDesktopServices calls the handler, so it
    // must stay a slot named as in SetUp and take one QUrl.
    void Open(const QUrl& url) { Opened << url; }
};

// Has to equal the form's window title, which the report step compares with; the first fixture
// test asserts this before it relies on it.
const QByteArray Current = "ZD.Paramix 3.4.3-r12";

class VersionCheckTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { form = new TGpsConfForm; }
    static void TearDownTestSuite()
    {
        delete form;
        form = nullptr;
    }
    void SetUp() override
    {
        // The expected messages are fixed texts, so the language is set before each test and not
        // left as the form last had it.
        form->FLanguage = 1;
        form->HistoryMemo->Lines().Clear();
        // Both schemes are caught because the tests offer http and https addresses; without a
        // handler openUrl would start the real browser.
        QDesktopServices::setUrlHandler("http", &browser, "Open");
        QDesktopServices::setUrlHandler("https", &browser, "Open");
    }
    void TearDown() override
    {
        // The catcher is destroyed with the fixture right after this, so the handlers are taken
        // off while it still exists.
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }
    // Looks for the part inside each memo line, so whatever stands around the message does not
    // matter; a text that spans two lines is not found.
    bool Logged(const QString& part) const
    {
        TStrings& memo = form->HistoryMemo->Lines();
        for (int i = 0; i < memo.Count(); ++i)
            if (memo[i].contains(part))
                return true;
        return false;
    }

    // Static because the suite-wide set-up makes it before any fixture object exists.
    static inline TGpsConfForm* form = nullptr;
    TScopedDialogs dialogs;
    TUrlCatcher browser;
};

} // namespace

TEST(VersionFile, TitleAndAddressAreReadAsTheLinesEnd)
{
    struct Case {
        QByteArray answer;
        bool read;
        QByteArray title;
        QByteArray address;
    };
    const QByteArray longTitle = "ZD.Paramix " + QByteArray(450, 'x');
    const Case cases[] = {
        {"ZD.Paramix 3.5.0\r\nhttps://zendor.example/paramix\r\n", true, "ZD.Paramix 3.5.0", "https://zendor.example/paramix"},
        {"ZD.Paramix 3.5.0\r\r\n\nhttp://zendor.example/p?v=3.5\r", true, "ZD.Paramix 3.5.0", "http://zendor.example/p?v=3.5"},
        {"ZD.Paramix 3.4.3-r12 \r\nhttp://zendor.example/\r\n", true, "ZD.Paramix 3.4.3-r12 ", "http://zendor.example/"},
        // LF alone ends no line: the title runs on and no address is left.
        {"ZD.Paramix 3.5.0\nhttp://zendor.example/\n", false, {}, {}},
        {"ZD.Paramix 3.5.0\r\n", false, {}, {}},
        {"Other tool 1.0\r\nhttp://zendor.example/\r\n", false, {}, {}},
        {"", false, {}, {}},
        // Only the first 511 bytes count: the address is cut there.
        {longTitle + "\r\nhttp://zendor.example/" + QByteArray(100, 'a'), true, longTitle,
         "http://zendor.example/" + QByteArray(511 - longTitle.size() - 2 - 22, 'a')},
        {longTitle + QByteArray(50, 'y') + "\r\nhttp://zendor.example/", false, {}, {}},
        // Addresses that are no plain web address never reach the opener.
        {"ZD.Paramix 3.5.0\r\nfile:///etc/passwd#http\r\n", false, {}, {}},
        {"ZD.Paramix 3.5.0\r\ncalc.exe http://x\r\n", false, {}, {}},
        {"ZD.Paramix 3.5.0\r\nhttp://zendor.example/ && rm -rf ~\r\n", false, {}, {}},
        {"ZD.Paramix 3.5.0\r\nhttp:///nohost\r\n", false, {}, {}},
        {"ZD.Paramix 3.5.0\r\njavascript:alert('http')\r\n", false, {}, {}},
        {"ZD.Paramix 3.5.0\r\nhttps://zendor.example/\"x\r\n", false, {}, {}},
    };
    for (const Case& c : cases) {
        const std::optional<TVersionFile> file = ParseVersionFile(c.answer);
        // Stops at the first wrong case and prints its answer; the text ends at the first NUL,
        // which none of the cases contains.
        ASSERT_EQ(file.has_value(), c.read) << c.answer.constData();
        if (file) {
            EXPECT_EQ(file->Title, c.title);
            EXPECT_EQ(file->Address, c.address);
        }
    }
}

TEST_F(VersionCheckTest, TheSameReleaseIsLoggedANewerOneOffered)
{
    ASSERT_EQ(form->windowTitle(), QString::fromLatin1(Current));
    ReportConfVersion(form, {Current, "https://zendor.example/paramix"});
    EXPECT_TRUE(Logged("The program has the current version"));
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), 0);

    // Any other title, a trailing blank included, is offered; No opens nothing.
    dialogs->MessageAnswers << IDNO << IDYES;
    // Takes the first queued answer, IDNO, so the question is asked but the browser list must stay
    // empty.
    ReportConfVersion(form, {Current + " ", "https://zendor.example/paramix"});
    ASSERT_EQ(dialogs->Count(TDialogCall::Message), 1);
    // The count asserted just above guarantees a call to point at; it is read before the next
    // report records another one.
    const TDialogCall* question = dialogs->Last(TDialogCall::Message);
    EXPECT_EQ(question->caption, "ZD.Paramix");
    EXPECT_EQ(question->text, "Your version of the program is outdated.\nDownload the latest version?");
    EXPECT_EQ(question->flags, MB_YESNO | MB_ICONWARNING);
    EXPECT_TRUE(browser.Opened.isEmpty());
    // Takes the second answer, IDYES. The list then holds this address alone, which also shows
    // that the refused offer opened nothing later.
    ReportConfVersion(form, {"ZD.Paramix 3.5.0", "https://zendor.example/paramix"});
    EXPECT_EQ(browser.Opened, QList<QUrl>{QUrl("https://zendor.example/paramix")});
}

TEST_F(VersionCheckTest, TheFileComesFromTheInformationServer)
{
    TFakeInfoServer server;
    server.Files[VersionFilePath] = "ZD.Paramix 3.5.0\r\nhttp://zendor.example/paramix\r\n";
    dialogs->MessageAnswers << IDYES;
    // Returns only when the check is over, so the request, the question and the opened address can
    // be examined at once.
    RunCheckConfVersion(form, server.Base());
    // Asserted, not just expected, because the lines below index the first request.
    ASSERT_EQ(server.Requests.size(), 1);
    EXPECT_EQ(server.Requests[0].Method, "GET");
    EXPECT_EQ(server.Requests[0].Path, VersionFilePath);
    EXPECT_EQ(server.Requests[0].Headers.value("user-agent"), "ZD.Paramix");
    EXPECT_EQ(server.Requests[0].Headers.value("pragma"), "no-cache");
    EXPECT_EQ(browser.Opened, QList<QUrl>{QUrl("http://zendor.example/paramix")});

    // An error page or no server at all: nothing is shown or logged.
    server.ForcedStatus = 404;
    RunCheckConfVersion(form, server.Base());
    RunCheckConfVersion(form, QStringLiteral("http://127.0.0.1:1"));
    // The one message is the question from the first check; the two failed checks added none.
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), 1);
    EXPECT_EQ(form->HistoryMemo->Lines().Count(), 0);

    // At start-up the check runs on its own thread against the configured server.
    server.ForcedStatus = 0;
    // Serves the title the form already has, so the check ends in a log line that can be waited
    // for and needs no dialog answer.
    server.Files[VersionFilePath] = Current + "\r\nhttp://zendor.example/paramix\r\n";
    // StartCheckConfVersion takes only the form, so the address has to be set before it is called.
    UseInformationServer(server.HostAndPort());
    StartCheckConfVersion(form);
    // The loop keeps this thread's events moving while the check works elsewhere. After ten
    // seconds it gives up, and the expectation below fails instead of the test hanging.
    const QDeadlineTimer deadline(10000);
    while (!Logged("The program has the current version") && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(Logged("The program has the current version"));
    // The first check, the one answered with 404 and the one at start-up; the check against port 1
    // went past this server.
    EXPECT_EQ(server.Requests.size(), 3);
}

// The version file is read up to its cap and no further: an answer past it,
// announced or endless, is refused with one line and nothing is asked.
TEST_F(VersionCheckTest, AnAnswerPastTheCapIsRefused)
{
    TFakeInfoServer server;
    const QByteArray file = "ZD.Paramix 3.5.0\r\nhttp://zendor.example/paramix\r\n";
    const QString line = "The information server's answer to /products/ZD_GSM/Paramix/version.key.txt is longer "
                         "than 65536 bytes and is refused";
    // Up to the cap the first 511 bytes count as ever.
    server.Files[VersionFilePath] = file + QByteArray(64 * 1024 - file.size(), ' ');
    // Only the first answer should be used. If a refused file led to a question after all, it
    // would take another one and show in the final count.
    dialogs->MessageAnswers << IDNO << IDNO << IDNO;
    RunCheckConfVersion(form, server.Base());
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), 1);
    // The first answer is 65537 bytes, one past the cap. The second has a body of just 49 bytes
    // but its last flag set, and must be refused with the same line.
    for (const TFakeInfoServer::TAnswer& answer :
         {TFakeInfoServer::TAnswer{200, file + QByteArray(64 * 1024 + 1 - file.size(), ' '), false, false},
          TFakeInfoServer::TAnswer{200, file, false, true}}) {
        // Emptied in each round, so the line compared below comes from this answer and not from
        // the one before.
        form->HistoryMemo->Lines().Clear();
        // Files still holds the accepted answer for the same path, so the test relies on the
        // server preferring Answers.
        server.Answers[VersionFilePath] = answer;
        RunCheckConfVersion(form, server.Base());
        // Compares the whole memo, so a second line of any kind would fail as well.
        EXPECT_EQ(form->HistoryMemo->Lines().Text().trimmed(), line);
    }
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), 1);
}

#include "version_check_test.moc"
