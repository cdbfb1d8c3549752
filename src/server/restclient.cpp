#include "server/restclient.h"

#include "core/services/clock.h"

#include <QEventLoop>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <atomic>

namespace {

QMutex ExtraLock;
QList<QSslCertificate> ExtraCertificates;
std::atomic<int> TimeoutMs{30000};

QSslConfiguration ServerSsl()
{
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QMutexLocker lock(&ExtraLock);
    if (!ExtraCertificates.isEmpty())
        ssl.addCaCertificates(ExtraCertificates);
    return ssl;
}

} // namespace

QByteArray TRestAnswer::Header(const QByteArray& name) const
{
    for (const auto& h : Headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

void TRestRequest::SetHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& h : Headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    Headers.append({name, value});
}

QString TRestRequest::Url() const
{
    QString base = BaseUrl;
    while (base.endsWith('/'))
        base.chop(1);
    return base + '/' + Resource;
}

void SetExtraServerCertificates(const QList<QSslCertificate>& certificates)
{
    QMutexLocker lock(&ExtraLock);
    ExtraCertificates = certificates;
}

void SetRestTimeoutMs(int ms)
{
    TimeoutMs = ms;
}

bool ExecuteRest(QNetworkAccessManager& manager, TRestRequest& request, QString* error)
{
    request.Answer = {};
    const QUrl url(request.Url());
    if (!url.isValid() || url.scheme() != "https" || url.host().isEmpty()) {
        *error = QStringLiteral("Invalid server address \"%1\"").arg(request.Url());
        return false;
    }
    QNetworkRequest net(url);
    net.setSslConfiguration(ServerSsl());
    net.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    net.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    net.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    net.setTransferTimeout(0);
    if (!request.ContentType.isEmpty())
        net.setRawHeader("Content-Type", request.ContentType);
    for (const auto& h : request.Headers)
        net.setRawHeader(h.first, h.second);
    if (request.Basic && net.rawHeader("Authorization").isEmpty())
        net.setRawHeader("Authorization",
                         "Basic " + (request.User + ':' + request.Password).toUtf8().toBase64());

    QNetworkReply* reply = manager.sendCustomRequest(net, request.Method, request.Body);
    const int64_t start = Clock().NowMs();
    bool timedOut = false;
    while (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
        if (!reply->isFinished() && Clock().NowMs() - start > TimeoutMs.load()) {
            timedOut = true;
            reply->abort();
            break;
        }
    }
    TRestAnswer& a = request.Answer;
    a.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.StatusText = QString::fromUtf8(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    a.Headers = reply->rawHeaderPairs();
    a.Raw = reply->readAll();
    a.ContentType = QString::fromLatin1(a.Header("Content-Type")).section(';', 0, 0).trimmed();
    const bool answered = !timedOut && a.Status > 0;
    if (!answered)
        *error = timedOut ? QStringLiteral("The server did not answer within %1 ms").arg(TimeoutMs.load())
                          : reply->errorString();
    delete reply;
    return answered;
}
