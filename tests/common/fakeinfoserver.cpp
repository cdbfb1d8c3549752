/*
 * Answers HTTP requests on a loopback port from tables the test fills, and logs each parsed
 * request in Requests. The constructor does the wiring: a connection gets its own buffer,
 * readyRead fills it until the header block is complete, then one answer is chosen and written.
 * This all runs in Qt signal handlers, so the event loop must turn for a request to be served.
 */
#include "common/fakeinfoserver.h"

#include "core/services/inifile.h"
#include "core/services/programdir.h"

#include <QTcpSocket>
#include <memory>

TFakeInfoServer::TFakeInfoServer()
{
    connect(&FServer, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = FServer.nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                // A request can arrive in pieces: until the blank line after the headers is in,
                // the bytes stay in the shared buffer for the next readyRead.
                const int end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                TRequest request;
                const QList<QByteArray> lines = buffer->left(end).split('\n');
                // value() gives an empty array for a missing item, so a malformed first line
                // leaves Method or Path empty instead of asserting.
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.Method = first.value(0);
                request.Path = first.value(1);
                for (int i = 1; i < lines.size(); ++i) {
                    const int colon = lines[i].indexOf(':');
                    if (colon > 0)
                        request.Headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
                }
                buffer->clear();
                Requests << request;
                TAnswer answer;
                if (ForcedStatus)
                    answer = {ForcedStatus, "<html>error</html>"};
                else if (Answers.contains(request.Path))
                    answer = Answers.value(request.Path);
                else if (Files.contains(request.Path))
                    answer = {200, Files.value(request.Path)};
                else
                    answer = {404, "<html>Not Found</html>"};
                if (answer.Endless) {
                    // Fed as the client takes it, so the server itself stays small.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n");
                    // A chunk is whole copies of the body and just over 65536 bytes: a 3-byte body
                    // is repeated 21846 times, giving 65538.
                    const QByteArray chunk = answer.Body.isEmpty() ? QByteArray(65536, 'z')
                                                                    : answer.Body.repeated(1 + 65536 / answer.Body.size());
                    // Each drained write may queue another chunk, but only while fewer than four
                    // chunks wait, which bounds the memory used for a slow client.
                    connect(socket, &QTcpSocket::bytesWritten, socket, [socket, chunk] {
                        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * chunk.size())
                            socket->write(chunk);
                    });
                    socket->write(chunk);
                    return;
                }
                // With CutShort a 20-byte body is announced as 1020, so the client sees the
                // connection close 1000 bytes early.
                const qsizetype announced = answer.Body.size() + (answer.CutShort ? 1000 : 0);
                socket->write("HTTP/1.1 " + QByteArray::number(answer.Status) + (answer.Status == 200 ? " OK" : " Error")
                              + "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                              + QByteArray::number(announced) + "\r\n\r\n" + answer.Body);
                // Qt sends the queued bytes before it closes; disconnected then deletes the
                // socket.
                socket->disconnectFromHost();
            });
        }
    });
    // Port 0 lets the system pick a free port, which Port() reports.
    FServer.listen(QHostAddress::LocalHost, 0);
}

QString TFakeInfoServer::HostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(Port());
}

QList<QByteArray> TFakeInfoServer::RequestedPaths() const
{
    QList<QByteArray> paths;
    for (const TRequest& request : Requests)
        paths << request.Path;
    return paths;
}

QString TFakeInfoServer::Base() const
{
    return QStringLiteral("http://") + HostAndPort();
}

void UseInformationServer(const QString& hostAndPort)
{
    TIniFile ini(SettingsFilePath());
    ini.WriteString(QStringLiteral("SERVERS"), QStringLiteral("InfoServer"), hostAndPort);
    ini.UpdateFile();
}
