// Seeding the settings store from a .zqc file and reading a profile file.
#include "terminal_fixture.h"

#include "termsim/profile.h"

#include <QTemporaryDir>

#include <fstream>

using namespace std::string_literals;

namespace {

// A full save as the tool writes it (header, blank line, CR LF), with lines
// that other writers and editors leave: LF and CR CR LF line ends, a record
// without ";", the CAN extension's blank after ";", a repeated key, a stray line.
const std::string kZqc = "Zendor Paramix config\r\n"
                         "\r\n"
                         "ALIAS=\xC0\xE2\xF2\xEE \xB9" "1;\r\n"   // "Авто №1" in Windows-1251
                         "INALIAS1=\xC4\xE2\xE5\xF0\xFC;\n"       // "Дверь"
                         "TELNUM=+79001234567;\r\r\n"
                         "IVE50CONF=60,10.0.0.5\r\n"
                         "CANEXT=AAAA;BB; \r\n"
                         "ALIAS=second;\r\n"
                         "just some text\r\n"
                         "APNFULL=\"internet\",\"\",\"\";\r\n";

// Binary mode keeps the mixed line ends and the Windows-1251 bytes exactly as given. The stream
// closes on return, so the file is complete before the caller loads it.
void WriteFile(const QString& path, const std::string& bytes)
{
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << bytes;
}

TEST(ZqcSeed, RecordsKeptByteExact)
{
    TermSim::SettingsStore store;
    std::vector<std::string> problems;
    // Seven lines of kZqc have the key=value form, but ALIAS comes twice, which leaves six
    // records. The header, the blank line and the stray text do not count.
    EXPECT_EQ(store.SeedFromZqc(kZqc, &problems), 6);
    // The first ALIAS wins over the later "second". The literal is split before the digit because
    // a hex escape would otherwise take the 1 as a further hex digit.
    EXPECT_EQ(store.Get("ALIAS"), "\xC0\xE2\xF2\xEE \xB9" "1");
    EXPECT_EQ(store.Get("INALIAS1"), "\xC4\xE2\xE5\xF0\xFC");
    EXPECT_EQ(store.Get("TELNUM"), "+79001234567");
    EXPECT_EQ(store.Get("IVE50CONF"), "60,10.0.0.5");
    // The closing ";" and the blank after it go, while the ";" inside the value stays.
    EXPECT_EQ(store.Get("CANEXT"), "AAAA;BB");
    EXPECT_EQ(store.Get("APNFULL"), "\"internet\",\"\",\"\"");
    EXPECT_EQ(store.Size(), 6u);
    // The repeated key and the stray line are reported, with their line numbers.
    ASSERT_EQ(problems.size(), 2u);
    // Lines are counted from the header as 1 and the blank line as 2, which puts the second ALIAS
    // on 8. TELNUM's CR CR LF therefore counts as one line end, not two.
    EXPECT_NE(problems[0].find("line 8"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("line 9"), std::string::npos) << problems[1];
}

TEST_F(SimulatedTerminal, SeededCyrillicAnsweredByteExact)
{
    TermSim::Profile profile;
    // The settings are filled in before Start, because the profile is handed over to the terminal
    // there.
    profile.settings.SeedFromZqc(kZqc);
    Start(profile);
    const std::string alias = "ALIAS=\xC0\xE2\xF2\xEE \xB9" "1;";
    EXPECT_EQ(Exchange("GALIAS$", alias.size()), alias);
    // Fifteen bytes are awaited: nine for "INALIAS1=", five for the Windows-1251 letters and one
    // for the ";", which the answer carries although the store keeps the value without it.
    EXPECT_EQ(Exchange("GINALIAS1$", 15), "INALIAS1=\xC4\xE2\xE5\xF0\xFC;");
}

TEST(ProfileFile, NamesIdentityProtectionLockAndSeed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.filePath("seed.zqc"), kZqc);
    // The seed is named without a directory and the test never changes the working directory, so
    // it has to be found beside the profile.
    WriteFile(dir.filePath("terminal.profile"), "# a protected terminal\n"
                                                "serial=0012345\n"
                                                "version=CORV-4.5;\n"
                                                "hardware=E0004C5F\r\n"
                                                "protection=2\n"
                                                "password=Ab3_xyz9\n"
                                                "lockmask=2\n"
                                                "hideversion=1\n"
                                                "modemerror=1\n"
                                                "zqc=seed.zqc\n");
    TermSim::Profile profile;
    std::string error;
    ASSERT_TRUE(TermSim::LoadProfileFile(dir.filePath("terminal.profile").toStdString(), profile, &error))
        << error;
    EXPECT_EQ(profile.serial, "0012345");
    EXPECT_EQ(profile.version, "CORV-4.5;");
    // The value is read as hexadecimal without a 0x prefix, and the CR before this line's LF must
    // not become part of it.
    EXPECT_EQ(profile.hardware, 0xE0004C5Fu);
    EXPECT_EQ(profile.protectionLevel, 2);
    EXPECT_EQ(profile.password, "Ab3_xyz9");
    EXPECT_EQ(profile.lockMask, 2u);
    EXPECT_TRUE(profile.hideVersion);
    EXPECT_TRUE(profile.modemError);
    EXPECT_EQ(profile.settings.Get("TELNUM"), "+79001234567");
}

TEST(ProfileFile, BadLinesNameTheLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each text has one bad line, and the error must hold its number and the cause. The protection
    // case starts with a valid line, so its error has to say 2. The two onewire cases fail
    // differently: one has 14 hex digits instead of 16, the other has 16 characters but ends in X.
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"serial=12a\n", ":1: serial"},
        {"serial=1\nprotection=4\n", ":2: protection"},
        {"password=short\n", ":1: password"},
        {"colour=red\n", ":1: unknown profile key"},
        {"no equals sign\n", ":1: not a key=value line"},
        {"zqc=missing.zqc\n", ":1: cannot open settings file"},
        {"onewire=28AB0102030405\n", ":1: onewire"},
        {"onewire=28AB01020304059X\n", ":1: onewire"},
        {"onewireanswer=loud\n", ":1: onewireanswer"},
    };
    // The same file is rewritten for each case; opening it for output truncates it, so no text of
    // the case before remains.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile(dir.filePath("bad.profile"), c.text);
        TermSim::Profile profile;
        std::string error;
        EXPECT_FALSE(TermSim::LoadProfileFile(dir.filePath("bad.profile").toStdString(), profile, &error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// The device on the 1-Wire line and the form of the terminal's answer.
TEST(ProfileFile, OneWireLine)
{
    TermSim::Profile profile;
    std::string error;
    ASSERT_TRUE(TermSim::ApplyProfileSetting(profile, "onewire", "28AB01020304059C", "", &error)) << error;
    // Sixteen hex digits become eight raw bytes in the order written, 28 first and 9C last.
    EXPECT_EQ(profile.oneWireRom, "\x28\xAB\x01\x02\x03\x04\x05\x9C"s);
    ASSERT_TRUE(TermSim::ApplyProfileSetting(profile, "onewireanswer", "long", "", &error)) << error;
    EXPECT_EQ(profile.oneWireAnswer, TermSim::OneWireAnswer::Long);
    ASSERT_TRUE(TermSim::ApplyProfileSetting(profile, "onewire", "", "", &error)) << error;
    EXPECT_EQ(profile.oneWireRom, "");
}

} // namespace
