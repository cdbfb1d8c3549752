/*
 * Produces the tokens of a Negotiate login through GSSAPI. Acquire must succeed once on a new
 * object before the first Step; it sets the target name and, for a password login, the
 * credentials, and each Step then advances the same security context. MakeNegotiateSource hands
 * out this implementation unless SetNegotiateFactory has installed another.
 */
#include "server/negotiate.h"

#include <QMutex>
#include <gssapi/gssapi.h>
#include <gssapi/gssapi_ext.h>
#include <gssapi/gssapi_krb5.h>

namespace {

// Used for both the credentials and the context, so the two name the same mechanism. The cast is
// needed because the GSSAPI field is not const; the call does not write to it.
gss_OID_desc SpnegoOid = {6, const_cast<char*>("\x2b\x06\x01\x05\x05\x02")};

class TGssNegotiate : public TNegotiateSource {
public:
    // Each handle is released only if it was set, so an object whose Acquire failed halfway can be
    // destroyed as well.
    ~TGssNegotiate() override
    {
        OM_uint32 minor = 0;
        if (FContext != GSS_C_NO_CONTEXT)
            gss_delete_sec_context(&minor, &FContext, GSS_C_NO_BUFFER);
        if (FCredentials != GSS_C_NO_CREDENTIAL)
            gss_release_cred(&minor, &FCredentials);
        if (FTarget != GSS_C_NO_NAME)
            gss_release_name(&minor, &FTarget);
    }

    bool Acquire(const TNegotiateLogin& login, quint32* status, QString* message) override
    {
        OM_uint32 minor = 0;
        QByteArray service = "HTTP@" + login.Host.toUtf8();
        gss_buffer_desc serviceBuffer{size_t(service.size()), service.data()};
        OM_uint32 major = gss_import_name(&minor, &serviceBuffer, GSS_C_NT_HOSTBASED_SERVICE, &FTarget);
        if (GSS_ERROR(major))
            return Fail(major, minor, status, message);
        if (login.CurrentLogon)
            return true;   // no credentials handle: the default ones of the user
        QByteArray principal = login.User.toUtf8();
        if (!login.Domain.isEmpty() && !principal.contains('@'))
            principal += '@' + login.Domain.toUpper().toUtf8();
        gss_buffer_desc nameBuffer{size_t(principal.size()), principal.data()};
        gss_name_t name = GSS_C_NO_NAME;
        major = gss_import_name(&minor, &nameBuffer, GSS_C_NT_USER_NAME, &name);
        if (GSS_ERROR(major))
            return Fail(major, minor, status, message);
        QByteArray password = login.Password.toUtf8();
        gss_buffer_desc passwordBuffer{size_t(password.size()), password.data()};
        gss_OID_set_desc mechs{1, &SpnegoOid};
        major = gss_acquire_cred_with_password(&minor, name, &passwordBuffer, GSS_C_INDEFINITE, &mechs,
                                               GSS_C_INITIATE, &FCredentials, nullptr, nullptr);
        // Wipes this UTF-8 copy as soon as the call is over, on success and failure alike; the
        // caller's login.Password is untouched.
        password.fill('\0');
        // A separate minor status keeps the release from overwriting the one that Fail reports.
        // The name is released before the error test, so neither path leaks it.
        OM_uint32 ignored = 0;
        gss_release_name(&ignored, &name);
        if (GSS_ERROR(major))
            return Fail(major, minor, status, message);
        return true;
    }

    bool Step(const QByteArray& input, QByteArray* output, quint32* status, QString* message) override
    {
        OM_uint32 minor = 0;
        gss_buffer_desc in{size_t(input.size()), const_cast<char*>(input.constData())};
        gss_buffer_desc out = GSS_C_EMPTY_BUFFER;
        // FContext starts empty and is updated by every call, so the legs must run in order on one
        // object. The first leg has no server token and passes no buffer.
        const OM_uint32 major = gss_init_sec_context(
            &minor, FCredentials, &FContext, FTarget, &SpnegoOid, GSS_C_MUTUAL_FLAG | GSS_C_CONF_FLAG,
            GSS_C_INDEFINITE, GSS_C_NO_CHANNEL_BINDINGS, input.isEmpty() ? GSS_C_NO_BUFFER : &in, nullptr, &out,
            nullptr, nullptr);
        *output = QByteArray(static_cast<const char*>(out.value), int(out.length));
        OM_uint32 ignored = 0;
        // The library owns the token memory, so it is released after the copy into output, which
        // happens even when the step failed.
        gss_release_buffer(&ignored, &out);
        // GSS_ERROR looks at error bits only, so "continue needed" also returns true; the result
        // does not tell whether the login is complete.
        if (GSS_ERROR(major))
            return Fail(major, minor, status, message);
        return true;
    }

private:
    static bool Fail(OM_uint32 major, OM_uint32 minor, quint32* status, QString* message)
    {
        *status = major;
        *message = GssStatusText(major, minor);
        return false;
    }

    gss_cred_id_t FCredentials = GSS_C_NO_CREDENTIAL;
    gss_ctx_id_t FContext = GSS_C_NO_CONTEXT;
    gss_name_t FTarget = GSS_C_NO_NAME;
};

QMutex FactoryLock;
TNegotiateFactory Factory;

} // namespace

QString GssStatusText(quint32 major, quint32 minor)
{
    QString text;
    for (const auto& [code, type] : {std::pair{major, GSS_C_GSS_CODE}, std::pair{minor, GSS_C_MECH_CODE}}) {
        OM_uint32 context = 0, ignored = 0;
        // One status can have several messages; context stays nonzero while more remain. The texts
        // of major and minor are joined with "; ", and a code that cannot be displayed is skipped.
        do {
            gss_buffer_desc out = GSS_C_EMPTY_BUFFER;
            if (gss_display_status(&ignored, code, type, GSS_C_NO_OID, &context, &out) != GSS_S_COMPLETE)
                break;
            if (!text.isEmpty())
                text += QStringLiteral("; ");
            text += QString::fromLocal8Bit(static_cast<const char*>(out.value), int(out.length));
            gss_release_buffer(&ignored, &out);
        } while (context != 0);
    }
    return text;
}

std::unique_ptr<TNegotiateSource> MakeNegotiateSource()
{
    // The factory runs with the lock held, so it must not call MakeNegotiateSource or
    // SetNegotiateFactory itself: the mutex is not recursive.
    QMutexLocker lock(&FactoryLock);
    if (Factory)
        return Factory();
    return std::make_unique<TGssNegotiate>();
}

TNegotiateFactory SetNegotiateFactory(TNegotiateFactory factory)
{
    QMutexLocker lock(&FactoryLock);
    // After the swap the parameter holds the previous factory, which a test can pass back to
    // restore it.
    std::swap(Factory, factory);
    return factory;
}
