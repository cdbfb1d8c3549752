/*
 * Takes the server's part in a Negotiate exchange, one login at a time. The constructor turns the
 * service name and the keytab into an accepting credential, and each Accept call feeds one client
 * token into the context in FContext, which lives on only between the legs of one login. A failure
 * leaves its text in Refusal, and a finished login adds its client to Accepted.
 */
#include "gssacceptor.h"

#include "server/negotiate.h"

#include <gssapi/gssapi_ext.h>
#include <gssapi/gssapi_krb5.h>

TGssAcceptor::TGssAcceptor(const QString& service, const QString& keytab)
{
    OM_uint32 minor = 0;
    // nameBuffer only points into serviceName, which therefore has to outlive the import.
    QByteArray serviceName = service.toUtf8();
    gss_buffer_desc nameBuffer{size_t(serviceName.size()), serviceName.data()};
    gss_name_t name = GSS_C_NO_NAME;
    OM_uint32 major = gss_import_name(&minor, &nameBuffer, GSS_C_NT_HOSTBASED_SERVICE, &name);
    if (GSS_ERROR(major)) {
        Refusal = GssStatusText(major, minor);
        return;
    }
    const QByteArray keytabName = keytab.toUtf8();
    gss_key_value_element_desc element{"keytab", keytabName.constData()};
    gss_key_value_set_desc store{1, &element};
    major = gss_acquire_cred_from(&minor, name, GSS_C_INDEFINITE, GSS_C_NO_OID_SET, GSS_C_ACCEPT, &store,
                                  &FCredentials, nullptr, nullptr);
    if (GSS_ERROR(major))
        Refusal = GssStatusText(major, minor);
    OM_uint32 ignored = 0;
    gss_release_name(&ignored, &name);
}

TGssAcceptor::~TGssAcceptor()
{
    OM_uint32 minor = 0;
    if (FContext != GSS_C_NO_CONTEXT)
        gss_delete_sec_context(&minor, &FContext, GSS_C_NO_BUFFER);
    if (FCredentials != GSS_C_NO_CREDENTIAL)
        gss_release_cred(&minor, &FCredentials);
}

// Dropping the context makes the next token start a new login instead of continuing the refused
// one.
TNegotiateReply TGssAcceptor::Refuse(const QString& why)
{
    Refusal = why;
    OM_uint32 minor = 0;
    if (FContext != GSS_C_NO_CONTEXT)
        gss_delete_sec_context(&minor, &FContext, GSS_C_NO_BUFFER);
    return {};
}

TNegotiateReply TGssAcceptor::Accept(const QByteArray& token)
{
    if (FCredentials == GSS_C_NO_CREDENTIAL)
        return Refuse(QStringLiteral("no service keys: ") + Refusal);
    OM_uint32 minor = 0;
    gss_buffer_desc in{size_t(token.size()), const_cast<char*>(token.constData())};
    gss_buffer_desc out = GSS_C_EMPTY_BUFFER;
    gss_name_t client = GSS_C_NO_NAME;
    const OM_uint32 major = gss_accept_sec_context(&minor, &FContext, FCredentials, &in, GSS_C_NO_CHANNEL_BINDINGS,
                                                   &client, nullptr, &out, nullptr, nullptr, nullptr);
    TNegotiateReply reply;
    // The bytes are copied, since the buffer is released before the result is looked at.
    reply.Token = QByteArray(static_cast<const char*>(out.value), int(out.length));
    // The release calls get a status of their own, because GssStatusText still needs minor from
    // the accept call.
    OM_uint32 ignored = 0;
    gss_release_buffer(&ignored, &out);
    if (GSS_ERROR(major)) {
        gss_release_name(&ignored, &client);
        return Refuse(GssStatusText(major, minor));
    }
    reply.Accepted = true;
    // The context stays for the client's next token, and Complete is left to the last leg.
    if (major & GSS_S_CONTINUE_NEEDED)
        return reply;
    gss_buffer_desc display = GSS_C_EMPTY_BUFFER;
    QString principal;
    if (!GSS_ERROR(gss_display_name(&ignored, client, &display, nullptr)))
        principal = QString::fromUtf8(static_cast<const char*>(display.value), int(display.length));
    gss_release_buffer(&ignored, &display);
    gss_release_name(&ignored, &client);
    // The next login starts a context of its own.
    gss_delete_sec_context(&ignored, &FContext, GSS_C_NO_BUFFER);
    // The mechanism has already accepted the client here; this narrows it to one principal,
    // compared whole and with case.
    if (principal != Expected)
        return Refuse(QStringLiteral("unexpected client \"%1\"").arg(principal));
    Accepted << principal;
    reply.Complete = true;
    return reply;
}
