/*
 * Drives the server window's login against a fake configuration server and checks what comes of
 * it. Type fills in the fields, PrepareServer logs in and gives the server's entry or null, and
 * the tests then compare the entry, the requests the server recorded, the dialogs and the log. The
 * clock is moved by hand, so life times and time-outs pass without waiting. Where Negotiate is
 * tested, a factory set before the login supplies TFakeNegotiate, which writes into a
 * TNegotiateLog owned by the test. SetUp between two logins gives the second one a fresh window.
 */
#include "server_fixture.h"

#include <QTimer>

namespace {

// A stand-in for the system's Kerberos: tokens "leg-1", "leg-2", ... and the
// server's tokens it was given; Acquire fails on request.
struct TNegotiateLog {
    // One entry for each Step call, in order, so the size is also the number of the last leg.
    QList<QByteArray> Inputs;
    bool AcquireFails = false;
};

class TFakeNegotiate : public TNegotiateSource {
public:
    explicit TFakeNegotiate(TNegotiateLog& log) : FLog(log) {}
    // Status and message are filled in on success as well, so only the return value tells whether
    // there are credentials.
    bool Acquire(const TNegotiateLogin&, quint32* status, QString* message) override
    {
        *status = 0x80090308;
        *message = "no ticket";
        return !FLog.AcquireFails;
    }
    // The input is recorded before the size is read, which makes the first token "leg-1" and not
    // "leg-0". Step never fails or reports an end, so it is the server's answers or the client's
    // own limit that stop the exchange.
    bool Step(const QByteArray& input, QByteArray* output, quint32*, QString*) override
    {
        FLog.Inputs << input;
        *output = "leg-" + QByteArray::number(FLog.Inputs.size());
        return true;
    }

private:
    TNegotiateLog& FLog;
};

} // namespace

TEST_F(ServerWindowTest, BasicLoginListsAndSavesTheServerAndTheTokenIsReusedUntilItEnds)
{
    TFakeConfServer server;
    Type(server, server.Password);
    TConfServerEntry* entry = window->PrepareServer();
    ASSERT_NE(entry, nullptr) << Log().toStdString();
    EXPECT_EQ(entry->AccessToken, "access-1");
    EXPECT_EQ(entry->TokenLifeTime, 3600);
    EXPECT_EQ(window->edUserPass->Text(), QString());
    EXPECT_EQ(window->cbServerAddr->Items().ToStringList(), QStringList({"127.0.0.1"}));
    EXPECT_EQ(window->cbServerAddr->ItemIndex(), 0);
    EXPECT_TRUE(ServerList().contains("[SRV_127.0.0.1]")) << ServerList().constData();
    EXPECT_TRUE(Logged("Event 0: Life time: 3600"));
    const TFakeRequest& login = server.Requests.at(0);
    EXPECT_EQ(login.Headers.value("authorization"), "Basic " + QByteArray("engineer:Secr3t!pw").toBase64());
    EXPECT_EQ(login.Headers.value("content-type"), "application/x-www-form-urlencoded");

    // Reused up to its very end, renewed with the refresh token one moment later.
    clock.Advance(3600 * 1000);
    EXPECT_EQ(window->PrepareServer(), entry);
    EXPECT_EQ(server.Requests.size(), 1);
    // This makes 3,600,001 ms since the login against a life time of 3600 s, or 3,600,000 ms; the
    // call before, at exactly 3,600,000, still reused the token.
    clock.Advance(1);
    ASSERT_EQ(window->PrepareServer(), entry);
    ASSERT_EQ(server.Requests.size(), 2);
    EXPECT_EQ(server.Requests[1].Path, "refreshtoken");
    // Compared byte for byte, so the order of the two keys and the absence of spaces count too.
    EXPECT_EQ(server.Requests[1].Body, "{\"client_id\":\"engineer\",\"refresh_token\":\"refresh-2\"}");
    EXPECT_EQ(entry->AccessToken, "access-2");
    EXPECT_TRUE(Logged("Event 0: TokenGetTime=")) << Log().toStdString();

    // A later token request uses the port as the field shows it now.
    EXPECT_EQ(entry->Client->BaseUrl, QStringLiteral("https://127.0.0.1:%1").arg(server.Port()));
    EXPECT_EQ(entry->Client->Authorization, "Token access-2");
}

TEST_F(ServerWindowTest, TokenAnswersAndRefusalsAsTheLoginReadsThem)
{
    struct Case {
        const char* name;
        QByteArray expiresIn;
        QByteArray contentType;
        int lifeTime;
    };
    // A missing life time and an unreadable one differ: an empty value reads as 0, while "soon"
    // falls back to 3600. The last row shows that an answer need not be JSON to give up its token
    // and life time.
    const Case cases[] = {
        {"json number", "120", "application/json", 120},
        {"no lifetime", "", "application/json", 0},
        {"lifetime not a number", "soon", "application/json", 3600},
        {"form text", "90", "text/plain", 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TFakeConfServer server;
        server.ExpiresIn = c.expiresIn;
        server.TokenContentType = c.contentType;
        Type(server, server.Password);
        TConfServerEntry* entry = window->PrepareServer();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->TokenLifeTime, c.lifeTime);
        EXPECT_EQ(entry->AccessToken, "access-1");
    }

    // A refused refresh with no password typed sends no login and gives no server.
    SetUp();
    TFakeConfServer server;
    Type(server, server.Password);
    TConfServerEntry* entry = window->PrepareServer();
    ASSERT_NE(entry, nullptr);
    // The server now expects another refresh token than the one the entry holds. Clearing the
    // access token below forces the renewal without moving the clock.
    server.RefreshToken = "revoked";
    entry->AccessToken.clear();
    // The successful login emptied the password field, so there is nothing to fall back on once
    // the refresh is refused.
    EXPECT_EQ(window->PrepareServer(), nullptr);
    EXPECT_EQ(server.Count("gettoken"), 1);
    EXPECT_EQ(server.Count("refreshtoken"), 1);
    EXPECT_TRUE(entry->RefreshToken.isEmpty());
    EXPECT_TRUE(Logged("Event 0: Request resource \"refreshtoken\" returned HTTP error 400")) << Log().toStdString();
}

TEST_F(ServerWindowTest, AFailingNewServerIsNeitherListedNorSaved)
{
    TFakeConfServer server;
    Type(server, "wrong");
    EXPECT_EQ(window->PrepareServer(), nullptr);
    EXPECT_EQ(window->cbServerAddr->Items().Count(), 0);
    EXPECT_TRUE(ServerList().isEmpty());
    // Unlike after a successful login, the password stays in the field.
    EXPECT_EQ(window->edUserPass->Text(), "wrong");
    ASSERT_EQ(dialogs->Count(TDialogCall::Message), 1);
    EXPECT_TRUE(dialogs->Last(TDialogCall::Message)->text.startsWith("Make sure your username and domain are correct"));
    EXPECT_TRUE(dialogs->Last(TDialogCall::Message)->text.endsWith("Error Unauthorized"));

    // No serial or no address: nothing is sent.
    window->cbDevice->SetText("abc");
    EXPECT_EQ(window->PrepareServer(), nullptr);
    // The one request is still the refused login from above.
    EXPECT_EQ(server.Requests.size(), 1);
}

TEST_F(ServerWindowTest, AnUntrustedCertificateIsRefusedBeforeThePasswordGoesOut)
{
    TFakeConfServer server(false);
    Type(server, server.Password);
    EXPECT_EQ(window->PrepareServer(), nullptr);
    // The TLS handshake comes before any HTTP request, so a login stopped there leaves the
    // server's list empty.
    EXPECT_TRUE(server.Requests.isEmpty());
    EXPECT_EQ(wait.FStatusCode, -1);
    ASSERT_EQ(dialogs->Count(TDialogCall::ShowMessage), 1);
    EXPECT_TRUE(dialogs->Last(TDialogCall::ShowMessage)->text.startsWith("Error!\r\n"));
}

TEST_F(ServerWindowTest, RequestsEndByTheirStatus)
{
    TFakeConfServer server;
    Type(server, server.Password);
    TConfServerEntry* entry = window->PrepareServer();
    ASSERT_NE(entry, nullptr);
    struct Case {
        int status;
        const char* reason;
        int result;
        int statusAfter;
        int boxes;
    };
    // Any 2xx counts as success and is reported as 200, so 204 gives result 1 and status 200. The
    // others give result 2, but only 401 and 500 show a box, and 500 leaves -1 instead of its own
    // number.
    const Case cases[] = {
        {200, "OK", 1, 200, 0},           {201, "Created", 1, 200, 0},
        {204, "No Content", 1, 200, 0},   {302, "Found", 2, 302, 0},
        {401, "Unauthorized", 2, 401, 1}, {404, "Not Found", 2, 404, 0},
        {500, "Internal Server Error", 2, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Set only after the login, which needs a normal answer to give the entry whose address is
        // used below.
        server.ForcedStatus = c.status;
        server.ForcedReason = c.reason;
        server.Requests.clear();
        dialogs->Calls.clear();
        TRestRequest request;
        request.BaseUrl = entry->Client->BaseUrl;
        request.Resource = "data/getloginfo";
        EXPECT_EQ(wait.RunRequest(TWaitForm::M_REST_QUERY, request), c.result);
        EXPECT_EQ(wait.FStatusCode, c.statusAfter);
        EXPECT_EQ(dialogs->Calls.size(), c.boxes);
        EXPECT_EQ(server.Requests.size(), 1);   // a redirect is not followed
    }
    EXPECT_TRUE(Logged("Event 0: Request resource \"data/getloginfo\" returned HTTP error 404, Message \"Not Found\""));
}

TEST_F(ServerWindowTest, AServerThatDoesNotAnswerEndsTheRequestAtTheTimeOut)
{
    TFakeConfServer server;
    server.Silent = true;
    Type(server, server.Password);
    // Time runs out only once the request has reached the server.
    QTimer tick;
    // PrepareServer returns only when the request has ended, so the clock must be moved by a timer
    // that fires while it waits. One step of 30001 ms goes just past the limit of 30000.
    QObject::connect(&tick, &QTimer::timeout, [this, &server] {
        if (!server.Requests.isEmpty())
            clock.Advance(30001);
    });
    tick.start(10);
    EXPECT_EQ(window->PrepareServer(), nullptr);
    EXPECT_EQ(wait.FStatusCode, -1);
    EXPECT_EQ(server.Requests.size(), 1);
    EXPECT_TRUE(Logged("Event 1: The server did not answer within 30000 ms")) << Log().toStdString();
}

TEST_F(ServerWindowTest, NegotiateLegsRunWithoutABoxAndStopAfterFive)
{
    TNegotiateLog log;
    // The factory captures the log by reference, so log has to outlive each source made from it,
    // and resetting it later needs no new factory.
    SetNegotiateFactory([&log] { return std::make_unique<TFakeNegotiate>(log); });
    TFakeConfServer server;
    server.NegotiateLegs = 3;
    Type(server, QString());
    window->cbWinAuth->SetChecked(true);

    ASSERT_NE(window->PrepareServer(), nullptr) << Log().toStdString();
    ASSERT_EQ(server.Count("gettoken"), 3);
    EXPECT_EQ(server.Requests[0].Headers.value("authorization"), "Negotiate " + QByteArray("leg-1").toBase64());
    EXPECT_EQ(server.Requests[2].Headers.value("authorization"), "Negotiate " + QByteArray("leg-3").toBase64());
    ASSERT_EQ(log.Inputs.size(), 3);
    EXPECT_TRUE(log.Inputs[0].isEmpty());
    // The first step opens the exchange with nothing; from the second on, the input is the
    // server's answer to the leg before.
    EXPECT_EQ(log.Inputs[1], "server-challenge-leg-1-padding-padding");
    EXPECT_EQ(dialogs->Calls.size(), 0);
    // Three legs mean two answers of 401 that carry a challenge, then the one that lets the client
    // in.
    EXPECT_EQ(LogLines().filter("returned HTTP error 401").size(), 2);

    // A server that never finishes the exchange gets five legs and one box.
    SetUp();
    // Empties Inputs, so that the tokens count from "leg-1" again.
    log = {};
    TFakeConfServer looping;
    looping.NegotiateLoop = true;
    Type(looping, QString());
    window->cbWinAuth->SetChecked(true);
    EXPECT_EQ(window->PrepareServer(), nullptr);
    EXPECT_EQ(looping.Count("gettoken"), 5);
    EXPECT_EQ(wait.FStatusCode, 401);
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), 1);

    // Without credentials the password goes out over Basic.
    SetUp();
    dialogs->Calls.clear();
    log = {};
    log.AcquireFails = true;
    TFakeConfServer basic;
    Type(basic, basic.Password);
    // With a domain typed, Negotiate is tried before Basic, as the logged failure of Acquire
    // shows.
    window->edUserDomain->SetText("CORP");
    ASSERT_NE(window->PrepareServer(), nullptr);
    EXPECT_TRUE(basic.Requests[0].Headers.value("authorization").startsWith("Basic "));
    EXPECT_TRUE(Logged("Event 1: AcquireCredentialsHandle failed with 0x80090308")) << Log().toStdString();
}

TEST(AuthChallenges, EachChallengeOfTheHeaderLines)
{
    struct Case {
        QList<QByteArray> headers;   // values of WWW-Authenticate headers
        QStringList challenges;      // "scheme|rest"
    };
    // A comma separates challenges only outside quotes and only where a new scheme follows: the
    // charset parameter stays with Basic, while "negotiate  abc=" becomes a challenge with its
    // spelling kept and its extra space dropped. An escaped quote does not end the quoted text, a
    // line break separates like a new header, and a parameter with no scheme before it, such as
    // "realm=x", is dropped.
    const Case cases[] = {
        {{"Negotiate"}, {"Negotiate|"}},
        {{"Negotiate YII0eA==, Basic realm=\"conf\""}, {"Negotiate|YII0eA==", "Basic|realm=\"conf\""}},
        {{"Basic realm=\"a, negotiate b\", charset=\"UTF-8\", negotiate  abc="},
         {"Basic|realm=\"a, negotiate b\", charset=\"UTF-8\"", "negotiate|abc="}},
        {{"Basic realm=\"x\"", "Negotiate abc"}, {"Basic|realm=\"x\"", "Negotiate|abc"}},
        {{"Basic realm=\"q\\\"uote, d\"\nNegotiate t"}, {"Basic|realm=\"q\\\"uote, d\"", "Negotiate|t"}},
        {{", ,realm=x, Token"}, {"Token|"}},
    };
    for (const Case& c : cases) {
        TRestAnswer answer;
        // A header of another name must add nothing, and the lower-case name below must be found
        // all the same.
        answer.Headers << qMakePair(QByteArray("Content-Type"), QByteArray("text/plain"));
        for (const QByteArray& value : c.headers)
            answer.Headers << qMakePair(QByteArray("www-authenticate"), value);
        QStringList got;
        for (const TAuthChallenge& challenge : AuthChallenges(answer))
            got << challenge.Scheme + '|' + challenge.Rest;
        EXPECT_EQ(got, c.challenges) << c.headers.join(" / ").constData();
    }
}

// Repeated WWW-Authenticate headers reach the client joined into one line.
TEST_F(ServerWindowTest, NegotiateTakesItsOwnChallengeBesideBasic)
{
    TNegotiateLog log;
    SetNegotiateFactory([&log] { return std::make_unique<TFakeNegotiate>(log); });
    for (const bool basicFirst : {false, true}) {
        SetUp();
        log = {};
        TFakeConfServer server;
        server.NegotiateLegs = 3;
        // The comma inside the quoted realm would break a parser that splits the joined line at
        // each comma.
        server.OtherChallenge = "Basic realm=\"Zendor, configuration server\"";
        server.OtherChallengeFirst = basicFirst;
        Type(server, QString());
        window->cbWinAuth->SetChecked(true);
        ASSERT_NE(window->PrepareServer(), nullptr) << Log().toStdString();
        EXPECT_EQ(server.Count("gettoken"), 3);
        ASSERT_EQ(log.Inputs.size(), 3);
        EXPECT_EQ(log.Inputs[1], "server-challenge-leg-1-padding-padding");
        EXPECT_EQ(log.Inputs[2], "server-challenge-leg-2-padding-padding");
    }

    // A refused login offers a bare Negotiate and Basic: no further leg.
    SetUp();
    dialogs->Calls.clear();
    log = {};
    TFakeConfServer refusing;
    refusing.NegotiateAcceptor = [](const QByteArray&) { return TNegotiateReply{}; };
    refusing.OtherChallenge = "Basic realm=\"Zendor configuration server\"";
    Type(refusing, QString());
    window->cbWinAuth->SetChecked(true);
    EXPECT_EQ(window->PrepareServer(), nullptr);
    EXPECT_EQ(refusing.Count("gettoken"), 1);
    // Only the opening token was made, because a bare Negotiate brings no challenge to feed into
    // another step.
    EXPECT_EQ(log.Inputs.size(), 1);
    EXPECT_EQ(wait.FStatusCode, 401);
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), 1);
}
