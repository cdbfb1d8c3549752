/*
 * Checks that ProtectSecret turns a text into a "ZDP1:" value which RevealSecret opens again, and
 * what both do with empty, clear, damaged or foreign input. Both work with the key file at
 * SecretKeyPath, which is made when a text is first protected, so the fixture points
 * XDG_CONFIG_HOME at a new folder before the test body runs. The outcome comes back as a string
 * and an ok flag. Tests preset the flag to the opposite of what they expect, so a call that leaves
 * it alone fails.
 */
#include "core/services/secrets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// When stat fails the result is 0xFFFF, which no mode masked with 0777 can equal, so a missing
// file fails the comparison.
unsigned Mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0xFFFF;
}

// A fresh configuration folder per test, so each starts without a key.
class SecretsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSaved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", Dir.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", FSaved); }
    QTemporaryDir Dir;

private:
    QByteArray FSaved;
};

}   // namespace

TEST_F(SecretsTest, RoundTripsAndHidesTheText)
{
    // The last sample has a character outside the basic plane, which takes two UTF-16 units; the
    // round trip must keep the pair together.
    const std::vector<QString> secrets = {
        "qwerty12", "a", QString::fromUtf16(u"Пароль ёЁ №1"), QString(300, QChar(u'z')),
        QString::fromUtf16(u"tab\tand \U0001F600"),
    };
    for (const QString& clear : secrets) {
        SCOPED_TRACE(clear.toStdString());
        bool protectedOk = false;
        const QString stored = ProtectSecret(clear, &protectedOk);
        ASSERT_TRUE(protectedOk);
        EXPECT_TRUE(stored.startsWith("ZDP1:"));
        EXPECT_TRUE(IsProtectedSecret(stored));
        if (clear.size() >= 8) { // a short text can turn up in any Base64 by chance
            EXPECT_FALSE(stored.contains(clear));
        }
        EXPECT_NE(ProtectSecret(clear), stored);   // a fresh nonce every time
        bool ok = false;
        EXPECT_EQ(RevealSecret(stored, &ok), clear);
        EXPECT_TRUE(ok);
    }

    // The loop above has made the key by now. A missing file would show as size 0 here and as
    // 0xFFFF from Mode.
    EXPECT_EQ(QFileInfo(SecretKeyPath()).size(), 32);
    EXPECT_EQ(Mode(SecretKeyPath()), 0600u);
    EXPECT_EQ(Mode(QFileInfo(SecretKeyPath()).absolutePath()), 0700u);
    EXPECT_EQ(SecretKeyPath(), Dir.path() + "/zdparamix/secret.key");
}

TEST_F(SecretsTest, EmptyAndClearValuesPassThrough)
{
    bool ok = false;
    EXPECT_EQ(ProtectSecret(QString(), &ok), QString());
    EXPECT_TRUE(ok);
    EXPECT_FALSE(QFile::exists(SecretKeyPath()));   // nothing to protect, no key made

    // The marker is matched with regard to case, so "zdp1:x" counts as clear text and comes back
    // as it is.
    for (const QString& clear : {QString(), QString("abc12345"), QString::fromUtf16(u"пароль"), QString("zdp1:x")}) {
        ok = false;
        EXPECT_FALSE(IsProtectedSecret(clear));
        EXPECT_EQ(RevealSecret(clear, &ok), clear);
        EXPECT_TRUE(ok);
    }
}

TEST_F(SecretsTest, DamagedOrForeignValuesGiveNothing)
{
    const QString stored = ProtectSecret("secret99");
    ASSERT_TRUE(IsProtectedSecret(stored));
    QString flipped = stored;
    // The middle is clear of the marker and of the last Base64 character, some bits of which may
    // carry no data. A and B are both valid Base64, so the value still decodes and only its
    // content is wrong.
    const qsizetype mid = stored.size() / 2;
    flipped[mid] = flipped[mid] == QChar(u'A') ? QChar(u'B') : QChar(u'A');

    // Each value begins with the marker, so none can pass as clear text; the refusal has to come
    // from the checks behind it. The last row skips the five marker characters, decodes the rest
    // and drops the final 16 bytes.
    const std::vector<std::pair<const char*, QString>> cases = {
        {"marker only", "ZDP1:"},
        {"not base64", "ZDP1:!!!!****"},
        {"too short", "ZDP1:" + QString::fromLatin1(QByteArray(20, 'x').toBase64())},
        {"truncated", stored.left(stored.size() - 4)},
        {"one character changed", flipped},
        {"tag missing", "ZDP1:" + QString::fromLatin1(QByteArray::fromBase64(stored.mid(5).toLatin1()).chopped(16).toBase64())},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        bool ok = true;
        EXPECT_EQ(RevealSecret(value, &ok), QString());
        EXPECT_FALSE(ok);
    }

    // Another user's key (or a lost one): the value does not open.
    QFile key(SecretKeyPath());
    // The new key has the right length, so only its content can make the value fail. This also
    // shows that the key on disk counts, not one remembered from the ProtectSecret call.
    ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
    key.write(QByteArray(32, '\x5A'));
    key.close();
    bool ok = true;
    EXPECT_EQ(RevealSecret(stored, &ok), QString());
    EXPECT_FALSE(ok);
}

TEST_F(SecretsTest, DamagedKeyIsNeitherUsedNorReplaced)
{
    // Nothing has been protected in this test yet, so the folder has to be made by hand.
    QDir().mkpath(QFileInfo(SecretKeyPath()).absolutePath());
    QFile key(SecretKeyPath());
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write("short");
    key.close();

    bool ok = true;
    EXPECT_EQ(ProtectSecret("secret99", &ok), QString());   // never falls back to clear text
    EXPECT_FALSE(ok);
    // The same five bytes must still be there: a new key written over them would make values
    // stored earlier impossible to open.
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    EXPECT_EQ(key.readAll(), "short");
}

TEST_F(SecretsTest, ConcurrentFirstUseAgreesOnOneKey)
{
    // Sized before the threads start and never resized, so each thread can write its own element
    // without a lock.
    std::vector<QString> stored(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < stored.size(); ++i)
        threads.emplace_back([&stored, i] { stored[i] = ProtectSecret(QStringLiteral("pass%1").arg(i)); });
    for (auto& t : threads)
        t.join();

    // Had a thread used a key that another one then replaced, its value would not open with the
    // key left on disk.
    for (size_t i = 0; i < stored.size(); ++i) {
        bool ok = false;
        EXPECT_EQ(RevealSecret(stored[i], &ok), QStringLiteral("pass%1").arg(i));
        EXPECT_TRUE(ok);
    }
    // Hidden files are listed as well, so a temporary file left by a thread that lost the race
    // would show up.
    EXPECT_EQ(QDir(QFileInfo(SecretKeyPath()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"secret.key"}));
}
