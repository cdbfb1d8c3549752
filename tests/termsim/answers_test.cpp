// What the simulated terminal answers: discovery, queries, setters and the
// old per-parameter commands, byte for byte, judged as the tool judges them.
#include "terminal_fixture.h"
#include "termsim/profile.h"
#include "config/j1939.h"
#include "config/recordtext.h"

#include <cstdio>
#include <cstring>

using namespace std::string_literals;

namespace {

TermSim::Profile TestProfile()
{
    TermSim::Profile profile;
    profile.serial = "0150000";
    profile.version = "FENX-12.84;";
    profile.hardware = 0xE0004C5F;
    profile.protectionLevel = 2;
    profile.password = "Ab3_xyz9";
    profile.lockMask = 1;
    profile.settings.SeedFromZqc("IP=10.0.0.1;\r\n"
                                 "SPEEDFLAGS=1,2,3;\r\n"
                                 "APCOUT485=1;\r\n"
                                 "PIN=1234,1;\r\n"
                                 "IRIDIUMIMEI=300234010753370;\r\n");
    return profile;
}

// The tool's test of the 8 password characters of a protection answer.
bool IsPasswordText(const std::string& text)
{
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '['
              || c == ']' || c == '^' || c == '_' || c == '`'))
            return false;
    return true;
}

struct AnswerCase {
    const char* name;
    std::string command;
    std::string answer; // empty: the terminal keeps silent
};

// Test names and failure lines show the case by its name.
void PrintTo(const AnswerCase& c, std::ostream* out)
{
    *out << c.name;
}

class Answers : public SimulatedTerminal, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, ExactBytes)
{
    Start(TestProfile());
    const AnswerCase& c = GetParam();
    EXPECT_EQ(Exchange(c.command, c.answer.size()), c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Answers,
    ::testing::Values(
        AnswerCase {"Version", "FL_READ_VERSION$", "FENX-12.84;\r\n"},
        AnswerCase {"VersionEndedByCr", "FL_READ_VERSION\r", "FENX-12.84;\r\n"},
        AnswerCase {"ProtectionLevelAndPassword", "GSM_GET_SPASSWORD$", "2Ab3_xyz9"},
        AnswerCase {"StoredRecordWithoutLineEnd", "GIP$", "IP=10.0.0.1;"},
        AnswerCase {"QueryEndedByCr", "GIP\r", "IP=10.0.0.1;"},
        AnswerCase {"HardwareWord", "GHARDWARE$", "HARDWARE=E0004C5F;"},
        AnswerCase {"LockMask", "GEELOCK$", "EELOCK=00000001;"},
        AnswerCase {"SpeedFlagsUnderItsOldQuery", "GSPEEDLAGS$", "SPEEDFLAGS=1,2,3;"},
        AnswerCase {"HiSenseAsApcOut", "GHISENSE$", "APCOUT485=1;"},
        AnswerCase {"PinWithoutProtectionFlag", "GPIN$", "PIN=1234;"},
        AnswerCase {"OneWireNothingConnected", "G1WIRE$", "1WIRE=\0\0\0\0\0\0\0\0:false;"s},
        AnswerCase {"IridiumImei", "GIRIDIUMIMEI;", "IRIDIUMIMEI=300234010753370;"},
        AnswerCase {"GonetsNumberNotKnown", "GGONETSATNUM;", "GONETSATNUM=(null);"},
        AnswerCase {"Recalibration", "RECALIBRATION$", "RECALIBRATION=OK;"},
        AnswerCase {"UnknownKeySilent", "GNOSUCHKEY$", ""},
        AnswerCase {"UnknownCommandSilent", "XYZZY_COMMAND$", ""},
        AnswerCase {"OldSetterConfirmed", "GSM_SET_TELNUM,\xFF$", "SET_OK"},
        AnswerCase {"OldBinarySetterConfirmed", "GSM_SET_CPOINT1,\0\x24\r\xFF$"s, "SET_OK"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedTerminal, DiscoveryProbeSeesAnAnsweringTerminal)
{
    Start(TestProfile());
    const std::string test = Exchange("DEVICE_TEST,0,0$", 9);
    int v[9];
    EXPECT_EQ(std::sscanf(test.c_str(), "%d,%d,%d,%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                          &v[6], &v[7], &v[8]),
              9)
        << test;
    EXPECT_GE(Exchange("FL_READ_VERSION$", 9).size(), 9u);
    EXPECT_EQ(Exchange("ERS_MNT_QWA_LIK_VUF$", 7).substr(0, 7), "CLEARED");
}

// A protected terminal that keeps its version: both version probes get nothing
// and the protection answer passes the probe's test, at every level.
// The board identity a terminal tells by its firmware (9.70 on: IMEI, 10.32
// on: boot loader), whether or not its profile names it.
TEST_F(SimulatedTerminal, BoardIdentityByFirmware)
{
    const struct {
        const char* version;
        const char* imeiKey; // the profile's "imei=" and "loader=", empty: none
        const char* loaderKey;
        const char* imei; // the answers, empty: none
        const char* loader;
    } cases[] = {
        {"DURM-9.50;", "", "", "", ""},
        {"HEXL-9.70;", "", "", "IMEI=356938035643809;", ""},
        {"HEXL-10.32;", "", "", "IMEI=356938035643809;", "LOADER=ZDBL-2.07;"},
        {"HEXL-12.84;", "N/A", "ZDBL-3.01", "IMEI=N/A;", "LOADER=ZDBL-3.01;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        TermSim::Profile p;
        p.version = c.version;
        if (*c.imeiKey) {
            ASSERT_TRUE(TermSim::ApplyProfileSetting(p, "imei", c.imeiKey, ".", nullptr));
        }
        if (*c.loaderKey) {
            ASSERT_TRUE(TermSim::ApplyProfileSetting(p, "loader", c.loaderKey, ".", nullptr));
        }
        Start(p);
        EXPECT_EQ(Exchange("GIMEI$", strlen(c.imei)), c.imei);
        EXPECT_EQ(Exchange("GLOADER$", strlen(c.loader)), c.loader);
    }
}

TEST_F(SimulatedTerminal, ProtectedTerminalHidingItsVersion)
{
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        TermSim::Profile profile = TestProfile();
        profile.hideVersion = true;
        profile.protectionLevel = level;
        Start(profile);
        EXPECT_EQ(Exchange("FL_READ_VERSION$"), "");
        EXPECT_EQ(Exchange("FL_READ_VERSION$"), "");
        const std::string answer = Exchange("GSM_GET_SPASSWORD$", 9);
        ASSERT_EQ(answer.size(), 9u);
        EXPECT_EQ(answer[0], char('0' + level));
        EXPECT_TRUE(IsPasswordText(answer.substr(1)));
    }
}

// A modem or accelerometer that does not answer the terminal: an error line
// in place of the identity or the confirmation.
TEST_F(SimulatedTerminal, ModemErrorAnswersTheModemCommands)
{
    TermSim::Profile profile = TestProfile();
    profile.modemError = true;
    Start(profile);
    for (const char* command : {"GIRIDIUMIMEI;", "GGONETSATNUM;", "RECALIBRATION$"})
        EXPECT_EQ(Exchange(command, 6), "ERROR;") << command;
}

TEST_F(SimulatedTerminal, DriverNulAfterCommandIsIgnoredButRecorded)
{
    Start(TestProfile());
    const std::string command = "MAINDOMAIN=" + std::string(51, 'a') + ";\r"; // 64 bytes
    ASSERT_EQ(command.size(), 64u);
    const std::string echo = Exchange(command + "\0"s, 63);
    EXPECT_EQ(echo.substr(0, 63), command.substr(0, 63));
    EXPECT_EQ(Sim().Commands().back(), command);
    EXPECT_EQ(Sim().RawInput(), command + "\0"s);
    EXPECT_EQ(Exchange("GMAINDOMAIN$", 63), "MAINDOMAIN=" + std::string(51, 'a') + ";");
}

// A setter must pass the tool's echo check (the prefix rule for setters in
// general, the exact rule for server and PIN setters) and be answered to the
// next query, whether it ended in "$" or CR.
struct SetterCase {
    const char* name;
    std::string command;
    std::string query;
    std::string record;
};

// Test names and failure lines show the case by its name.
void PrintTo(const SetterCase& c, std::ostream* out)
{
    *out << c.name;
}

class Setters : public SimulatedTerminal, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(Setters, EchoPassesBothRulesAndValueIsStored)
{
    Start(TestProfile());
    const SetterCase& c = GetParam();
    const size_t length = c.command.size();
    const std::string answer = Exchange(c.command, length - 1);
    // Prefix rule: the tool reads at most L bytes; at least L - 1 and the first L - 2 equal.
    const std::string prefixRead = answer.substr(0, length);
    EXPECT_GE(prefixRead.size(), length - 1);
    EXPECT_EQ(prefixRead.substr(0, length - 2), c.command.substr(0, length - 2));
    // Exact rule: the tool reads at most L - 1 bytes; all of them equal the command's.
    EXPECT_EQ(answer.substr(0, length - 1), c.command.substr(0, length - 1));

    EXPECT_EQ(Exchange(c.query, c.record.size()), c.record);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Setters,
    ::testing::Values(
        SetterCase {"RecordedWithCr", "PERIODWR=30;\r", "GPERIODWR$", "PERIODWR=30;"},
        SetterCase {"ServerAddressWithDollar", "IP=10.0.0.2;$", "GIP$", "IP=10.0.0.2;"},
        SetterCase {"ProtectedPin", "PIN=4321,1;$", "GPIN$", "PIN=4321;"},
        SetterCase {"EmptyPinMarker", "SIM2PIN=\xFF\xFF\xFF\xFF;$", "GSIM2PIN$", "SIM2PIN=\xFF\xFF\xFF\xFF;"},
        SetterCase {"ProtectedEmptyPinMarker", "SIM2PIN=\xFF\xFF\xFF\xFF,1;$", "GSIM2PIN$", "SIM2PIN=\xFF\xFF\xFF\xFF;"},
        SetterCase {"QuotedTexts", "APNFULL=\"internet\",\"\",\"\";\r", "GAPNFULL$",
                    "APNFULL=\"internet\",\"\",\"\";"},
        SetterCase {"RecordWithoutSemicolon", "TRKADDR=1,2\r", "GTRKADDR$", "TRKADDR=1,2;"},
        SetterCase {"ConfigurationLockAddsBit", "EELOCK=2,AbCdEfGh;\r", "GEELOCK$", "EELOCK=00000003;"},
        SetterCase {"CyrillicValue", "INALIAS1=\xC4\xE2\xE5\xF0\xFC;\r", "GINALIAS1$",
                    "INALIAS1=\xC4\xE2\xE5\xF0\xFC;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedTerminal, OldProtectionSetChangesTheProtectionAnswer)
{
    Start(TestProfile());
    EXPECT_EQ(Exchange("GSM_SET_SPASSWORD,1Zz9Zz9Zz$", 6), "SET_OK");
    EXPECT_EQ(Exchange("GSM_GET_SPASSWORD$", 9), "1Zz9Zz9Zz");
    EXPECT_EQ(Exchange("GSM_SET_SPASSWORD,037253725$", 6), "SET_OK");
    EXPECT_EQ(Exchange("GSM_GET_SPASSWORD$", 9).substr(0, 1), "0");
}

} // namespace

// The J1939 blocks: a seeded record as stored, else every value absent, and
// either fills the tool's rows.
TEST_F(SimulatedTerminal, CanParameterBlocksDecodeIntoTheirRows)
{
    InitBase64Table();
    TermSim::Profile profile = TestProfile();
    std::vector<uint8_t> bytes(356, 0xFF);
    bytes[0] = 25; // oil pressure
    std::vector<char> text(1024);
    ASSERT_EQ(Base64Encode(bytes.data(), 356, text.data(), int(text.size())), 476);
    profile.settings.Set("NEWCANPARAMS", text.data());
    Start(profile);
    struct Block {
        const char* query;
        const TJ1939Block* block;
        const char* firstRow;
    };
    for (const Block& b : {Block{"GCANPARAMS;", &CanParamsBlock(), "-"}, Block{"GNEWCANPARAMS;", &NewCanParamsBlock(), "100 kPa"}}) {
        const std::string key = b.block->Key;
        const size_t length = key.size() + size_t(b.block->Size + 2) / 3 * 4 + 1;
        const std::string answer = Exchange(b.query, length);
        ASSERT_EQ(answer.size(), length) << b.query;
        ASSERT_EQ(answer.substr(0, key.size()), key);
        ASSERT_EQ(answer.back(), ';');
        uint8_t decoded[1024];
        const std::string value = answer.substr(key.size(), answer.size() - key.size() - 1);
        ASSERT_EQ(Base64Decode(value.data(), int(value.size()), decoded, 1024), b.block->Size);
        const QStringList rows =
            FormatJ1939Block(*b.block, std::span<const uint8_t>(decoded, size_t(b.block->Size)), QLocale::c());
        EXPECT_EQ(rows[0], QString::fromUtf8(b.firstRow)) << b.query;
        EXPECT_EQ(rows[1], QStringLiteral("-")) << b.query;
    }
}
