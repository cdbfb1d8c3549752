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
                const int end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                TRequest request;
                const QList<QByteArray> lines = buffer->left(end).split('\n');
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
                int status = ForcedStatus;
                QByteArray body;
                if (!status) {
                    status = Files.contains(request.Path) ? 200 : 404;
                    body = Files.value(request.Path, "<html>Not Found</html>");
                } else {
                    body = "<html>error</html>";
                }
                socket->write("HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error")
                              + "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        }
    });
    FServer.listen(QHostAddress::LocalHost, 0);
}

QString TFakeInfoServer::HostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(Port());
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
