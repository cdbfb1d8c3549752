#pragma once
// A plain-HTTP information server on 127.0.0.1 for the tests: serves the
// bodies it is given by path, 404 for any other, and records what was asked.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTcpServer>

class TFakeInfoServer : public QObject {
public:
    struct TRequest {
        QByteArray Method;
        QByteArray Path;                         // with its leading "/"
        QMap<QByteArray, QByteArray> Headers;    // names lower-cased
    };

    TFakeInfoServer();
    quint16 Port() const { return FServer.serverPort(); }
    // "127.0.0.1:<port>", as the InfoServer setting takes it.
    QString HostAndPort() const;
    // "http://127.0.0.1:<port>".
    QString Base() const;

    QMap<QByteArray, QByteArray> Files;          // path -> body
    int ForcedStatus = 0;                        // answer every request with this status
    QList<TRequest> Requests;

private:
    QTcpServer FServer;
};

// Points the program's settings file at the server (SERVERS/InfoServer).
void UseInformationServer(const QString& hostAndPort);
