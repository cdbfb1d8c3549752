// The decoder's last keys on a real window: CAN states, Modbus temperature
// sensors, roaming lists, the second SIM, the door matrix, stops and alarm,
// CAN tuning, sensor buses, driving quality, cameras, and the decoder's last
// step.
#include "config/keys_servers_fixture.h"

#include "config/decoderkeys_form.h"

namespace {

using Keys = DecoderKeysTest;

// Checks the table alone and needs no window: a row without a function would otherwise show up
// only when a record with its key is decoded.
TEST(DecoderKeysCan, EveryKeyIsDecoded)
{
    for (const TDecoderKey& row : DecoderKeysCan())
        EXPECT_TRUE(row.Apply) << row.Key;
}

// Puts the separator between the copies and not at the ends, so Repeat("1,2", 3) is "1,2:1,2:1,2".
// The caller adds the closing ";" or further fields. A count of zero gives an empty string.
std::string Repeat(const std::string& element, int count, const char* separator = ":")
{
    std::string out;
    // The parentheses around the choice of separator matter: without them the element would be
    // added to the empty first prefix alone, and later rounds would append just separators.
    for (int i = 0; i < count; ++i)
        out += (i ? separator : "") + element;
    return out;
}

TEST_F(Keys, CanStatesShowEachPairOnceInThePreview)
{
    // The old text shows whether a short record was rejected as a whole: 47 pairs give 94 of the
    // 96 fields, and even the first edit must stay as it was.
    SetControlText(*form, "CANAID_0", QStringLiteral("old"));
    Apply("CANCON=" + Repeat("18FEF100,70", 47) + ";"); // 94 fields
    EXPECT_EQ(Text("CANAID_0"), "old");
    std::string record = "CANCON=1a,3";
    // Adding 64 sets a bit above the six that are kept, which makes the masking visible: k = 1
    // writes 65 and must show 1. The identifiers run from 101 to 12F, so each pair can be told
    // from its neighbours.
    for (int k = 1; k < 48; ++k)
        record += Format(":%X,%d", 0x100 + k, k + 64);
    // Apply returns the names of the handlers the decoder ran, separated by spaces; an empty
    // string means that none ran.
    EXPECT_EQ(Apply(record + ";"), QString());
    EXPECT_EQ(Text("CANAID_0"), "1A");
    EXPECT_EQ(Text("CANABIT_0"), "3");
    EXPECT_EQ(Text("CANAID_47"), "12F");
    EXPECT_EQ(Text("CANABIT_47"), "47"); // 111 AND 63
    const QString preview = Text("CANCON");
    EXPECT_TRUE(preview.startsWith("CANCON=1A,3:101,1:")) << preview.toStdString();
    EXPECT_TRUE(preview.endsWith(":12F,47;")) << preview.toStdString();
    // 48 pairs need 47 colons between them. A preview composed again after each edit and appended
    // would have more, and more than one ";".
    EXPECT_EQ(preview.count(QLatin1Char(':')), 47);
    EXPECT_EQ(preview.count(QLatin1Char(';')), 1);
}

TEST_F(Keys, ModbusTemperatureSensorsFiveToEight)
{
    // Sensor 6 is about to get an unused address, so this text shows that the decoder unticks the
    // box without touching the edit.
    SetControlText(*form, "AddressMB6", QStringLiteral("keep"));
    EXPECT_EQ(Apply("MODBUSTEMP1=1,2,0.5:1,2,0.5;"), QString()); // too few
    // Addresses ff and 0 both switch a sensor off, yet the click handlers of all four run. Values
    // that are too long keep their last digits: address 1A5 shows A5 and register 12345 shows
    // 2345.
    EXPECT_EQ(Apply("MODBUSTEMP1=1f,1234,0.1:ff,10,2:0,10,2:1A5,12345,-1.5;"),
              "CheckBoxMB5Click CheckBoxMB6Click CheckBoxMB7Click CheckBoxMB8Click");
    EXPECT_TRUE(Checked("CheckBoxMB5"));
    EXPECT_EQ(Text("AddressMB5"), "1F");
    EXPECT_EQ(Text("RegisterMB5"), "1234");
    EXPECT_EQ(Text("CoefficientMB5"), "0.1");
    EXPECT_FALSE(Checked("CheckBoxMB6"));
    EXPECT_EQ(Text("AddressMB6"), "keep");
    EXPECT_FALSE(Checked("CheckBoxMB7"));
    EXPECT_TRUE(Checked("CheckBoxMB8"));
    EXPECT_EQ(Text("AddressMB8"), "A5");
    EXPECT_EQ(Text("RegisterMB8"), "2345");
    EXPECT_EQ(Text("CoefficientMB8"), "-1.5");
}

TEST_F(Keys, HomeNetworksPrioritiesAndSelectMode)
{
    // Joins the memo's lines with blanks, so one comparison covers their number, order and text.
    auto lines = [this](const char* memo) {
        return form->FindControl<TMemo>(QString::fromLatin1(memo))->Lines().ToStringList().join(' ');
    };
    // Fields of 0 and -1 are unused places. They are dropped and leave no blank lines, so the
    // fourth field becomes the second line.
    Apply("SIM1HOME=25001,0,-1,25002,0,0,0,0;");
    EXPECT_EQ(lines("SIM1Operators"), "25001 25002");
    // One field is too few for SIM1HOME, so its list stays, and the rejected record does not stop
    // SIM2HOME in the same text from being applied.
    Apply("SIM1HOME=25001;SIM2HOME=1,2,3,4,5,6,7,8;");
    EXPECT_EQ(lines("SIM1Operators"), "25001 25002");
    EXPECT_EQ(lines("SIM2Operators"), "1 2 3 4 5 6 7 8");

    // Both records have exactly 16 fields. The grid has a column per SIM and a row per priority,
    // and both -1 and 0 show as an empty cell.
    Apply("SIM1PRIORITY=" + Repeat("25001", 15, ",") + ",-1;SIM2PRIORITY=" + Repeat("0", 16, ",") + ";");
    EXPECT_EQ(Cell("PriorityGrid", 1, 1), "25001");
    EXPECT_EQ(Cell("PriorityGrid", 1, 16), "");
    EXPECT_EQ(Cell("PriorityGrid", 2, 1), "");
    // A single field is too few, so the 7 must not reach the grid.
    Apply("SIM2PRIORITY=7;");
    EXPECT_EQ(Cell("PriorityGrid", 2, 1), "");

    // 1 and 2 have buttons of their own; 0 and the out-of-range 5 both choose RadioButton9. The 0
    // comes after the 2, so the choice really has to move back.
    const std::pair<const char*, const char*> modes[] = {
        {"SIMSELECTMODE=1;", "RadioButton10"}, {"SIMSELECTMODE=2;", "RadioButton11"},
        {"SIMSELECTMODE=0;", "RadioButton9"},  {"SIMSELECTMODE=5;", "RadioButton9"},
    };
    for (const auto& [text, button] : modes) {
        Apply(text);
        EXPECT_TRUE(Checked(button)) << text;
    }
    Apply("SIMSELECTMODE=x;");
    EXPECT_TRUE(Checked("RadioButton9"));
}

TEST_F(Keys, SecondSimRecords)
{
    Apply("SIM2PERIODSEND=60;SIM2PERIODROAMING=21600;");
    EXPECT_EQ(Text("SIM2Edit2"), "60");
    EXPECT_EQ(Text("SIM2Edit3"), "21600");

    // Each row turns the box the other way, so a record that was ignored would fail its check. The
    // letter is case-sensitive: R ticks the box and r does not, while an empty field counts as
    // roaming allowed.
    const std::pair<const char*, bool> roaming[] = {
        {"SIM2ROAMINGMODE=N;", false}, {"SIM2ROAMINGMODE=R;", true}, {"SIM2ROAMINGMODE=r;", false},
        {"SIM2ROAMINGMODE=;", true},
    };
    for (const auto& [text, ticked] : roaming) {
        Apply(text);
        EXPECT_EQ(Checked("SIM2ROAMINGMODE"), ticked) << text;
    }

    // The PIN is handled as text, which keeps the leading zero of 0752, and is cut to four
    // characters. An empty value and one of 0xFF bytes both mean no PIN and also untick
    // EnableSim2. The filled and empty rows alternate so that the box has to change each time.
    const std::tuple<const char*, const char*, bool> pins[] = {
        {"SIM2PIN=12345;", "1234", true},
        {"SIM2PIN=;", "", false},
        {"SIM2PIN=0752;", "0752", true},
        {"SIM2PIN=\xFF\xFF\xFF\xFF;", "", false},
    };
    for (const auto& [text, pin, enabled] : pins) {
        Apply(text);
        EXPECT_EQ(Text("SIM2PIN"), QString::fromLatin1(pin)) << text;
        EXPECT_EQ(Checked("EnableSim2"), enabled) << text;
    }

    Apply("SIM2TELNUM=(null);");
    EXPECT_EQ(Text("SIM2TelNum"), "");
    // A real number is set between the two unset forms; otherwise the edit would already be empty
    // and the 0xFF check below would prove nothing.
    Apply("SIM2TELNUM=+7900;");
    EXPECT_EQ(Text("SIM2TelNum"), "+7900");
    Apply("SIM2TELNUM=\xFF\xFF;");
    EXPECT_EQ(Text("SIM2TelNum"), "");
}

TEST_F(Keys, SecondSimApnAndItsRoamingTwin)
{
    TwoOperatorPresets();
    // The quoted word (null) stands for an empty part and must not appear in the edits.
    Apply("SIM2APNFULL=\"internet\",\"(null)\",\"(null)\";");
    EXPECT_EQ(Text("SIM2Apn"), "internet");
    EXPECT_EQ(Text("SIM2User"), "");
    EXPECT_EQ(Text("SIM2Password"), "");
    EXPECT_EQ(Index("SIM2OperatorList"), 1);
    // With the same APN but user x the list moves from item 1 to item 2, so the operator is
    // matched on the user as well. The record is accepted without its third part.
    Apply("SIM2APNFULL=\"internet\",\"x\";");
    EXPECT_EQ(Index("SIM2OperatorList"), 2);
    EXPECT_EQ(Text("SIM2User"), "x");

    struct Case {
        const char* text;
        bool differs;
    };
    // The roaming settings are compared with the home ones left above: internet, x and an empty
    // password. A difference in one of the three parts is enough to tick the box, and (null)
    // equals an empty password.
    const Case cases[] = {
        {"SIM2APNROAMING=\"internet\",\"x\",\"\";", false},
        {"SIM2APNROAMING=\"internet\",\"x\",\"(null)\";", false},
        {"SIM2APNROAMING=\"internet\",\"y\",\"\";", true},
        {"SIM2APNROAMING=\"roam\",\"x\",\"\";", true},
        {"SIM2APNROAMING=\"internet\",\"x\",\"p\";", true},
    };
    for (const Case& c : cases) {
        Apply(c.text);
        EXPECT_EQ(Checked("SIM2RoamApnBox"), c.differs) << c.text;
    }
    EXPECT_EQ(Text("SIM2RoamPassword"), "p");
    // Too long parts are cut to the edits' limits.
    Apply("SIM2APNROAMING=\"" + std::string(55, 'r') + "\",\"" + std::string(31, 'u') + "\",\"" +
          std::string(31, 'p') + "\"");
    EXPECT_EQ(Text("SIM2RoamApn").size(), 50);
    EXPECT_EQ(Text("SIM2RoamUser").size(), 30);
    EXPECT_EQ(Text("SIM2RoamPassword").size(), 30);
}

TEST_F(Keys, DoorMatrixStopsAndAlarm)
{
    // The fields are a switch, eight pairs and an optional delay. The first number of a pair
    // counts from 1, so 2 chooses item 1; 9 and 0 lie outside 1 to 8 and choose item 0. With 17
    // fields the delay is absent and shows 0.
    EXPECT_EQ(Apply("CANIRMA=1:2,1:9,0:0,0:1,1:1,1:1,1:1,1:1,1;"),
              "ComboBoxFA1Change ComboBoxFA2Change ComboBoxFA3Change ComboBoxFA4Change ComboBoxFA5Change "
              "ComboBoxFA6Change ComboBoxFA7Change ComboBoxFA8Change");
    EXPECT_TRUE(Checked("CanIrmaCheck"));
    EXPECT_EQ(Index("ComboBoxFA1"), 1);
    EXPECT_EQ(Index("ComboBoxFAi1"), 1);
    EXPECT_EQ(Index("ComboBoxFA2"), 0);
    EXPECT_EQ(Index("ComboBoxFAi2"), 0);
    EXPECT_EQ(Index("ComboBoxFA3"), 0);
    EXPECT_EQ(Text("MATRIXDELAY"), "0");
    Apply("CANIRMA=0:8,2:1,1:1,1:1,1:1,1:1,1:1,1:1,1:30;");
    EXPECT_FALSE(Checked("CanIrmaCheck"));
    // 8 is the highest accepted number and gives item 7. The second number 2 is no valid choice
    // for its box, so that box falls back to item 0.
    EXPECT_EQ(Index("ComboBoxFA1"), 7);
    EXPECT_EQ(Index("ComboBoxFAi1"), 0);
    EXPECT_EQ(Text("MATRIXDELAY"), "30");
    EXPECT_EQ(Apply("CANIRMA=1:2,1:9,0:0,0:1,1:1,1:1,1:1,1:1;"), QString()); // 16 fields

    // Six fields are enough: stop mode, input, the three detection flags and the send multiplier.
    // The seventh, the fuel-sensor multiplier, is 1 when it is not given.
    EXPECT_EQ(Apply("MOTION=2,1,1,0,1,3;"), "StopDetectBoxChange");
    EXPECT_EQ(Index("StopDetectBox"), 2);
    EXPECT_EQ(Index("StopInputComboBox"), 1);
    EXPECT_TRUE(Checked("StopDetectSpeed"));
    EXPECT_FALSE(Checked("StopDetectAccel"));
    EXPECT_TRUE(Checked("StopDetectCAN"));
    EXPECT_EQ(form->FindControl<TSpinEdit>("StopSendMult")->Value(), 3);
    EXPECT_EQ(form->FindControl<TSpinEdit>("StopLLSMult")->Value(), 1);
    // An input the list lacks leaves no item chosen; the stop handler, run
    // next, then chooses "0 - нет".
    Apply("MOTION=20,5,0,1,0,500,-4;");
    EXPECT_EQ(Index("StopDetectBox"), 0);
    EXPECT_EQ(Index("StopInputComboBox"), -1);
    EXPECT_TRUE(Checked("StopDetectAccel"));
    // The multipliers are brought into their range instead of being rejected: 500 becomes 100 and
    // -4 becomes 0.
    EXPECT_EQ(form->FindControl<TSpinEdit>("StopSendMult")->Value(), 100);
    EXPECT_EQ(form->FindControl<TSpinEdit>("StopLLSMult")->Value(), 0);
    // Five fields are too few. No handler runs, and the box keeps item 0 although the record asks
    // for 1.
    EXPECT_EQ(Apply("MOTION=1,1,1,1,1;"), QString());
    EXPECT_EQ(Index("StopDetectBox"), 0);

    // Input and state are enough for this key; output flags that are not given leave their boxes
    // unticked. In the next record 2 ticks its box just as 1 does.
    Apply("ALARM=1,1;");
    EXPECT_EQ(Index("ALARMIN"), 1);
    EXPECT_EQ(Index("ALARMSTATE"), 1);
    EXPECT_FALSE(Checked("ALARMOUT1"));
    Apply("ALARM=0,0,1,2;");
    EXPECT_EQ(Index("ALARMIN"), 0);
    EXPECT_TRUE(Checked("ALARMOUT1"));
    EXPECT_TRUE(Checked("ALARMOUT2"));
    // One field is too few, so the input stays at 0 instead of becoming 1.
    Apply("ALARM=1;");
    EXPECT_EQ(Index("ALARMIN"), 0);

    // FFFFFFFF means unset and empties the edit, while an empty field is no value at all and
    // leaves the text alone, as the last record shows.
    Apply("CANECONOMY=FFFFFFFF;");
    EXPECT_EQ(Text("CANEC"), "");
    Apply("CANECONOMY=1a;");
    EXPECT_EQ(Text("CANEC"), "0000001A");
    Apply("CANECONOMY=;");
    EXPECT_EQ(Text("CANEC"), "0000001A");
}

// ---- CAN tuning, buses, formats --------------------------------------------------------

TEST_F(Keys, CanTuningListsNeedEveryField)
{
    SetControlText(*form, "ID_CONSUP", QStringLiteral("old"));
    // Ten groups of five make 50 fields, and this record stops one short in the last group. Even
    // the first group must then not be shown.
    Apply("CANTUNEMAIN=" + Repeat("18FEE900,FFFFFFFF,0,0.5,0", 9) + ":1,2,3,4;"); // 49 fields
    EXPECT_EQ(Text("ID_CONSUP"), "old");
    // The order within a group is identifier, mask, start, coefficient and shift. The first two
    // are hexadecimal and shown in capitals without padding; the others are decimal.
    Apply("CANTUNEMAIN=" + Repeat("18fee900,ffffffff,16,0.5,-40", 10) + ";");
    EXPECT_EQ(Text("ID_CONSUP"), "18FEE900");
    EXPECT_EQ(Text("MASK_LEVEL2"), "FFFFFFFF");
    EXPECT_EQ(Text("START_RPM"), "16");
    EXPECT_EQ(Text("COEFF_FUEL"), "0.5");
    EXPECT_EQ(Text("SHIFT_ADBLUE"), "-40");
    // Numbers are shown in plain form, so a shift written as 1e3 appears as 1000.
    Apply("CANTUNECOMMON=" + Repeat("1,2,3,0.125,1e3", 10) + ";");
    EXPECT_EQ(Text("ID_OILPRESS"), "1");
    EXPECT_EQ(Text("COEFF_SPEED"), "0.125");
    EXPECT_EQ(Text("SHIFT_NADDUVTEMP"), "1000");
    // The on/off signals have 16 groups of three fields, without coefficient or shift. A start of
    // -1 is shown as it is.
    Apply("CANTUNEBOOL=" + Repeat("A,B,-1", 16) + ";");
    EXPECT_EQ(Text("ID_CRUISE"), "A");
    EXPECT_EQ(Text("MASK_DISCRET10"), "B");
    EXPECT_EQ(Text("START_KICK"), "-1");

    // The last list counts as settings only when it converts whole.
    EXPECT_EQ(Apply("CANTUNEOTHER=" + Repeat("1,2,3,4", 9) + ":1,2,3;", false), QString());
    // Here the fourth field is a type instead of a coefficient, and all ten groups are present.
    Apply("CANTUNEOTHER=" + Repeat("C,D,5,2", 10) + ";");
    EXPECT_EQ(Text("ID_PARAM01"), "C");
    EXPECT_EQ(Text("TYPE_PARAM10"), "2");
}

TEST_F(Keys, AddressRowsAndPortFormats)
{
    // Addresses lie along row 1, one to a column. Columns the record does not reach are set to
    // "00", so a shorter record does not leave old addresses behind.
    Apply("TRKADDR=1A,2B;");
    EXPECT_EQ(Cell("TRKADDR", 0, 1), "1A");
    EXPECT_EQ(Cell("TRKADDR", 1, 1), "2B");
    EXPECT_EQ(Cell("TRKADDR", 15, 1), "00");
    // When not even the first address can be read, the row is left alone instead of being filled
    // with "00".
    Apply("TRKADDR=x;");
    EXPECT_EQ(Cell("TRKADDR", 0, 1), "1A");
    Apply("MVAM=300;");
    EXPECT_EQ(Text("MVAMPERIOD"), "300");
    EXPECT_EQ(Cell("MVAMADDR", 0, 1), "00");
    // The period ends at the colon and the addresses follow. They are padded to two digits, and a
    // longer one keeps its last two, so 123 shows 23.
    Apply("MVKZ=60:1,FF,123;");
    EXPECT_EQ(Text("MVKZPERIOD"), "60");
    EXPECT_EQ(Cell("MVKZADDR", 0, 1), "01");
    EXPECT_EQ(Cell("MVKZADDR", 1, 1), "FF");
    EXPECT_EQ(Cell("MVKZADDR", 2, 1), "23");
    EXPECT_EQ(Cell("MVKZADDR", 3, 1), "00");
    // The period may stand alone, and the address then becomes FF. In the second record 10A keeps
    // its low byte 0A, shown here without padding.
    Apply("IVE50CONF=60;");
    EXPECT_EQ(Text("IVEPeriod"), "60");
    EXPECT_EQ(Text("IVEAddrss"), "FF");
    Apply("IVE50CONF=30,10A;");
    EXPECT_EQ(Text("IVEAddrss"), "A");

    // A number outside the list chooses item 3 and still runs the change handler. Unreadable text
    // does neither, which is why item 1 is set before the x is tried.
    EXPECT_EQ(Apply("MODBUSFORMAT=7;"), "MODBUSFORMATChange");
    EXPECT_EQ(Index("MODBUSFORMAT"), 3);
    EXPECT_EQ(Apply("MODBUSFORMAT=1;"), "MODBUSFORMATChange");
    EXPECT_EQ(Index("MODBUSFORMAT"), 1);
    EXPECT_EQ(Apply("MODBUSFORMAT=x;"), QString());
    EXPECT_EQ(Index("MODBUSFORMAT"), 1);
    // -1 also falls back to item 3, but this key runs no handler.
    EXPECT_EQ(Apply("RS232FORMAT=-1;"), QString());
    EXPECT_EQ(Index("RS232FORMAT"), 3);

    // (null) and 0xFF bytes both give the key's own default, which is 100 for ADAPTIVESENS and 0
    // for the two Modbus periods. The last rows show that a real value replaces it.
    const std::tuple<const char*, const char*, const char*> texts[] = {
        {"ADAPTIVESENS=(null);", "ADAPTIVESENS", "100"},
        {"ADAPTIVESENS=\xFF;", "ADAPTIVESENS", "100"},
        {"ADAPTIVESENS=30;", "ADAPTIVESENS", "30"},
        {"MODBUSLSPERIOD=(null);", "MODBUSLSPERIOD", "0"},
        {"MODBUSSENPERIOD=\xFF\xFF;", "MODBUSSENPERIOD", "0"},
        {"MODBUSSENPERIOD=600;", "MODBUSSENPERIOD", "600"},
    };
    for (const auto& [text, edit, shown] : texts) {
        Apply(text);
        EXPECT_EQ(Text(edit), QString::fromLatin1(shown)) << text;
    }
}

TEST_F(Keys, DrivingQualityFillsTheEditsWithoutTheComposer)
{
    auto* edit = form->FindControl<TLabeledEdit>("DRVACCELPOROG");
    ASSERT_TRUE(edit);
    int composed = 0;
    // The counter takes the place of the edit's handler. The decoder has to detach it while
    // filling the edits and put this same one back afterwards; the SetText further down fails if
    // it does not.
    edit->OnChange = [&composed](QObject*) { ++composed; };
    // The edits are filled quietly; the preview is composed once, at the end.
    EXPECT_EQ(Apply("DRIVING=0.35,300:0.4,300:0.6,200:0.3,400:0.3,400:1.5,100:1,0;"), "DRVACCELPOROGChange");
    EXPECT_EQ(composed, 0);
    EXPECT_EQ(Text("DRIVING"), "DRIVING=0.35,300:0.4,300:0.6,200:0.3,400:0.3,400:1.5,100:1,0;");
    EXPECT_EQ(Text("DRVACCELPOROG"), "0.35");
    EXPECT_EQ(Text("DRVACCELTIME"), "300");
    EXPECT_EQ(Text("DRVHOLEPOROG"), "1.5");
    EXPECT_EQ(Text("DRVHOLETIME"), "100");
    EXPECT_TRUE(Checked("DRVOUT1"));
    EXPECT_FALSE(Checked("DRVOUT2"));
    edit->SetText("1"); // bound again
    EXPECT_EQ(composed, 1);

    // An unset, a short and an empty record all end in the same preset button, whose handler fills
    // the edits, so the values of the good record above must not survive.
    for (const char* text : {"DRIVING=(null);", "DRIVING=1,2:3,4;", "DRIVING=;"})
        EXPECT_EQ(Apply(text), "Button91Click") << text;
    EXPECT_EQ(Text("DRVHOLEPOROG"), "80"); // the preset "Отключено"
    EXPECT_EQ(Text("DRVHOLETIME"), "15000");
}

TEST_F(Keys, ModbusLevelSensorsAndFreeParameters)
{
    // Seven of eight pairs are too few, and the first address must not appear.
    Apply("MODBUSLSA=" + Repeat("1,2", 7) + ";");
    EXPECT_NE(Text("MODBUSLLSA1"), "01");
    // Addresses are padded to two digits and registers to four, both in capitals, so the pair 1,2
    // shows 01 and 0002.
    Apply("MODBUSLSA=1,2:" + Repeat("fe,ABCD", 6) + ":12,3456;");
    EXPECT_EQ(Text("MODBUSLLSA1"), "01");
    EXPECT_EQ(Text("MODBUSLLSR1"), "0002");
    EXPECT_EQ(Text("MODBUSLLSA7"), "FE");
    EXPECT_EQ(Text("MODBUSLLSR7"), "ABCD");
    EXPECT_EQ(Text("MODBUSLLSR8"), "3456");
    // "%02X" takes at most 2 digits: "123" reads 12, then "3" is no ",", so
    // the record does not convert whole.
    Apply("MODBUSLSA=" + Repeat("123,1", 8) + ";");
    EXPECT_EQ(Text("MODBUSLLSA1"), "01");

    // The record describes 16 sensors in rows 1 to 16. Row 17 is filled beforehand to show that
    // the decoder does not write past them.
    SetGridCell(*form, "MODBUSSENSOR", 1, 17, QStringLiteral("ext"));
    // In the third column 0 and 200 are not accepted and become 2, whereas 128 further down is
    // kept. In the fourth, -1 and 70000 both end at 65535, the largest 16-bit value.
    Apply("MODBUSSENCONF=" + Repeat("1,10,0,-1", 15) + ":FF,FFFF,200,70000;");
    EXPECT_EQ(Cell("MODBUSSENSOR", 1, 1), "01");
    EXPECT_EQ(Cell("MODBUSSENSOR", 2, 1), "0010");
    EXPECT_EQ(Cell("MODBUSSENSOR", 3, 1), "2");
    EXPECT_EQ(Cell("MODBUSSENSOR", 4, 1), "65535");
    EXPECT_EQ(Cell("MODBUSSENSOR", 1, 16), "FF");
    EXPECT_EQ(Cell("MODBUSSENSOR", 3, 16), "2");
    EXPECT_EQ(Cell("MODBUSSENSOR", 4, 16), "65535");
    EXPECT_EQ(Cell("MODBUSSENSOR", 1, 17), "ext");
    Apply("MODBUSSENCONF=" + Repeat("2,20,128,5", 16) + ";");
    EXPECT_EQ(Cell("MODBUSSENSOR", 3, 2), "128");
    EXPECT_EQ(Cell("MODBUSSENSOR", 4, 2), "5");
}

// ---- Cameras and the last step -----------------------------------------------------

TEST_F(Keys, CameraEntries)
{
    // An empty record is not ignored: it resets all 16 cameras to unticked with both periods at
    // 120.
    EXPECT_EQ(Apply("CAMERACONFIG=;"), "CheckListBoxCam1Click");
    for (int k = 1; k <= 16; ++k) {
        EXPECT_FALSE(Checked(Format("Camera%d", k).c_str())) << k;
        EXPECT_EQ(Text(Format("Cameraperiod%d", k).c_str()), "120") << k;
        EXPECT_EQ(Text(Format("CameraEventperiod%d", k).c_str()), "120") << k;
    }
    // An entry holds the period, the sending flag, a hexadecimal mask of events and the event
    // period. The mask fills the list from its lowest bit, so 3 ticks the first two items.
    Apply("CAMERACONFIG=300,1,3,60;");
    EXPECT_TRUE(Checked("Camera1"));
    EXPECT_EQ(Text("Cameraperiod1"), "300");
    EXPECT_TRUE(Checked("Camerasend1"));
    EXPECT_EQ(Text("CameraEventperiod1"), "60");
    EXPECT_EQ(Ticks("CheckListBoxCam1").substr(0, 4), "1100");
    EXPECT_FALSE(Checked("Camera2"));

    // Camera 1 was on, so this record has to switch it off. Its period 131071 is 0x1FFFF, which
    // like -1 has the low 16 bits all set, and both leave the camera unused.
    Apply("CAMERACONFIG=131071,0,0,0:-1,1,1,1:60:30,0,80000001,5$999,1,1,1;");
    EXPECT_FALSE(Checked("Camera1"));
    EXPECT_EQ(Ticks("CheckListBoxCam1"), std::string(32, '0'));
    EXPECT_FALSE(Checked("Camera2"));
    // An entry of its period alone: the flag that is not read ticks sending.
    // The decoder switches cameras 3 and 4 on, but the camera composer it runs
    // last keeps the used cameras a run from camera 1, so it unticks them
    // after the unused camera 2.
    EXPECT_FALSE(Checked("Camera3"));
    EXPECT_TRUE(Checked("Camerasend3"));
    EXPECT_EQ(Text("CameraEventperiod3"), "0");
    EXPECT_FALSE(Checked("Camera4"));
    EXPECT_FALSE(Checked("Camerasend4"));
    // 80000001 has just bits 0 and 31 set, so the first and the last of the 32 items are ticked
    // and the 30 between them are not.
    EXPECT_EQ(Ticks("CheckListBoxCam4"), "1" + std::string(30, '0') + "1");
    EXPECT_FALSE(Checked("Camera5")); // after "$" nothing is read
}

TEST_F(Keys, TheCameraComposerRunsLastAndOnlyWithItsKey)
{
    // Without CAMERACONFIG the camera handler must not appear among those run. ALARM is applied
    // too but runs no handler.
    EXPECT_EQ(Apply("MODBUSFORMAT=1;ALARM=1,1;"), "MODBUSFORMATChange");
    // The handlers follow the decoder's own order of keys and not the order in the text:
    // CAMERACONFIG comes first here and its handler last, while IRIDIUMCONF comes last and its
    // handler first. DRIVING=x is unreadable, so it runs the preset button.
    EXPECT_EQ(Apply("CAMERACONFIG=1,1,1,1;DRIVING=x;MOTION=1,1,1,1,1,1;MODBUSFORMAT=2;MODBUSTEMP1=" +
                    Repeat("1,1,1", 4) + ";TACHOMODE=1;IRIDIUMCONF=" + Repeat("0", 11, ",") + ";"),
              "IRIDTransferPeriodClick TACHOMODEChange CheckBoxMB5Click CheckBoxMB6Click CheckBoxMB7Click "
              "CheckBoxMB8Click StopDetectBoxChange MODBUSFORMATChange Button91Click CheckListBoxCam1Click");
}

} // namespace
