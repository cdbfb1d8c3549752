// The board read and the full read against the terminal simulator: what is
// asked for which terminal, and how faults end a read.
#include "read_fixture.h"

#include "common/goldenfile.h"
#include "common/pageshot.h"
#include "common/simwindow.h"
#include "core/frame/snapshot_form.h"
#include "core/link/exchange.h"
#include "termsim/profile.h"

#include <algorithm>

namespace {

// The terminal as the read command leaves it before the full read: firmware
// number and model flags from its version text.
void Identify(TGpsConfForm& form, const std::string& version)
{
    TVersionIdentity id;
    // A fatal assertion leaves only this helper, not the test that called it. On a version text
    // that does not parse, FProfile stays as it was and the caller still goes on to its read.
    ASSERT_TRUE(ParseVersionIdentity(version, id));
    ApplyVersionIdentity(id, form.FProfile);
}

} // namespace

TEST_F(ReadTest, GoldenTranscripts)
{
    for (const char* name : {"read_1284_all", "read_1284_word0", "read_1284_reduced", "read_1145_all",
                             "read_1045_all", "read_910_all", "read_hexl_73", "read_fenx_73", "read_fw50"}) {
        SCOPED_TRACE(name);
        // Each profile gets a new window, so nothing one terminal left in the form can change what
        // is asked of the next.
        form = NewWindow();
        // One name picks both the simulator profile and the transcript it is compared with:
        // read_fw50 is checked against golden/read_fw50.txt.
        const TermSim::Profile profile = LoadSimProfile(name);
        TPageTerminal terminal(*form, profile);
        Identify(*form, profile.version);
        // The check does not stop the test, so after a failed read the transcript is still
        // compared and shows where the commands broke off.
        EXPECT_TRUE(form->ReadDeviceConfig(nullptr)) << Log().toStdString();
        QStringList sent;
        for (const std::string& command : terminal.Sent())
            sent << QString::fromLatin1(command);
        ExpectGoldenFile(QStringLiteral(ZD_TEST_SOURCE_DIR "/golden/%1.txt").arg(name), sent);
    }
}

TEST_F(ReadTest, TheAllOptionsReadFillsThePages)
{
    const TermSim::Profile profile = LoadSimProfile("read_1284_all");
    TPageTerminal terminal(*form, profile);
    Identify(*form, profile.version);
    ASSERT_TRUE(form->ReadDeviceConfig(nullptr)) << Log().toStdString();
    // This word comes from the answer to GHARDWARE$, so it also shows that the board read ran as a
    // part of the full read.
    EXPECT_EQ(form->FHardwareMask, 0xE0004C5Fu);
    EXPECT_EQ(Text("Edit1"), "36000");
    EXPECT_EQ(Text("ip"), "193.41.140.5");
    EXPECT_EQ(Text("TelNum2"), "");
    EXPECT_EQ(Text("Point2Rad"), "50");
    EXPECT_EQ(Text("DOMAIN"), "main.example.com");
    EXPECT_EQ(Text("speed485"), "19200");
    EXPECT_EQ(Text("PeriodWritePP"), "0");
    EXPECT_TRUE(Checked("RoamApnBox"));
    EXPECT_TRUE(Log().contains("Server IP is read: IP=193.41.140.5"));
    // Without its first letter the word matches both "Error" and "error", wherever it stands in a
    // line.
    EXPECT_FALSE(Log().contains("rror"));
}

TEST_F(ReadTest, BoardReadAsksByFirmwareNumber)
{
    // The rows stand in pairs on both sides of each border. GHARDWARE$ is asked from 910, GIMEI$
    // from 970 and GLOADER$ from 1032. GEELOCK$ is asked from 1180 to 1199, is left out from 1200
    // to 1233, and comes back at 1234, so its condition is not a single lower bound.
    struct Case {
        int Fw;
        std::vector<std::string> Sent;
    } cases[] = {
        {909, {}},
        {910, {"GHARDWARE$"}},
        {969, {"GHARDWARE$"}},
        {970, {"GHARDWARE$", "GIMEI$"}},
        {1031, {"GHARDWARE$", "GIMEI$"}},
        {1032, {"GHARDWARE$", "GIMEI$", "GLOADER$"}},
        {1179, {"GHARDWARE$", "GIMEI$", "GLOADER$"}},
        {1180, {"GHARDWARE$", "GIMEI$", "GLOADER$", "GEELOCK$"}},
        {1199, {"GHARDWARE$", "GIMEI$", "GLOADER$", "GEELOCK$"}},
        {1200, {"GHARDWARE$", "GIMEI$", "GLOADER$"}},
        {1233, {"GHARDWARE$", "GIMEI$", "GLOADER$"}},
        {1234, {"GHARDWARE$", "GIMEI$", "GLOADER$", "GEELOCK$"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fw);
        TermSim::Profile profile = LoadSimProfile("read_1284_all");
        // The value 2 differs both from the 0xFF set before the read and from 0, so the check at
        // the end can tell a mask that was read from one that was cleared or left alone.
        profile.lockMask = 2;
        TPageTerminal terminal(*form, profile);
        // The number is set by hand while the simulator keeps the version of its profile: the
        // board read chooses its commands by the form's number alone.
        form->FFirmwareNumber = c.Fw;
        // The window is shared by all rows, so the hardware word and the lock mask are set again
        // each time. Otherwise a value read in the row before could pass for one read now.
        form->FHardwareMask = 0x12345678;
        ParameterLockMask = 0xFF;
        EXPECT_TRUE(form->ReadBoardIdentity(nullptr));
        EXPECT_EQ(terminal.Sent(), c.Sent);
        // Below 910 nothing is asked and the old word must survive; from 910 on the terminal's
        // word replaces it.
        EXPECT_EQ(form->FHardwareMask, c.Fw < 910 ? 0x12345678u : 0xE0004C5Fu);
        if (c.Fw >= 910) {
            // Four commands mean that GEELOCK$ was among them. At 1180 the mask becomes the
            // terminal's 2; at 1200 only three commands go out, and the 0xFF must still drop to 0.
            EXPECT_EQ(ParameterLockMask, c.Sent.size() == 4 ? 2u : 0u);
        }
    }
}

TEST_F(ReadTest, BoardReadShowsIdentityAndTheTransportLock)
{
    TermSim::Profile profile = LoadSimProfile("read_1284_all");
    profile.lockMask = 1;
    // A value that is no number is still shown as it came. The two panels differ only in the two
    // leading spaces.
    profile.settings.Set("IMEI", "N/A");
    TPageTerminal terminal(*form, profile);
    form->FFirmwareNumber = 1284;
    EXPECT_TRUE(form->ReadBoardIdentity(nullptr));
    EXPECT_EQ(ControlText(*form, "PanelIMEI"), "  IMEI=N/A;");
    EXPECT_EQ(ControlText(*form, "Panel_IMEI"), "IMEI=N/A;");
    EXPECT_EQ(ControlText(*form, "PanelLoader"), "ZDBL-2.07;");
    EXPECT_TRUE(form->FHardwareGated);
    EXPECT_EQ(ParameterLockMask, 1u);
}

// Items 0, 1 and 4 of the transport list follow lock bit 0 of each terminal
// read in turn: a lock seen once does not stay for the next terminal, and the
// texts come back in the language shown.
TEST_F(ReadTest, TheTransportItemsFollowTheLockOfEachTerminal)
{
    const QString locked = QString::fromUtf8("Недоступно");
    const QStringList own = {QString::fromUtf8("0 - Зендор"), QString::fromUtf8("1 - МинТранс EGTS (приказ 285)"),
                             QStringLiteral("4 - ZD PP (Public Protocol)")};
    struct Case {
        int Fw;
        uint32_t Mask;
        bool Locked;
    } terminals[] = {
        {1284, 1, true},
        {1284, 0, false},   // bit 0 clear: the texts come back
        {1284, 3, true},
        {1284, 2, false},   // another bit alone locks no transport
        {1284, 1, true},
        {909, 0, false},    // a terminal without a lock mask
    };
    for (int language : {0, 1}) {
        // One window serves the whole list of terminals in a language. A new one for each row
        // would hide a lock text left over from the terminal before.
        form = NewWindow();
        form->FLanguage = language;
        auto* transport = form->FindControl<TComboBox>("MAINTRANSPORT");
        ASSERT_EQ(transport->Items().Count(), 5);
        // Item 2 is one the lock does not rewrite. It is selected so that replacing the texts
        // around it can be seen to move neither the selection nor the item's own text.
        transport->SetItemIndex(2);
        const QString item2 = transport->Items()[2];
        for (const Case& c : terminals) {
            SCOPED_TRACE(testing::Message() << "language " << language << ", firmware " << c.Fw << ", mask "
                                            << c.Mask);
            TermSim::Profile profile = LoadSimProfile("read_1284_all");
            profile.lockMask = c.Mask;
            TPageTerminal terminal(*form, profile);
            // At 909 no command is sent, so the mask keeps the 0 set below. The row before it was
            // locked, which shows that the texts come back even when the terminal is asked
            // nothing.
            form->FFirmwareNumber = c.Fw;
            ParameterLockMask = 0; // as the read command leaves it
            EXPECT_TRUE(form->ReadBoardIdentity(nullptr));
            EXPECT_EQ(transport->ItemIndex(), 2);
            EXPECT_EQ(transport->Items()[2], item2);
            // The counter maps items 0, 1 and 4 to entries 0, 1 and 2 of the list of own texts. It
            // moves only on unlocked rows, where it advances once for each item.
            int k = 0;
            for (int item : {0, 1, 4})
                EXPECT_EQ(transport->Items()[item], form->TranslateText(c.Locked ? locked : own[k++])) << item;
        }
    }
}

TEST_F(ReadTest, ABoardQueryThatFailsNamesItsCause)
{
    // Silence on GHARDWARE$ ends the board read at once; after silence on any later query the
    // remaining ones are still asked.
    struct Case {
        const char* Silent;
        const char* Line;
        std::vector<std::string> Asked; // each once, in this order (the silent one ten times)
        bool LockRead;
    } cases[] = {
        {"GHARDWARE$", "Error reading configuration", {"GHARDWARE$"}, false},
        {"GIMEI$", "Error reading IMEI", {"GHARDWARE$", "GIMEI$", "GLOADER$", "GEELOCK$"}, true},
        // The lock mask is asked although the loader did not answer.
        {"GLOADER$", "Error reading bootloader version", {"GHARDWARE$", "GIMEI$", "GLOADER$", "GEELOCK$"}, true},
        {"GEELOCK$", "Extra settings read error", {"GHARDWARE$", "GIMEI$", "GLOADER$", "GEELOCK$"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Silent);
        form = NewWindow();
        TermSim::Profile profile = LoadSimProfile("read_1284_all");
        profile.lockMask = 2;
        TPageTerminal terminal(*form, profile);
        terminal.Sim().SetOverride(c.Silent, "");
        form->FFirmwareNumber = 1284;
        ParameterLockMask = 0; // as the read command leaves it
        const bool ok = form->ReadBoardIdentity(nullptr);
        // Only a missing IMEI is forgiven: it is logged, but the board read still succeeds.
        // Silence on any of the other three makes the result false.
        EXPECT_EQ(ok, std::string(c.Silent) == "GIMEI$");
        EXPECT_TRUE(Log().contains(c.Line));
        const std::vector<std::string> sent = terminal.Sent();
        // Repeats that follow one another are folded into one. With GIMEI$ silent, its ten sends
        // become a single entry between GHARDWARE$ and GLOADER$. A command that came back later,
        // after another one, would stay as an extra entry and fail the comparison.
        std::vector<std::string> unique;
        for (const std::string& s : sent)
            if (unique.empty() || unique.back() != s)
                unique.push_back(s);
        EXPECT_EQ(unique, c.Asked);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), std::string(c.Silent)), 10);
        EXPECT_EQ(ParameterLockMask, c.LockRead ? 2u : 0u);
    }
}

TEST_F(ReadTest, ABoardReadThatGaveUpEndsTheFullReadWithTheServerAddressLine)
{
    const TermSim::Profile profile = LoadSimProfile("read_1284_all");
    TPageTerminal terminal(*form, profile);
    terminal.Sim().SetOverride("GHARDWARE$", "");
    Identify(*form, profile.version);
    EXPECT_FALSE(form->ReadDeviceConfig(nullptr));
    const QString log = Log();
    EXPECT_TRUE(log.contains("Error reading configuration"));
    // Two lines are expected for one fault: the board read names its own cause, and the full read
    // then closes with the server address line although GHARDWARE$ was the silent command.
    EXPECT_TRUE(log.contains("Error reading server IP"));
}

TEST_F(ReadTest, FaultsOfTheSimulatorDuringAFullRead)
{
    // An override without a count lasts through all the retries, so the read fails. With a count
    // it is used up, after 3 answers or after 1, and a retry then gets the profile's own answer,
    // so the read succeeds.
    struct Case {
        const char* Name;
        std::function<void(TermSim::Terminal&)> Fault;
        bool Ok;
        const char* Line;
    } cases[] = {
        {"silence on one key", [](TermSim::Terminal& t) { t.SetOverride("GALIAS$", ""); }, false,
         "Error reading device alias"},
        {"a wrong key", [](TermSim::Terminal& t) { t.SetOverride("GALIAS$", "ALIAX=a;"); }, false,
         "Error reading device alias"},
        {"a short answer, then a good one", [](TermSim::Terminal& t) { t.SetOverride("GALIAS$", "ALI", 3); }, true,
         "Device alias is read"},
        {"garbage in place of one answer", [](TermSim::Terminal& t) { t.SetOverride("GALIAS$", "\x01\x7f#;", 1); },
         true, "Device alias is read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        form = NewWindow();
        const TermSim::Profile profile = LoadSimProfile("read_1284_all");
        TPageTerminal terminal(*form, profile);
        c.Fault(terminal.Sim());
        Identify(*form, profile.version);
        EXPECT_EQ(form->ReadDeviceConfig(nullptr), c.Ok);
        EXPECT_TRUE(Log().contains(c.Line));
        if (!c.Ok) {
            // The read ends at the block: nothing after it is asked.
            EXPECT_EQ(terminal.Sent().back(), "GALIAS$");
            EXPECT_EQ(form->FCurrentDevice.ZdusbHandle, 0);
        }
    }
}

TEST_F(ReadTest, TheTerminalVanishingMidReadEndsItCleanly)
{
    const TermSim::Profile profile = LoadSimProfile("read_1284_all");
    TPageTerminal terminal(*form, profile);
    Identify(*form, profile.version);
    terminal.Sim().VanishAfter(12);
    EXPECT_FALSE(form->ReadDeviceConfig(nullptr));
    EXPECT_EQ(form->FCurrentDevice.ZdusbHandle, 0);
    // Only the common beginning of the error lines is checked, because the block that gets
    // interrupted depends on where the count set above runs out.
    EXPECT_TRUE(Log().contains("Error reading"));
}

TEST_F(ReadTest, TheAllOptionsReadLeavesTheWindowAsItsGolden)
{
    const TermSim::Profile profile = LoadSimProfile("read_1284_all");
    TPageTerminal terminal(*form, profile);
    Identify(*form, profile.version);
    // The test stops here on a failed read, since comparing a half-filled window would only bury
    // the cause under many differences.
    ASSERT_TRUE(form->ReadDeviceConfig(nullptr));
    ExpectGoldenFile(QStringLiteral(ZD_TEST_SOURCE_DIR "/golden/read_1284_all_window.txt"), FormSnapshot(*form));
}

TEST_F(ReadTest, PagesAfterTheAllOptionsReadScreenshots)
{
    const QString dir = PageShotFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "ZD_PAGE_SHOTS names no folder";
    const TermSim::Profile profile = LoadSimProfile("read_1284_all");
    {
        // The inner block ends the simulated terminal before the window is shown. The pictures
        // need only the values the read left in the controls.
        TPageTerminal terminal(*form, profile);
        Identify(*form, profile.version);
        ASSERT_TRUE(form->ReadDeviceConfig(nullptr));
    }
    form->resize(1280, 700);
    form->show();
    for (int language : {0, 1}) {
        // The language changes after the read, so both sets show the same values. The names come
        // out like TabSheet3_read_ru, six pictures in all.
        ShowLanguage(*form, language);
        const char* tag = language == 0 ? "ru" : "en";
        for (const char* sheet : {"TabSheet3", "TabSheet7", "TabSheet8"}) {
            const QString name = QLatin1String(sheet);
            EXPECT_TRUE(SavePageShot(*form, name, dir, QStringLiteral("%1_read_%2").arg(name, tag))) << sheet;
        }
    }
}
