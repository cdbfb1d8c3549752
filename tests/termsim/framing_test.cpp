// How the byte stream of the tool is cut into commands.
#include "termsim/framing.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// One call of TakeCommand: the bytes waiting, whether the line has gone quiet, and what is
// expected to be taken and to stay behind.
struct FramingCase {
    const char* name;
    std::string pending;
    bool idle;
    bool taken;
    std::string command;
    std::string left;
};

// Test names and failure lines show the case by its name.
void PrintTo(const FramingCase& c, std::ostream* out)
{
    *out << c.name;
}

class Framing : public ::testing::TestWithParam<FramingCase> {};

TEST_P(Framing, TakesWholeCommandsOnly)
{
    const FramingCase& c = GetParam();
    std::string pending = c.pending;
    std::string command;
    // The command is cut out of pending itself, so pending is checked in every case: a partial
    // command must stay there whole for the next call. The command is compared only when one was
    // taken.
    EXPECT_EQ(TermSim::TakeCommand(pending, c.idle, command), c.taken);
    if (c.taken) {
        EXPECT_EQ(command, c.command);
    }
    EXPECT_EQ(pending, c.left);
}

// The 9 characters of the key, 53 zeros and the two end characters. The cases put a NUL behind
// these 64 bytes, which must not become part of the command.
const std::string k64 = "TEMPADDR=" + std::string(53, '0') + ";\r"; // 64 bytes

// "$" or CR ends a command at once, except inside one, as in G$FUEL or the binary block. A
// semicolon counts as the end only when the line is quiet, since more may follow. A NUL after the
// 64-byte command is dropped if nothing follows. With GIP$ behind it, it stays in pending, and the
// next call drops it as a leading NUL. The NUL that closes the 16-byte GSMRAW command is kept as
// data.
INSTANTIATE_TEST_SUITE_P(
    Cases, Framing,
    ::testing::Values(
        FramingCase {"DollarEnd", "GIP$", false, true, "GIP$", ""},
        FramingCase {"CarriageReturnEnd", "PERIODWR=30;\r", false, true, "PERIODWR=30;\r", ""},
        FramingCase {"PartialWaits", "GPERIOD", false, false, "", "GPERIOD"},
        FramingCase {"DriverNulAfterCommand", k64 + "\0"s, false, true, k64, ""},
        FramingCase {"NulBeforeCommandDropped", "\0GIP$"s, false, true, "GIP$", ""},
        FramingCase {"OnlyNuls", "\0"s, true, false, "", ""},
        FramingCase {"FixedTextWithoutEnd", "GSUPERPASSWORD", false, true, "GSUPERPASSWORD", ""},
        FramingCase {"FixedTextPrefixWaits", "GSUPERPASS", false, false, "", "GSUPERPASS"},
        FramingCase {"SemicolonEndNeedsQuiet", "ENTERSPASSWORD=1;", false, false, "", "ENTERSPASSWORD=1;"},
        FramingCase {"SemicolonEndAfterQuiet", "ENTERSPASSWORD=1;", true, true, "ENTERSPASSWORD=1;", ""},
        FramingCase {"InnerDollarNotCut", "G$FUEL=D0;", true, true, "G$FUEL=D0;", ""},
        FramingCase {"InnerCarriageReturnNotCut", "GSMCOMMAND=100,AT\r;$", false, true,
                     "GSMCOMMAND=100,AT\r;$", ""},
        FramingCase {"BinaryBlockWithNulsKept", "GSM_SET_CPOINT1,\0\0\x24\r\0\xFF$"s, false, true,
                     "GSM_SET_CPOINT1,\0\0\x24\r\0\xFF$"s, ""},
        FramingCase {"QueuedCommandsTakenOneByOne", "PERIODWR=50;$PERIODWR=50;$", false, true, "PERIODWR=50;$",
                     "PERIODWR=50;$"},
        FramingCase {"QueuedAfterDriverNul", k64 + "\0GIP$"s, false, true, k64, "\0GIP$"s},
        FramingCase {"FillerNulOfOddLengthKept", "GSMRAW=001,2,ab\0"s, true, true, "GSMRAW=001,2,ab\0"s, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Only "$" and CR are stripped. A semicolon stays, so "GVIN;" comes back unchanged and "IP=1;"
// keeps its own.
TEST(FramingBody, EndCharacterIsNotPartOfTheBody)
{
    EXPECT_EQ(TermSim::CommandBody("GIP$"), "GIP");
    EXPECT_EQ(TermSim::CommandBody("IP=1;\r"), "IP=1;");
    EXPECT_EQ(TermSim::CommandBody("GVIN;"), "GVIN;");
}

} // namespace
