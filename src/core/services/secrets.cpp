/*
 * Seals short texts with AES-256-GCM under a key file belonging to the user, and opens them again.
 * The stored form is a marker followed by the Base64 of nonce, ciphertext and tag. ProtectSecret
 * and RevealSecret both get the key through LoadKey, but only protecting may create it. Text
 * without the marker passes through RevealSecret unchanged. A failure gives empty text and sets ok
 * to false, which is how a caller tells it from a secret that really is empty.
 */
#include "core/services/secrets.h"

#include "core/services/atomicfile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMarker[] = "ZDP1:";
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

// The key wiped from memory when it goes out of scope.
struct TKey {
    unsigned char Bytes[kKeySize];
    // Copying is forbidden so that no second copy of the key escapes the destructor's wipe.
    TKey() = default;
    TKey(const TKey&) = delete;
    TKey& operator=(const TKey&) = delete;
    ~TKey() { OPENSSL_cleanse(Bytes, sizeof Bytes); }
};

// Missing allows a new key to be made; Damaged does not, because values sealed with the existing
// key may still depend on that file.
enum class TKeyState { Found, Missing, Damaged };

TKeyState ReadKey(const QString& path, TKey& key)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes a symbolic link at this path fail with an error other than ENOENT, so it
    // counts as Damaged and no key is created.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? TKeyState::Missing : TKeyState::Damaged;

    struct stat st {};
    // The mask picks the group and other bits: 0644 leaves 044 and is tightened to 0600, while
    // 0600 leaves 0.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) {
        // Only its owner may read the key: tighten a mode someone loosened.
        qWarning("Secret key %s was readable by others: made owner-only", native.constData());
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    }
    // One byte longer than the key, so that an oversized file shows: it fills all 33 bytes and
    // fails the test for exactly 32, as a file of 31 bytes does.
    unsigned char buf[kKeySize + 1];
    ssize_t total = 0;
    for (;;) {
        // A read may return fewer bytes than asked for or be interrupted by a signal, so it is
        // repeated until end of file, an error or a full buffer.
        const ssize_t n = ::read(fd, buf + total, sizeof buf - size_t(total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        total += n;
        if (total == ssize_t(sizeof buf))
            break;
    }
    ::close(fd);
    const bool good = total == kKeySize;
    if (good)
        std::memcpy(key.Bytes, buf, kKeySize);
    OPENSSL_cleanse(buf, sizeof buf);
    return good ? TKeyState::Found : TKeyState::Damaged;
}

// Writes a fresh key to a private temporary file and links it into place: the
// link either makes the complete key visible at once or fails because another
// process was first, whose key then counts for both.
bool CreateKey(const QString& path)
{
    TKey fresh;
    if (RAND_bytes(fresh.Bytes, kKeySize) != 1) {
        qWarning("No random source for a secret key");
        return false;
    }
    const QByteArray native = QFile::encodeName(path);
    // mkostemp replaces the X's in place. The temporary file lies beside the key because a hard
    // link cannot cross file systems.
    QByteArray temp = native + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);   // mode 0600
    if (fd < 0) {
        qWarning("Cannot create the secret key %s: %s", native.constData(), strerror(errno));
        return false;
    }
    // The data is synced before the link gives it its final name; a short write counts as a
    // failure.
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && ::write(fd, fresh.Bytes, kKeySize) == kKeySize
                   && ::fsync(fd) == 0;
    ::close(fd);
    // EEXIST counts as success: another process's key is in place and this one is dropped with the
    // temporary file.
    if (written && ::link(temp.constData(), native.constData()) != 0 && errno != EEXIST) {
        qWarning("Cannot create the secret key %s: %s", native.constData(), strerror(errno));
        written = false;
    }
    ::unlink(temp.constData());
    return written;
}

// The user's key, created on first use.
bool LoadKey(TKey& key, bool create)
{
    const QString path = SecretKeyPath();
    TKeyState state = ReadKey(path, key);
    if (state == TKeyState::Missing && create) {
        if (!EnsureDir(QFileInfo(path).absolutePath(), true)) {
            qWarning("Cannot create the folder of the secret key %s", qPrintable(path));
            return false;
        }
        // The key is read back from the file instead of being taken from CreateKey, so that
        // processes starting together end up with the same one.
        if (CreateKey(path))
            state = ReadKey(path, key);
    }
    if (state == TKeyState::Missing && !create)
        qWarning("There is no secret key %s for the protected values", qPrintable(path));
    if (state == TKeyState::Damaged)
        qWarning("Secret key %s cannot be read or is damaged: stored secrets cannot be used; "
                 "remove the file to start a new key",
                 qPrintable(path));
    return state == TKeyState::Found;
}

struct TCipherCtx {
    // May be null when allocation fails; users test it before the first call, and freeing null
    // does nothing.
    EVP_CIPHER_CTX* Ctx = EVP_CIPHER_CTX_new();
    ~TCipherCtx() { EVP_CIPHER_CTX_free(Ctx); }
};

}   // namespace

QString SecretKeyPath()
{
    // The generic location does not depend on the application's name, nor on the folder that
    // ProgramDir picks for the settings file.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/zdparamix/secret.key");
}

bool IsProtectedSecret(const QString& stored)
{
    return stored.startsWith(QLatin1String(kMarker));
}

QString ProtectSecret(const QString& clear, bool* ok)
{
    if (ok)
        *ok = true;
    // Empty text stays empty and counts as success, without a key being created for it.
    if (clear.isEmpty())
        return QString();

    const auto fail = [ok]() {
        if (ok)
            *ok = false;
        return QString();
    };
    TKey key;
    if (!LoadKey(key, true))
        return fail();

    QByteArray plain = clear.toUtf8();
    // Laid out as nonce, ciphertext, tag; GCM adds no padding. Eight bytes of text make 12 + 8 +
    // 16 = 36 bytes, or 48 Base64 characters after the marker.
    QByteArray sealed(kNonceSize + plain.size() + kTagSize, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    auto* cipher = nonce + kNonceSize;
    auto* tag = cipher + plain.size();
    int len = 0;
    TCipherCtx c;
    // The nonce is drawn anew for each call, since repeating one under the same key breaks GCM;
    // equal texts therefore give different stored values. The nonce length is set before the nonce
    // is passed in, and the tag can be fetched only after the final step.
    const bool sealedOk =
        c.Ctx && RAND_bytes(nonce, kNonceSize) == 1
        && EVP_EncryptInit_ex(c.Ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(c.Ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
        && EVP_EncryptInit_ex(c.Ctx, nullptr, nullptr, key.Bytes, nonce) == 1
        && EVP_EncryptUpdate(c.Ctx, cipher, &len, reinterpret_cast<const unsigned char*>(plain.constData()),
                             int(plain.size())) == 1
        && EVP_EncryptFinal_ex(c.Ctx, cipher + len, &len) == 1
        && EVP_CIPHER_CTX_ctrl(c.Ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
    // Wiped before the result is tested, so that both outcomes are covered.
    OPENSSL_cleanse(plain.data(), size_t(plain.size()));
    if (!sealedOk) {
        qWarning("A secret could not be protected");
        return fail();
    }
    return QLatin1String(kMarker) + QString::fromLatin1(sealed.toBase64());
}

QString RevealSecret(const QString& stored, bool* ok)
{
    if (ok)
        *ok = true;
    if (!IsProtectedSecret(stored))
        return stored;   // written in clear by an older version

    const auto fail = [ok]() {
        if (ok)
            *ok = false;
        return QString();
    };
    // sizeof counts the closing zero, so 6 - 1 = 5 characters are skipped. A character outside the
    // Base64 alphabet makes decoding fail instead of being passed over.
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(int(sizeof kMarker) - 1).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Nonce and tag alone take 28 bytes; anything shorter would make cipherSize negative.
    if (!decoded || decoded.decoded.size() < kNonceSize + kTagSize) {
        qWarning("A protected secret is damaged and is ignored");
        return fail();
    }
    const QByteArray& sealed = decoded.decoded;
    TKey key;
    // No key is created here: a new one could not open a value sealed earlier.
    if (!LoadKey(key, false))
        return fail();

    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    const auto* cipher = nonce + kNonceSize;
    const int cipherSize = int(sealed.size()) - kNonceSize - kTagSize;
    QByteArray plain(cipherSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int len = 0;
    int finalLen = 0;
    TCipherCtx c;
    // The decrypted bytes count only once the final step has checked the tag, so the tag must be
    // set before it. Another key or one altered byte makes that step fail.
    const bool opened =
        c.Ctx && EVP_DecryptInit_ex(c.Ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(c.Ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
        && EVP_DecryptInit_ex(c.Ctx, nullptr, nullptr, key.Bytes, nonce) == 1
        && EVP_DecryptUpdate(c.Ctx, out, &len, cipher, cipherSize) == 1
        && EVP_CIPHER_CTX_ctrl(c.Ctx, EVP_CTRL_GCM_SET_TAG, kTagSize,
                               const_cast<unsigned char*>(cipher + cipherSize)) == 1
        && EVP_DecryptFinal_ex(c.Ctx, out + len, &finalLen) == 1;
    if (!opened) {
        // The buffer may already hold output that failed the check, so it is wiped on this path
        // too.
        OPENSSL_cleanse(plain.data(), size_t(plain.size()));
        qWarning("A protected secret does not open with this user's key and is ignored");
        return fail();
    }
    const QString clear = QString::fromUtf8(plain.constData(), len + finalLen);
    OPENSSL_cleanse(plain.data(), size_t(plain.size()));
    return clear;
}
