// The Negotiate login for real: the system's GSSAPI on both sides against a
// KDC of a realm made for the test.
#include "gssacceptor.h"
#include "server_fixture.h"
#include "throwawayrealm.h"

#include <QRandomGenerator>

// Two logins share one realm and one acceptor: the right password must get in by ticket, the wrong
// one must fail before there is a token.
TEST_F(ServerWindowTest, NegotiateLogsInThroughAKdcWithThePasswordAndAWrongPasswordGetsNoToken)
{
    TThrowawayRealm realm;
    if (!realm.Missing().isEmpty())
        GTEST_SKIP() << realm.Missing().toStdString();
    ASSERT_TRUE(realm.Running()) << realm.Error().toStdString();
    // Drawn anew for each run: 64 random bits in base 36 make up to 13 digits and lower-case
    // letters after "Pw-".
    const QString password = QStringLiteral("Pw-%1").arg(QRandomGenerator::system()->generate64(), 0, 36);
    ASSERT_TRUE(realm.AddUser("engineer", password)) << realm.Error().toStdString();
    ASSERT_TRUE(realm.AddService("HTTP/127.0.0.1")) << realm.Error().toStdString();
    // The service has to be in the keytab by now, as the acceptor acquires its credential on
    // construction.
    TGssAcceptor acceptor("HTTP@127.0.0.1", realm.Keytab());
    acceptor.Expected = QStringLiteral("engineer@ZD.TEST");

    // The server's own Basic password is another one: only Kerberos can let it in.
    TFakeConfServer server;
    server.Password = "not-the-kerberos-password";
    server.NegotiateAcceptor = [&acceptor](const QByteArray& token) { return acceptor.Accept(token); };
    Type(server, password);
    // Typed in lower case, while the accepted principal must carry the realm in capitals.
    window->edUserDomain->SetText("zd.test");
    TConfServerEntry* entry = window->PrepareServer();
    ASSERT_NE(entry, nullptr) << Log().toStdString() << "\nacceptor: " << acceptor.Refusal.toStdString();
    EXPECT_EQ(entry->AccessToken, "access-1");
    EXPECT_EQ(acceptor.Accepted, QStringList{"engineer@ZD.TEST"});
    // One request means that the first token was enough to finish the login.
    ASSERT_EQ(server.Count("gettoken"), 1);
    const QByteArray negotiate = server.Requests[0].Headers.value("authorization");
    EXPECT_TRUE(negotiate.startsWith("Negotiate ")) << negotiate.constData();
    EXPECT_EQ(dialogs->Calls.size(), 0);
    EXPECT_TRUE(ServerList().contains("[SRV_127.0.0.1]"));
    // The prefix "Negotiate " is 10 characters long, so mid(10) is the bare token.
    ExpectNotWrittenInClear({password.toUtf8(), negotiate.mid(10), QByteArray("access-1"), server.RefreshToken.toUtf8()});

    // A wrong password gets no ticket: the log says why, Basic is refused too,
    // and nothing is kept.
    SetUp();
    dialogs->Calls.clear();
    TFakeConfServer refusing;
    refusing.Password = server.Password;
    // The copied handler still leads to the first acceptor, so its list staying at one client
    // shows that nobody got in by ticket a second time.
    refusing.NegotiateAcceptor = server.NegotiateAcceptor;
    const QString wrong = "wrong-" + password;
    Type(refusing, wrong);
    window->edUserDomain->SetText("zd.test");
    EXPECT_EQ(window->PrepareServer(), nullptr);
    EXPECT_EQ(acceptor.Accepted.size(), 1);
    EXPECT_EQ(refusing.IssuedTokens, 0);
    EXPECT_EQ(window->cbServerAddr->Items().Count(), 0);
    EXPECT_TRUE(ServerList().isEmpty());
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), 1);
    EXPECT_TRUE(Logged("Event 1: AcquireCredentialsHandle failed with 0x00070000 (")) << Log().toStdString();
    // The single request already carries Basic: without a ticket there was no Negotiate leg to
    // send.
    ASSERT_EQ(refusing.Count("gettoken"), 1);
    EXPECT_TRUE(refusing.Requests[0].Headers.value("authorization").startsWith("Basic "));
    EXPECT_TRUE(Logged("Event 0: Request resource \"gettoken\" returned HTTP error 401")) << Log().toStdString();
    ExpectNotWrittenInClear({wrong.toUtf8(), password.toUtf8()});
}
