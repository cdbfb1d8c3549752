// What the old per-parameter write sends at each firmware number where its
// commands change, compared with reviewed golden transcripts.
#include "readfixture.h"
#include "transfer/write_fixture.h"

#include "termsim/legacy.h"

namespace {

class LegacyWriteTranscript : public ReadFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(LegacyWriteTranscript, CommandsAsSent)
{
    const std::string version = GetParam();
    TermSim::Profile p = Terminal(version + ";");
    TermSim::SeedLegacySettings(p);
    Attach(p);
    ASSERT_TRUE(form->Button1Click(nullptr));
    terminal.Terminal().ClearLog();
    ASSERT_TRUE(form->OpenDevice(form->FCurrentDevice));
    EXPECT_TRUE(form->WriteLegacyConfig());
    form->CloseDevice(form->FCurrentDevice);
    std::string text;
    for (const std::string& command : Sent())
        text += Shown(command) + "\n";
    std::string name = "legacy_write_" + version + ".txt";
    ExpectGolden(name.c_str(), text);
}

// Below and at each firmware number the write's rows name.
INSTANTIATE_TEST_SUITE_P(Legacy, LegacyWriteTranscript,
                         ::testing::Values("CORV-2.0", "CORV-2.1", "CORV-3.0", "CORV-3.3", "CORV-3.6", "CORV-3.7",
                                           "CORV-4.0", "CORV-4.9"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase_if(name, [](char c) { return c == '-' || c == '.'; });
                             return name;
                         });

} // namespace
