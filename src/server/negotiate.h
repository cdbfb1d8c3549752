#pragma once
// The token source of a Negotiate (SPNEGO) login: the system's Kerberos GSSAPI
// by default; tests install their own.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

struct TNegotiateLogin {
    QString User;
    QString Domain;
    QString Password;
    bool CurrentLogon = false;   // the user's own tickets, no name or password
    QString Host;                // the server, for the service name HTTP@host
};

class TNegotiateSource {
public:
    virtual ~TNegotiateSource() = default;
    // Gets the credentials; false with the status and a message when it cannot.
    virtual bool Acquire(const TNegotiateLogin& login, quint32* status, QString* message) = 0;
    // One leg: the server's token (empty for the first) gives the next token to
    // send (may be empty). False with the status and a message on failure.
    virtual bool Step(const QByteArray& input, QByteArray* output, quint32* status, QString* message) = 0;
};

// The GSSAPI's own words for a major and minor status, for the log.
QString GssStatusText(quint32 major, quint32 minor);

using TNegotiateFactory = std::function<std::unique_ptr<TNegotiateSource>()>;
std::unique_ptr<TNegotiateSource> MakeNegotiateSource();
// Installs a factory (empty: the system's GSSAPI again); returns the previous one.
TNegotiateFactory SetNegotiateFactory(TNegotiateFactory factory);
