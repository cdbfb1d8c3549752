#include "server/firmwareloader.h"

#include "server/firmwarefiles.h"
#include "server/infoserver.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <memory>
#include <mutex>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

std::mutex LoaderLock;

struct TBody {
    bool Complete = false;
    int Status = 0;
    QByteArray Data;
    QString Error;
};

// One GET with the 30 s budgets; complete only with status 200 and every
// announced byte. Redirects are not followed.
TBody HttpGet(const QUrl& url)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("ZD.Paramix"));
    request.setTransferTimeout(30000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    TBody body;
    body.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    body.Data = reply->readAll();
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    body.Complete = reply->error() == QNetworkReply::NoError && body.Status == 200 &&
                    (!announced.isValid() || announced.toLongLong() == body.Data.size());
    body.Error = reply->error() != QNetworkReply::NoError ? reply->errorString() : QString();
    return body;
}

QString SignaturePath(const QString& loader)
{
    return loader + QStringLiteral(".sig");
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return fail(QStringLiteral("%1 holds no Ed25519 public key").arg(keyPath));
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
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
    const TBody program = HttpGet(url);
    if (!program.Complete) {
        const QString line = QStringLiteral("Error %1 %2").arg(program.Status).arg(program.Error).trimmed();
        log(line, line);
        return false;
    }
    url.setPath(QLatin1String(kLoaderUrlPath) + QStringLiteral(".sig"));
    const TBody signature = HttpGet(url);
    if (!signature.Complete) {
        const QString line = QStringLiteral("Error %1 %2").arg(signature.Status).arg(signature.Error).trimmed();
        log(line, line);
        return false;
    }
    QString why;
    if (!VerifyDetachedSignature(program.Data, signature.Data, settings.LoaderKey, &why)) {
        log(QStringLiteral("Программа загрузки не принята: ") + why,
            QStringLiteral("The loader is refused: ") + why);
        return false;
    }
    QString error;
    if (!QDir().mkpath(FirmwareDir()) || !WriteFileReplacing(SignaturePath(path), signature.Data, false, &error) ||
        !WriteFileReplacing(path, program.Data, true, &error)) {
        QFile::remove(path);
        log(QStringLiteral("Программа загрузки не записана: ") + error,
            QStringLiteral("The loader is not written: ") + error);
        return false;
    }
    return true;
}

QString LoaderProgram(const TUpdateSettings& settings)
{
    return settings.LocalLoader.isEmpty() ? LoaderFilePath() : settings.LocalLoader;
}

bool LoaderMayRun(const TUpdateSettings& settings, const TUpdateLog& log)
{
    if (!settings.LocalLoader.isEmpty())
        return QFileInfo(settings.LocalLoader).isExecutable();
    const std::lock_guard<std::mutex> lock(LoaderLock);
    const QString path = LoaderFilePath();
    QString why;
    if (VerifyDetachedSignature(ReadAll(path), ReadAll(SignaturePath(path)), settings.LoaderKey, &why))
        return true;
    QFile::remove(path);
    QFile::remove(SignaturePath(path));
    log(QStringLiteral("Программа загрузки не запущена и удалена: ") + why,
        QStringLiteral("The loader is not started and is deleted: ") + why);
    return false;
}

QStringList LoaderArguments(const QString& firmwareName)
{
    return {FirmwareFilePath(firmwareName), QStringLiteral("-autowrite")};
}
