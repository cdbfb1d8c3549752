#pragma once
// A stand-in for the maker's update server on 127.0.0.1: answers version
// queries and download requests for one firmware image, with switches that
// spoil its answers the ways a real peer can.
#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <cstdint>

class TFakeUpdateServer : public QObject {
public:
    enum TFault {
        None,
        BadCrc8,         // version reply with a wrong CRC-8
        WrongId,         // version reply for another request id
        WrongType,       // version reply of another type
        SplitReply,      // version reply in two segments, a moment apart
        CloseAfterQuery, // the connection closes instead of a version reply
        OtherTag,        // download reply names another model tag
        OtherVersion,    // download reply names another version
        BadCrc32,        // image CRC-32 in the download reply is wrong
        HugeSize,        // version reply announces 4 GiB - 1
    };

    TFakeUpdateServer();
    uint16_t Port() const { return FServer.serverPort(); }

    QByteArray FirmwareName = "JUNT-12.60";
    QByteArray Image = QByteArray("\x01\x02\x03\x04\x05firmware image", 19);
    uint32_t BuildTime = 1700000000;
    TFault Fault = None;
    // What the tool sent, frame by frame.
    QList<QByteArray> Received;

    static QByteArray VersionReply(uint32_t requestId, const QByteArray& name, uint32_t size, uint32_t crc,
                                   uint32_t buildTime);

private:
    void Serve(QTcpSocket* socket);
    void Answer(QTcpSocket* socket, const QByteArray& frame);

    // Declared before the server: the server's sockets, destroyed with it,
    // take their entries out of this table as they go.
    QHash<QTcpSocket*, QByteArray> FPending;
    QTcpServer FServer;
};
