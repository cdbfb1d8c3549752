#pragma once
// A configuration server on 127.0.0.1 for the tests: HTTPS with a certificate
// from a test CA made at run time by the openssl tool, token login (Basic and a
// Negotiate stand-in), token refresh, the file list and the download, and
// switches for faults.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// A CA and a server certificate for 127.0.0.1 signed by it.
struct TTestPki {
    QSslCertificate Ca;
    QSslCertificate Server;
    QSslKey ServerKey;
};
// Made once per test process; trusted = false gives a second, unrelated CA.
const TTestPki& TestPki(bool trusted = true);

struct TFakeRequest {
    QByteArray Method;
    QByteArray Path;       // without the leading "/"
    QMap<QByteArray, QByteArray> Headers;   // names lower-cased
    QByteArray Body;
};

struct TFakeAnswer {
    int Status = 200;
    QByteArray Reason = "OK";
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray ContentType;
    QByteArray Body;
};

// One Negotiate leg as a real acceptor answers it.
struct TNegotiateReply {
    bool Accepted = false;   // false: the exchange is refused
    bool Complete = false;   // the client is known: the tokens go out
    QByteArray Token;        // for the client; may be empty
};

struct TFakeFile {
    QString Date;          // as listed
    QByteArray Content;
};

class TFakeConfServer : public QObject {
public:
    explicit TFakeConfServer(bool trustedCertificate = true);
    quint16 Port() const { return FServer.serverPort(); }

    // Accounts and tokens.
    QString User = "engineer";
    QString Password = "Secr3t!pw";
    QString RefreshToken = "refresh-1";
    QByteArray ExpiresIn = "3600";     // empty: no "expires_in" in the answer
    QByteArray TokenContentType = "application/json";
    int NegotiateLegs = 2;             // gettoken answers 401 until this many Negotiate legs came
    bool NegotiateLoop = false;        // every Negotiate leg gets 401 with a token
    int IssuedTokens = 0;
    // Set: the Negotiate legs go to it (the client's token in, the reply out)
    // in place of the stand-in above.
    std::function<TNegotiateReply(const QByteArray& token)> NegotiateAcceptor;
    // Set: every 401 of gettoken offers this challenge as well, in a
    // WWW-Authenticate header of its own (before the other when first).
    QByteArray OtherChallenge;
    bool OtherChallengeFirst = false;

    // Files of the one terminal.
    int Serial = 250123;
    QString Result = "ok";
    QList<TFakeFile> Files;
    bool BsonGarbage = false;
    bool BsonAsJson = false;           // the download answered as JSON

    // The command queue of the one terminal: each accepted command request
    // gets the next query id and its commands wait for the terminal until a
    // test moves them on.
    struct TFakeCommand {
        QString Query;
        QString Status = "waiting_for_device";
        QString Result = "ok";
        QString Reply;
    };
    QMap<int, QList<TFakeCommand>> Queries;
    int NextQueryId = 501;
    QString CommandResult = "ok";      // the add request's result word
    QString StatusResult = "ok";       // the status request's result word

    // Faults for the next answers (any resource): a fixed status, or no answer.
    int ForcedStatus = 0;
    QByteArray ForcedReason;
    bool Silent = false;

    QList<TFakeRequest> Requests;
    QString AccessToken() const { return QStringLiteral("access-%1").arg(IssuedTokens); }
    int Count(const QByteArray& path) const;

private:
    TFakeAnswer Answer(const TFakeRequest& request);
    TFakeAnswer Tokens();
    void Serve(QSslSocket* socket);

    QSslServer FServer;
};
