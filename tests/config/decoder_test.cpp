// The decoder of configuration texts: its key registry against the key lists
// as the settings are documented, and its frame on a real window: the result,
// the identity of the terminal, the main server addresses, and texts that are
// broken in every way a file or a terminal can break them.
#include "config/decoderkeys_form.h"
#include "config/recordtext.h"
#include "core/frame/gpsconfform.h"
#include "core/frame/snapshot_form.h"
#include "frame/frame_fixture.h"
#include "vcl/vcl.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string>
#include <utility>
#include <vector>

namespace {

using TKeyList = std::vector<std::string>;

// "STEM1=" .. "STEMn=".
TKeyList Family(const char* stem, int first, int last)
{
    // Both ends are included: Family("TELSMS", 5, 8) gives TELSMS5= to TELSMS8=.
    TKeyList keys;
    for (int i = first; i <= last; ++i)
        keys.push_back(stem + std::to_string(i) + "=");
    return keys;
}

// Keeps the order of the parts and of the keys inside them, because the result is compared with
// the registry row by row.
TKeyList Join(std::initializer_list<TKeyList> parts)
{
    TKeyList all;
    for (const TKeyList& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The keys of each block, in the decoder's order, as the settings are
// documented block by block.
const std::vector<std::pair<std::string, TKeyList>>& DocumentedKeys()
{
    // Written out by hand and not derived from the registry, so that the two can disagree. The
    // order counts, even where it looks irregular, as with EVENTFLAGS1, 5 to 8, then 2 to 4. A key
    // added to the registry must be added here at the same place, and the total of 254 raised.
    static const std::vector<std::pair<std::string, TKeyList>> blocks = {
        {"frame", {"HARDWARE=", "VERSION=", "IP=", "MODEM2IP="}},
        {"j1939", {"CANPARAMS=", "NEWCANPARAMS="}},
        {"blocks", {"MODBUSEXT=", "CANEXT=", "VEHICLEDATA="}},
        {"servers",
         {"PERIODWR=", "MODBUSCOMMANDS=", "CAMERAPERIOD=", "RFIDMASK=", "PERIODCOUNT12=", "PERIODCOUNT34=",
          "PERIODANALOG=", "PERIODSEND=", "MODEM2PERIODSEND=", "PORT=", "MODEM2PORT=", "PASSWORD=", "ALIAS=",
          "WIFISSID=", "WIFIKEY=", "WIFIPERIODSEND=", "EELOCK=", "WIFICONF=", "PIN=", "MODEM2PIN=", "TID=", "APNFULL=",
          "MODEM2APN=", "TELSMS1=", "TELSMS2=", "TELSMS3=", "TELSMS4=", "INALIAS1=", "INALIAS2=", "INALIAS3=",
          "INALIAS4=", "MODEWR=", "MAINTRANSPORT=", "MODEM2TRANSPORT=", "SDDEBUG=", "GONETSCONF="}},
        {"iridium", {"IRIDIUMCONF="}},
        {"options",
         {"TACHOMODE=", "SENDALL=", "NTRIP=", "MODBUSID=", "RS232MODE=", "RS232SPEED=", "PARALLELTRANSPORT=", "MODE1=",
          "MODEWIDE=", "MODETN=", "DISTANCE=", "CANACTIVE=", "CANALL=", "LLSWIDE=", "ZDHIP=", "SSL=", "PPIRMA=",
          "APCOUT485=", "HISENSE=", "P285=", "FULLONLINE=", "TELUP1=", "TELUP2=", "RINGOUT=", "ONLYBUTTON=", "TELNUM=",
          "MODEM2TELNUM=", "MODEM2DIAL=", "TELAKN=", "RESIP=", "MODEM2RESIP=", "PARALLELIP=", "RESPORT=",
          "MODEM2RESPORT=", "PARALLELPORT=", "MICAMP=", "DYNAMP="}},
        {"inputs", Join({Family("INPFLAGS", 1, 4),
                         {"MODEAD1=", "TUNECAN=", "MODEAD2=", "MODEANALOG=", "ALEVEL1=", "ALEVEL2=", "PERIODUSR1=",
                          "PERIODUSR2=", "POROG1=", "POROG2=", "CANSPEED=", "CANIRMASPEED=", "EGTSOLDGOST=",
                          "BLEADVMASK="},
                         Family("CPALIAS", 1, 3), Family("CPTELNUM", 1, 3), Family("RADIUS", 1, 3),
                         Family("CONTROLPOINT", 1, 3), Family("CONTROLFLAGS", 1, 3)})},
        {"buses",
         {"SPEEDPOROG=", "ACCELPOROG=", "SPEEDFLAGS=", "ACCELFLAGS=", "LLSADDR=", "BLEADDR=", "LLSPERIOD=",
          "CANCOMMON=", "CANFUEL=", "CANNEW=", "CANNOVA=", "CANWEIGHT=", "COMPACT=", "CANADD=", "CANPERIOD=",
          "TEMPADDR=", "IBUTTOUT=", "IBUTTMODE=", "TEMPPERIOD=", "ONLYTEMP=", "PERIODROAMING=", "ROAMINGMODE=",
          "GLONASSMODE=", "RPMFILTER=", "IBUTTADDR="}},
        {"outputs", Join({{"NOSENDSMS=", "SPEEDOUT=", "NOMOVEOUTSET="},
                          Family("TELSMS", 5, 8), Family("INALIAS", 5, 8), Family("INPFLAGS", 5, 8),
                          {"PERIODCOUNT56=", "PERIODCOUNT78=", "SMSFORMAT=", "RASHPERIOD=", "RASHFLAGS="},
                          Family("DPALIAS", 1, 3), Family("DPTELNUM", 1, 3), Family("DPRADIUS", 1, 3),
                          Family("DPFLAGS", 1, 3)})},
        {"events", Join({{"IRIDIUMIMEI=", "GONETSATNUM="},
                         Family("EVENTTELNUM", 1, 8), Family("EVENTALIAS", 1, 8),
                         {"EVENTFLAGS1=", "EVENTFLAGS5=", "EVENTFLAGS6=", "EVENTFLAGS7=", "EVENTFLAGS8=",
                          "EVENTFLAGS2=", "EVENTFLAGS3=", "EVENTFLAGS4="},
                         {"FREQCONF=", "VOCONF=", "APNROAMING=", "MAINDOMAIN=", "MODEM2MAINDOMAIN="},
                         Family("CANCAR", 1, 7),
                         {"RESDOMAIN=", "MODEM2RESDOMAIN=", "PARALLELDOMAIN=", "485SPEED=", "PPADDR=", "PPPERIOD="}})},
        {"sim2",
         {"CANCON=", "MODBUSTEMP1=", "SIM1HOME=", "SIM2HOME=", "SIM1PRIORITY=", "SIM2PRIORITY=", "SIMSELECTMODE=",
          "SIM2PERIODSEND=", "SIM2PERIODROAMING=", "SIM2ROAMINGMODE=", "SIM2TELNUM=", "SIM2PIN=", "CANIRMA=",
          "SIM2APNFULL=", "SIM2APNROAMING=", "CANECONOMY=", "MOTION=", "ALARM="}},
        {"cantune",
         {"CANTUNEMAIN=", "CANTUNECOMMON=", "CANTUNEBOOL=", "CANTUNEOTHER=", "TRKADDR=", "MVAM=", "MVKZ=",
          "IVE50CONF=", "MODBUSFORMAT=", "DRIVING=", "RS232FORMAT=", "MODBUSLSPERIOD=", "MODBUSSENPERIOD=",
          "ADAPTIVESENS=", "STRUNACONF=", "IGLACONF=", "MODBUSLSA=", "MODBUSSENCONF=", "CAMERACONFIG="}},
    };
    return blocks;
}

// Keys that end with another key, which a writer must put first.
const std::map<std::string, std::set<std::string>>& DocumentedSuffixKeys()
{
    // Each shorter key lists all the longer ones that end with it, so a key may appear more than
    // once: MODEM2RESIP= ends both with IP= and with RESIP=.
    static const std::map<std::string, std::set<std::string>> keys = {
        {"IP=", {"MODEM2IP=", "NTRIP=", "ZDHIP=", "RESIP=", "MODEM2RESIP=", "PARALLELIP="}},
        {"PORT=",
         {"MODEM2PORT=", "MAINTRANSPORT=", "MODEM2TRANSPORT=", "PARALLELTRANSPORT=", "RESPORT=", "MODEM2RESPORT=",
          "PARALLELPORT="}},
        {"PIN=", {"MODEM2PIN=", "SIM2PIN="}},
        {"TELNUM=", {"MODEM2TELNUM=", "SIM2TELNUM="}},
        {"PERIODSEND=", {"MODEM2PERIODSEND=", "WIFIPERIODSEND=", "SIM2PERIODSEND="}},
        {"RESIP=", {"MODEM2RESIP="}},
        {"RESPORT=", {"MODEM2RESPORT="}},
        {"RESDOMAIN=", {"MODEM2RESDOMAIN="}},
        {"MAINDOMAIN=", {"MODEM2MAINDOMAIN="}},
        {"CANPARAMS=", {"NEWCANPARAMS="}},
        {"APNFULL=", {"SIM2APNFULL="}},
        {"APNROAMING=", {"SIM2APNROAMING="}},
        {"PERIODROAMING=", {"SIM2PERIODROAMING="}},
        {"ROAMINGMODE=", {"SIM2ROAMINGMODE="}},
        {"RADIUS1=", {"DPRADIUS1="}},
        {"RADIUS2=", {"DPRADIUS2="}},
        {"RADIUS3=", {"DPRADIUS3="}},
    };
    return keys;
}

TEST(DecoderKeys, TheRegistryHoldsEveryDocumentedKeyOnceInTheDecodersOrder)
{
    // The blocks are flattened into pairs of key and block name, so a key moved to another block
    // fails even if the order of keys stays the same.
    std::vector<std::pair<std::string, std::string>> documented;
    for (const auto& [group, keys] : DocumentedKeys())
        for (const std::string& key : keys)
            documented.emplace_back(key, group);
    std::vector<std::pair<std::string, std::string>> registry;
    std::set<std::string> distinct;
    for (const TDecoderKey& row : DecoderKeys()) {
        registry.emplace_back(row.Key, row.Group);
        EXPECT_TRUE(distinct.insert(row.Key).second) << row.Key << " twice";
    }
    EXPECT_EQ(registry.size(), 254u);
    // Runs to the end of the longer list and fills the shorter one with empty pairs, so a missing
    // or extra row at the end is reported too. ASSERT stops at the first difference, since one
    // shifted row would make all the later ones differ.
    for (size_t i = 0; i < std::max(documented.size(), registry.size()); ++i) {
        const auto want = i < documented.size() ? documented[i] : std::pair<std::string, std::string>();
        const auto got = i < registry.size() ? registry[i] : std::pair<std::string, std::string>();
        ASSERT_EQ(got, want) << "row " << i;
    }

    const TDecoderKeyCount count = CountDecoderKeys();
    // Each row counts either as built or as not built, so the two numbers must add up to the whole
    // registry.
    EXPECT_EQ(count.Built + count.NotBuilt, 254);
    EXPECT_GE(count.Built, 4); // the frame's own keys
}

TEST(DecoderKeys, KeysThatEndOtherKeysAreTheDocumentedOnesAndComeFirst)
{
    std::map<std::string, size_t> position;
    // The size is taken before the key goes in, so the first key gets position 0 and the positions
    // follow the registry's order.
    for (const TDecoderKey& row : DecoderKeys())
        position.emplace(row.Key, position.size());
    std::map<std::string, std::set<std::string>> found;
    for (const auto& [shorter, i] : position)
        for (const auto& [longer, j] : position)
            if (i != j && longer.size() > shorter.size() && longer.ends_with(shorter)) {
                found[shorter].insert(longer);
                EXPECT_LT(i, j) << shorter << " after " << longer;
            }
    // Fails in both directions: for a new key that happens to end with another one, and for a
    // listed pair that no longer exists.
    EXPECT_EQ(found, DocumentedSuffixKeys());
}

class Decoder : public FrameTest {
protected:
    // The settings are written before the form is made, which is why the form is held by pointer
    // and created here, not together with the fixture.
    void SetUp() override
    {
        FrameTest::SetUp();
        WriteQuietSettings();
        form = std::make_unique<TGpsConfForm>();
        form->show();
        // Identity keys are taken only while the current serial is not positive, so -1 lets the
        // tests see them applied.
        form->FCurrentDevice.Serial = -1;
    }

    // The form has two kinds of edit: "ip" is a TEdit and "MODEM2IP" a TLabeledEdit. A name that
    // is neither fails the test and gives an empty text.
    QString Text(const char* name) const
    {
        QObject* o = form->FindControl(QString::fromLatin1(name));
        if (auto* e = qobject_cast<TEdit*>(o))
            return e->Text();
        if (auto* l = qobject_cast<TLabeledEdit*>(o))
            return l->Text();
        ADD_FAILURE() << name << " is not an edit";
        return {};
    }

    // The identity members and panels, as one line to compare.
    std::string Identity() const
    {
        // A single string lets one comparison cover the numbers, flags, captions and colour
        // together, and a failure prints all of them.
        return Format("fw=%d hw=%X glonass=%d hexl=%d gated=%d panel=%s firmware=%s colour=%s",
                      form->FFirmwareNumber, form->FHardwareMask, form->FInternalGlonass,
                      int(form->FModelHexlJunt), int(form->FHardwareGated), form->Panel16->Caption(),
                      form->PanelFirmware->Caption(), form->Panel16->FontColor().name());
    }

    QStringList ShownPages() const
    {
        QStringList shown;
        for (int i = 0; i < form->PageControl1->PageCount(); ++i)
            if (form->PageControl1->Pages(i)->TabVisible())
                shown << form->PageControl1->Pages(i)->Caption();
        return shown;
    }

    // No terminal read yet, and panels whose every change shows.
    void ResetIdentity()
    {
        // Once reset, the firmware number reads 9999 and the hardware mask 0, as the HARDWARE=a0
        // case below shows for the number. The dashes and the black colour differ from anything a
        // decoded version sets.
        form->FProfile = TTerminalProfile();
        form->Panel16->SetCaption("----");
        form->PanelFirmware->SetCaption("-----");
        form->Panel16->SetFontColor(Qt::black);
    }

    int LogLines() const { return form->HistoryMemo->Lines().Count(); }

    std::unique_ptr<TGpsConfForm> form;
};

TEST_F(Decoder, ATextWithoutKnownKeysChangesNothingAndReturnsFalse)
{
    const QStringList before = FormSnapshot(*form);
    const int lines = LogLines();
    for (const char* text : {"", "FOO=1;BAR=2;", "ZIP=5;IP=1.2.3.4;", "IP", "ip=1.2.3.4;", "CANTUNEOTHER=1,2;"})
        EXPECT_FALSE(form->ApplyConfigText(text)) << text;
    // The snapshot covers the form as a whole, so a change in a control that no test names would
    // show as well.
    EXPECT_EQ(SnapshotDiff(before, FormSnapshot(*form)), QString());
    EXPECT_EQ(LogLines(), lines);
}

TEST(DecoderRegistry, EveryKeyIsDecoded)
{
    // The keys are collected before the check, so a failure lists all the rows without a decoder
    // and not just the first.
    std::vector<std::string> notBuilt;
    for (const TDecoderKey& row : DecoderKeys())
        if (!row.Apply)
            notBuilt.push_back(row.Key);
    EXPECT_EQ(notBuilt, std::vector<std::string>{});
    EXPECT_EQ(CountDecoderKeys().NotBuilt, 0);
}

TEST_F(Decoder, TheIdentityIsTakenOnlyWhileNoTerminalIsCurrent)
{
    const char* text = "HARDWARE=1F;\r\nVERSION=FENX-12.10g;\r\n";
    for (int serial : {-1, 0, 1234567}) {
        ResetIdentity();
        form->FCurrentDevice.Serial = serial;
        const std::string before = Identity();
        // The result is true for each serial, because the keys are in the text. A positive serial
        // only keeps the identity from being changed.
        EXPECT_TRUE(form->ApplyConfigText(text)) << serial;
        if (serial > 0) {
            EXPECT_EQ(Identity(), before);
        } else {
            EXPECT_EQ(Identity(), "fw=1210 hw=1F glonass=0 hexl=0 gated=1 panel=Ver. FENX-12.10g "
                                  "firmware=FENX-12.10g colour=#008000")
                << serial;
        }
    }
}

TEST_F(Decoder, VersionAndHardwareTakeTheDocumentedExamples)
{
    struct Case {
        const char* text;
        const char* identity; // empty: as it was
    };
    // The number is the digits on both sides of the dot put together, without a trailing letter:
    // 7.3 gives 73, 11.21 gives 1121 and 12.5b gives 125. The hardware mask is read as hexadecimal
    // in either case. An unknown model, a missing dot or major number, a lowercase model and a
    // value that is not hexadecimal change nothing.
    const Case cases[] = {
        {"VERSION=BRIX-7.3;", "fw=73 hw=0 glonass=0 hexl=0 gated=0 panel=Ver. BRIX-7.3 firmware=BRIX-7.3 colour=#000080"},
        {"VERSION=DURM-7.3", "fw=73 hw=0 glonass=1 hexl=0 gated=0 panel=Ver. DURM-7.3 firmware=DURM-7.3 colour=#000080"},
        {"VERSION=JUNT-11.21;", "fw=1121 hw=0 glonass=1 hexl=1 gated=0 panel=Ver. JUNT-11.21 firmware=JUNT-11.21 "
                                "colour=#000080"},
        {"X=1;VERSION=HEXL-12.5b;", "fw=125 hw=0 glonass=1 hexl=1 gated=0 panel=Ver. HEXL-12.5b firmware=HEXL-12.5b "
                                    "colour=#000080"},
        {"HARDWARE=a0;", "fw=9999 hw=A0 glonass=0 hexl=0 gated=0 panel=---- firmware=----- colour=#000000"},
        {"VERSION=KOLT-1.2;", ""},
        {"VERSION=BRIX-12;", ""},
        {"VERSION=BRIX-.5;", ""},
        {"VERSION=brix-7.3;", ""},
        {"HARDWARE=;", ""},
        {"HARDWARE=xyz;", ""},
    };
    for (const Case& c : cases) {
        ResetIdentity();
        const std::string before = Identity();
        // True even for the rejected values: finding the key is enough here, whether or not its
        // value could be used.
        EXPECT_TRUE(form->ApplyConfigText(c.text)) << c.text;
        EXPECT_EQ(Identity(), *c.identity ? c.identity : before) << c.text;
    }
}

TEST_F(Decoder, AnUnknownVersionLeavesAnEarlierIdentityAlone)
{
    // JUNT sets both the GLONASS and the HEXL/JUNT flag, so the test can see whether a later
    // version clears them. KOLT must not, and BRIX must.
    ASSERT_TRUE(form->ApplyConfigText("VERSION=JUNT-11.21;HARDWARE=FF;"));
    const std::string before = Identity();
    EXPECT_TRUE(form->ApplyConfigText("VERSION=KOLT-1.2;"));
    EXPECT_EQ(Identity(), before);
    // A known model after it replaces what the first one set.
    EXPECT_TRUE(form->ApplyConfigText("VERSION=BRIX-7.3;"));
    EXPECT_EQ(form->FInternalGlonass, 0);
    EXPECT_FALSE(form->FModelHexlJunt);
}

TEST_F(Decoder, TheVersionLeavesThePagesToItsCaller)
{
    // The decoder sets the version but does not show or hide tabs. A caller that wants them to
    // match has to run UpdateVersionPanelsClick afterwards.
    const QStringList before = ShownPages();
    ASSERT_TRUE(form->ApplyConfigText("VERSION=BRIX-7.3;"));
    EXPECT_EQ(ShownPages(), before);
    // What the caller's rule then does, so the check above can see a change.
    form->UpdateVersionPanelsClick(nullptr);
    EXPECT_NE(ShownPages(), before);
}

TEST_F(Decoder, AKeyIsFoundAfterEverySeparatorAndNotPastTheEnd)
{
    using namespace std::string_literals;
    struct Case {
        std::string text;
        bool found;
    };
    // Tab, space, CR, LF and a semicolon may stand before a key; a comma may not. A NUL ends the
    // text, so even a proper ";IP=" after it is not found. The s suffix keeps the bytes after the
    // NUL, which a conversion from a plain literal would drop.
    const Case cases[] = {
        {"X=1\tIP=1.2.3.4", true},
        {"X=1 IP=1.2.3.4", true},
        {"X=1\rIP=1.2.3.4", true},
        {"X=1\nIP=1.2.3.4", true},
        {"X=1;IP=1.2.3.4", true},
        {"X=1,IP=1.2.3.4", false},
        {"X=1;\0IP=1.2.3.4"s, false},
        {"X=1;\0;IP=1.2.3.4"s, false},
    };
    for (const Case& c : cases) {
        // Put back before each case, so an address left by the previous one cannot pass for a new
        // result.
        form->FindControl<TEdit>("ip")->SetText("old");
        EXPECT_EQ(form->ApplyConfigText(c.text), c.found) << c.text;
        EXPECT_EQ(Text("ip"), c.found ? QString("1.2.3.4") : QString("old")) << c.text;
    }
}

TEST_F(Decoder, ServerAddressesHonourTheUnsetMarker)
{
    struct Case {
        const char* text;
        const char* ip;
        const char* modem2;
    };
    const Case cases[] = {
        {"IP=1.2.3.4;", "1.2.3.4", "old2"},
        {"IP=255.255.255.255;", "", "old2"},
        {"MODEM2IP=255.255.255.255;", "old1", ""},
        {"IP=255.255.255.2;MODEM2IP=host.example", "255.255.255.2", "host.example"},
        // "IP=" inside the earlier second-modem record hides the later one.
        {"MODEM2IP=5.6.7.8;IP=1.2.3.4;", "old1", "5.6.7.8"},
        {"IP=1.1.1.1;\tIP=2.2.2.2;", "1.1.1.1", "old2"},
        {"IP=;", "", "old2"},
        {"IP=\xC0\xE1\xE2.\xF0\xF4\n", "\u0410\u0431\u0432.\u0440\u0444", "old2"},
    };
    for (const Case& c : cases) {
        // The two fields start with different texts, so a value written to the wrong one shows.
        form->FindControl<TEdit>("ip")->SetText("old1");
        form->FindControl<TLabeledEdit>("MODEM2IP")->SetText("old2");
        EXPECT_TRUE(form->ApplyConfigText(c.text)) << c.text;
        EXPECT_EQ(Text("ip"), QString::fromUtf8(c.ip)) << c.text;
        EXPECT_EQ(Text("MODEM2IP"), QString::fromUtf8(c.modem2)) << c.text;
    }
}

// Texts as a damaged file, a cut answer or a hostile server may bring them.
class TTextMutator {
public:
    // With a fixed seed the same texts come up on each run with the same standard library, so a
    // failing number can be repeated.
    explicit TTextMutator(uint32_t seed) : FRandom(seed) {}

    // Takes one seed text and applies one to four changes to it in turn, each to the result of the
    // one before.
    std::string Next(const std::vector<std::string>& seeds)
    {
        std::string text = seeds[Pick(seeds.size())];
        const int steps = 1 + int(Pick(4));
        for (int i = 0; i < steps; ++i)
            Mutate(text);
        return text;
    }

private:
    // Gives a number from 0 to n - 1, and 0 when n is 0, where n - 1 would wrap round to a huge
    // upper bound.
    size_t Pick(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(FRandom) : 0; }

    void Mutate(std::string& text)
    {
        const std::vector<TDecoderKey>& keys = DecoderKeys();
        // The position may be equal to the size, so text can also be inserted at the very end or
        // into an empty string.
        const size_t at = Pick(text.size() + 1);
        switch (Pick(9)) {
        case 0: text.resize(at); break; // a cut record
        case 1: // a record without its "="
            // When there is no equals sign from this position on, the text stays as it is for this
            // step.
            if (const size_t eq = text.find('=', at); eq != std::string::npos)
                text.erase(eq, 1);
            break;
        case 2: text.insert(at, std::string(1 + Pick(8), '\xFF')); break; // erased memory
        // About one in twenty of these has 70000 characters, the others 3000. The repeated
        // character lies between '0' and 'z', since Pick(75) gives at most 74 and 48 + 74 is 122.
        case 3: text.insert(at, std::string(Pick(20) ? 3000 : 70000, char('0' + Pick(75)))); break; // huge values
        case 4: { // random bytes, NUL and separators included
            std::string noise(1 + Pick(40), '\0');
            for (char& c : noise)
                c = char(Pick(256));
            text.insert(at, noise);
            break;
        }
        case 5: text.insert(at, std::string(keys[Pick(keys.size())].Key) + "!!*~==;"); break; // bad Base64
        case 6: text.insert(at, std::string(";") + keys[Pick(keys.size())].Key); break; // a key with no value
        case 7: // a known key, then anything up to another record
            // The copied piece has at most 30 bytes. Its start never goes past the end of the
            // text, where substr would throw.
            text.insert(at, std::string("\r\n") + keys[Pick(keys.size())].Key + text.substr(Pick(text.size() + 1), 30));
            break;
        default: std::shuffle(text.begin() + at, text.end(), FRandom); break;
        }
    }

    std::mt19937 FRandom;
};

// Whether a text holds a key that counts by being found, or one that counts
// only once applied: what the result may say, whichever keys are decoded
// already.
bool HoldsKey(const std::string& text, bool appliedOnly)
{
    // Uses the search function on the raw text, apart from the form, so the expected result does
    // not come from the call under test. The comparison with appliedOnly picks one of the two
    // groups of keys.
    for (const TDecoderKey& row : DecoderKeys())
        if ((row.Rule == TKeyRule::AppliedOnly) == appliedOnly && FindConfigRecord(text, row.Key, 2500))
            return true;
    return false;
}

TEST_F(Decoder, RandomAndMutatedTextsGiveACleanResult)
{
    const std::vector<std::string> seeds = {
        "HARDWARE=1F;\r\nVERSION=JUNT-12.84;\r\nIP=1.2.3.4;\r\nMODEM2IP=5.6.7.8;\r\n",
        "1234567:\tPASSWORD=12345678;\tTID=7;\tAPNFULL=\"internet\",\"(null)\",\"(null)\";\tPORT=-1;",
        "CANPARAMS=gAwDAwMD/////w==;NEWCANPARAMS=;MODBUSEXT=AQAQMmQA;VEHICLEDATA=WFRBMjEwOTkwNDM1NzYxODIBAAAABQAAAA==",
        "Zendor Paramix config\r\n\r\nALIAS=\xFF\xFF\xFF;\r\nPIN=\xFF\xFF\xFF\xFF;\r\nCAMERACONFIG=300,1,3,60:131071,0,0,0;",
        "CANTUNEOTHER=1,2,3;DRIVING=(null);EVENTFLAGS6=1,1,1;IP=255.255.255.255",
    };
    TTextMutator mutate(20261217);
    int counted = 0;
    for (int i = 0; i < 3000; ++i) {
        // Every third text is decoded with a terminal current, so both ways of treating the
        // identity are run. The form is not reset between texts, and each one meets whatever the
        // earlier ones left.
        form->FCurrentDevice.Serial = i % 3 == 0 ? 7654321 : -1;
        const std::string text = mutate.Next(seeds);
        const bool result = form->ApplyConfigText(text);
        // A key that counts by being found requires true. Without one, true is allowed only if the
        // text holds a key that counts once applied; false is right in either case, since its
        // value may be damaged.
        if (HoldsKey(text, false))
            ASSERT_TRUE(result) << i;
        else
            ASSERT_TRUE(!result || HoldsKey(text, true)) << i;
        counted += result;
        // However the text was damaged, the marker for an unset address must not appear in a field
        // as if it were an address.
        ASSERT_NE(Text("ip"), QStringLiteral("255.255.255.255")) << i;
        ASSERT_NE(Text("MODEM2IP"), QStringLiteral("255.255.255.255")) << i;
    }
    // Both kinds of text came up often enough to mean something.
    EXPECT_GT(counted, 300);
    // The upper bound makes sure that at least a hundred texts gave false; if nearly all gave
    // true, the other branch would hardly have been tried.
    EXPECT_LT(counted, 2900);
}

} // namespace
