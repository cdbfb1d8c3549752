// Stored secrets as the settings and password files hold them: any stored text
// is read without fault, and a protected value gives back its clear text.
#include "core/services/secrets.h"
#include "quiet.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietFuzzSetup();
    bool ok = false;
    ProtectSecret(QStringLiteral("key"), &ok); // makes the per-user key once
    if (!ok)
        __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    RevealSecret(QStringLiteral("ZDP1:") + QString::fromLatin1(bytes));
    RevealSecret(QString::fromLatin1(bytes));
    const QString clear = QString::fromUtf8(bytes);
    bool ok = false;
    const QString stored = ProtectSecret(clear, &ok);
    bool revealed = false;
    if (ok && (RevealSecret(stored, &revealed) != clear || !revealed))
        __builtin_trap();
    return 0;
}
