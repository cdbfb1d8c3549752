/*
 * Checks the rules around one command exchange: how long to wait for an answer, how to judge the
 * echo, how a command is formatted and recorded, and a few small text and lock tests. Most cases
 * are plain inputs and results, but the recording test writes a file in the program folder and the
 * last test changes the global ParameterLockMask.
 */
#include "core/link/exchange.h"
#include "core/services/programdir.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(ExchangeRules, AnswerBudgetBySerialAndAttempt)
{
    // The rows fit a base of 200 up to serial 89735, 400 up to 200000 and 100 above, plus 50 for
    // each attempt: serial 150000 at attempt 9 gives 400 + 9 * 50 = 850.
    const struct {
        int32_t serial;
        int attempt;
        int budget;
    } cases[] = {
        {0, 0, 200},      {89735, 0, 200},  {89736, 0, 400}, {150000, 9, 850},
        {200000, 0, 400}, {200001, 0, 100}, {250000, 0, 100}, {8210000, 3, 250},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnswerBudgetMs(c.serial, c.attempt), c.budget) << c.serial << " attempt " << c.attempt;
}

TEST(ExchangeRules, EchoVerdicts)
{
    using V = TEchoVerdict;
    // The command's last character, $ or \r, is not expected back. Prefix also tolerates another
    // character in place of the semicolon, while Exact does not. Under Exact a wrong length gives
    // Short even when the answer is one character too long.
    const struct {
        TEchoRule rule;
        const char* command;
        const char* answer;
        V verdict;
    } cases[] = {
        {TEchoRule::Prefix, "PERIODWR=30;$", "PERIODWR=30;", V::Accepted},
        {TEchoRule::Prefix, "PERIODWR=30;$", "PERIODWR=30\n", V::Accepted},
        {TEchoRule::Prefix, "PERIODWR=30;$", "PERIODWR=3", V::Short},
        {TEchoRule::Prefix, "PERIODWR=30;$", "PERIODWR=31;", V::Wrong},
        {TEchoRule::Prefix, "PERIODWR=30;\r", "PERIODWR=30;", V::Accepted},
        {TEchoRule::Prefix, "PERIODWR=30;$", "", V::Short},
        {TEchoRule::Exact, "IP=10.0.0.1;$", "IP=10.0.0.1;", V::Accepted},
        {TEchoRule::Exact, "IP=10.0.0.1;$", "IP=10.0.0.1\n", V::Wrong},
        {TEchoRule::Exact, "IP=10.0.0.1;$", "IP=10.0.0.1;\r", V::Short},
        {TEchoRule::Exact, "IP=10.0.0.1;$", "IP=10.0.0.1", V::Short},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " <- " + c.answer);
        EXPECT_EQ(CheckEcho(c.rule, c.command, int(strlen(c.command)), c.answer, int(strlen(c.answer))), c.verdict);
    }
    EXPECT_EQ(EchoRuleForKey("MAINDOMAIN"), TEchoRule::Exact);
    EXPECT_EQ(EchoRuleForKey("PARALLELPORT"), TEchoRule::Exact);
    EXPECT_EQ(EchoRuleForKey("PERIODWR"), TEchoRule::Prefix);
    EXPECT_EQ(EchoRuleForKey("IPX"), TEchoRule::Prefix);
}

TEST(ExchangeRules, FormatAndRecordCommands)
{
    const QString file = ProgramPath("record.zqc");
    // Recording appends, and the file is later compared whole, so leftovers of an earlier run must
    // go.
    QFile::remove(file);
    TCommandBuffer b;

    FormatAndSaveCommand(b, file, "MAINDOMAIN=%s;$", "example.org");
    // Recording replaces the last character by \r, whatever it was: $ here, the exclamation mark
    // below. With no file name, or a file that cannot be opened, the command keeps its ending.
    EXPECT_EQ(b.Str(), "MAINDOMAIN=example.org;\r");
    EXPECT_EQ(b.Length, 24);
    FormatAndSaveCommand(b, file, "%s", "NO ANSWER!");
    EXPECT_EQ(b.Str(), "NO ANSWER\r");
    FormatAndSaveCommand(b, "", "PERIODWR=%d;$", 30);
    EXPECT_EQ(b.Str(), "PERIODWR=30;$");
    FormatAndSaveCommand(b, ProgramPath("no/such/folder/x.zqc"), "PERIODWR=%d;$", 30);
    EXPECT_EQ(b.Str(), "PERIODWR=30;$");

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("MAINDOMAIN=example.org;\r\nNO ANSWER\r\n"));

    // Cyrillic goes out in Windows-1251
    FormatCommand(b, "APN=%s;$", QString::fromUtf8("Интернет"));
    EXPECT_EQ(b.Str(), "APN=\xC8\xED\xF2\xE5\xF0\xED\xE5\xF2;$");

    // a command that does not fit is refused whole, never cut
    EXPECT_EQ(FormatCommand(b, "%s", std::string(2047, 'A')), 0);
    EXPECT_EQ(b.Length, 2047);
    EXPECT_EQ(FormatCommand(b, "%s", std::string(2048, 'A')), -1);
    EXPECT_TRUE(b.Refused);
    EXPECT_EQ(b.Length, 0);
    EXPECT_EQ(FormatAndSaveCommand(b, file, "%s", std::string(3000, 'B')), -1);
    // The earlier readAll left the position at the end. The two recorded lines contain no B, so
    // finding one would mean the refused command was written.
    f.seek(0);
    EXPECT_FALSE(f.readAll().contains('B'));
}

TEST(ExchangeRules, SmallTests)
{
    char text[] = "ABC\r\nX";
    CutLineEnds(text);
    EXPECT_STREQ(text, "ABC");
    std::string plain = "NOEND";
    CutLineEnds(plain);
    EXPECT_EQ(plain, "NOEND");

    // Only bit 1 is set. Number 33 is locked as well because bit positions wrap at 32: 33 - 32 =
    // 1.
    ParameterLockMask = 0x2;
    EXPECT_TRUE(IsParameterLocked(33));
    EXPECT_TRUE(IsParameterLocked(1));
    EXPECT_FALSE(IsParameterLocked(0));
    // The mask is global, so it is cleared for whatever runs next.
    ParameterLockMask = 0;

    EXPECT_TRUE(IsPasswordText("Ab3_", 4));
    EXPECT_TRUE(IsPasswordText("[]^`", 4));
    EXPECT_FALSE(IsPasswordText("ab:c", 4));
    for (int i = 0; i < 4; ++i) {
        char pw[] = "Ab3_";
        pw[i] = ' ';
        EXPECT_FALSE(IsPasswordText(pw, 4)) << i;
    }
    // Only the given number of characters is examined: none here, and in the next line just "ab",
    // before the colon.
    EXPECT_TRUE(IsPasswordText("::::", 0));
    EXPECT_TRUE(IsPasswordText("ab:c", 2));
}
