/*
 * Serves framed update requests on a loopback socket. Serve gathers the bytes of each connection
 * until a frame is complete, records it in Received and passes it to Answer, which replies by the
 * type in byte 9: 0 asks for the version, 4 for the image. Replies are built from the public
 * fields as they stand at that moment, so a test can change the image or the fault between
 * requests. Everything runs from socket signals and needs a running event loop.
 */
#include "fakeupdateserver.h"

#include "server/updateprotocol.h"

#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

namespace {

void PutU32(QByteArray& b, qsizetype at, uint32_t v)
{
    qToLittleEndian<uint32_t>(v, b.data() + at);
}

} // namespace

TFakeUpdateServer::TFakeUpdateServer()
{
    // Port 0 lets the system choose a free port, which Port() then reports.
    FServer.listen(QHostAddress::LocalHost, 0);
    connect(&FServer, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = FServer.nextPendingConnection())
            Serve(s);
    });
}

QByteArray TFakeUpdateServer::VersionReply(uint32_t requestId, const QByteArray& name, uint32_t size, uint32_t crc,
                                           uint32_t buildTime)
{
    QByteArray f = UpdateFrameHead(28, requestId, 2, name);
    PutU32(f, 26, size);
    PutU32(f, 30, crc);
    PutU32(f, 34, buildTime);
    // Sealing comes after the fields are filled; a later change needs a new seal or leaves the
    // frame spoiled.
    SealUpdateFrame(f);
    return f;
}

void TFakeUpdateServer::Serve(QTcpSocket* socket)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        QByteArray& pending = FPending[socket];
        pending.append(socket->readAll());
        while (pending.size() >= 13) {
            // The length field leaves out 13 bytes of framing: a value of 28 means a frame of 41.
            const qsizetype length = qFromLittleEndian<uint32_t>(pending.constData() + 1) + 13;
            if (pending.size() < length)
                return;
            const QByteArray frame = pending.left(length);
            pending.remove(0, length);
            Received << frame;
            Answer(socket, frame);
        }
    });
    connect(socket, &QObject::destroyed, this, [this, socket] { FPending.remove(socket); });
}

void TFakeUpdateServer::Answer(QTcpSocket* socket, const QByteArray& frame)
{
    const uint32_t id = qFromLittleEndian<uint32_t>(frame.constData() + 5);
    const uint32_t crc = Crc32Update(0xFFFFFFFFu, Image.constData(), size_t(Image.size()));
    if (frame[9] == 0) {
        if (Fault == CloseAfterQuery) {
            socket->disconnectFromHost();
            return;
        }
        const uint32_t size = Fault == HugeSize ? 0xFFFFFFFFu : uint32_t(Image.size());
        QByteArray reply = VersionReply(Fault == WrongId ? id + 1 : id, FirmwareName, size, crc, BuildTime);
        if (Fault == WrongType) {
            reply[9] = 6;
            // Sealed again so that the type is the only thing wrong.
            SealUpdateFrame(reply);
        }
        if (Fault == BadCrc8)
            reply[38] = char(reply[38] ^ 0x5A);
        if (Fault == SplitReply) {
            socket->write(reply.left(17));
            socket->flush();
            // The socket as context cancels the second part if the socket is deleted first.
            QTimer::singleShot(150, socket, [socket, rest = reply.mid(17)] { socket->write(rest); });
            return;
        }
        socket->write(reply);
        return;
    }
    if (frame[9] == 4) {
        QByteArray name = FirmwareName;
        if (Fault == OtherTag)
            name.replace(0, 4, "LUNE");
        if (Fault == OtherVersion)
            name = name.left(5) + "99.1";
        QByteArray reply = UpdateFrameHead(uint32_t(Image.size()) + 28, id, 6, name);
        reply.replace(34, Image.size(), Image);
        PutU32(reply, 34 + Image.size(), Fault == BadCrc32 ? ~crc : crc);
        SealUpdateFrame(reply);
        socket->write(reply);
    }
}
