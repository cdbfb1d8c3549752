#pragma once
// A plain-HTTP information server on 127.0.0.1 for the tests: serves the
// answers and bodies it is given by path, 404 for any other, and records
// what was asked.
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

    // A path's own answer: its status, and a body that may be cut short
    // (more announced than sent before the connection closes) or endless (no
    // length announced, the body repeated until the client closes).
    struct TAnswer {
        int Status = 200;
        QByteArray Body;
        bool CutShort = false;
        bool Endless = false;
    };

    QMap<QByteArray, QByteArray> Files;          // path -> body
    QMap<QByteArray, TAnswer> Answers;           // path -> answer, taken before Files
    int ForcedStatus = 0;                        // answer every request with this status
    QList<TRequest> Requests;
    // The paths of Requests, oldest first.
    QList<QByteArray> RequestedPaths() const;

private:
    QTcpServer FServer;
};

// Points the program's settings file at the server (SERVERS/InfoServer).
void UseInformationServer(const QString& hostAndPort);
