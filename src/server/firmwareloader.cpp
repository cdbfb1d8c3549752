/*
 * Gets the firmware loader program onto the disk and clears it for starting. FetchLoader downloads
 * program and signature, verifies them in memory and stores both; CheckLoader later copies the
 * stored program into a private folder and verifies that copy. Both hold the same lock while they
 * touch the stored pair, and both skip download and signature when a local loader is configured.
 * CheckLoader does not fetch, so FetchLoader has to succeed first.
 */
#include "server/firmwareloader.h"

#include "server/firmwarefiles.h"
#include "server/infoserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkRequest>
#include <QUrl>
#include <memory>
#include <mutex>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

// Guards the stored program and signature as a pair, so a check cannot meet a half-replaced pair
// or delete files being written. It is not recursive: code holding it must not call FetchLoader or
// CheckLoader.
std::mutex LoaderLock;

// One GET of the loader or its signature, refused past cap; complete only
// with status 200 and every announced byte. Redirects are not followed.
TInfoAnswer LoaderGet(const QUrl& url, qint64 cap, const TUpdateLog& log)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("ZD.Paramix"));
    const TInfoAnswer answer = InfoServerGet(request, cap);
    if (answer.TooLong)
        log(TooLongRussian(url.path(), cap), TooLongEnglish(url.path(), cap));
    else if (!answer.Complete) {
        // A redirect has a status but no network error text, so the line becomes "Error 302", with
        // trimmed() dropping the space left by the empty part.
        const QString line = QStringLiteral("Error %1 %2").arg(answer.Status).arg(answer.Error).trimmed();
        log(line, line);
    }
    return answer;
}

QString SignaturePath(const QString& loader)
{
    return loader + QStringLiteral(".sig");
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file; the key check
    // treats both as unreadable.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// At most cap + 1 bytes of a file: enough to tell that it is too long.
QByteArray ReadCapped(const QString& path, qint64 cap)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(cap + 1) : QByteArray();
}

} // namespace

bool VerifyDetachedSignature(const QByteArray& data, const QByteArray& signature, const QString& keyPath,
                             QString* why)
{
    const auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (keyPath.isEmpty())
        return fail(QStringLiteral("no public key is set"));
    const QByteArray pem = ReadAll(keyPath);
    if (pem.isEmpty())
        return fail(QStringLiteral("public key %1 cannot be read").arg(keyPath));
    // The BIO reads the bytes of pem in place, so pem must outlive it; being declared earlier, it
    // is destroyed later.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    // Without the type test, a key of another algorithm in the PEM file would be used with its own
    // signature scheme.
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return fail(QStringLiteral("%1 holds no Ed25519 public key").arg(keyPath));
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so no digest is named and the data goes in whole, in one call.
    // Results are compared with 1 because OpenSSL can also report errors as negative values. An
    // empty signature fails here too.
    const bool ok = ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
                    EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                                     size_t(signature.size()),
                                     reinterpret_cast<const unsigned char*>(data.constData()),
                                     size_t(data.size())) == 1;
    return ok ? true : fail(QStringLiteral("signature does not verify"));
}

bool FetchLoader(const TUpdateSettings& settings, const TUpdateLog& log)
{
    if (!settings.LocalLoader.isEmpty())
        return QFile::exists(settings.LocalLoader);
    const std::lock_guard<std::mutex> lock(LoaderLock);
    const QString path = LoaderFilePath();
    // Only presence is tested here; the signature is verified in CheckLoader. A missing or empty
    // program, or a missing signature, leads to a new download of both.
    if (QFileInfo(path).size() > 0 && QFile::exists(SignaturePath(path)))
        return true;
    const QString base = InformationServerBase();
    if (base.isEmpty()) {
        log(QStringLiteral("Адрес информационного сервера не задан, программа загрузки не получена"),
            QStringLiteral("The information server is not set; the loader is not fetched"));
        return false;
    }
    QUrl url(base);
    url.setPath(QLatin1String(kLoaderUrlPath));
    const TInfoAnswer program = LoaderGet(url, kLoaderCap, log);
    if (!program.Complete)
        return false;
    url.setPath(QLatin1String(kLoaderUrlPath) + QStringLiteral(".sig"));
    const TInfoAnswer signature = LoaderGet(url, kLoaderSignatureCap, log);
    if (!signature.Complete)
        return false;
    QString why;
    // Nothing has been written yet, so a refused download leaves the folder as it was.
    if (!VerifyDetachedSignature(program.Data, signature.Data, settings.LoaderKey, &why)) {
        log(QStringLiteral("Программа загрузки не принята: ") + why,
            QStringLiteral("The loader is refused: ") + why);
        return false;
    }
    QString error;
    // The signature goes first and the program last. If either write fails, the program is
    // removed, so an old program cannot remain beside a new signature and the next call downloads
    // again.
    if (!QDir().mkpath(FirmwareDir()) || !WriteFileReplacing(SignaturePath(path), signature.Data, false, &error) ||
        !WriteFileReplacing(path, program.Data, true, &error)) {
        QFile::remove(path);
        log(QStringLiteral("Программа загрузки не записана: ") + error,
            QStringLiteral("The loader is not written: ") + error);
        return false;
    }
    return true;
}

std::optional<TCheckedLoader> CheckLoader(const TUpdateSettings& settings, const TUpdateLog& log)
{
    if (!settings.LocalLoader.isEmpty()) {
        // A local loader only has to be executable; Folder stays null, as there is no private
        // copy.
        if (!QFileInfo(settings.LocalLoader).isExecutable())
            return std::nullopt;
        TCheckedLoader local;
        local.Program = settings.LocalLoader;
        return local;
    }
    const std::lock_guard<std::mutex> lock(LoaderLock);
    const QString path = LoaderFilePath();
    if (QFileInfo(path).size() <= 0) {
        log(QStringLiteral("Программа загрузки не получена и не запущена"),
            QStringLiteral("The loader is not in place and is not started"));
        return std::nullopt;
    }
    // Deleting both files makes the presence test in FetchLoader fail, which is what triggers the
    // new download.
    const auto refuse = [&](const QString& why) {
        QFile::remove(path);
        QFile::remove(SignaturePath(path));
        log(QStringLiteral("Программа загрузки не запущена и удалена: ") + why,
            QStringLiteral("The loader is not started and is deleted: ") + why);
        return std::nullopt;
    };
    // The firmware folder may be open to others, who could change the file
    // between its check and its start: the bytes are copied into a folder
    // only this account can enter, and that copy is checked and started.
    TCheckedLoader checked;
    checked.Folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zdparamix-loader-XXXXXX"));
    const QString folder = checked.Folder->path();
    const QByteArray bytes = ReadCapped(path, kLoaderCap);
    if (bytes.size() > kLoaderCap)
        return refuse(QStringLiteral("longer than %1 bytes").arg(kLoaderCap));
    checked.Program = folder + QStringLiteral("/") + QFileInfo(path).fileName();
    QFile copy(checked.Program);
    // The order matters: the folder is closed to others before the file appears in it, and NewOnly
    // fails if the name already exists. flush() is part of the test because write() may only have
    // filled QFile's buffer.
    const bool copied =
        checked.Folder->isValid() &&
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) &&
        copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
        copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) &&
        copy.write(bytes) == bytes.size() && copy.flush();
    copy.close();
    // A failed copy says nothing about the stored loader, so here it is kept, unlike in refuse.
    if (!copied) {
        log(QStringLiteral("Программа загрузки не запущена: нельзя сделать её копию в ") + folder,
            QStringLiteral("The loader is not started: it cannot be copied into ") + folder);
        return std::nullopt;
    }
    QString why;
    // The copy is read back from disk, so the bytes verified are those that will be started. A
    // file that cannot be read comes back empty and fails the check.
    if (!VerifyDetachedSignature(ReadCapped(checked.Program, kLoaderCap),
                                 ReadCapped(SignaturePath(path), kLoaderSignatureCap), settings.LoaderKey, &why))
        return refuse(why);
    // Folder moves out with the result; the caller must keep the object for as long as the program
    // file is needed.
    return checked;
}

QStringList LoaderArguments(const QString& firmwareName)
{
    // Each list entry is one argument, so a path with spaces needs no quoting.
    return {FirmwareFilePath(firmwareName), QStringLiteral("-autowrite")};
}
