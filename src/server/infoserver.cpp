/*
 * Reads the information server's address from the settings and performs size-limited GET requests
 * against a server. InfoServerGet makes the asynchronous Qt request look synchronous by running a
 * local event loop until the reply finishes. Its signal handlers fill one shared answer and abort
 * the reply once the cap is passed. Other events of the calling thread can run during the wait.
 */
#include "server/infoserver.h"

#include "core/services/inifile.h"
#include "core/services/programdir.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

QString InformationServerBase()
{
    const TIniFile ini(SettingsFilePath());
    const QString host = ini.ReadString(QStringLiteral("SERVERS"), QStringLiteral("InfoServer"), QString()).trimmed();
    return host.isEmpty() ? QString() : QStringLiteral("http://") + host;
}

TInfoAnswer InfoServerGet(QNetworkRequest request, qint64 cap)
{
    QNetworkAccessManager manager;
    request.setTransferTimeout(30000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    TInfoAnswer answer;
    QNetworkReply* r = reply.get();
    // Flow control: the network thread reads no more than this ahead of us.
    // Without it, a server that sends without end keeps that thread reading
    // and it never sees the abort below.
    r->setReadBufferSize(1 << 20);
    const auto refuse = [&answer, r] {
        if (answer.TooLong)
            return;
        // The flag is set before abort(), which itself emits finished(); handlers running from
        // then on see the refusal and leave the data empty.
        answer.TooLong = true;
        answer.Data.clear();
        r->abort();
    };
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, [&answer, r, cap, refuse] {
        const QVariant announced = r->header(QNetworkRequest::ContentLengthHeader);
        if (!answer.TooLong && announced.isValid() && announced.toLongLong() > cap)
            refuse();
    });
    QObject::connect(r, &QNetworkReply::readyRead, r, [&answer, r, cap, refuse] {
        if (answer.TooLong)
            return;
        // One byte beyond the cap is enough to prove excess: with a cap of 4096 and 4000 bytes
        // held, at most 97 more are read.
        answer.Data += r->read(cap + 1 - answer.Data.size());
        if (answer.Data.size() > cap)
            refuse();
    });
    QEventLoop loop;
    QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply has already finished, its signal will not come again and the loop would never
    // end.
    if (!r->isFinished())
        loop.exec();
    answer.Status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Bytes may still be buffered when the reply finishes, so the rest is taken under the same
    // cap.
    if (!answer.TooLong) {
        answer.Data += r->read(cap + 1 - answer.Data.size());
        if (answer.Data.size() > cap) {
            answer.TooLong = true;
            answer.Data.clear();
        }
    }
    const QVariant announced = r->header(QNetworkRequest::ContentLengthHeader);
    answer.Error = r->error() != QNetworkReply::NoError && !answer.TooLong ? r->errorString() : QString();
    // An announced 5000 bytes with 4990 received is incomplete. Without an announced length, the
    // size cannot be compared and is accepted.
    answer.Complete = !answer.TooLong && r->error() == QNetworkReply::NoError && answer.Status == 200
                      && (!announced.isValid() || announced.toLongLong() == answer.Data.size());
    return answer;
}

QString TooLongRussian(const QString& path, qint64 cap)
{
    return QStringLiteral("Ответ информационного сервера на %1 длиннее %2 байт и не принят").arg(path).arg(cap);
}

QString TooLongEnglish(const QString& path, qint64 cap)
{
    return QStringLiteral("The information server's answer to %1 is longer than %2 bytes and is refused")
        .arg(path)
        .arg(cap);
}
