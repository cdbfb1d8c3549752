/*
 * Runs one HTTPS request to its end on the calling thread and takes apart the authentication
 * challenges of an answer. ExecuteRest builds the network request from a TRestRequest, waits in
 * short event-loop turns until the reply finishes or the time limit passes, and then fills the
 * request's Answer. AuthChallenges splits the headers of such an answer, and ChallengeOf picks one
 * scheme from the result. The extra certificates and the time limit are shared by the whole
 * process: a mutex guards the list and the limit is atomic, so one thread may set them while
 * another runs a request.
 */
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

// Works on a copy of Qt's default configuration, so the extra certificates never change that
// default. The lock lasts until the return and so covers both the test of the list and its use.
QSslConfiguration ServerSsl()
{
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QMutexLocker lock(&ExtraLock);
    if (!ExtraCertificates.isEmpty())
        ssl.addCaCertificates(ExtraCertificates);
    return ssl;
}

bool TokenChar(QChar c)
{
    // Spaces, commas, quotes and "=" are not token characters, so each of them ends a scheme or
    // parameter name.
    return c.isLetterOrNumber() || QStringView(u"!#$%&'*+-.^_`|~").contains(c);
}

// The comma-separated elements of a header value; commas and line breaks
// inside a quoted string do not split it.
QStringList HeaderElements(const QString& value)
{
    QStringList elements;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash inside quotes takes the next character with it, so \" does not close the
        // quoted string.
        if (quoted && c == '\\' && i + 1 < value.size()) {
            current += c;
            current += value[++i];
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        if (!quoted && (c == ',' || c == '\n' || c == '\r')) {
            elements << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // No separator follows the last element. An empty value therefore gives one empty element,
    // which AuthChallenges skips.
    elements << current.trimmed();
    return elements;
}

} // namespace

QList<TAuthChallenge> AuthChallenges(const TRestAnswer& answer)
{
    // For example, Negotiate, Digest realm="a,b", qop="auth" splits into three elements. The first
    // two open challenges; the third is a parameter and joins Digest, whose Rest becomes
    // realm="a,b", qop="auth".
    QList<TAuthChallenge> challenges;
    for (const auto& h : answer.Headers) {
        if (h.first.compare("WWW-Authenticate", Qt::CaseInsensitive) != 0)
            continue;
        bool open = false;   // parameters of this header join the challenge before them
        for (const QString& element : HeaderElements(QString::fromLatin1(h.second))) {
            if (element.isEmpty())
                continue;
            qsizetype end = 0;
            while (end < element.size() && TokenChar(element[end]))
                ++end;
            qsizetype next = end;
            while (next < element.size() && element[next].isSpace())
                ++next;
            // A token directly followed by "=" is a parameter, with spaces between them allowed.
            // In "Negotiate abc=" the token is followed by "a", so the element starts a new
            // challenge.
            const bool parameter = end > 0 && next < element.size() && element[next] == '=';
            if (parameter && open) {
                QString& rest = challenges.last().Rest;
                rest += (rest.isEmpty() ? QString() : QStringLiteral(", ")) + element;
                continue;
            }
            if (end == 0 || parameter)
                continue;   // no scheme to belong to
            challenges.append({element.left(end), element.mid(end).trimmed()});
            open = true;
        }
    }
    return challenges;
}

std::optional<QString> ChallengeOf(const TRestAnswer& answer, QLatin1String scheme)
{
    for (const TAuthChallenge& c : AuthChallenges(answer))
        if (c.Scheme.compare(scheme, Qt::CaseInsensitive) == 0)
            return c.Rest;
    return std::nullopt;
}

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
            // A repeated call replaces the value, so a later Authorization header takes the place
            // of the earlier one.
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

// ExecuteRest reads the limit afresh on every turn of its wait, so a change also reaches a request
// already under way.
void SetRestTimeoutMs(int ms)
{
    TimeoutMs = ms;
}

// The old Answer is dropped first, so a refused address leaves no earlier result behind. error is
// written only when the result is false; an HTTP failure such as 401 is still an answer and gives
// true.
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
    // Cached credentials stay out of the request; its authorization comes from the headers set
    // below.
    net.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // Zero switches off Qt's own transfer limit, leaving the loop below to measure the time on
    // Clock().
    net.setTransferTimeout(0);
    if (!request.ContentType.isEmpty())
        net.setRawHeader("Content-Type", request.ContentType);
    for (const auto& h : request.Headers)
        net.setRawHeader(h.first, h.second);
    // An Authorization header set by the caller wins over Basic.
    if (request.Basic && net.rawHeader("Authorization").isEmpty())
        net.setRawHeader("Authorization",
                         "Basic " + (request.User + ':' + request.Password).toUtf8().toBase64());

    QNetworkReply* reply = manager.sendCustomRequest(net, request.Method, request.Body);
    const int64_t start = Clock().NowMs();
    bool timedOut = false;
    while (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Ends each turn after about 10 ms, so the limit is checked even while the network is
        // silent.
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
        // A reply that finished during the last turn counts as an answer even if the limit has
        // passed by then.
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
    // Headers may have arrived before a time-out cut off the body, so a status alone does not
    // prove a complete answer.
    const bool answered = !timedOut && a.Status > 0;
    if (!answered)
        *error = timedOut ? QStringLiteral("The server did not answer within %1 ms").arg(TimeoutMs.load())
                          : reply->errorString();
    delete reply;
    return answered;
}
