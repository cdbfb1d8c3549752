#pragma once
// The server's side of a Negotiate login through the system's GSSAPI: accepts
// the client's tokens with the service's keys from a keytab and tells which
// client principal it accepted.
#include "common/fakeconfserver.h"

#include <QString>
#include <QStringList>
#include <gssapi/gssapi.h>

class TGssAcceptor {
public:
    // service as "HTTP@127.0.0.1"; only that principal's keys are used.
    TGssAcceptor(const QString& service, const QString& keytab);
    ~TGssAcceptor();
    TGssAcceptor(const TGssAcceptor&) = delete;
    TGssAcceptor& operator=(const TGssAcceptor&) = delete;

    // The only client let in, as "user@REALM".
    QString Expected;
    // Clients of the established logins, and why the last leg was refused.
    QStringList Accepted;
    QString Refusal;

    TNegotiateReply Accept(const QByteArray& token);

private:
    TNegotiateReply Refuse(const QString& why);

    gss_cred_id_t FCredentials = GSS_C_NO_CREDENTIAL;
    gss_ctx_id_t FContext = GSS_C_NO_CONTEXT;
};
