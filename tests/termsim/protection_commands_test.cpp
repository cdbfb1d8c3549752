// The terminal's side of protection, erase and configuration lock: what it
// takes, what it refuses, and how it plays the erase.
#include "terminal_fixture.h"

using namespace std::string_literals;

namespace {

TermSim::Profile Terminal(const std::string& version, int level, const std::string& password)
{
    TermSim::Profile p;
    p.version = version;
    p.protectionLevel = level;
    p.password = password;
    return p;
}

// The state afterwards is the level digit followed by the 8 password characters, so one string
// shows whether either of them changed.
struct ProtectionCase {
    const char* name;
    std::string version;
    int level;            // the terminal's level before the command
    std::string command;  // sent as it is (these commands end in ";")
    std::string answer;   // empty: silent
    std::string stateAfter; // answer to "GSM_GET_SPASSWORD$"
};

void PrintTo(const ProtectionCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProtectionCommands : public SimulatedTerminal, public ::testing::WithParamInterface<ProtectionCase> {};

// The number is major * 100 + minor, cut to 16 bits: 12.84 gives 1284, and 7.3 gives 703, not 730.
// For 99999999.1 the sum 9999999901 leaves 58269 modulo 65536. The 20-digit major works out as if
// it were -1: -100 + 5 = -95, which is 65441 in 16 bits. Without a dash, a dot or a major number
// the result is 0.
TEST(FirmwareNumber, TakenTo16BitsAsTheToolTakesIt)
{
    const std::pair<const char*, int> cases[] = {
        {"JUNT-12.84;", 1284}, {"JUNT-7.3", 703},          {"JUNT-99999999.1;", 58269},
        {"JUNT-99999999.99;", 58367}, {"JUNT-21474836.4799;", 4751}, {"JUNT-99999999999999999999.5;", 65441},
        {"JUNT-12;", 0},     {"12.84", 0},             {"JUNT-.5", 0},
    };
    for (const auto& [version, number] : cases) {
        TermSim::Profile p;
        p.version = version;
        EXPECT_EQ(TermSim::FirmwareNumber(p), number) << version;
    }
}

TEST_P(ProtectionCommands, AnswerAndState)
{
    const ProtectionCase& c = GetParam();
    // Every terminal holds Kept2345, even at level 0, so a command that names it knows the
    // password and any other is a wrong or new one.
    Start(Terminal(c.version, c.level, "Kept2345"));
    EXPECT_EQ(Exchange(c.command, c.answer.size()), c.answer);
    // Asks for the state in a second exchange, because the answer alone does not prove that a
    // refused command left level and password alone.
    EXPECT_EQ(Exchange("GSM_GET_SPASSWORD$", 9), c.stateAfter);
}

// An open terminal takes a new password of 8 characters. A protected one changes its level only
// for its own password. Success echoes the command with CR LF, while a refusal tells the level
// still in force, such as "SUPERPASSWORD=2;". Clearing sets level 0 but keeps the password.
// Firmware 7.19 stays silent where 7.20 answers.
INSTANTIATE_TEST_SUITE_P(
    Bands, ProtectionCommands,
    ::testing::Values(
        ProtectionCase {"TwoFieldSetOnOpenTerminal", "JUNT-7.20;", 0, "SUPERPASSWORD=2,Abcd2345;",
                        "SUPERPASSWORD=2,Abcd2345;\r\n", "2Abcd2345"},
        ProtectionCase {"TwoFieldSetWithOwnPassword", "JUNT-10.19;", 1, "SUPERPASSWORD=3,Kept2345;",
                        "SUPERPASSWORD=3,Kept2345;\r\n", "3Kept2345"},
        ProtectionCase {"RefusedKeepsLevel", "JUNT-12.84;", 2, "SUPERPASSWORD=1,Wrong234;", "SUPERPASSWORD=2;\r\n",
                        "2Kept2345"},
        ProtectionCase {"ClearWithOwnPassword", "JUNT-12.84;", 2, "SUPERPASSWORD=0,Kept2345;",
                        "SUPERPASSWORD=0,Kept2345;\r\n", "0Kept2345"},
        ProtectionCase {"FourFieldSet", "JUNT-10.20;", 0, "SUPERPASSWORD=1,Abcd2345::Service Ltd, +7 900;",
                        "SUPERPASSWORD=1,Abcd2345::Service Ltd, +7 900;\r\n", "1Abcd2345"},
        ProtectionCase {"OldFirmwareDoesNotKnowIt", "JUNT-7.19;", 0, "SUPERPASSWORD=2,Abcd2345;", "",
                        "0Kept2345"},
        ProtectionCase {"ShortPasswordRefused", "JUNT-12.84;", 0, "SUPERPASSWORD=2,Abc;", "SUPERPASSWORD=0;\r\n",
                        "0Kept2345"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedTerminal, FourFieldSetKeepsTheInstaller)
{
    Start(Terminal("JUNT-12.84;", 0, "Kept2345"));
    // The answer is not judged here. Waiting for it lets the terminal handle the command before
    // its profile is read.
    Exchange("SUPERPASSWORD=2,Abcd2345:x:ACME;", 30);
    EXPECT_EQ(Sim().CurrentProfile().installer, "ACME");
}

struct EraseCase {
    const char* name;
    TermSim::EraseScript script;
    std::string bytes;
};

void PrintTo(const EraseCase& c, std::ostream* out)
{
    *out << c.name;
}

class EraseScripts : public SimulatedTerminal, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(EraseScripts, ProgressBytes)
{
    TermSim::Profile p;
    p.erase = GetParam().script;
    Start(p);
    EXPECT_EQ(Exchange("FL_ERASE_NUM,17000$", GetParam().bytes.size()), GetParam().bytes);
}

// The script values are, in order, the number of sectors, the first sector number, the pause in
// ms, the count of bytes after which it falls silent (-1 for not at all) and whether the end byte
// 1F is sent. Two sectors from 200 give C8 C9 1F. Silence after 2 of 5 sectors also leaves out the
// end byte, though the script asks for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, EraseScripts,
    ::testing::Values(EraseCase {"Complete", {3, 0, 5, -1, true}, "\x00\x01\x02\x1F"s},
                      EraseCase {"HighSectorNumbers", {2, 200, 5, -1, true}, "\xC8\xC9\x1F"s},
                      EraseCase {"SilentMidway", {5, 0, 5, 2, true}, "\x00\x01"s},
                      EraseCase {"NoEndByte", {3, 0, 5, -1, false}, "\x00\x01\x02"s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedTerminal, EraseBytesKeepTheirPauses)
{
    TermSim::Profile p;
    // The pause of 150 ms is well above the 60 ms of the first read, so that read must come back
    // empty.
    p.erase = {2, 0, 150, -1, true};
    Start(p);
    Client().Write("FL_ERASE_NUM,17000$");
    // the first byte comes only after its pause
    EXPECT_EQ(Client().Read(0, 60), "");
    // Both sector bytes and the end byte are still to come, so the early read has taken nothing
    // away.
    EXPECT_EQ(Client().Read(3, 300), "\x00\x01\x1F"s);
}

TEST_F(SimulatedTerminal, LockAndUnlockWithTheCode)
{
    // Starts with no lock bits set, so the mask read back is exactly what the lock command added.
    Start();
    EXPECT_EQ(Exchange("EELOCK=2,AbCdEfGh;\r", 18), "EELOCK=2,AbCdEfGh;\r\n");
    EXPECT_EQ(Exchange("GEELOCK$", 16), "EELOCK=00000002;");
    // a wrong code is not answered and lifts nothing
    EXPECT_EQ(Exchange("EEULOCK=2,Wrong234;\r"), "");
    // Silence alone would not tell whether the lock was lifted, so the mask is read again after
    // the wrong code.
    EXPECT_EQ(Exchange("GEELOCK$", 16), "EELOCK=00000002;");
    // The code given with the lock lifts it: bit value 2 is taken out of the mask and 00000000
    // remains.
    EXPECT_EQ(Exchange("EEULOCK=2,AbCdEfGh;\r", 19), "EEULOCK=2,AbCdEfGh;\r\n");
    EXPECT_EQ(Exchange("GEELOCK$", 16), "EELOCK=00000000;");
}

} // namespace
