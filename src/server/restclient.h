#pragma once
// One HTTPS request to a configuration server, run synchronously on the calling
// thread with that thread's own network manager. Certificates are always checked
// against the system's store (plus certificates added for this process), and
// redirects are never followed: a 3xx comes back as an answer.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <functional>
#include <optional>

class QNetworkAccessManager;

using THeaderList = QList<QPair<QByteArray, QByteArray>>;

struct TRestAnswer {
    int Status = 0;            // HTTP status; 0 when no answer came
    QString StatusText;
    THeaderList Headers;       // as received, in order
    QByteArray Raw;
    QString ContentType;       // media type only, without parameters
    // The value of the first header named so (case-insensitive), empty when none.
    QByteArray Header(const QByteArray& name) const;
};

// One challenge of an answer's WWW-Authenticate headers: its scheme and what
// follows the scheme (a token or parameters), trimmed.
struct TAuthChallenge {
    QString Scheme;
    QString Rest;
};
// Every challenge of the answer's WWW-Authenticate headers, in order. The
// network layer joins repeated headers into one line with ", ", and a server
// may list several challenges in one header itself, so a line is split at the
// commas that stand outside quoted strings and begin a new scheme.
QList<TAuthChallenge> AuthChallenges(const TRestAnswer& answer);
// What follows the scheme in the first challenge of that scheme (compared
// without regard to case), or nothing when the answer offers none.
std::optional<QString> ChallengeOf(const TRestAnswer& answer, QLatin1String scheme);

struct TRestRequest;

// Runs on the request thread before each time the request goes out; the
// previous answer is null before the first. Returns true when it has set the
// authorisation itself, so no Basic header is to be added.
using TAuthenticateEvent = std::function<bool(const TRestAnswer* previous, TRestRequest& request)>;

struct TRestRequest {
    QString BaseUrl;           // "https://host:port"
    QString Resource;          // joined to the base with "/"
    QByteArray Method = "POST";
    THeaderList Headers;       // e.g. "Authorization", "Accept"
    QByteArray ContentType;
    QByteArray Body;
    bool Basic = false;        // HTTP Basic with User and Password
    QString User;
    QString Password;
    TAuthenticateEvent Authenticate;
    TRestAnswer Answer;

    void SetHeader(const QByteArray& name, const QByteArray& value);
    QString Url() const;
};

// Runs the request once. False when no answer came (connection, TLS, time-out):
// error then holds the reason. A time-out counts on the project's clock.
bool ExecuteRest(QNetworkAccessManager& manager, TRestRequest& request, QString* error);

// Certificates trusted beyond the system's store for every request of this
// process (a private CA of a company server, or of a test server).
void SetExtraServerCertificates(const QList<QSslCertificate>& certificates);
// Per-request limit, 30 s unless changed.
void SetRestTimeoutMs(int ms);
