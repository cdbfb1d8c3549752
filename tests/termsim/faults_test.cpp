// The fault switches, each once: what the tool receives when the terminal
// misbehaves in that way.
#include "terminal_fixture.h"

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

// The one query and its record that the tests compare with. The record is 12 bytes long, and that
// size is the read length wherever a whole answer is expected.
const std::string kQuery = "GPERIODWR$";
const std::string kRecord = "PERIODWR=30;";

class Faults : public SimulatedTerminal {
protected:
    // Seeds the single setting behind kQuery. Each test gets its own fixture, so a fault switched
    // on in one test does not reach the next.
    void SetUp() override
    {
        TermSim::Profile profile;
        profile.settings.Set("PERIODWR", "30");
        Start(profile);
    }

    // The cast drops fractions of a millisecond, so 299.9 ms counts as 299 and a wait that is a
    // little too short still fails.
    static long MsSince(Clock::time_point start)
    {
        return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }
};

TEST_F(Faults, SilenceTakesTheCommandAndAnswersNothing)
{
    Sim().SetSilence(true);
    EXPECT_EQ(Exchange(kQuery), "");
    // Silence holds back the answer, not the reception: the command must still be in the record of
    // commands.
    EXPECT_EQ(Sim().Commands(), std::vector<std::string> {kQuery});
    Sim().SetSilence(false);
    EXPECT_EQ(Exchange(kQuery, kRecord.size()), kRecord);
}

TEST_F(Faults, LateAnswerComesAfterTheDelay)
{
    Sim().SetDelay(300);
    // The clock starts before the command is sent, so the measured time includes the whole delay.
    const auto start = Clock::now();
    EXPECT_EQ(Exchange(kQuery, kRecord.size()), kRecord);
    EXPECT_GE(MsSince(start), 300);
}

TEST_F(Faults, AnswerInPiecesArrivesWholeAfterThePauses)
{
    Sim().SetPieces(3, 150);
    const auto start = Clock::now();
    EXPECT_EQ(Exchange(kQuery, kRecord.size()), kRecord);
    // Three pieces have two pauses between them: 2 * 150 ms = 300 ms.
    EXPECT_GE(MsSince(start), 300);
}

TEST_F(Faults, GarbageInsteadOfOrBeforeTheAnswer)
{
    Sim().SetGarbage(TermSim::Garbage::Replace);
    const std::string replaced = Exchange(kQuery, kRecord.size());
    // The replacement is as long as the real answer, so only the content gives it away.
    EXPECT_EQ(replaced.size(), kRecord.size());
    EXPECT_NE(replaced, kRecord);

    Sim().SetGarbage(TermSim::Garbage::Before, 5);
    // Five bytes of garbage and the 12 of the record make 17, and the record must follow intact
    // from offset 5.
    const std::string before = Exchange(kQuery, kRecord.size() + 5);
    ASSERT_EQ(before.size(), kRecord.size() + 5);
    EXPECT_EQ(before.substr(5), kRecord);
}

TEST_F(Faults, NmeaSentencesWithValidChecksumsPrecedeTheAnswer)
{
    Sim().SetNmeaNoise(true);
    const std::string answer = Exchange(kQuery, 40);
    ASSERT_TRUE(answer.ends_with(kRecord)) << answer;
    EXPECT_TRUE(answer.starts_with("$GPRMC,")) << answer;
    // Every sentence: "$" body "*hh" CR LF, hh the XOR of the body.
    size_t pos = 0;
    int sentences = 0;
    // Walks from sentence to sentence. The record starts with "P", so the loop ends there and pos
    // is left at its first byte.
    while (answer.compare(pos, 1, "$") == 0) {
        const size_t star = answer.find('*', pos);
        ASSERT_NE(star, std::string::npos);
        unsigned char sum = 0;
        for (size_t i = pos + 1; i < star; ++i)
            sum ^= static_cast<unsigned char>(answer[i]);
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", sum);
        EXPECT_EQ(answer.substr(star + 1, 4), std::string(hex) + "\r\n");
        // Skips "*", two hex digits, CR and LF, five bytes in all, to the start of the next
        // sentence.
        pos = star + 5;
        ++sentences;
    }
    EXPECT_GE(sentences, 1);
    EXPECT_EQ(answer.substr(pos), kRecord);
}

TEST_F(Faults, VanishHangsUpTheToolInTheMiddleOfAnExchange)
{
    // The first command is answered as usual. The second is taken and recorded, but the line is
    // hung up instead of an answer.
    Sim().VanishAfter(2);
    EXPECT_EQ(Exchange(kQuery, kRecord.size()), kRecord);
    Client().Write(kQuery);
    EXPECT_TRUE(Client().HungUp(5000));
    EXPECT_TRUE(Sim().Vanished());
    EXPECT_EQ(Sim().Commands().size(), 2u);

    // Started again it is plugged in anew, with the same settings.
    ASSERT_TRUE(Sim().Start());
    // The old client's line was hung up, so a new one is opened on the path the terminal names
    // after its restart.
    PtyClient again(Sim().SlavePath());
    ASSERT_TRUE(again.IsOpen());
    again.Write(kQuery);
    EXPECT_EQ(again.Read(kRecord.size()), kRecord);
}

TEST_F(Faults, OverrideAnswersForSoManyCommandsThenTheTerminalAgain)
{
    // The override is the record cut to 10 bytes. It serves two commands, and the third gets the
    // stored record again.
    Sim().SetOverride(kQuery, "PERIODWR=3", 2);
    EXPECT_EQ(Exchange(kQuery, 10), "PERIODWR=3");
    EXPECT_EQ(Exchange(kQuery, 10), "PERIODWR=3");
    EXPECT_EQ(Exchange(kQuery, kRecord.size()), kRecord);

    // An empty override is silence for that command only.
    Sim().SetOverride(kQuery, "");
    EXPECT_EQ(Exchange(kQuery), "");
    // Another command is still answered, so the override is bound to the text of its own command.
    EXPECT_EQ(Exchange("FL_READ_VERSION$", 13), "JUNT-12.84;\r\n");

    Sim().ClearFaults();
    EXPECT_EQ(Exchange(kQuery, kRecord.size()), kRecord);
}

} // namespace
