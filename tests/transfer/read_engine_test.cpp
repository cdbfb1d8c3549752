// The full read's engine on a scripted terminal in virtual time: the rules,
// the attempts and their pauses, the tenth failure.
#include "read_fixture.h"

#include "core/link/exchange.h"

namespace {

// The good answer of a block, and the faults of the engine's matrix.
enum class TFault { Wrong, Short, None, Late };

// One block for each way of judging an answer. Late sends Good once its time is over and None
// sends nothing, so neither needs a text of its own.
struct TRuleCase {
    int Block;
    const char* Good;
    const char* Wrong;
    const char* Short;
};

// A Wrong answer is a whole record under another key. A Short one stops inside the key, except in
// block 20, where the key is whole and the value is lacking. Block 77 has to be cut inside its
// key, because a bare "ROAMINGMODE=" counts as an answer there.
const TRuleCase kRules[] = {
    {2,  "PERIODWR=60;",                 "PERIODWX=60;",    "PERIODW"},        // prefix
    {65, "LLSADDR=1,2,3,4,5,6,7,8;",     "LLSADDX=1;",      "LLSADD"},         // prefix then fields
    {20, "MODEWR=a;",                    "MODEWX=a;",       "MODEWR="},        // scan
    {77, "ROAMINGMODE=R;",               "ROAMINGMODX=R;",  "ROAMINGMOD"},     // scan with fallback
    {11, "APNFULL=\"a\",\"b\",\"c\";",   "NOSUCHKEY=1;",    "APNFUL"},         // decoder
};

} // namespace

// goodAt is how many attempts fail before the good answer: 0 succeeds at once, 3 in the middle, 9
// on the last of the ten attempts.
TEST_F(ReadTest, EachRuleTakesTheGoodAnswerAfterAnyFaultAtAttemptZeroThreeAndNine)
{
    for (const TRuleCase& rule : kRules)
        for (TFault fault : {TFault::Wrong, TFault::Short, TFault::None, TFault::Late})
            for (int goodAt : {0, 3, 9}) {
                SCOPED_TRACE(testing::Message() << "block " << rule.Block << " fault " << int(fault) << " good at "
                                                << goodAt);
                form->HistoryMemo->Lines().Clear();
                // Clock and link are new for each combination: the link counts how often a command
                // was asked, and that count must begin at 0 for goodAt to hold.
                TScopedVirtualClock clock;
                TScriptLink link([&](const std::string&, int asked) -> TScriptReply {
                    if (asked >= goodAt)
                        return {rule.Good};
                    switch (fault) {
                    case TFault::Wrong: return {rule.Wrong};
                    case TFault::Short: return {rule.Short};
                    case TFault::None: return {};
                    // Ready 5 ms after the attempt's budget ends: attempt 3 waits 100 + 50 * 3 =
                    // 250 ms and its answer comes at 255.
                    case TFault::Late: return {rule.Good, 100 + 50 * asked + 5};
                    }
                    return {};
                });
                UseScript(link);
                const TReadRow& row = RowOf(rule.Block);
                EXPECT_TRUE(ReadTableBlock(*form, row, nullptr));
                EXPECT_EQ(link.Sent.size(), size_t(goodAt + 1));
                EXPECT_EQ(link.Sent.back(), row.Query);
                EXPECT_TRUE(Log().contains(QString::fromUtf8(row.StepEn)));
                // Failures that a later attempt makes good leave no error line, even after nine of
                // them.
                EXPECT_FALSE(Log().contains(QString::fromUtf8(row.ErrorEn)));
                // Every failed attempt waited 100 ms after it.
                EXPECT_GE(clock.Clock().NowMs(), 100 * goodAt);
            }
}

TEST_F(ReadTest, TheTenthFailureLogsItsLineAfterThePauseAndEndsTheBlock)
{
    for (TFault fault : {TFault::Wrong, TFault::Short, TFault::None, TFault::Late}) {
        SCOPED_TRACE(int(fault));
        form->HistoryMemo->Lines().Clear();
        TScopedVirtualClock clock;
        int64_t lastAnswerAt = 0;
        TScriptLink link([&](const std::string&, int asked) -> TScriptReply {
            // Stamped as each command goes out, so after the block it holds the time of the tenth
            // one.
            lastAnswerAt = Clock().NowMs();
            switch (fault) {
            case TFault::Wrong: return {"PERIODWX=1;"};
            case TFault::Short: return {"PERIOD"};
            case TFault::None: return {};
            case TFault::Late: return {"PERIODWR=1;", 100 + 50 * asked + 5};
            }
            return {};
        });
        UseScript(link);
        EXPECT_FALSE(ReadTableBlock(*form, RowOf(2), nullptr));
        EXPECT_EQ(link.Sent.size(), 10u);
        EXPECT_TRUE(Log().contains("Error reading write period"));
        EXPECT_FALSE(Log().contains("Write period is read"));
        // The error line comes after the tenth attempt's pause.
        EXPECT_GE(clock.Clock().NowMs() - lastAnswerAt, 100);
    }
}

// The right key with too few fields is not asked again: one command goes out, the block counts as
// done and the read can go on.
TEST_F(ReadTest, AMalformedAnswerOfFieldsLogsItsParseLineOnceAndTheBlockIsDone)
{
    TScopedVirtualClock clock;
    TScriptLink link([](const std::string&, int) -> TScriptReply { return {"LLSADDR=1,2,3;"}; });
    UseScript(link);
    // A value that is not in the answer, to show that a failed parse leaves the control as it was.
    SetControlText(*form, "LLSAddr1", "77");
    EXPECT_TRUE(ReadTableBlock(*form, RowOf(65), nullptr));
    EXPECT_EQ(link.Sent.size(), 1u);
    EXPECT_TRUE(Log().contains("Digital fuel level sensors reading error: LLSADDR=1,2,3;"));
    EXPECT_FALSE(Log().contains("Digital fuel level sensors are read"));
    EXPECT_EQ(Text("LLSAddr1"), "77");
}

TEST_F(ReadTest, ATerminalThatAnswersNothingEndsTheReadOnTheServerAddress)
{
    TScopedVirtualClock clock;
    TScriptLink link([](const std::string&, int) -> TScriptReply { return {}; });
    UseScript(link);
    form->FFirmwareNumber = 800; // no board read
    EXPECT_FALSE(form->ReadDeviceConfig(nullptr));
    // Ten times the first block's query and nothing after it: a block that fails ends the whole
    // read.
    EXPECT_EQ(link.Sent, std::vector<std::string>(10, "GIP$"));
    EXPECT_TRUE(Log().contains("Error reading server IP"));
    // Ten budgets (100 + 50 a ms) and ten pauses.
    EXPECT_GE(clock.Clock().NowMs(), 10 * 100 + 50 * 45 + 1000);
}

TEST_F(ReadTest, APrefixValueKeepsEveryByteUpToItsEnd)
{
    // The key with its "=" takes 9 bytes and "36000" takes 5, which makes the 14. The value ends
    // at the ";", at a line end or where the text stops.
    struct Case {
        const char* Answer;
        const char* Shown;
    } cases[] = {
        {"PERIODWR=36000;", "36000"},      // fills the maximum of 14 whole
        {"PERIODWR=3600;xyz", "3600"},     // bytes after the ";" are not the value
        {"PERIODWR=36000", "36000"},       // cut short: all that came
        {"PERIODWR=12\r\n", "12"},
        {"PERIODWR=;", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Answer);
        EXPECT_EQ(Apply(2, c.Answer), TReadVerdict::Accepted);
        EXPECT_EQ(Text("Edit1"), QString::fromUtf8(c.Shown));
    }
}
