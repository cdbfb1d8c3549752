#pragma once
// The maker's signing key as the tests make it, and the stand-in loader it
// signs: a script that records each argument on a line of its own, beside the
// fetched loader in the firmware file's folder ("$1" is that file), and exits.
#include <QByteArray>
#include <openssl/evp.h>
#include <openssl/pem.h>

// An Ed25519 key made for the test run: the maker's key as the tool sees it.
struct TTestKey {
    TTestKey()
    {
        Key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, Key);
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        PublicPem = QByteArray(data, n);
        BIO_free(bio);
    }
    ~TTestKey() { EVP_PKEY_free(Key); }
    TTestKey(const TTestKey&) = delete;
    TTestKey& operator=(const TTestKey&) = delete;
    QByteArray Sign(const QByteArray& data) const
    {
        QByteArray sig(64, '\0');
        size_t len = 64;
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, Key);
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                       reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
        EVP_MD_CTX_free(ctx);
        return sig;
    }
    EVP_PKEY* Key = nullptr;
    QByteArray PublicPem;
};

inline const QByteArray kStandInLoader =
    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"${1%/*}/MVUSBFWLoader.exe.args\"\n";
