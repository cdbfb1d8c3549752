/*
 * Answers HTTPS requests from an in-memory model of accounts, files and command queues, so that
 * client code can be run against real sockets and certificates. Serve collects the bytes of a
 * connection, cuts them into requests, records each in Requests and writes back what Answer
 * returns. Answer deals with a forced status first, then with login and token refresh, and asks
 * for the current access token before it looks at the data and command resources. Tests steer it
 * by changing the public fields between requests; those fields are read anew for each answer. The
 * certificates come from runs of the openssl tool, which must be on the path.
 */
#include "common/fakeconfserver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <bson/bson.h>
#include <gtest/gtest.h>

namespace {

// Blocks for up to 30 seconds. A failed run is recorded as a non-fatal test failure and the caller
// goes on, so later steps may find their files absent.
void Openssl(const QString& dir, const QStringList& args)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        ADD_FAILURE() << "openssl " << args.join(' ').toStdString() << ": " << p.readAllStandardError().toStdString();
}

// A file that cannot be opened gives an empty array, from which Qt builds a null certificate or
// key.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes a self-signed CA, then a server key with a signing request, then signs that request with
// the CA. The files vanish with the temporary directory on return, so the results are loaded into
// memory first.
TTestPki MakePki()
{
    QTemporaryDir dir;
    const QString d = dir.path();
    // With -nodes the private keys are written unencrypted, so neither openssl nor QSslKey needs a
    // passphrase.
    const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    Openssl(d, QStringList{"req", "-x509"} + ec + QStringList{"-keyout", "ca.key", "-out", "ca.crt", "-days", "2", "-subj", "/CN=Test CA",
                                                              "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign"});
    Openssl(d, QStringList{"req"} + ec + QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"});
    // The names a client checks the host against are given at signing time through this file; the
    // request itself carries just a subject.
    QFile ext(d + "/ext.cnf");
    if (ext.open(QIODevice::WriteOnly))
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n");
    // Closing flushes the text to disk before openssl, a separate process, reads it.
    ext.close();
    Openssl(d, {"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                "server.crt", "-days", "2", "-extfile", "ext.cnf"});
    TTestPki pki;
    pki.Ca = QSslCertificate(ReadAll(d + "/ca.crt"));
    pki.Server = QSslCertificate(ReadAll(d + "/server.crt"));
    pki.ServerKey = QSslKey(ReadAll(d + "/server.key"), QSsl::Ec);
    return pki;
}

QByteArray Json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Wraps the content as the one file of one device. Each nested document or array must be ended,
// innermost first, before its parent is used again; array elements are keyed by their index as
// text, here "0".
QByteArray FileBson(const QByteArray& content)
{
    bson_t doc = BSON_INITIALIZER, devices, device, files, file;
    BSON_APPEND_UTF8(&doc, "status", "ok");
    BSON_APPEND_ARRAY_BEGIN(&doc, "devices", &devices);
    BSON_APPEND_DOCUMENT_BEGIN(&devices, "0", &device);
    BSON_APPEND_INT32(&device, "device_id", 250123);
    BSON_APPEND_UTF8(&device, "result", "ok");
    BSON_APPEND_ARRAY_BEGIN(&device, "datafiles", &files);
    BSON_APPEND_DOCUMENT_BEGIN(&files, "0", &file);
    BSON_APPEND_UTF8(&file, "date", "x");
    BSON_APPEND_BINARY(&file, "content", BSON_SUBTYPE_BINARY, reinterpret_cast<const uint8_t*>(content.constData()),
                       uint32_t(content.size()));
    bson_append_document_end(&files, &file);
    bson_append_array_end(&device, &files);
    bson_append_document_end(&devices, &device);
    bson_append_array_end(&doc, &devices);
    // The bytes are copied out because bson_destroy frees the buffer they lie in.
    QByteArray bytes(reinterpret_cast<const char*>(bson_get_data(&doc)), int(doc.len));
    bson_destroy(&doc);
    return bytes;
}

} // namespace

// Each set is built on the first call that needs it, so a run that never passes false does not
// spend time on the second.
const TTestPki& TestPki(bool trusted)
{
    static const TTestPki good = MakePki();
    if (trusted)
        return good;
    static const TTestPki other = MakePki();
    return other;
}

TFakeConfServer::TFakeConfServer(bool trustedCertificate)
{
    const TTestPki& pki = TestPki(trustedCertificate);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setLocalCertificate(pki.Server);
    ssl.setPrivateKey(pki.ServerKey);
    ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
    FServer.setSslConfiguration(ssl);
    // One signal may stand for several waiting connections, so the queue is drained. QSslServer
    // queues QSslSocket objects, which makes the downcast valid.
    connect(&FServer, &QSslServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* s = FServer.nextPendingConnection())
            Serve(static_cast<QSslSocket*>(s));
    });
    // Port 0 lets the system choose a free port, which Port() then reports, so servers can run
    // side by side.
    FServer.listen(QHostAddress::LocalHost, 0);
}

// Paths are compared without the leading slash. A request being answered is already counted, since
// Serve records it before calling Answer.
int TFakeConfServer::Count(const QByteArray& path) const
{
    int n = 0;
    for (const auto& r : Requests)
        n += r.Path == path;
    return n;
}

void TFakeConfServer::Serve(QSslSocket* socket)
{
    // Shared with the lambda below, so unread bytes last from one readyRead to the next for as
    // long as the connection does.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        // One read may bring part of a request or several at once; the loop runs until no complete
        // request is left.
        for (;;) {
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            TFakeRequest request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.Method = first.value(0);
            request.Path = first.value(1).mid(1);
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.Headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            const int length = request.Headers.value("content-length").toInt();
            // The body has not fully arrived: nothing is removed, and the next read parses the
            // headers again. With the headers ending at 100 and a length of 20, it waits for 124
            // bytes.
            if (buffer->size() < end + 4 + length)
                return;
            request.Body = buffer->mid(end + 4, length);
            buffer->remove(0, end + 4 + length);
            Requests << request;
            // The request is already recorded and taken from the buffer, so a test can count it
            // while the client waits on an open connection.
            if (Silent)
                return;
            const TFakeAnswer a = Answer(request);
            QByteArray out = "HTTP/1.1 " + QByteArray::number(a.Status) + ' ' + a.Reason + "\r\n";
            for (const auto& h : a.Headers)
                out += h.first + ": " + h.second + "\r\n";
            if (!a.ContentType.isEmpty())
                out += "Content-Type: " + a.ContentType + "\r\n";
            out += "Content-Length: " + QByteArray::number(a.Body.size()) + "\r\n\r\n" + a.Body;
            socket->write(out);
        }
    });
}

// Replaces both tokens. The counter goes up first because AccessToken() is derived from it: on a
// new server the first call gives access-1 and refresh-2, and refresh-1 stops working.
TFakeAnswer TFakeConfServer::Tokens()
{
    ++IssuedTokens;
    TFakeAnswer a;
    QJsonObject o{{"access_token", AccessToken()}, {"refresh_token", QStringLiteral("refresh-%1").arg(IssuedTokens + 1)}};
    RefreshToken = o.value("refresh_token").toString();
    if (!ExpiresIn.isEmpty()) {
        bool number = false;
        const int seconds = ExpiresIn.toInt(&number);
        // Text that is not a number is sent as a JSON string, which lets a test offer a malformed
        // lifetime.
        o.insert("expires_in", number ? QJsonValue(seconds) : QJsonValue(QString::fromLatin1(ExpiresIn)));
    }
    a.ContentType = TokenContentType;
    if (TokenContentType == "application/json")
        a.Body = Json(o);
    else
        a.Body = "access_token=" + o.value("access_token").toString().toUtf8() + "&expires_in=" + ExpiresIn
                 + "&refresh_token=" + RefreshToken.toUtf8();
    return a;
}

TFakeAnswer TFakeConfServer::Answer(const TFakeRequest& request)
{
    TFakeAnswer a;
    if (ForcedStatus) {
        a.Status = ForcedStatus;
        a.Reason = ForcedReason;
        if (ForcedStatus == 302)
            a.Headers << qMakePair(QByteArray("Location"), QByteArray("https://127.0.0.1:1/elsewhere"));
        return a;
    }
    const QByteArray auth = request.Headers.value("authorization");
    // Fills in the 401 in the shared answer. The second challenge is added for gettoken alone, at
    // index 0 or 1 around the one just appended.
    auto unauthorized = [this, &a, &request](const QByteArray& challenge) {
        a.Status = 401;
        a.Reason = "Unauthorized";
        a.Headers << qMakePair(QByteArray("WWW-Authenticate"), challenge);
        if (!OtherChallenge.isEmpty() && request.Path == "gettoken")
            a.Headers.insert(OtherChallengeFirst ? 0 : 1, qMakePair(QByteArray("WWW-Authenticate"), OtherChallenge));
        return a;
    };
    if (request.Path == "gettoken") {
        if (auth.startsWith("Negotiate ") && NegotiateAcceptor) {
            const TNegotiateReply leg = NegotiateAcceptor(QByteArray::fromBase64(auth.mid(10).trimmed()));
            const QByteArray challenge = leg.Token.isEmpty() ? QByteArray("Negotiate") : "Negotiate " + leg.Token.toBase64();
            // A refused exchange and an unfinished one both give 401; they differ for the client
            // in the token the acceptor supplied, if there is one.
            if (!leg.Accepted || !leg.Complete)
                return unauthorized(challenge);
            a = Tokens();
            // The acceptor's last token travels with the success answer, so the client can finish
            // its side of the exchange.
            if (!leg.Token.isEmpty())
                a.Headers << qMakePair(QByteArray("WWW-Authenticate"), challenge);
            return a;
        }
        if (auth.startsWith("Negotiate ")) {
            // The current request is included. With NegotiateLegs at 2 on a new server, a first
            // Negotiate request counts 1 and gets 401, the second counts 2 and gets the tokens.
            const int legs = Count("gettoken");
            if (NegotiateLoop || legs < NegotiateLegs)
                return unauthorized("Negotiate " + QByteArray("server-challenge-leg-") .append(QByteArray::number(legs)).append("-padding-padding").toBase64());
            return Tokens();
        }
        if (auth == "Basic " + (User + ':' + Password).toUtf8().toBase64())
            return Tokens();
        return unauthorized("Basic realm=\"conf\"");
    }
    if (request.Path == "refreshtoken") {
        const QJsonObject body = QJsonDocument::fromJson(request.Body).object();
        if (body.value("refresh_token").toString() == RefreshToken && body.value("client_id").toString() == User)
            return Tokens();
        a.Status = 400;
        a.Reason = "Bad Request";
        return a;
    }
    // The token must be the latest one issued, so raising IssuedTokens makes a client's token
    // stale.
    if (auth != "Token " + AccessToken().toUtf8())
        return unauthorized("Token");
    const QJsonObject body = QJsonDocument::fromJson(request.Body).object();
    // Only the first device is read. A missing or malformed body gives an empty object here, not
    // an error.
    const QJsonObject device = body.value("devices").toArray().at(0).toObject();
    if (request.Path == "data/getloginfo") {
        QJsonArray files;
        for (const TFakeFile& f : Files)
            files.append(QJsonObject{{"date", f.Date}});
        QJsonObject answer{{"device_id", device.value("device_id").toInt()}, {"result", Result}};
        if (Result == "ok")
            answer.insert("datafiles", files);
        a.ContentType = "application/json";
        a.Body = Json(QJsonObject{{"devices", QJsonArray{answer}}});
        return a;
    }
    if (request.Path == "data/getlog") {
        const QString date = device.value("datafiles").toArray().at(0).toObject().value("date").toString();
        QByteArray content;
        // Dates match on their first 19 characters, so 2024-05-03T09:30:00.000 finds
        // 2024-05-03T09:30:00. The last match wins; without one the content stays empty and the
        // answer is still ok.
        for (const TFakeFile& f : Files)
            if (f.Date.left(19) == date.left(19))
                content = f.Content;
        if (BsonAsJson) {
            a.ContentType = "application/json";
            a.Body = "{}";
            return a;
        }
        a.ContentType = "application/bson";
        // The size is passed because the text holds zero bytes. Its length prefix claims 48 bytes
        // where 12 follow in all, so a BSON reader must reject it.
        a.Body = BsonGarbage ? QByteArray("\x30\x00\x00\x00\x04garbage", 12) : FileBson(content);
        return a;
    }
    if (request.Path == "devices/add/commandrequest") {
        QJsonObject answer{{"result", CommandResult}, {"query_id", NextQueryId}};
        if (CommandResult == "ok") {
            QJsonArray echoed;
            // Creates the entry even when no commands come, so the id is known to later status
            // requests. A refused request stores nothing and leaves NextQueryId unchanged.
            QList<TFakeCommand>& queued = Queries[NextQueryId];
            for (const QJsonValue& c : device.value("commands").toArray()) {
                queued << TFakeCommand{c.toObject().value("command").toString()};
                echoed.append(QJsonObject{{"command", c.toObject().value("command")}, {"result", "ok"}});
            }
            answer.insert("commands", echoed);
            ++NextQueryId;
        }
        a.ContentType = "application/json";
        a.Body = Json(QJsonObject{{"devices", QJsonArray{answer}}});
        return a;
    }
    if (request.Path == "devices/get/commandrequeststatus") {
        QJsonObject answer{{"device_id", device.value("device_id").toInt()}, {"result", StatusResult}};
        QJsonArray queries;
        for (const QJsonValue& q : device.value("queries").toArray()) {
            const int id = q.toObject().value("query_id").toInt();
            // An unknown id gets its own not_found entry and the remaining ids are still answered.
            if (!Queries.contains(id)) {
                queries.append(QJsonObject{{"query_id", id}, {"result", "not_found"}});
                continue;
            }
            QJsonArray commands;
            for (const TFakeCommand& c : Queries.value(id)) {
                QJsonObject o{{"query", c.Query}, {"status", c.Status}, {"result", c.Result}};
                // Result starts as "ok" while a command is still waiting, so the status must be
                // checked too before a reply is sent.
                if (c.Status == "completed" && (c.Result == "ok" || c.Result == "reject")) {
                    o.insert("reply", c.Reply);
                    o.insert("reply_date", "2024-05-03T09:30:00.000");
                }
                commands.append(o);
            }
            queries.append(QJsonObject{{"query_id", id}, {"result", "ok"}, {"commands", commands}});
        }
        if (StatusResult == "ok")
            answer.insert("queries", queries);
        a.ContentType = "application/json";
        a.Body = Json(QJsonObject{{"devices", QJsonArray{answer}}});
        return a;
    }
    // Reached with a valid token and an unknown path; without the token the answer was 401 above.
    a.Status = 404;
    a.Reason = "Not Found";
    return a;
}
