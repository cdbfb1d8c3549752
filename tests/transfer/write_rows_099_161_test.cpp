// Setter blocks 99-161: the commands of a rich window, the gates that choose
// them, the values the blocks correct in the window before sending, and the
// texts that may not split or overrun a command.
#include "transfer/write_fixture.h"
#include "transfer/writetable.h"

#include <functional>
#include <set>

namespace {

// The tests check setter blocks 99-161 at three depths. Whole writes to a simulated terminal
// compare the exact commands sent, in order; a table of firmware numbers and hardware words
// compares just their keys; and single rows are prepared or composed from the window with nothing
// sent. A row's Prepare puts corrections into the window, and its Compose makes the command from
// the window as it then stands. Tests with several writes call NextCase between them, which
// empties the log but leaves the settings fields as they are.
constexpr uint32_t AllOptions = 0xFDFFFFFFu; // every bit but the reduced board's
constexpr uint32_t Board = 1u << 25;
// In the cases below H0 goes with CAN, H1 with RS-485, H4 with the second SIM card and H5 with the
// accelerometer.
constexpr uint32_t H0 = 1u << 0, H1 = 1u << 1, H4 = 1u << 4, H5 = 1u << 5;

// A row without a Key of its own is known by its format's text before the equals sign, so a format
// beginning "PPPERIOD=" gives PPPERIOD. A format with no equals sign would be returned whole.
std::string KeyOfRow(const TWriteRow& row)
{
    if (row.Key)
        return row.Key;
    const std::string format(row.Format);
    return format.substr(0, format.find('='));
}

// Returns the first row with that block number. A number without a row throws, which the test
// framework reports as a failure of the test that asked.
const TWriteRow& Row(int block)
{
    for (const TWriteRow& row : WriteRows099to161())
        if (row.Block == block)
            return row;
    throw std::out_of_range("no block " + std::to_string(block));
}

class WriteRows : public WriteTest {
protected:
    // The commands of blocks 99-161 among those sent, in order.
    std::vector<std::string> OwnCommands() const
    {
        // The keys come from the table itself, so a row added there is picked up here and then
        // appears as an extra command in the expected lists.
        std::set<std::string> keys;
        for (const TWriteRow& row : WriteRows099to161())
            keys.insert(KeyOfRow(row));
        std::vector<std::string> own;
        // The whole key must match, so EVENTALIAS1 is never taken for another key that merely
        // begins alike. Order and repeats are kept, which lets the tests notice a command sent
        // twice or too early.
        for (const std::string& c : Sent())
            if (keys.count(c.substr(0, c.find('='))))
                own.push_back(Shown(c));
        return own;
    }
    std::vector<std::string> OwnKeys() const
    {
        std::vector<std::string> keys;
        for (const std::string& c : OwnCommands())
            keys.push_back(c.substr(0, c.find('=')));
        return keys;
    }
    // The command one block makes of the window as it stands.
    std::string Compose(int block)
    {
        // The values are taken from the window at this moment and nothing is sent. Prepare is not
        // run either, so a test that wants the corrected values must call it first.
        TWriteValues values(*form);
        return Shown(Row(block).Compose(values));
    }
    void Lines(const char* memo, QStringList lines)
    {
        auto* m = form->FindControl<TMemo>(memo);
        ASSERT_TRUE(m) << memo;
        // The memo's former lines go first, so the command holds just the lines given here.
        m->Lines().Clear();
        for (const QString& line : lines)
            m->Lines().Add(line);
    }
public:
    // These setters are public because the table of ComposedValues calls them through a WriteRows
    // reference; C++ does not let a derived test class reach protected members that way.
    void Tick(const char* box, bool on = true) { ASSERT_TRUE(SetControlChecked(*form, box, on)) << box; }
    void Pick(const char* combo, int index) { ASSERT_TRUE(SetControlIndex(*form, combo, index)) << combo; }
    void TickBehindItsHandler(const char* name, bool on)
    {
        auto* box = form->FindControl<TCheckBox>(name);
        ASSERT_TRUE(box) << name;
        // Signals stay blocked until the function returns, so the box changes without its handler
        // running and without that handler changing other boxes.
        const QSignalBlocker quiet(box);
        box->SetChecked(on);
    }
    void Items(QStringList items)
    {
        auto* list = form->FindControl<TListBox>("ListBox2");
        ASSERT_TRUE(list);
        list->Items().Clear();
        for (const QString& item : items)
            list->Items().Add(item);
    }
    void Spin(const char* name, int value)
    {
        auto* spin = form->FindControl<TSpinEdit>(name);
        ASSERT_TRUE(spin) << name;
        spin->SetValue(value);
    }

protected:
    QString TextOf(const char* control) const { return ControlText(*form, control); }
    // Exactly one success line is required, so the log must be emptied between two writes of a
    // test; with two successful writes in it this returns false. The line also carries the serial
    // number that Attach gives the terminal.
    bool WroteToTheEnd() const
    {
        return LogLines().filter("Data is successfully written to the device 0250000").size() == 1;
    }
};

// Fills nearly every control these blocks read, with values that differ where a mix-up could hide,
// and compares the full text of each command. Several inputs are wrong on purpose to show the
// correction in the command.
TEST_F(WriteRows, RichWindowOnFirmware1284WithEveryOption)
{
    Attach(1284, AllOptions, true);
    Tick("RASHIRWRITE");
    SetText("DPointRad1", "120");
    // Radii below 50 and an empty radius become 50, so the three commands carry 120, 50 and 50.
    SetText("DPointRad2", "30");
    SetText("DPointRad3", "");
    SetText("DPointTime1", "15");
    // Times above 250 and an empty time become 250, while the 15 above goes out as typed. The time
    // is the ninth value of DPFLAGS.
    SetText("DPointTime2", "999");
    SetText("DPointTime3", "");
    Tick("DPointInOut22");
    Tick("DPointOutSMS2");
    // These four choices are the last values of DPFLAGS2. The numbers 2, 1, 3 and 4 all differ, so
    // two swapped fields would show.
    Pick("DPointset2", 2);
    Pick("DPointclr2", 1);
    Pick("VirtInInDP2", 3);
    Pick("VirtInOutDP2", 4);
    SetText("DPointName1", "Gate");
    SetText("DPointTel3", "+7900");
    SetText("EVENT_ALIAS2", "Roam");
    SetText("EVENT_TELNUM1", "+7911");
    Tick("EVENT_MINUS2");
    Tick("SEND_SMS2");
    SetText("RoamApn", "roam.net");
    SetText("RoamUser", "u");
    SetText("RoamPassword", "p");
    SetText("DOMAIN", "srv.example");
    SetText("RESDOMAIN", "res.example");
    SetText("speed485", "9600");
    // The list is filled up with zeros to sixteen addresses.
    SetText("ucPPAddrs", "1,2,3");
    SetText("PeriodWritePP", "60");
    // A line that is no number becomes 0 in its own place and does not shift the others:
    // 25001,0,25002, then zeros up to eight values.
    Lines("SIM1Operators", {"25001", "x", "25002"});
    Lines("SIM2Operators", {"25099"});
    // The first index chooses the SIM card and the second the place in its list, counted from 1.
    // So 1:1 is the first value of SIM1PRIORITY and 2:16 the last of SIM2PRIORITY.
    SetText("PriorityGrid:1:1", "25020");
    SetText("PriorityGrid:2:16", "7");
    Tick("RadioButton10");
    SetText("SIM2Edit2", "120");
    Tick("EnableSim2");
    SetText("SIM2PIN", "4321");
    Tick("PIN2Protect");
    SetText("SIM2Apn", "a2");
    SetText("SIM2User", "u2");
    SetText("SIM2Password", "p2");
    SetText("SIM2RoamApn", "r2");
    SetText("SIM2RoamUser", "ru2");
    // An empty password still goes out as a pair of quotes, which keeps three values in the
    // command.
    SetText("SIM2RoamPassword", "");
    SetText("SIM2Edit3", "600");
    Tick("SIM2ROAMINGMODE");
    SetText("SIM2TelNum", "+7922");
    // Identifiers are sent as eight upper-case hexadecimal digits, so 1a2b becomes 00001A2B.
    SetText("CANEC", "1a2b");
    Pick("StopDetectBox", 3);
    Pick("StopInputComboBox", 1);
    Tick("StopDetectSpeed");
    Tick("StopDetectAccel");
    Tick("StopDetectCAN");
    Spin("StopSendMult", 5);
    Spin("StopLLSMult", 7);
    Tick("CheckBoxTN");
    Tick("FullOnline", false);
    for (const char* edit : {"CAN102", "CAN103", "CAN104", "CAN105"})
        SetText(edit, "18FEE900");
    // Text that is not hexadecimal goes out as FFFFFFFF, here the last value of CANNEW.
    SetText("CAN106", "zz");
    Tick("ActiveCan");
    Tick("LLSWIDE");
    SetText("CANISOBUS", "1");
    SetText("CANADBLUE", "FFFFFFFF");
    // This number needs 33 bits, so it too becomes FFFFFFFF instead of being cut to its low 32
    // bits. The abc below fits and is padded to 00000ABC.
    SetText("TYREPRESSID", "100000000");
    SetText("CANTACHOGRAPH", "abc");
    Tick("FULLCAN", false);
    // Only the number that begins an item is sent. The item without one is dropped, and the
    // command starts with a 0 of its own: 0,3,12.
    Items({QStringLiteral("3 - Ignition"), QStringLiteral("Speed"), QStringLiteral(" 12 - Fuel")});
    Tick("DISTANCE");
    Tick("SPEEDOUT1", false);
    Tick("SPEEDOUT2");
    Tick("ButtonSwitching");
    Tick("CHIBUTTOUT2");
    SetText("SMSFORMAT", "1");
    SetText("EVENT_ALIAS3", "Speed");
    SetText("EVENT_TELNUM3", "+7933");
    for (const char* box : {"EVENT_PLUS3", "EVENT_MINUS3", "SEND_GPRS3", "SEND_SMS3", "SEND_GOLOS3", "WRITE_POINT3"})
        Tick(box);
    SetText("EVENT_ALIAS4", "Accel");
    SetText("EVENT_TELNUM4", "+7944");
    Tick("CANCAREnable");
    SetText("CANSPEED", "500");
    // Firmware 1284 gets the first bus speed alone, so this value must not appear in CANSPEED;
    // ComposedValues shows it from 1285 on.
    SetText("CAN2SPEED", "500000");
    // An empty coefficient stays empty in CANTUNEMAIN, seen as two commas together after 24 in the
    // third record; no default is put in.
    SetText("COEFF_RPM", "");

    // Runs the write directly, without the write button's own checks.
    form->WriteDeviceConfig(0);
    ASSERT_TRUE(WroteToTheEnd()) << LogLines().join('\n').toStdString();

    // CANTUNEOTHER holds ten equal records joined by colons, with no colon after the last.
    std::string other;
    for (int i = 1; i <= 10; ++i)
        other += std::string(i > 1 ? ":" : "") + "0,FFFFFFFF,0,0";
    // The control bytes are in the escaped form made by Shown, so a carriage return reads as a
    // backslash and an r. The commands end in a carriage return except SIM2PIN, which ends in a
    // dollar sign; the rows' composed texts in the later tests end in a dollar sign throughout.
    const std::vector<std::string> expected = {
        "RASHFLAGS=1,0,0,0,0,0,0,0;\\r",
        "DPRADIUS1=120;\\r",
        "DPRADIUS2=50;\\r",
        "DPRADIUS3=50;\\r",
        "DPFLAGS1=0,0,0,0,0,0,0,0,15,0,0,0,0;\\r",
        "DPFLAGS2=0,0,1,0,0,0,0,1,250,2,1,3,4;\\r",
        "DPFLAGS3=0,0,0,0,0,0,0,0,250,0,0,0,0;\\r",
        "DPALIAS1=Gate;\\r",
        "DPALIAS2=DPoint 2;\\r",
        "DPALIAS3=DPoint 3;\\r",
        "DPTELNUM1=;\\r",
        "DPTELNUM2=;\\r",
        "DPTELNUM3=+7900;\\r",
        "EVENTALIAS1=" + ToAnsi(TextOf("EVENT_ALIAS1")) + ";\\r",
        "EVENTALIAS2=Roam;\\r",
        "EVENTTELNUM1=+7911;\\r",
        "EVENTTELNUM2=;\\r",
        "EVENTFLAGS1=0,0,0,0,0,0,0,0,0,0;\\r",
        "EVENTFLAGS2=0,1,0,1,0,0,0,0,0,0;\\r",
        "APNROAMING=\"roam.net\",\"u\",\"p\";\\r",
        "MAINDOMAIN=srv.example;\\r",
        "RESDOMAIN=res.example;\\r",
        "485SPEED=9600;\\r",
        "PPADDR=1,2,3,0,0,0,0,0,0,0,0,0,0,0,0,0;\\r",
        "PPPERIOD=60;\\r",
        "SIM1HOME=25001,0,25002,0,0,0,0,0;\\r",
        "SIM2HOME=25099,0,0,0,0,0,0,0;\\r",
        "SIM1PRIORITY=25020,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0;\\r",
        "SIM2PRIORITY=0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,7;\\r",
        "SIMSELECTMODE=1;\\r",
        "SIM2PERIODSEND=120;\\r",
        "SIM2PIN=4321,1;$",
        "SIM2APNFULL=\"a2\",\"u2\",\"p2\";\\r",
        "SIM2APNROAMING=\"r2\",\"ru2\",\"\";\\r",
        "SIM2PERIODROAMING=600;\\r",
        "SIM2ROAMINGMODE=R;\\r",
        "SIM2TELNUM=+7922;\\r",
        "CANECONOMY=00001A2B;\\r",
        "MOTION=3,1,1,1,1,5,7;\\r",
        "MODETN=1;\\r",
        "FULLONLINE=0;\\r",
        "CANNEW=18FEE900,18FEE900,18FEE900,18FEE900,FFFFFFFF;\\r",
        "CANACTIVE=1;\\r",
        "LLSWIDE=1;\\r",
        "CANNOVA=00000001,FFFFFFFF,FFFFFFFF,00000ABC,FFFFFFFF;\\r",
        "CANALL=0;\\r",
        "COMPACT=0,3,12;\\r",
        "DISTANCE=1;\\r",
        "SPEEDOUT=0,1;\\r",
        "IBUTTMODE=2,2;\\r",
        "SMSFORMAT=1;\\r",
        "EVENTALIAS3=Speed;\\r",
        "EVENTTELNUM3=+7933;\\r",
        "EVENTFLAGS3=1,1,1,1,1,1,0,0,0,0;\\r",
        "EVENTALIAS4=Accel;\\r",
        "EVENTTELNUM4=+7944;\\r",
        "EVENTFLAGS4=0,0,0,0,0,0,0,0,0,0;\\r",
        "TUNECAN=C;\\r",
        "CANSPEED=500;\\r",
        "CANTUNEMAIN=18FEE900,FFFFFFFF,32,0.5,0:18FEE500,FFFFFFFF,0,0.05,0:18F00400,FFFF,24,,0:"
        "18FEEE00,FF,0,1,-40:18FEEE00,FFFF,16,0.03125,-273:18FEC100,FFFFFFFF,0,5,0:18FEFC00,FF,8,0.4,0:"
        "18FE5600,FF,0,0.4,0:18FEFC01,FF,8,0.4,0:18FEFC02,FF,8,0.4,0;\\r",
        "CANTUNECOMMON=18FEF100,FF,40,1,0:CF00300,FF,8,0.4,0:CF00300,FF,16,0.4,0:18FEF200,FFFF,0,0.05,0:"
        "18FEF200,FF,48,0.4,0:18FEF500,FF,0,0.5,0:18FEEE00,FF,8,1,-40:18FEF600,FF,16,1,-40:18FEF600,FF,8,2,0:"
        "18FEEF00,FF,24,4,0;\\r",
        "CANTUNEBOOL=18FEF100,3,24:18FEF100,3,28:18FEF100,3,30:18FEF100,3,2:CF00300,3,2:CF00300,3,0:0,3,0:0,3,0:"
        "0,3,0:0,3,0:0,3,0:0,3,0:0,3,0:0,3,0:0,3,0:0,3,0;\\r",
        "CANTUNEOTHER=" + other + ";\\r",
    };
    const std::vector<std::string> own = OwnCommands();
    // A wrong count ends the test here, before the loop could index past the shorter list.
    ASSERT_EQ(own.size(), expected.size());
    for (size_t i = 0; i < own.size(); ++i)
        EXPECT_EQ(own[i], expected[i]);

    // The corrections stay in the window; secrets stay out of the backup file.
    EXPECT_EQ(TextOf("DPointRad3"), "50");
    // Prepare changed the controls themselves, so the user sees the values that were really sent.
    EXPECT_EQ(TextOf("DPointTime2"), "250");
    EXPECT_EQ(TextOf("ucPPAddrs"), "1,2,3,0,0,0,0,0,0,0,0,0,0,0,0,0");
    // BackupBytes gives an empty text unless there is exactly one backup file. The MOTION check
    // therefore has to hold as well, or the absence of SIM2PIN would prove nothing.
    const QByteArray backup = BackupBytes();
    EXPECT_TRUE(backup.contains("MOTION=3,1,1,1,1,5,7;\r\n"));
    EXPECT_FALSE(backup.contains("SIM2PIN="));
    EXPECT_TRUE(Logged("Dynamic control points are writing"));
    EXPECT_TRUE(Logged("Roaming GPRS settings are writing"));
}

// One terminal and lock setting, with the exact keys its write must send from these blocks. An
// empty list means that none of them may be sent.
struct GateCase {
    const char* name;
    int firmware;
    uint32_t hardware;
    // When false, a missing hardware bit does not hold back RASHFLAGS: firmware 72 with an empty
    // hardware word sends it ungated, but not gated.
    bool gated;
    // Copied to the global ParameterLockMask. Bit value 2 keeps the server domains from being
    // sent.
    uint32_t lockMask;
    std::vector<std::string> keys; // of blocks 99-161, in order
};

// The test framework finds this by its name and argument types, and prints the case name where it
// would otherwise dump the bytes of the struct.
void PrintTo(const GateCase& c, std::ostream* out)
{
    *out << c.name;
}

class Gates : public WriteRows, public ::testing::WithParamInterface<GateCase> {};

TEST_P(Gates, BlocksSent)
{
    const GateCase& c = GetParam();
    Attach(c.firmware, c.hardware, c.gated);
    // The mask is a global that outlives the window, which is why the fixture sets it back to 0
    // before and after each test.
    ParameterLockMask = c.lockMask;
    form->WriteDeviceConfig(0);
    ASSERT_TRUE(WroteToTheEnd()) << LogLines().join('\n').toStdString();
    EXPECT_EQ(OwnKeys(), c.keys);
    // The points need firmware 72 and a full board, while the roaming settings below need the
    // firmware alone. A reduced board therefore logs just the second line.
    const bool points = c.firmware >= 72 && !(c.hardware & Board);
    EXPECT_EQ(Logged("Dynamic control points are writing"), points);
    EXPECT_EQ(Logged("Roaming GPRS settings are writing"), c.firmware >= 72);
    // Blocks 3 and 31 say it too.
    const int lockLines = c.lockMask ? 2 + (c.firmware >= 730) : 0;
    // With a lock the line appears twice for the other two blocks and once more from firmware 730,
    // where the domains would have been sent. The locked case at 730 thus expects three lines.
    EXPECT_EQ(LogLines().filter("Server configuration can not be changed").size(), lockLines);
}

// Sent from firmware 72 on a full board, in this order. Of these keys a reduced board gets just
// the last, APNROAMING.
const std::vector<std::string> kPoints = {"DPRADIUS1",   "DPRADIUS2",   "DPRADIUS3",    "DPFLAGS1",     "DPFLAGS2",
                                          "DPFLAGS3",    "DPALIAS1",    "DPALIAS2",     "DPALIAS3",     "DPTELNUM1",
                                          "DPTELNUM2",   "DPTELNUM3",   "EVENTALIAS1",  "EVENTALIAS2",  "EVENTTELNUM1",
                                          "EVENTTELNUM2", "EVENTFLAGS1", "EVENTFLAGS2", "APNROAMING"};

// Keeps the order of the parts and of the keys in them, since the gate test compares whole
// sequences and not sets.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Expected from firmware 730, unless the server settings are locked.
const std::vector<std::string> kDomains = {"MAINDOMAIN", "RESDOMAIN"};
// Firmware 950 does not get these and 951 does. The keys of the second SIM card are spelled out in
// the one case that has it.
const std::vector<std::string> kSim1 = {"SIM1HOME", "SIM1PRIORITY", "SIMSELECTMODE"};
// Expected at 1031 and 1209 but not at 1029, and not on the reduced board at 1030.
const std::vector<std::string> kEvents = {"EVENTALIAS3", "EVENTTELNUM3", "EVENTFLAGS3", "EVENTALIAS4", "EVENTTELNUM4",
                                          "EVENTFLAGS4"};
// Expected at firmware 1210 even without the H0 bit. At 1031 with H0 set they are still absent,
// although the other CAN keys are sent.
const std::vector<std::string> kCan = {"TUNECAN", "CANSPEED", "CANTUNEMAIN", "CANTUNECOMMON", "CANTUNEBOOL",
                                       "CANTUNEOTHER"};
// Blocks 137-139 and 145-149 on a full board without CAN or RS-485.
const std::vector<std::string> kMotionToSms = {"MOTION", "MODETN", "FULLONLINE", "COMPACT", "DISTANCE", "SPEEDOUT",
                                               "IBUTTMODE", "SMSFORMAT"};

// Most cases sit on or beside a firmware limit, such as 71 and 72 or 950 and 951, so moving a
// limit by one breaks a case. Two more compare CAN routes: 1031 with H0 and 1210 without it send
// the same CAN keys up to SMSFORMAT. The case name also becomes the test name, so it must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Blocks099to161, Gates,
    ::testing::Values(
        GateCase{"fw71_nothing", 71, AllOptions, true, 0, {}},
        GateCase{"fw72_gated_without_rs485", 72, 0, true, 0, kPoints},
        GateCase{"fw72_ungated_expander", 72, 0, false, 0, Join({{"RASHFLAGS"}, kPoints})},
        GateCase{"fw72_reduced_board_roaming_only", 72, Board | H1, true, 0, {"APNROAMING"}},
        GateCase{"fw730_domains", 730, 0, true, 0, Join({kPoints, kDomains})},
        GateCase{"fw730_server_locked", 730, 0, true, 2, kPoints},
        GateCase{"fw950_rs485", 950, H1, true, 0, Join({{"RASHFLAGS"}, kPoints, kDomains, {"485SPEED", "PPADDR", "PPPERIOD"}})},
        GateCase{"fw951_without_sim2", 951, 0, true, 0, Join({kPoints, kDomains, kSim1})},
        GateCase{"fw1209_no_can", 1209, 0, true, 0, Join({kPoints, kDomains, kSim1, kMotionToSms, kEvents})},
        GateCase{"fw1031_no_can_protocol", 1031, H0, true, 0,
                 Join({kPoints, kDomains, kSim1, {"CANECONOMY"}, {"MOTION", "MODETN", "FULLONLINE", "CANNEW", "CANACTIVE",
                       "CANNOVA", "CANALL", "COMPACT", "DISTANCE", "SPEEDOUT", "IBUTTMODE", "SMSFORMAT"}, kEvents})},
        GateCase{"fw1029_no_events", 1029, 0, true, 0, Join({kPoints, kDomains, kSim1, kMotionToSms})},
        GateCase{"fw1210_can_without_h0", 1210, 0, true, 0,
                 Join({kPoints, kDomains, kSim1, {"CANECONOMY"}, {"MOTION", "MODETN", "FULLONLINE", "CANNEW", "CANACTIVE",
                       "CANNOVA", "CANALL", "COMPACT", "DISTANCE", "SPEEDOUT", "IBUTTMODE", "SMSFORMAT"}, kEvents, kCan})},
        GateCase{"fw1030_reduced_board", 1030, Board | H0 | H1 | H4, true, 0,
                 Join({{"APNROAMING"}, kDomains, {"485SPEED"},
                       {"SIM1HOME", "SIM2HOME", "SIM1PRIORITY", "SIM2PRIORITY", "SIMSELECTMODE", "SIM2PERIODSEND",
                        "SIM2PIN", "SIM2APNFULL", "SIM2APNROAMING", "SIM2PERIODROAMING", "SIM2ROAMINGMODE",
                        "SIM2TELNUM"},
                       {"CANECONOMY", "FULLONLINE", "COMPACT"}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WriteRows, Rs485SpeedIsCorrectedWithoutTheInterface)
{
    // Firmware 960 without RS-485: the speed is made a number and copied to
    // the other speed boxes, but not sent.
    Attach(960, 0, true);
    // The other box gets a value different from the expected 19200, so the check below can tell
    // that the copy took place.
    SetText("speed4851", "9600");
    // No number can be read from this, so it turns into 19200 in both boxes.
    SetText("speed485", "fast");
    form->WriteDeviceConfig(0);
    ASSERT_TRUE(WroteToTheEnd());
    EXPECT_EQ(TextOf("speed485"), "19200");
    EXPECT_EQ(TextOf("speed4851"), "19200");
    EXPECT_EQ(SentCount("485SPEED"), 0);
}

// Runs a row's Prepare alone, with no terminal attached, and reads the control back to see the
// correction.
TEST_F(WriteRows, CorrectionsBeforeSending)
{
    struct Case {
        const char* control;
        const char* typed;
        int block;
        // The control's text after Prepare, which is also what the user then sees.
        const char* shown;
    };
    // Addresses that are out of range or not numbers become 0 in their place: 1,300,-5 gives 1,0,0
    // and then zeros, while 250 is kept. A period must be a number as a whole, so 30s gives 0, but
    // a leading blank is accepted. The radius is tested on both sides of its lower limit of 50 and
    // the time on both sides of its upper limit of 250. The time has no lower limit, so -3 stays.
    const Case cases[] = {
        {"ucPPAddrs", "1,300,-5", 122, "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
        {"ucPPAddrs", "x", 122, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
        {"ucPPAddrs", "", 122, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
        {"ucPPAddrs", "250,7", 122, "250,7,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
        {"PeriodWritePP", "30s", 123, "0"},
        {"PeriodWritePP", " 45", 123, "45"},
        {"DPointRad1", "", 100, "50"},
        {"DPointRad1", "49", 100, "50"},
        {"DPointRad1", "50", 100, "50"},
        {"DPointTime1", "", 100, "250"},
        {"DPointTime1", "251", 100, "250"},
        {"DPointTime1", "250", 100, "250"},
        {"DPointTime1", "-3", 100, "-3"},
    };
    for (const Case& c : cases) {
        SetText(c.control, c.typed);
        // A true result lets the block go on to its command; correcting a value is not a refusal.
        ASSERT_TRUE(Row(c.block).Prepare(*form));
        EXPECT_EQ(TextOf(c.control), c.shown) << c.control << " " << c.typed;
    }
}

TEST_F(WriteRows, SecondSimPin)
{
    Attach(1284, AllOptions, true);
    SetText("SIM2PIN", "5678");
    // With the second SIM card off, the typed PIN is left out and four FF bytes go in its place.
    // The protection box works separately: it adds the value 1 after the PIN, whichever PIN is
    // sent.
    Tick("EnableSim2", false);
    Tick("PIN2Protect", false);
    EXPECT_EQ(Compose(130), "SIM2PIN=\\xFF\\xFF\\xFF\\xFF;$");
    Tick("PIN2Protect");
    EXPECT_EQ(Compose(130), "SIM2PIN=\\xFF\\xFF\\xFF\\xFF,1;$");
    Tick("EnableSim2");
    // An empty PIN gives the same four FF bytes even with the card switched on.
    SetText("SIM2PIN", "");
    EXPECT_EQ(Compose(130), "SIM2PIN=\\xFF\\xFF\\xFF\\xFF,1;$");

    // A PIN the terminal keeps protected: one line, no command, the write goes on.
    SetText("SIM2PIN", "****");
    form->WriteDeviceConfig(0);
    ASSERT_TRUE(WroteToTheEnd());
    EXPECT_EQ(SentCount("SIM2PIN"), 0);
    EXPECT_EQ(LogLines().filter("SIM2 PIN is protected").size(), 1);
    // A command that comes after the PIN is still sent, so the skipped block did not end the
    // write.
    EXPECT_EQ(SentCount("SIM2APNFULL"), 1);

    // A typed PIN goes out masked in a failure line.
    NextCase();
    Attach(1284, AllOptions, true);
    Tick("EnableSim2");
    SetText("SIM2PIN", "9876");
    // The terminal answers with another PIN than the one sent, which makes the write fail at this
    // command. The two differ in the last digit, so the search for 9876 finds only the PIN that
    // was typed.
    terminal.Terminal().SetOverride("SIM2PIN=9876,1;$", "SIM2PIN=9870,1;", -1);
    form->WriteDeviceConfig(0);
    EXPECT_FALSE(WroteToTheEnd());
    EXPECT_TRUE(LogLines().filter("9876").isEmpty()) << LogLines().join('\n').toStdString();
    // Mark 5 is the one the button shows after a failed write; NextCase had set it to -1.
    EXPECT_EQ(Image(), 5);
}

// Composes block 137 for firmware numbers on both sides of each limit. The control values stay the
// same, so a difference in the command comes from the firmware or the hardware word.
TEST_F(WriteRows, MotionByFirmwareAndFittedDetectors)
{
    struct Case {
        int firmware;
        uint32_t hardware;
        const char* command;
    };
    // The last value, 3 here, is sent from 1061 to 1099 and again from 1132, but not from 1100 to
    // 1131. The third to fifth values are the speed, accelerometer and CAN detectors, and a
    // detector that is not fitted gives 0 although its box is ticked.
    const Case cases[] = {
        {1060, AllOptions, "MOTION=0,0,1,1,1,2;$"},
        {1061, AllOptions, "MOTION=0,0,1,1,1,2,3;$"},
        {1099, AllOptions, "MOTION=0,0,1,1,1,2,3;$"},
        {1100, AllOptions, "MOTION=0,0,1,1,1,2;$"},
        {1131, AllOptions, "MOTION=0,0,1,1,1,2;$"},
        {1132, AllOptions, "MOTION=0,0,1,1,1,2,3;$"},
        // no accelerometer: its detector is off, gated or not
        {1284, AllOptions & ~H5, "MOTION=0,0,1,0,1,2,3;$"},
        // no CAN before 1210: the CAN detector is off
        {1209, AllOptions & ~H0, "MOTION=0,0,1,1,0,2,3;$"},
        {1210, AllOptions & ~H0, "MOTION=0,0,1,1,1,2,3;$"},
    };
    // The same commands are expected with and without gating, so the fitted detectors are judged
    // by the hardware word in both cases.
    for (const bool gated : {true, false})
        for (const Case& c : cases) {
            form->FFirmwareNumber = c.firmware;
            form->FHardwareMask = c.hardware;
            form->FHardwareGated = gated;
            // The controls are set again for each case, because Prepare may write its corrections
            // into the window and the next case must not inherit them.
            for (const char* box : {"StopDetectSpeed", "StopDetectAccel", "StopDetectCAN"})
                Tick(box);
            Pick("StopDetectBox", 0);
            Pick("StopInputComboBox", 0);
            Spin("StopSendMult", 2);
            Spin("StopLLSMult", 3);
            ASSERT_TRUE(Row(137).Prepare(*form));
            EXPECT_EQ(Compose(137), c.command) << c.firmware << " " << std::hex << c.hardware;
        }

    // Choices out of range go back to their first item.
    Pick("StopDetectBox", -1);
    Pick("StopInputComboBox", -1);
    ASSERT_TRUE(Row(137).Prepare(*form));
    EXPECT_EQ(ControlIndex(*form, "StopDetectBox"), 0);
    EXPECT_EQ(ControlIndex(*form, "StopInputComboBox"), 0);
}

// Composes single commands from a window that the cases share and that is not reset between them,
// so each case sets the controls its command depends on. Prepare is not run: the results come from
// Compose alone.
TEST_F(WriteRows, ComposedValues)
{
    struct Case {
        const char* what;
        int firmware;
        uint32_t hardware;
        // Takes the fixture as an argument, so the helpers below can build a case's setup without
        // holding on to the test object.
        std::function<void(WriteRows&)> set;
        int block;
        const char* command;
    };
    // The returned function keeps copies of the two pointers. They point to string literals, which
    // live as long as the program.
    const auto text = [](const char* control, const char* value) {
        return [=](WriteRows& t) { t.SetText(control, value); };
    };
    const auto grouping = [](QStringList items) {
        return [=](WriteRows& t) { t.Items(items); };
    };
    // The simple box is cleared first, through its handler, so a tick left by the previous case
    // cannot affect this one. Then the car box is set, and the simple box last, which allows both
    // to be ticked at once.
    const auto canCars = [](bool cars, bool simple) {
        return [=](WriteRows& t) {
            // The page keeps one mode box ticked; a loaded configuration
            // may tick both, so the simple box is set behind its handler.
            t.Tick("CanSimpleCheck", false);
            t.Tick("CANCAREnable", cars);
            t.TickBehindItsHandler("CanSimpleCheck", simple);
        };
    };
    // TUNECAN is C when the car box is ticked and the firmware allows it: from 1231 on any
    // hardware, and at 1190 only with H0. At 1200 and 1230 it does not. Without the car profile
    // the simple box decides: ticked gives 0, unticked gives 1. So 1230 with both boxes gives 0,
    // and 1200 with the car box alone gives 1. A second bus speed that is no number goes out as
    // 250000.
    const Case cases[] = {
        {"empty identifier", 1284, AllOptions, text("CANEC", ""), 136, "CANECONOMY=FFFFFFFF;$"},
        {"no hexadecimal digit", 1284, AllOptions, text("CANEC", "G"), 136, "CANECONOMY=FFFFFFFF;$"},
        {"past 32 bits", 1284, AllOptions, text("CANEC", "1FFFFFFFF"), 136, "CANECONOMY=FFFFFFFF;$"},
        {"lower case", 1284, AllOptions, text("CANEC", "18fef100"), 136, "CANECONOMY=18FEF100;$"},
        {"no grouping", 1284, AllOptions, grouping({}), 145, "COMPACT=0;$"},
        {"grouping numbers in list order", 1284, AllOptions, grouping({QStringLiteral(" 1 a"), QStringLiteral("x"), QStringLiteral("10")}), 145, "COMPACT=0,1,10;$"},
        {"car profile from 1231", 1231, 0, canCars(true, true), 156, "TUNECAN=C;$"},
        {"car profile 1190 with CAN", 1190, H0, canCars(true, false), 156, "TUNECAN=C;$"},
        {"no car profile 1190 without CAN", 1190, 0, canCars(true, true), 156, "TUNECAN=0;$"},
        {"no car profile at 1200", 1200, H0, canCars(true, false), 156, "TUNECAN=1;$"},
        {"no car profile at 1230", 1230, H0, canCars(true, true), 156, "TUNECAN=0;$"},
        {"tuning tables", 1284, AllOptions, canCars(false, false), 156, "TUNECAN=1;$"},
        {"one bus before 1285", 1284, AllOptions, text("CAN2SPEED", "125000"), 157, "CANSPEED=250;$"},
        {"second bus from 1285", 1285, AllOptions, text("CAN2SPEED", "125000"), 157, "CANSPEED=250,125000;$"},
        {"second bus not a number", 1285, AllOptions, text("CAN2SPEED", "fast"), 157, "CANSPEED=250,250000;$"},
        {"selection mode 2 wins", 1284, AllOptions,
         [](WriteRows& t) { t.Tick("RadioButton11"); },
         128, "SIMSELECTMODE=2;$"},
        {"iButton card", 1284, AllOptions,
         [](WriteRows& t) { t.Tick("ButtonCARD"); },
         148, "IBUTTMODE=3,1;$"},
    };
    for (const Case& c : cases) {
        form->FFirmwareNumber = c.firmware;
        form->FHardwareMask = c.hardware;
        // Gives the first bus a known speed, the 250 expected in the CANSPEED cases.
        SetText("CANSPEED", "250");
        c.set(*this);
        EXPECT_EQ(Compose(c.block), c.command) << c.what;
    }
}

TEST_F(WriteRows, TextThatWouldSplitOrOverrunACommandIsNeverSent)
{
    // The typed text is a std::string because one case builds 2100 characters. The last member is
    // the end of the log line: the command's key and, for a forbidden character, the control and
    // that character.
    struct Case {
        const char* control;
        std::string typed;
        const char* key;
        const char* line; // names the block
    };
    // The semicolon and the dollar sign end commands, the carriage return does so too, and a quote
    // would close a quoted value early. The last case has no such character: its length alone
    // makes the command too long, so the log names just the key.
    const Case cases[] = {
        {"ID_RPM", "18F00400;X", "CANTUNEMAIN", "CANTUNEMAIN (ID_RPM: ;)"},
        {"DPointName2", "a$b", "DPALIAS2", "DPALIAS2 (DPointName2: $)"},
        {"SIM2RoamUser", "a\"b", "SIM2APNROAMING", "SIM2APNROAMING (SIM2RoamUser: \")"},
        {"DOMAIN", "a\rb", "MAINDOMAIN", "MAINDOMAIN (DOMAIN: CR)"},
        {"TYPE_PARAM01", std::string(2100, '1'), "CANTUNEOTHER", "CANTUNEOTHER"},
    };
    for (const Case& c : cases) {
        NextCase();
        Attach(1284, AllOptions, true);
        // NextCase does not reset the settings fields, so the old text is put back after the
        // write. Otherwise the bad value would stop the following cases at the wrong command.
        const QString kept = TextOf(c.control);
        SetText(c.control, c.typed.c_str());
        form->WriteDeviceConfig(0);
        ASSERT_TRUE(SetControlText(*form, c.control, kept));
        EXPECT_FALSE(WroteToTheEnd()) << c.key;
        // The block's command must not go out in any form, not even shortened or with the
        // character removed.
        EXPECT_EQ(SentCount(c.key), 0) << c.key;
        EXPECT_TRUE(Logged(QStringLiteral("The value is not sent, it would split the command: ") + c.line))
            << LogLines().join('\n').toStdString();
        EXPECT_FALSE(BackupBytes().contains(QByteArray(c.key) + "="));
        EXPECT_EQ(Image(), 5);
    }

    // Commas and colons are the terminal's to judge: they go out as typed.
    NextCase();
    Attach(1284, AllOptions, true);
    // In CANTUNEMAIN commas part the values and colons the records, so this text changes how the
    // command reads. It still stays one command, and the write sends it and runs to its end.
    SetText("COEFF_RPM", "0,1:2");
    form->WriteDeviceConfig(0);
    EXPECT_TRUE(WroteToTheEnd());
    EXPECT_EQ(SentCount("CANTUNEMAIN"), 1);
}

TEST_F(WriteRows, RefusedDomainUnderServerProtectionLetsTheWriteGoOn)
{
    Attach(1284, AllOptions, true);
    SetText("DOMAIN", "a.example");
    SetText("RESDOMAIN", "b.example");
    // Attach sets this caption to 0, so the protection level has to be set after it.
    form->CurrentSuper->SetCaption("1");
    // The terminal answers with its old domain instead of the new one, which the write takes as a
    // refusal.
    terminal.Terminal().SetOverride("MAINDOMAIN=a.example;\r", "MAINDOMAIN=old.example;", -1);
    form->WriteDeviceConfig(0);
    EXPECT_TRUE(WroteToTheEnd());
    // The reserve domain follows the main one, so its command shows that the write went on after
    // the refusal.
    EXPECT_EQ(SentCount("RESDOMAIN"), 1);
    EXPECT_TRUE(Logged("The device is protected against changing server"));

    // Without the protection level the refusal ends the write.
    NextCase();
    // Attaching again puts the protection level back to 0. That is the difference that now makes
    // the same answer end the write.
    Attach(1284, AllOptions, true);
    SetText("DOMAIN", "a.example");
    terminal.Terminal().SetOverride("MAINDOMAIN=a.example;\r", "MAINDOMAIN=old.example;", -1);
    form->WriteDeviceConfig(0);
    EXPECT_FALSE(WroteToTheEnd());
    // RESDOMAIN still holds the text typed above, so its missing command shows that the write
    // stopped at MAINDOMAIN.
    EXPECT_EQ(SentCount("RESDOMAIN"), 0);
}

} // namespace
