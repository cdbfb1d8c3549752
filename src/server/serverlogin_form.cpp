// Login to a configuration server: access tokens over Basic or Negotiate, their
// lifetime on the project's clock, and renewal with the refresh token.
#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "server/negotiate.h"
#include "server/serverwindows_form.h"
#include "vcl/stdctrls.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int mrOk = 1;
// The same value as in serverlist_form.cpp, where a section without a port receives it. The two
// must change together.
constexpr int DefaultPort = 2231;

int PortOrDefault(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok, 10);
    // An empty or unreadable port field gives 2231.
    return ok ? port : DefaultPort;
}

QString BaseUrlOf(const TConfServerEntry& entry)
{
    return QStringLiteral("https://%1:%2").arg(entry.Address).arg(entry.Port);
}

// A value of a token answer: a top-level member of a JSON object, or
// "name=value" in a text or HTML answer.
bool FindValue(const TRestAnswer& answer, const QString& name, QString* value)
{
    if (answer.ContentType == QLatin1String("application/json")) {
        // Text that does not parse gives an empty object, so the member counts as missing.
        const QJsonObject object = QJsonDocument::fromJson(answer.Raw).object();
        if (!object.contains(name))
            return false;
        // A number is turned into text, so that 3600 and "3600" reach the caller alike; a fraction
        // is dropped. A member that is neither number nor text is still found, with an empty
        // value.
        const QJsonValue v = object.value(name);
        *value = v.isDouble() ? QString::number(qint64(v.toDouble())) : v.toString();
        return true;
    }
    if (answer.ContentType != QLatin1String("text/plain") && answer.ContentType != QLatin1String("text/html"))
        return false;
    const QString text = QString::fromUtf8(answer.Raw);
    const int at = text.indexOf(name + '=');
    if (at < 0)
        return false;
    // In "access_token=abc&expires_in=3600" the token starts at 13 and ends before the "&" at 16.
    // For expires_in no "&" follows, so the length -1 takes the rest of the text.
    const int start = at + name.size() + 1;
    const int end = text.indexOf('&', start);
    *value = text.mid(start, end < 0 ? -1 : end - start);
    return true;
}

} // namespace

// Turns the window's fields into an entry that MakeRequest can use, logging in when necessary;
// nullptr means that the caller must stop. The order matters: a new server joins the list and the
// file only after the login succeeded. The entry belongs to FServers, so callers must not delete
// it.
TConfServerEntry* TLoadFromServer::PrepareServer()
{
    // Without a terminal or a server nothing can be asked; the engineer is
    // told so, as a failed request would tell him.
    if (DecimalOrZeroSerial() == 0) {
        LogServerEvent(1, InLanguage("Не выбран прибор: введите серийный номер прибора",
                                     "No device is chosen: type the device serial number"));
        return nullptr;
    }
    if (FServerAddr->Text().isEmpty()) {
        LogServerEvent(1, InLanguage("Не выбран сервер: введите адрес сервера или выберите его из списка",
                                     "No server is chosen: type the server address or choose it from the list"));
        return nullptr;
    }
    if (!FitsServerList(FServerAddr->Text()))
        return nullptr;
    TConfServerEntry* entry = ServerEntry(FServerAddr->ItemIndex());
    // Holds the entry of a typed address until the login is done. If that fails, the entry
    // disappears with this pointer and the list is unchanged.
    std::unique_ptr<TConfServerEntry> fresh;
    if (!entry) {
        fresh = std::make_unique<TConfServerEntry>();
        entry = fresh.get();
    }
    entry->Address = FServerAddr->Text();
    entry->Port = PortOrDefault(FServerPort->Text());
    entry->UserName = FUserName->Text();
    entry->UserDomain = FUserDomain->Text();
    entry->PasswordRequired = FRequirePass->Checked();
    entry->WindowsAuth = FWinAuth->Checked();
    if (!EnsureAccessToken(*entry))
        return nullptr;
    if (fresh) {
        FServerAddr->Items().Add(entry->Address);
        // Only the ownership moves; entry still points to the same object.
        FServers.push_back(std::move(fresh));
        FServerAddr->SetItemIndex(int(FServers.size()) - 1);
    }
    SaveServerEntry(*entry);
    // Once there is a token the password is no longer needed. A later renewal uses the refresh
    // token, or the password must be typed again.
    FUserPass->SetText(QString());
    if (!entry->Client)
        entry->Client = std::make_unique<TRestClient>();
    // The address and port as the fields give them now, for every request.
    entry->Client->BaseUrl = BaseUrlOf(*entry);
    entry->Client->Authorization = "Token " + entry->AccessToken.toUtf8();
    return entry;
}

int TLoadFromServer::DecimalOrZeroSerial() const
{
    bool ok = false;
    const int serial = FDevice->Text().trimmed().toInt(&ok, 10);
    return ok ? serial : 0;
}

// Success is judged by the access token itself, not by the result of RenewToken, which is false
// even when a password login has brought a token.
bool TLoadFromServer::EnsureAccessToken(TConfServerEntry& entry)
{
    if (entry.AccessToken.isEmpty()) {
        LogServerText(QStringLiteral("AccessToken.IsEmpty"));
        RenewToken(entry);
    } else if (entry.TokenGetTime + int64_t(entry.TokenLifeTime) * 1000 < Clock().NowMs()) {
        // The time of receipt is in milliseconds and the lifetime in seconds: a token received at
        // 1000000 with 3600 seconds is too old once the clock is past 4600000. The 64-bit factor
        // keeps long lifetimes from overflowing.
        LogServerEvent(0, QStringLiteral("TokenGetTime=%1, TokenLifeTime=%2")
                              .arg(entry.TokenGetWallTime.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")))
                              .arg(entry.TokenLifeTime));
        // Must be emptied before the renewal, because RequestToken takes any access token left in
        // the entry as a success.
        entry.AccessToken.clear();
        RenewToken(entry);
    }
    if (entry.Client && !entry.AccessToken.isEmpty())
        entry.Client->Authorization = "Token " + entry.AccessToken.toUtf8();
    return !entry.AccessToken.isEmpty();
}

// Tries the refresh token first and the login of the fields second. True is returned only for a
// renewal with the refresh token.
bool TLoadFromServer::RenewToken(TConfServerEntry& entry)
{
    if (!entry.RefreshToken.isEmpty()) {
        const int status =
            RequestToken(entry, QStringLiteral("refreshtoken"), FUserName->Text(), FUserPass->Text(), entry.RefreshToken);
        if (status == 200)
            return true;
        // The server has rejected the refresh token, so it is forgotten. The login below then
        // needs Windows authentication or both a name and a password. After any other failure the
        // refresh token is kept and the login is tried at once.
        if (status == 400 || status == 401) {
            entry.RefreshToken.clear();
            if (!FWinAuth->Checked() && (FUserName->Text().isEmpty() || FUserPass->Text().isEmpty()))
                return false;
        }
    }
    RequestToken(entry, QStringLiteral("gettoken"), FUserName->Text(), FUserPass->Text(), QString());
    return false;
}

// Returns 200 when the entry holds an access token afterwards, 0 when an answer came without one,
// and the wait window's status code when the request did not succeed.
int TLoadFromServer::RequestToken(TConfServerEntry& entry, const QString& resource, const QString& userName,
                                  const QString& password, const QString& refreshToken)
{
    TRestRequest request;
    request.BaseUrl = BaseUrlOf(entry);
    request.Resource = resource;
    request.Method = "POST";
    if (resource == QLatin1String("gettoken")) {
        // Stays set beside the Authenticate event below, so that Basic can go out if Negotiate
        // cannot get its credentials.
        request.Basic = true;
        request.User = userName;
        request.Password = password;
        request.ContentType = "application/x-www-form-urlencoded";
        if (!FUserDomain->Text().isEmpty() || FWinAuth->Checked()) {
            // The fields are copied here: the legs run on the request thread.
            TNegotiateLogin login{userName, FUserDomain->Text(), password, FWinAuth->Checked(), entry.Address};
            request.Authenticate = [this, login](const TRestAnswer* previous, TRestRequest& r) {
                return NegotiateAuthenticate(login, previous, r);
            };
        }
    } else {
        // In the documented order, which QJsonObject (sorted keys) would not keep.
        request.Body = ("{\"client_id\":" + JsonString(userName) + ",\"refresh_token\":" + JsonString(refreshToken) + '}')
                           .toUtf8();
        request.ContentType = "application/json";
    }
    int status = 0;
    if (WaitForm->RunRequest(TWaitForm::M_REST_QUERY, request) == mrOk) {
        QString value;
        if (FindValue(request.Answer, QStringLiteral("access_token"), &value))
            entry.AccessToken = value;
        if (FindValue(request.Answer, QStringLiteral("expires_in"), &value)) {
            LogServerEvent(0, QStringLiteral("Life time: %1").arg(value));
            bool ok = false;
            const int seconds = value.trimmed().toInt(&ok, 10);
            // An unreadable lifetime counts as one hour. If the answer does not name one at all,
            // the entry keeps the value it had.
            entry.TokenLifeTime = ok ? seconds : 3600;
        }
        // With the password box ticked a refresh token sent by the server is not taken over, so
        // the next login has to ask for the password.
        if (FindValue(request.Answer, QStringLiteral("refresh_token"), &value) && !FRequirePass->Checked())
            entry.RefreshToken = value;
        if (!entry.AccessToken.isEmpty()) {
            // The lifetime counts from the receipt of the answer. Expiry is reckoned from this
            // clock value, while the wall time beside it goes into the log text of
            // EnsureAccessToken.
            entry.TokenGetTime = Clock().NowMs();
            entry.TokenGetWallTime = QDateTime::currentDateTime();
            status = 200;
        } else {
            LogServerEvent(2, QStringLiteral("AccessToken.IsEmpty"));
        }
    } else {
        status = WaitForm->FStatusCode;
    }
    // The negotiation belongs to one request. It is dropped after success and failure alike, so
    // the next login starts with new credentials and no context.
    FNegotiate.reset();
    FHasContext = false;
    FHasCredentials = false;
    return status;
}

// Before each leg of the gettoken request, on the request thread: the next
// Negotiate token, or false so that the Basic header goes out.
bool TLoadFromServer::NegotiateAuthenticate(const TNegotiateLogin& login, const TRestAnswer* previous,
                                            TRestRequest& request)
{
    // Hands the log line to the window's own thread and waits until it is written. That thread
    // must be running its event loop, and a call made from that thread itself would block for
    // good.
    auto report = [this](const QString& text) {
        QMetaObject::invokeMethod(this, [text] { LogServerEvent(1, text); }, Qt::BlockingQueuedConnection);
    };
    // Credentials are acquired once, on the first leg, and serve the later legs of the same
    // request.
    if (!FHasCredentials) {
        FNegotiate = MakeNegotiateSource();
        quint32 status = 0;
        QString message;
        if (!FNegotiate->Acquire(login, &status, &message)) {
            report(QString::asprintf("AcquireCredentialsHandle failed with 0x%08X", status)
                   + (message.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(message)));
            // FHasCredentials stays false here, so a further leg would start again with a new
            // source.
            FNegotiate.reset();
            return false;
        }
        FHasCredentials = true;
    }
    // Stays empty on the first leg and when the server sends a bare "Negotiate" without a token.
    QByteArray input;
    // The Negotiate challenge's own token; a challenge of another scheme on
    // the same header line is no part of it.
    if (previous)
        if (const std::optional<QString> token = ChallengeOf(*previous, QLatin1String("negotiate")))
            input = QByteArray::fromBase64(token->toLatin1());
    QByteArray output;
    quint32 status = 0;
    QString message;
    // Until a step has succeeded there is no context that a server token could belong to, so the
    // first step gets empty input even if an earlier answer exists.
    if (!FNegotiate->Step(FHasContext ? input : QByteArray(), &output, &status, &message)) {
        report(QString::asprintf("InitializeSecurityContext failed with 0x%08X", status)
               + (message.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(message)));
    } else {
        // From now on the server's token is passed to the next step, which continues this context.
        FHasContext = true;
        if (!output.isEmpty())
            request.SetHeader("Authorization", "Negotiate " + output.toBase64());
    }
    // Also true after a failed step, which has been logged above: Basic is left to the case where
    // no credentials could be acquired.
    return true;
}
