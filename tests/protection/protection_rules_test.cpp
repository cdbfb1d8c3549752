// The protection password without the window: random codes, commands of each
// firmware band, answer judging, masking, and the files it keeps.
#include "core/link/exchange.h"
#include "core/protection/protection.h"
#include "core/services/programdir.h"
#include "core/services/secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace {

// Returns only the permission bits. The zeroed struct makes a failed stat come back as 0, so a
// missing path can't pass for 0600 or 0700.
mode_t ModeOf(const QString& path)
{
    struct stat st {};
    stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

// A file that can't be opened reads as empty, so a check that some text is absent also passes when
// there is no file. Pair such a check with one that needs the file to exist.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(RandomCodes, EightUnbiasedCharactersOfTheAlphabet)
{
    const std::string alphabet = PasswordAlphabet;
    ASSERT_EQ(alphabet.size(), 57u);
    // The set drops duplicates, so a size of 57 again means that no character is listed twice,
    // which would double its share of the draw.
    EXPECT_EQ(std::set<char>(alphabet.begin(), alphabet.end()).size(), 57u);
    for (char absent : std::string("IOl01"))
        EXPECT_EQ(alphabet.find(absent), std::string::npos) << absent;

    std::map<char, int> counts;
    std::set<std::string> codes;
    constexpr int N = 2000;
    // 2000 codes give 16000 characters, about 280 for each of the 57, so a character that never
    // turns up means a generator that can't produce it. With 57^8 possible codes, a repeat among
    // 2000 is just as telling.
    for (int i = 0; i < N; ++i) {
        const std::string code = RandomPasswordCode();
        ASSERT_EQ(code.size(), 8u);
        for (char c : code) {
            ASSERT_NE(alphabet.find(c), std::string::npos) << code;
            ++counts[c];
        }
        codes.insert(code);
    }
    EXPECT_EQ(codes.size(), size_t(N));
    EXPECT_EQ(counts.size(), 57u);
    // A plain byte modulo 57 would favour the first 28 characters by a quarter.
    double low = 0, high = 0;
    // 256 is 4 * 57 + 28, so a byte reduced modulo 57 reaches indexes 0 to 27 from five values and
    // the other 29 from four. The split at 28 sums exactly those two groups.
    for (int i = 0; i < 57; ++i)
        (i < 28 ? low : high) += counts[alphabet[size_t(i)]];
    low /= 28;
    high /= 29;
    // Chance alone moves this ratio by about 1.6 percent at 16000 characters, so 8 percent leaves
    // room for some five standard deviations, while the modulo bias of 25 percent still fails.
    EXPECT_LT(std::abs(low - high) / high, 0.08) << low << " " << high;
}

struct BandCase {
    int firmware;
    TProtectionBand band;
    std::string set;   // level 2, password Abcd2345, installer "ACME, +7 900"
    std::string clear; // password Abcd2345, clearing password 37253725
};

// The firmware numbers sit on both sides of each border, 719/720 and 1019/1020, so a border moved
// by one fails. The Legacy clear carries the clearing password after level 0, while the other two
// bands repeat the password that was set.
TEST(ProtectionCommands, ByFirmwareBand)
{
    const BandCase cases[] = {
        {42, TProtectionBand::Legacy, "GSM_SET_SPASSWORD,2Abcd2345$", "GSM_SET_SPASSWORD,037253725$"},
        {719, TProtectionBand::Legacy, "GSM_SET_SPASSWORD,2Abcd2345$", "GSM_SET_SPASSWORD,037253725$"},
        {720, TProtectionBand::TwoField, "SUPERPASSWORD=2,Abcd2345;", "SUPERPASSWORD=0,Abcd2345;"},
        {1019, TProtectionBand::TwoField, "SUPERPASSWORD=2,Abcd2345;", "SUPERPASSWORD=0,Abcd2345;"},
        {1020, TProtectionBand::FourField, "SUPERPASSWORD=2,Abcd2345::ACME, +7 900;", "SUPERPASSWORD=0,Abcd2345;"},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.firmware);
        // The commands below are built from this computed band, not from the expected one, so a
        // wrong band also shows up as a wrong command text.
        const TProtectionBand band = ProtectionBandFor(c.firmware);
        EXPECT_EQ(band, c.band);
        EXPECT_EQ(ProtectionSetCommand(band, 2, "Abcd2345", "ACME, +7 900"), c.set);
        EXPECT_EQ(ProtectionClearCommand(band, "Abcd2345", "37253725"), c.clear);
    }
}

// An input is judged only where the command would carry it: the installer for a FourField set, the
// clearing password for a Legacy clear. That is why "ACME;" is refused in one row and accepted in
// two others.
TEST(ProtectionCommands, ValuesThatWouldSplitTheCommandAreRefused)
{
    using B = TProtectionBand;
    struct Case {
        B band;
        std::string password, installer, clearPassword;
        bool clearing;
        std::string fault;
    } cases[] = {
        {B::FourField, "Abcd2345", "ACME, +7 900", "37253725", false, ""},
        {B::FourField, "Abcd234", "", "37253725", false, "qwbnmzpk"},    // 7 characters
        {B::FourField, "Abc:2345", "", "37253725", false, "qwbnmzpk"},   // ":" shifts the fields
        {B::TwoField, "Abcd234;", "", "37253725", false, "qwbnmzpk"},
        {B::Legacy, "Abcd234$", "", "37253725", false, "qwbnmzpk"},
        {B::FourField, "Abcd2345", "ACME; IP=1.2.3.4", "37253725", false, "Installer"},
        {B::FourField, "Abcd2345", "ACME$", "37253725", false, "Installer"},
        {B::FourField, "Abcd2345", "ACME\r\n", "37253725", false, "Installer"},
        {B::TwoField, "Abcd2345", "ACME;", "37253725", false, ""},   // the installer is not sent
        {B::FourField, "Abcd2345", "ACME;", "37253725", true, ""},   // nor by the clear
        {B::Legacy, "Abcd2345", "", "3725$725", true, "ClearPassword"},
        {B::Legacy, "Abcd2345", "", "", true, "ClearPassword"},
        {B::Legacy, "Abcd2345", "", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password + " | " + c.installer + " | " + c.clearPassword);
        EXPECT_EQ(ProtectionInputFault(c.band, c.password, c.installer, c.clearPassword, c.clearing), c.fault);
    }
}

// An answer that is a leading piece of the command, at least 15 characters long, is an echo. That
// is tested before the level is read: "SUPERPASSWORD=2" is an echo, but "SUPERPASSWORD=2;" leaves
// the command at its 16th character, where a comma is due, and so counts as a refusal that keeps
// level '2'.
TEST(ProtectionAnswers, JudgedInTheirOrder)
{
    using V = TProtectionVerdict;
    const std::string set = "SUPERPASSWORD=2,Abcd2345::ACME;";
    struct Case {
        std::string command, answer;
        V verdict;
        char level;
    } cases[] = {
        {set, "", V::NoAnswer, 0},
        {set, "SUPERPASSWORD=2", V::Echo, 0},  // 15 characters of the command
        {set, "SUPERPASSWORD=", V::NoAnswer, 0}, // 14
        {set, "SUPERPASSWORD=2,Abcd2345::ACME", V::Echo, 0},
        {set, "SUPERPASSWORD=2;", V::Refused, '2'},
        {set, "SUPERPASSWORD=0;", V::Refused, '0'},
        // a terminal that repeats level and password only, before a ";"
        {set, "SUPERPASSWORD=2,Abcd2345;", V::Refused, '2'},
        {set, "SUPERPASSWORD=2,Abcd2345::ACME;X", V::Refused, '2'}, // longer than the command
        {set, "ERROR: NO SUCH COMMAND;", V::Wrong, 0},
        {"SUPERPASSWORD=0,Abcd2345;", "SUPERPASSWORD=0,Abcd2345", V::Echo, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const TProtectionJudgement j = JudgeProtectionAnswer(c.command, c.answer);
        EXPECT_EQ(j.Verdict, c.verdict);
        // The level is compared for refusals only; the 0 in the other rows just fills the field.
        if (c.verdict == V::Refused) {
            EXPECT_EQ(j.KeptLevel, c.level);
        }
    }
    // what is read of an answer
    EXPECT_EQ(ProtectionReadMaximum(25), 24u);
    // 25 gives one less than its argument, but 300 stops at 199 instead of 299.
    EXPECT_EQ(ProtectionReadMaximum(300), 199u);

    // Five characters are too few to judge even though they begin "SET_OK"; from six on the text
    // decides.
    EXPECT_EQ(JudgeLegacyAnswer("SET_O", 5), TLegacyVerdict::Short);
    EXPECT_EQ(JudgeLegacyAnswer("SET_OK", 6), TLegacyVerdict::SetOk);
    EXPECT_EQ(JudgeLegacyAnswer("ERROR!", 6), TLegacyVerdict::Other);
}

// A wrong answer may be any piece of the command's echo: whatever is not a
// leading piece of the command's own head shows no letter, digit or
// character of a secret.
TEST(ProtectionAnswers, NoPieceOfAnEchoShowsASecret)
{
    // The head is the part of the command before its first secret, level digit included, and is
    // the only text that may stay readable. The last case also passes a secret that its command
    // doesn't contain.
    struct Case {
        std::string command;
        std::vector<std::string> secrets;
        std::string head;
    } cases[] = {
        {"SUPERPASSWORD=2,w7Er8Ty5::ACME +7;", {"w7Er8Ty5", "ACME +7"}, "SUPERPASSWORD=2,"},
        {"SUPERPASSWORD=0,w7E_8Ty5;", {"w7E_8Ty5"}, "SUPERPASSWORD=0,"},
        {"EELOCK=2,Ab3dE5gH;\r", {"Ab3dE5gH"}, "EELOCK=2,"},
        {"GSM_SET_SPASSWORD,037253725$", {"Kept2345", "37253725"}, "GSM_SET_SPASSWORD,0"},
    };
    for (const Case& c : cases) {
        // The line end lets pieces run past the end of the command. The loops then take every
        // non-empty substring: the first command has 34 characters, 36 with the line end, which
        // makes 666 pieces.
        const std::string echo = c.command + "\r\n";
        for (size_t from = 0; from < echo.size(); ++from)
            for (size_t to = from + 1; to <= echo.size(); ++to) {
                const std::string piece = echo.substr(from, to - from);
                const std::string masked = MaskAnswerToSecretCommand(piece, c.command, c.secrets);
                SCOPED_TRACE(piece + " -> " + masked);
                // Masking replaces character by character. The index checks below rely on the
                // length staying the same.
                ASSERT_EQ(masked.size(), piece.size());
                // Counts how far the masked text still agrees with the head. A piece cut from the
                // middle can agree by chance, as "SWORD=" does with its first "S", and that much
                // is let through because it can't be told from a real beginning.
                size_t shown = 0;
                while (shown < masked.size() && shown < c.head.size() && masked[shown] == c.head[shown])
                    ++shown;
                if (from == 0) {
                    EXPECT_EQ(shown, std::min(piece.size(), c.head.size())); // the head itself is kept
                }
                // Past the head no letter or digit may remain, whether or not it belongs to a
                // secret. The search through the secrets adds characters that isalnum misses, such
                // as the "_" of "w7E_8Ty5" or the "+" of "ACME +7".
                for (size_t i = shown; i < masked.size(); ++i) {
                    const char ch = masked[i];
                    // The cast is needed because isalnum is undefined for negative char values.
                    bool secret = std::isalnum(static_cast<unsigned char>(ch)) != 0;
                    for (const std::string& s : c.secrets)
                        secret = secret || s.find(ch) != std::string::npos;
                    ASSERT_FALSE(secret) << i;
                }
            }
    }
    // echoes of two attempts run together
    EXPECT_EQ(MaskAnswerToSecretCommand("w7Er8Ty5::;SUPERPA", "SUPERPASSWORD=2,w7Er8Ty5::;", {"w7Er8Ty5"}),
              "********::;*******");
    // a command without a secret: the answer as it came
    EXPECT_EQ(MaskAnswerToSecretCommand("PORT=2226;", "PORT=2225;", {}), "PORT=2226;");
    EXPECT_EQ(MaskAnswerToSecretCommand("PORT=2226;", "PORT=2225;", {""}), "PORT=2226;");
}

TEST(PassLog, LinesAreAppendedWithCrLf)
{
    // The log is appended to, so lines left from an earlier run would break the count of two line
    // ends below.
    QFile::remove(PassLogPath());
    EXPECT_TRUE(AppendPassLog("0012345 try to setup password - " + PassLogStamp()));
    EXPECT_TRUE(AppendPassLog("0012345 protected (level 2) - x"));
    const QByteArray content = ReadAll(PassLogPath());
    EXPECT_TRUE(content.startsWith("0012345 try to setup password - "));
    // The first line ends in a stamp that changes from run to run, so only its beginning and the
    // whole second line are compared.
    EXPECT_TRUE(content.endsWith("\r\n0012345 protected (level 2) - x\r\n"));
    EXPECT_EQ(content.count("\r\n"), 2);
}

TEST(PasswordFiles, ProtectedOwnerOnlyAndLegacyClearFilesRead)
{
    QString path;
    ASSERT_TRUE(SavePasswordFile("0012345", "Abcd2345", &path));
    EXPECT_EQ(path, ProgramPath("PASS/0012345/0012345pass.txt"));
    EXPECT_FALSE(ReadAll(path).contains("Abcd2345"));
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ModeOf(ProgramPath("PASS")), 0700u);
    EXPECT_EQ(ModeOf(ProgramPath("PASS/0012345")), 0700u);
    // Loading has to give back the password that the file itself doesn't show in clear.
    EXPECT_EQ(LoadPasswordFile("0012345"), std::optional<std::string>("Abcd2345"));

    // files of older versions: the first 8 plain bytes
    const auto put = [](const QString& serial, const QByteArray& bytes) {
        QDir().mkpath(ProgramPath("PASS/" + serial));
        // A single arg call fills both places marked %1, the folder and the file name.
        QFile f(ProgramPath(QStringLiteral("PASS/%1/%1pass.txt").arg(serial)));
        // ASSERT_TRUE returns from the lambda only, so the test goes on after a failure here. It
        // also requires the lambda to return void.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Ten bytes are written and the first eight are the password, so the line end is dropped.
    put("0000007", "Zx9yWv8u\r\n");
    EXPECT_EQ(LoadPasswordFile("0000007"), std::optional<std::string>("Zx9yWv8u"));
    // Five bytes are too few for a password, and no shortened one is returned.
    put("0000008", "Zx9yW");
    EXPECT_EQ(LoadPasswordFile("0000008"), std::nullopt);
    // protected for someone else (or damaged): not taken as clear bytes
    put("0000009", "ZDP1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    // Taken as clear bytes, this file would yield "ZDP1:AAA" as a password.
    EXPECT_EQ(LoadPasswordFile("0000009"), std::nullopt);
    EXPECT_EQ(LoadPasswordFile("0000010"), std::nullopt);

    // "Number" (no terminal) still names a folder; a path never leaves PASS
    EXPECT_FALSE(PasswordFilePath("Number").isEmpty());
    EXPECT_TRUE(PasswordFilePath("../x").isEmpty());
    EXPECT_FALSE(SavePasswordFile("", "Abcd2345"));
}
