/*
 * Checks the conversion between Windows-1251 bytes and Unicode text. Named samples go both ways,
 * all 256 byte values must survive a round trip, and characters without a byte of their own must
 * turn into question marks. The last test runs both directions in several threads at once.
 */
#include "core/services/codec.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// Reads up to the first NUL, which is why the sample with a NUL inside is put together from single
// characters.
QString U(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Bytes is a std::string so that it can hold a NUL, but then the length must be given, as in the
// three-byte sample.
struct TCodecCase {
    const char* Name;
    std::string Bytes;
    QString Text;
};

}   // namespace

TEST(Codec, ConvertsBothWays)
{
    const std::vector<TCodecCase> cases = {
        {"empty", "", QString()},
        {"ascii", "GVERSION;$\r\n", QStringLiteral("GVERSION;$\r\n")},
        {"nul kept", std::string("a\0b", 3), QString(QChar(u'a')) + QChar(u'\0') + QChar(u'b')},
        {"cyrillic", "\xCF\xF0\xE8\xE1\xEE\xF0", U(u"Прибор")},
        {"caption", "\xCF\xF0\xEE\xF1\xF2\xEE\xE9 \xE2\xE8\xE4", U(u"Простой вид")},
        {"yo", "\xA8\xB8", U(u"Ёё")},
        {"last byte", "\xFF", U(u"я")},
        {"first letter", "\xC0", U(u"А")},
        {"numero euro", "\xB9\x88", U(u"№€")},
        {"no-break space", "\xA0", U(u"\u00A0")},
        // 0x98 is undefined in Windows-1251; it keeps its number, as Windows decodes it.
        {"undefined byte", "x\x98y", U(u"x\u0098y")},
        {"mixed", "GPASS=\xEF\xE0\xF0\xEE\xEB\xFC;", U(u"GPASS=пароль;")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FromAnsi(c.Bytes), c.Text);
        EXPECT_EQ(ToAnsi(c.Text), c.Bytes);
    }
}

TEST(Codec, EveryByteSurvivesARoundTrip)
{
    std::string all;
    // Counts in an int, because a char could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = FromAnsi(all);
    // One character per byte; asserted because the loop below indexes the text.
    ASSERT_EQ(text.size(), 256);
    for (int b = 0; b < 0x80; ++b)
        EXPECT_EQ(text[b].unicode(), b) << "byte " << b;
    // Equality over all 256 bytes also means that no two bytes share a character.
    EXPECT_EQ(ToAnsi(text), all);
}

TEST(Codec, CharactersWithoutAWindows1251FormBecomeQuestionMarks)
{
    // A surrogate pair gives one mark, not two, and half a pair gives one of its own. These rows
    // are checked in one direction only, since a mark cannot lead back to its character.
    const std::vector<TCodecCase> cases = {
        {"latin with diaeresis", "Gr?n", U(u"Grün")},
        {"cjk", "??", U(u"日本")},
        {"surrogate pair is one character", "a?b", U(u"a\U0001F600b")},
        {"lone high surrogate at the end", "a?", QString(QChar(u'a')) + QChar(char16_t(0xD83D))},
        {"lone low surrogate", "?b", QString(QChar(char16_t(0xDE00))) + QChar(u'b')},
        {"cyrillic kept around it", "\xCF?\xF0", U(u"П✓р")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ToAnsi(c.Text), c.Bytes);
    }
}

TEST(Codec, WorkerThreadsConvertAtTheSameTime)
{
    const std::string bytes = "\xCF\xF0\xE8\xE1\xEE\xF0 \x98\xFF";
    const QString text = U(u"Прибор \u0098я");
    std::vector<std::thread> threads;
    // Each thread counts in its own element, so no lock is needed, and the expectations run on the
    // main thread after all have been joined.
    std::vector<int> failures(4, 0);
    for (size_t t = 0; t < failures.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i)
                if (FromAnsi(bytes) != text || ToAnsi(text) != bytes)
                    ++failures[t];
        });
    for (auto& th : threads)
        th.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
}
