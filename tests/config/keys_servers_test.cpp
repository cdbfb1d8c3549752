// The decoder's keys of periods, servers, passwords, SIM, the Iridium modem,
// options, interfaces and reserve servers, on a real window: the controls
// each record sets, its empty markers, and the page handlers it runs.
#include "config/keys_servers_fixture.h"

#include "config/decoderkeys_form.h"
#include "core/link/exchange.h"


namespace {

using Keys = DecoderKeysTest;

// Applies short records to a form window and reads the affected controls back through the
// fixture's helpers Text, Index, Checked, Ticks and Cell. Apply returns the names of the page
// handlers that ran, separated by spaces, or an empty string when none did. Many tests go through
// a table on one and the same window, so a row may count on the state the row before it left, and
// reordering rows can break them. The Iridium tests have a fixture of their own that builds the
// complemented words. This first test needs no window: it checks that each row of the key table
// has a function.
TEST(DecoderKeysServers, EveryKeyIsDecoded)
{
    // EXPECT instead of ASSERT lets one run name all the rows that lack a function.
    for (const TDecoderKey& row : DecoderKeysServers())
        EXPECT_TRUE(row.Apply) << row.Key;
}

// The markers differ from key to key and must not be unified: "(null)" clears Edit6 but is shown
// as text in Edit2 and TelUp1, and a single 0xFF byte clears TelNum2 but appears as a letter in
// TelNum1.
TEST_F(Keys, TextKeysHonourTheirOwnEmptyMarkers)
{
    struct Case {
        const char* text;
        const char* control;
        const char* shown;
    };
    // Bytes above 0x7F are read as Windows-1251, so C0 E2 F2 EE becomes four Cyrillic letters and
    // FF the letter U+044F. A port of -1 empties its edit while 0 is shown, a PIN of five digits
    // is cut to four, and a "(null)" input alias gives the default name with the input's number.
    // The record without a semicolon is decoded as well.
    const Case cases[] = {
        {"PERIODWR=30;", "Edit1", "30"},
        {"PERIODSEND=(null);", "Edit2", "(null)"},
        {"MODEM2PERIODSEND=120", "MODEM2PERIODSEND", "120"},
        {"PORT=-1;", "port", ""},
        {"PORT=0;", "port", "0"},
        {"MODEM2PORT=-1;", "MODEM2PORT", ""},
        {"PASSWORD=(null);", "Edit6", ""},
        {"PASSWORD=\xFF\xFF;", "Edit6", "\u044F\u044F"},
        {"ALIAS=(null);", "Alias", ""},
        {"ALIAS=\xFF\xFF\xFF;", "Alias", ""},
        {"ALIAS=\xC0\xE2\xF2\xEE 1;", "Alias", "\u0410\u0432\u0442\u043E 1"},
        {"WIFISSID=\xFFnet;", "SSID", ""},
        {"WIFIKEY=(null);", "WiFiKey", ""},
        {"TELSMS1=(null);", "TelNum1", ""},
        {"TELSMS1=\xFF;", "TelNum1", "\u044F"},
        {"TELSMS2=\xFF+7;", "TelNum2", ""},
        {"TELSMS4=+79001234567;", "TelNum4", "+79001234567"},
        {"INALIAS1=(null);", "INALIAS1", "Input 1"},
        {"INALIAS4=(null);", "INALIAS4", "Input 4"},
        {"INALIAS2=\xC4\xE2\xE5\xF0\xFC;", "INALIAS2", "\u0414\u0432\u0435\u0440\u044C"},
        {"PIN=12345;", "PIN", "1234"},
        {"PIN=\xFF\xFF\xFF\xFF;", "PIN", ""},
        {"MODEM2PIN=\xFF\xFF\xFF\xFF;", "MODEM2PIN", ""},
        {"TELUP1=(null);", "TelUp1", "(null)"},
        {"TELNUM=(null);", "TelNum", ""},
        {"MODEM2DIAL=(null);", "MODEM2DIAL", ""},
        {"TELAKN=*100#;", "AkkNumber", "*100#"},
        {"RESIP=255.255.255.255;", "RESIP", "255.255.255.255"},
    };
    for (const Case& c : cases) {
        // The old text makes an expected empty edit meaningful: it shows that the record cleared
        // the control, not that the control was blank from the start.
        SetControlText(*form, c.control, QStringLiteral("old"));
        EXPECT_EQ(Apply(c.text), QString()) << c.text;
        EXPECT_EQ(Text(c.control), QString::fromUtf8(c.shown)) << c.text;
    }
}

// The fallback applies when the value is no number. -1 is a number and is shown as unsigned 32
// bits, 4294967295.
TEST_F(Keys, TheTerminalIdentifierFallsBackOnTheSerialNumber)
{
    struct Case {
        const char* serNum;
        const char* text;
        const char* shown;
    };
    // The serial number is taken as a number as well, so 0123456 loses its leading zero, and the
    // caption "Number" gives 0.
    const Case cases[] = {
        {"0123456", "TID=;", "123456"},
        {"0123456", "TID=-1;", "4294967295"},
        {"0123456", "TID=77;", "77"},
        {"0123456", "TID=abc;", "123456"},
        {"Number", "TID=;", "0"},
    };
    for (const Case& c : cases) {
        // Has to be set before Apply, which reads the caption while decoding.
        form->SerNum->SetCaption(QString::fromLatin1(c.serNum));
        Apply(c.text);
        EXPECT_EQ(Text("TID"), QString::fromLatin1(c.shown)) << c.serNum << " " << c.text;
    }
}

TEST_F(Keys, ApnRecordsFillTheEditsAndChooseTheOperator)
{
    // The operator lists need known presets. In the rows below item 0 is the mts preset, item 1 is
    // "internet" without user and password, and item 2 is what a record matching neither gets.
    TwoOperatorPresets();
    const std::string longApn(60, 'a');
    struct Case {
        std::string text;
        const char* apn;
        const char* user;
        const char* password;
        int operatorItem;
    };
    // The name, user and password must all match a preset: "internet" with the user "u" gives item
    // 2. A quoted "(null)" and a field left out both read as empty, and a name without quotes
    // yields three empty edits.
    const Case cases[] = {
        {"APNFULL=\"internet\",\"(null)\",\"(null)\";", "internet", "", "", 1},
        {"APNFULL=\"internet.mts.ru\",\"mts\",\"mts\";", "internet.mts.ru", "mts", "mts", 0},
        {"APNFULL=\"internet\",\"u\",\"\";", "internet", "u", "", 2},
        {"APNFULL=\"internet\";", "internet", "", "", 1},
        {"APNFULL=internet;", "", "", "", 2},
        {"APNFULL=\"" + longApn + "\",\"" + std::string(40, 'u') + "\",\"p\";", "", "", "p", 2},
    };
    for (const Case& c : cases) {
        Apply(c.text);
        // The row with the long name holds an empty string in the table, and its expected text is
        // built here: 60 letters are cut to 50. The condition groups as (name given or text not
        // long), so the other rows keep their table value.
        const QString apn = *c.apn || c.text.find(longApn) == std::string::npos ? QString::fromLatin1(c.apn)
                                                                                 : QString(50, QLatin1Char('a'));
        EXPECT_EQ(Text("Apn"), apn) << c.text;
        // The long row's user is cut as well, from 40 letters to 30.
        EXPECT_EQ(Text("User"), c.text.find(longApn) != std::string::npos ? QString(30, QLatin1Char('u'))
                                                                           : QString::fromLatin1(c.user))
            << c.text;
        EXPECT_EQ(Text("Password"), QString::fromLatin1(c.password)) << c.text;
        EXPECT_EQ(Index("OperatorList"), c.operatorItem) << c.text;
    }
    // The second modem has its own edits and its own operator list, matched against the presets in
    // the same way.
    Apply("MODEM2APN=\"internet.mts.ru\",\"mts\",\"mts\";");
    EXPECT_EQ(Text("MODEM2APNAPN"), "internet.mts.ru");
    EXPECT_EQ(Text("MODEM2APNUSER"), "mts");
    EXPECT_EQ(Text("MODEM2APNPASS"), "mts");
    EXPECT_EQ(Index("ComboBox14"), 0);
}

TEST_F(Keys, ListsAndFormatsOfTheServerBlock)
{
    Apply("MODEWR=0;");
    EXPECT_EQ(Index("WriteMethod"), 1);
    Apply("MODEWR=n;");
    EXPECT_EQ(Index("WriteMethod"), 0);
    // Moves the list from item 0 to item 1 first, so that the unknown letter x can be seen to
    // leave the choice alone and not reset it.
    Apply("MODEWR=A;");
    Apply("MODEWR=x;");
    EXPECT_EQ(Index("WriteMethod"), 1);

    Apply("MAINTRANSPORT=2;");
    EXPECT_EQ(Index("MAINTRANSPORT"), 2);
    // A number outside the list selects item 0; it is not ignored like a letter. Both records of
    // the text are applied.
    Apply("MAINTRANSPORT=9;MODEM2TRANSPORT=-1;");
    EXPECT_EQ(Index("MAINTRANSPORT"), 0);
    EXPECT_EQ(Index("MODEM2TRANSPORT"), 0);

    // The list gets three items here so that item 1 exists and can be selected.
    form->FindControl<TComboBox>("SDDEBUG1")->Items().Assign({"0", "1", "2"});
    Apply("SDDEBUG=1,1;");
    EXPECT_EQ(Index("SDDEBUG1"), 1);
    EXPECT_TRUE(Checked("SDDEBUG2"));
    // 99 is beyond the three items and selects item 0, while 2 in the second field unticks the box
    // that 1 had ticked.
    Apply("SDDEBUG=99,2;");
    EXPECT_EQ(Index("SDDEBUG1"), 0);
    EXPECT_FALSE(Checked("SDDEBUG2"));
    Apply("SDDEBUG=1;"); // both numbers needed
    EXPECT_EQ(Index("SDDEBUG1"), 0);

    // The lock mask is the terminal's own answer, never a text's.
    ParameterLockMask = 3;
    // The mask was set to 3 so that storing the record's zero would show.
    Apply("EELOCK=00000000;");
    EXPECT_EQ(ParameterLockMask, 3u);
    // The mask is not part of the window and would carry over to later tests.
    ParameterLockMask = 0;
}

TEST_F(Keys, GonetsModemRecord)
{
    auto* mode = form->FindControl<TRadioGroup>("RS485MODE2");
    // Item 2 is the mode that a record with a subscriber number selects further down. Starting
    // from it shows that FFFFFFFF takes the choice back to item 0.
    mode->SetItemIndex(2);
    Apply("GONETSCONF=FFFFFFFF,3600,0;");
    EXPECT_EQ(Text("GonetsConf_SubscriberNumber"), "FFFFFFFF");
    EXPECT_EQ(Text("GonetsConf_SendingPeriod"), "3600");
    EXPECT_EQ(Index("GONETSOUT1"), 1);
    EXPECT_EQ(Index("GONETSOUT2"), 1);
    EXPECT_EQ(mode->ItemIndex(), 0);

    mode->SetItemIndex(1);
    // The last field is hexadecimal with one digit for each output: digit 1 selects item 2, as
    // digit 0 selected item 1 above.
    Apply("GONETSCONF=FFFFFFFF,60,11;");
    EXPECT_EQ(mode->ItemIndex(), 1); // no modem: another mode stays
    EXPECT_EQ(Index("GONETSOUT1"), 2);
    EXPECT_EQ(Index("GONETSOUT2"), 2);

    // The subscriber number is read as hexadecimal and shown without leading zeros, so 00ab
    // becomes AB. The period -1 wraps to 4294967295, the output digits 2 and 5 fall back on item
    // 0, and the mode goes to item 2.
    Apply("GONETSCONF=00ab,-1,25;");
    EXPECT_EQ(Text("GonetsConf_SubscriberNumber"), "AB");
    EXPECT_EQ(Text("GonetsConf_SendingPeriod"), "4294967295");
    EXPECT_EQ(Index("GONETSOUT1"), 0);
    EXPECT_EQ(Index("GONETSOUT2"), 0);
    EXPECT_EQ(mode->ItemIndex(), 2);

    // Two of the three numbers are not enough, so the subscriber number of the previous record
    // stays.
    Apply("GONETSCONF=1,2;");
    EXPECT_EQ(Text("GonetsConf_SubscriberNumber"), "AB");
}

TEST_F(Keys, WifiAndModbusCommandRecords)
{
    Apply("WIFICONF=0,1,1,2,6:192,168,0,1:255.255.255.0:10.0.0.1:8.8.8.8:1;");
    // The first address group is not dotted: the numbers after it stay.
    EXPECT_TRUE(Checked("rbManualIp"));
    EXPECT_EQ(Index("AuthType"), 1);
    EXPECT_EQ(Index("NetType"), 1);
    EXPECT_EQ(Index("EncryptMode"), 2);
    EXPECT_EQ(Index("Channel"), 6);
    // The 1 at the end of the record would tick this box, but decoding does not get past the
    // address written with commas.
    EXPECT_FALSE(Checked("WiFiOpenNet"));

    // Each part of an address is kept to one byte, so 300 becomes 300 - 256 = 44. The closing 1 is
    // reached this time and ticks the open network box.
    Apply("WIFICONF=1,0,0,0,1:192.168.1.300:255.255.255.0:10.0.0.1:8.8.4.4:1;");
    EXPECT_TRUE(Checked("rbDHCPIp"));
    EXPECT_EQ(Text("DevIp"), "192.168.1.44");
    EXPECT_EQ(Text("Netmask"), "255.255.255.0");
    EXPECT_EQ(Text("DefGW"), "10.0.0.1");
    EXPECT_EQ(Text("DNS"), "8.8.4.4");
    EXPECT_TRUE(Checked("WiFiOpenNet"));

    // Builds the list 1,10,15 and so on up to 140, so that the item at place i, from the second
    // on, reads i * 5 and a value in the window tells its place.
    std::string commands = "MODBUSCOMMANDS=1";
    for (int i = 2; i <= 28; ++i)
        commands += "," + std::to_string(i * 5);
    // Cutting at the last comma drops one number. The whole record must then be refused, so the
    // first edit does not become 01.
    Apply(commands.substr(0, commands.rfind(',')) + ";"); // 27 numbers
    EXPECT_NE(Text("MODBUSCOMMANDS1"), "01");
    Apply(commands + ";");
    EXPECT_EQ(Text("MODBUSCOMMANDS1"), "01");
    // The numbers are hexadecimal: "60" is 0x60.
    EXPECT_EQ(Text("MODBUSCOMMANDS12"), "60");
    // The first 12 numbers go to edits and the other 16 to rows 1 to 16 of the grid. Row 1 shows
    // number 13, 13 * 5 = 65, and row 16 shows number 28, 140, which is more than a byte and is
    // not cut.
    EXPECT_EQ(Cell("MODBUSSENSOR", 5, 1), "65");
    EXPECT_EQ(Cell("MODBUSSENSOR", 5, 16), "140");
}

// ---- Iridium ---------------------------------------------------------------------------

// Send times are shown in the fixed time zone.
class IridiumKeys : public DecoderKeysTest {
protected:
    // The record of 33 numbers from words W0 to W10 (complemented) and
    // fillers.
    static std::string Record(const std::vector<uint64_t>& words, int count = 33)
    {
        std::string text = "IRIDIUMCONF=";
        for (int i = 0; i < count; ++i) {
            // Places past the given words count as zero words and go out as sixteen F digits after
            // the complement. The count can be lowered to test records that are too short.
            const uint64_t w = i < int(words.size()) ? words[size_t(i)] : 0;
            text += Format(i ? ",%llX" : "%llX", static_cast<unsigned long long>(~w));
        }
        return text + ";";
    }

    // Shows the time of picker n, from 1 to 4, in hours and minutes of the fixed zone.
    QString Time(int n) const
    {
        return form->FindControl<TDateTimePicker>(QStringLiteral("DateTimePicker%1").arg(n))->Time().toString("HH:mm");
    }

    // The zone is three hours ahead of UTC, as the expected times show, and is in force before
    // SetUp runs.
    TScopedTimeZone zone;
};

TEST_F(IridiumKeys, AllOnesAndAllZeroWords)
{
    // Words of all ones mean that nothing is set: edits go blank, output lists go to item 0 and
    // ticks are cleared.
    EXPECT_EQ(Apply(Record(std::vector<uint64_t>(11, ~0ull))), "IRIDTransferPeriodClick");
    for (const char* edit : {"IRIDPERIOD", "IRIDMOVESEND", "IRIDSTOPSEND", "IRIDStopTO"})
        EXPECT_EQ(Text(edit), QString()) << edit;
    EXPECT_EQ(Index("IRIDOUT1"), 0);
    EXPECT_EQ(Index("IRIDOUT2"), 0);
    // Bits 8 and 9 of word W3 are ones here too, yet the flag boxes stay unticked.
    // FieldsOfTheWords ticks them with the same two bits when the bits above are zero.
    for (const char* box : {"IRIDTIME1", "IRIDTIME4", "IRIDStopFLAG", "IRIDStartFLAG"})
        EXPECT_FALSE(Checked(box)) << box;
    EXPECT_EQ(Ticks("IRIDCP1"), "00");
    EXPECT_EQ(Ticks("IRIDCP6"), "00");
    EXPECT_EQ(Ticks("IRIDINPC"), "00000000");
    for (const char* list : {"IRIDTransferPeriod", "IRIDParking", "IRIDFixTimeReport", "IRIDControlPoints",
                             "IRIDInputsTrigger"})
        EXPECT_EQ(Ticks(list).find('1'), std::string::npos) << list;

    // Zero is a real value, so the edits show 0 and not a blank. The tick lists work the other way
    // round: a cleared bit ticks its item, so zero words tick them all.
    EXPECT_EQ(Apply(Record(std::vector<uint64_t>(11, 0))), "IRIDTransferPeriodClick");
    for (const char* edit : {"IRIDPERIOD", "IRIDMOVESEND", "IRIDSTOPSEND", "IRIDStopTO"})
        EXPECT_EQ(Text(edit), "0") << edit;
    EXPECT_EQ(Index("IRIDOUT1"), 1);
    EXPECT_EQ(Index("IRIDOUT2"), 1);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(Checked(Format("IRIDTIME%d", n).c_str())) << n;
        EXPECT_EQ(Time(n), "03:00") << n; // midnight UTC
    }
    // Comparing with a string of ones as long as the list keeps this check independent of the
    // number of items.
    for (const char* list : {"IRIDTransferPeriod", "IRIDParking", "IRIDFixTimeReport", "IRIDControlPoints",
                             "IRIDInputsTrigger"})
        EXPECT_EQ(Ticks(list), std::string(Ticks(list).size(), '1')) << list;
    EXPECT_EQ(Ticks("IRIDINPC"), "11111111");
}

TEST_F(IridiumKeys, FieldsOfTheWords)
{
    // Starting from all ones leaves the fields that are not written below unset.
    std::vector<uint64_t> w(11, ~0ull);
    // The period takes bits 8 to 19 with an output nibble on bits 4 to 7 and another on bits 0 to
    // 3; the ones above bit 19 must not leak into the period.
    w[0] = (~0ull << 20) | (1200u << 8) | (2u << 4) | 1u; // period 1200, outputs 1 and 2
    // Two fields of 16 bits each, where FFFF stands for unset and leaves its edit blank.
    w[1] = (0xFFFFull << 16) | 60u;                        // moving 60, stopped unset
    // A bit's number is not its item's number: clearing bits 1, 17 and 36 ticks items 0, 9 and 16.
    w[2] = ~((1ull << 1) | (1ull << 36) | (1ull << 17));   // items 0, 9, 16
    w[3] = (3u << 8) | 0xFFu;                              // both flags, no time-out
    // Four times of 12 bits each, in minutes after midnight UTC. 90 is 01:30 and shows as 04:30,
    // FFF unticks the second box, and 1439 is 23:59, which passes midnight and shows as 02:59.
    w[5] = 90ull | (0xFFFull << 12) | (1439ull << 24) | (2000ull << 36);
    // One nibble for each point, the lowest for point 1. Its bit 0 ticks the first box and bit 1
    // the second, while F leaves both unticked.
    w[7] = 0x321u | (0xFull << 12);                         // points 1-3: in, out, both
    w[9] = ~0x81ull;                                        // inputs 1 and 8
    // Read before the record is applied, since the picker is expected to keep whatever time the
    // window started with.
    const QString before4 = Time(4);
    Apply(Record(w));
    EXPECT_EQ(Index("IRIDOUT1"), 2);
    EXPECT_EQ(Index("IRIDOUT2"), 0);
    EXPECT_EQ(Text("IRIDPERIOD"), "1200");
    EXPECT_EQ(Text("IRIDMOVESEND"), "60");
    EXPECT_EQ(Text("IRIDSTOPSEND"), "");
    EXPECT_EQ(Text("IRIDStopTO"), "");
    EXPECT_TRUE(Checked("IRIDStopFLAG"));
    EXPECT_TRUE(Checked("IRIDStartFLAG"));
    EXPECT_EQ(Ticks("IRIDTransferPeriod"), "10000000010000001");
    EXPECT_TRUE(Checked("IRIDTIME1"));
    EXPECT_EQ(Time(1), "04:30");
    EXPECT_FALSE(Checked("IRIDTIME2"));
    EXPECT_EQ(Time(3), "02:59");
    // 2000 minutes is no time of day: the box is ticked, the picker stays.
    EXPECT_TRUE(Checked("IRIDTIME4"));
    EXPECT_EQ(Time(4), before4);
    EXPECT_EQ(Ticks("IRIDCP1"), "10");
    EXPECT_EQ(Ticks("IRIDCP2"), "01");
    EXPECT_EQ(Ticks("IRIDCP3"), "11");
    EXPECT_EQ(Ticks("IRIDCP4"), "00");
    EXPECT_EQ(Ticks("IRIDINPC"), "10000001");
}

TEST_F(IridiumKeys, ElevenNumbersAreEnough)
{
    EXPECT_EQ(Apply(Record(std::vector<uint64_t>(11, 0), 11)), "IRIDTransferPeriodClick");
    EXPECT_EQ(Text("IRIDPERIOD"), "0");
    const QStringList before = FormSnapshot(*form);
    // The words are all ones because applying them would blank the edits that now show 0, so a
    // record of ten numbers taken by mistake would appear in the snapshot.
    EXPECT_EQ(Apply(Record(std::vector<uint64_t>(11, ~0ull), 10)), QString());
    // The x stands in the eleventh place, so just ten numbers can be read before it; the 11 that
    // follows does not make up for it.
    EXPECT_EQ(Apply("IRIDIUMCONF=0,1,2,3,4,5,6,7,8,9,x,11;"), QString());
    EXPECT_EQ(SnapshotDiff(before, FormSnapshot(*form)), QString());
}

// ---- Options, interfaces, reserve servers ----------------------------------------------

TEST_F(Keys, OptionKeysAndTheHandlersTheyRun)
{
    struct Case {
        const char* text;
        const char* control;
        const char* state; // text, item index or "1"/"0" for a box
        const char* handlers;
    };
    // The rows run in order on one window: TACHOMODE=x expects the 2 set by the row before it. The
    // letters that tick a box differ by key, as y ticks P285 but not SSL. ZDHIP is cut to a byte,
    // so 256 unticks and 3 ticks. Amplifier levels out of range go to 1, and APCOUT485 ticks the
    // same box as HISENSE.
    const Case cases[] = {
        {"TACHOMODE=7;", "TACHOMODE", "0", "TACHOMODEChange"},
        {"TACHOMODE=2;", "TACHOMODE", "2", "TACHOMODEChange"},
        {"TACHOMODE=x;", "TACHOMODE", "2", ""},
        {"MODBUSID=FF;", "MODBUSID", "F0", ""},
        {"MODBUSID=F1,F2;", "MODBUSID", "F1,F2", ""},
        {"RS232MODE=9;", "RS232MODE", "0", ""},
        {"RS232SPEED=1234567;", "RS232SPEED", "115200", ""},
        {"RS232SPEED=-5;", "RS232SPEED", "115200", ""},
        {"RS232SPEED=9600;", "RS232SPEED", "9600", ""},
        {"PARALLELTRANSPORT=1;", "PARALLELTRANSPORT", "1", ""},
        {"MODE1=0;", "StaticBox", "1", ""},
        {"MODE1=N;", "StaticBox", "0", ""},
        {"MODE1=y;", "StaticBox", "0", ""},
        {"MODEWIDE=W;", "WideWrite", "1", ""},
        {"MODEWIDE=0;", "WideWrite", "0", ""},
        {"MODETN=y;", "CheckBoxTN", "1", "CheckBoxTNClick"},
        // A character that is no flag letter leaves the box, yet the handler
        // runs and ticks WideWrite back; an empty value reads nothing.
        {"MODETN=?;", "CheckBoxTN", "1", "CheckBoxTNClick"},
        {"MODEWIDE=0;MODETN=x;", "WideWrite", "1", "CheckBoxTNClick"},
        {"MODEWIDE=0;MODETN=;", "WideWrite", "0", ""},
        {"DISTANCE=1;", "DISTANCE", "1", "CheckBoxTNClick"},
        {"MODEWIDE=0;DISTANCE=?;", "WideWrite", "1", "CheckBoxTNClick"},
        {"DISTANCE=?;", "DISTANCE", "1", "CheckBoxTNClick"},
        {"CANACTIVE=Y;", "ActiveCan", "1", ""},
        {"CANALL=n;", "FULLCAN", "0", ""},
        {"LLSWIDE=1;", "LLSWIDE", "1", ""},
        {"ZDHIP=256;", "ZDHIP", "0", ""},
        {"ZDHIP=3;", "ZDHIP", "1", ""},
        {"SSL=1;", "SSL", "1", ""},
        {"SSL=y;", "SSL", "0", ""},
        {"PPIRMA=1;", "CheckBoxIRMA", "1", ""},
        {"APCOUT485=1;", "HISENSE", "1", "HISENSEClick"},
        {"HISENSE=2;", "HISENSE", "0", "HISENSEClick"},
        {"P285=y;", "P285", "1", ""},
        {"RINGOUT=1;", "RingOut", "1", ""},
        {"ONLYBUTTON=0;", "iButtonCheck", "0", ""},
        {"MICAMP=9;", "MicAmp", "1", ""},
        {"MICAMP=5;", "MicAmp", "5", ""},
        {"DYNAMP=0;", "DynAmp", "1", ""},
        {"DYNAMP=16;", "DynAmp", "1", ""},
        {"DYNAMP=15;", "DynAmp", "15", ""},
    };
    for (const Case& c : cases) {
        const QString ran = Apply(c.text);
        EXPECT_EQ(ran, QString::fromLatin1(c.handlers)) << c.text;
        // The kind of control decides how its state is read, so a row needs no column for it.
        QObject* o = form->FindControl(QString::fromLatin1(c.control));
        QString state;
        // Must come before the tests by type, otherwise the list could be reported by its item
        // index and not by the speed.
        if (qstrcmp(c.control, "RS232SPEED") == 0)
            state = Text(c.control); // a list of speeds that shows the number
        else if (qobject_cast<TCheckBox*>(o))
            state = Checked(c.control) ? "1" : "0";
        else if (auto* spin = qobject_cast<TSpinEdit*>(o))
            state = QString::number(spin->Value());
        else if (qobject_cast<TComboBox*>(o) || qobject_cast<TRadioGroup*>(o))
            state = QString::number(Index(c.control));
        else
            state = Text(c.control);
        EXPECT_EQ(state, QString::fromLatin1(c.state)) << c.text;
    }
    // A Modbus identifier of 00 unticks the read box. For SENDALL the two numbers are separate
    // switches, and 5 ticks as any 1 would.
    Apply("MODBUSID=00;SENDALL=0,5;");
    EXPECT_FALSE(Checked("MODBUSIDREAD"));
    EXPECT_FALSE(Checked("SENDALL"));
    EXPECT_TRUE(Checked("SENDALLWIFI"));
    Apply("MODBUSID=1;SENDALL=1;");
    EXPECT_TRUE(Checked("MODBUSIDREAD"));
    EXPECT_FALSE(Checked("SENDALL")); // both numbers needed
}

TEST_F(Keys, NtripFieldsAreFoundAfterTheirOwnSeparators)
{
    // The fields are mode, address, port, user and password. Mode 2 is outside the list and
    // selects item 0, but the other fields are still taken.
    Apply("NTRIP=2,A,2101,U,P;");
    EXPECT_EQ(Index("NTRIPMODE"), 0);
    EXPECT_EQ(Text("NTRIPPORT"), "2101");
    EXPECT_EQ(Text("NTRIPADDR"), "A");
    EXPECT_EQ(Text("NTRIPUSER"), "U");
    EXPECT_EQ(Text("NTRIPPASS"), "P");
    // A record with the mode alone is accepted. It clears the texts and sets the port to 0, so
    // nothing of the previous server remains.
    Apply("NTRIP=0;");
    EXPECT_EQ(Text("NTRIPPORT"), "0");
    EXPECT_EQ(Text("NTRIPADDR"), "");
    EXPECT_EQ(Text("NTRIPUSER"), "");
    EXPECT_EQ(Text("NTRIPPASS"), "");
    // The address is cut from 70 letters to 63, a user that starts with 0xFF reads as empty, and
    // the dollar sign ends the password.
    Apply("NTRIP=1," + std::string(70, 'h') + ",2102,\xFFuser,pass$");
    EXPECT_EQ(Text("NTRIPADDR"), QString(63, QLatin1Char('h')));
    EXPECT_EQ(Text("NTRIPPORT"), "2102");
    EXPECT_EQ(Text("NTRIPUSER"), "");
    EXPECT_EQ(Text("NTRIPPASS"), "pass");
    // Without a numeric mode the whole record is dropped, so the password stays "pass" and does
    // not become "P".
    Apply("NTRIP=x,A,1,U,P;");
    EXPECT_EQ(Text("NTRIPPASS"), "pass");
}

TEST_F(Keys, FullOnlineChangesWithoutItsConfirmation)
{
    auto* box = form->FindControl<TCheckBox>("FullOnline");
    box->SetChecked(false);
    int clicks = 0;
    // The counter takes the place of the page's own handler, so a click that gets through is
    // counted and asks nothing.
    box->OnClick = [&clicks](QObject*) { ++clicks; };
    Apply("FULLONLINE=1;");
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 0);
    // Changing the box by hand must reach the counter once, which shows that the decoder put the
    // handler back after ticking the box silently.
    box->SetChecked(false); // bound again
    EXPECT_EQ(clicks, 1);
}

TEST_F(Keys, ReserveServerBoxesFollowTheirPortAndAddress)
{
    struct Case {
        const char* text;
        bool reserve;
        bool modem2;
        bool parallel;
    };
    // A box is ticked when its port is neither 0 nor -1 and its address is not 255.255.255.255.
    // Boxes a row does not mention keep the state of the rows before, so the second row still
    // expects the other two ticked.
    const Case cases[] = {
        {"RESIP=1.2.3.4;MODEM2RESIP=1.2.3.4;PARALLELIP=1.2.3.4;RESPORT=2225;MODEM2RESPORT=2225;PARALLELPORT=2225;",
         true, true, true},
        {"RESIP=255.255.255.255;RESPORT=2225;", false, true, true},
        {"RESIP=1.1.1.1;RESPORT=0;MODEM2RESPORT=-1;PARALLELPORT=-1;", false, false, false},
        {"PARALLELIP=255.255.255.255;PARALLELPORT=1;", false, false, false},
        // The second modem's reserve counts as set by its domain alone; the
        // domain of the same text counts although its key comes later.
        {"MODEM2RESIP=255.255.255.255;MODEM2RESPORT=5;MODEM2RESDOMAIN=res.example;", false, true, false},
        {"MODEM2RESIP=255.255.255.255;MODEM2RESPORT=5;MODEM2RESDOMAIN=;", false, false, false},
        {"MODEM2RESIP=255.255.255.255;MODEM2RESPORT=5;MODEM2RESDOMAIN=\xFF\xFF;", false, false, false},
        {"MODEM2RESIP=255.255.255.255;MODEM2RESPORT=2225;MODEM2RESDOMAIN=(null);", false, false, false},
    };
    for (const Case& c : cases) {
        // The edit holds a domain before each row. The rows whose text has an empty, 0xFF or
        // "(null)" domain then show that the text's value decides and not the one in the edit.
        SetControlText(*form, "MODEM2RESDOMAIN", QStringLiteral("kept.example"));
        const QString ran = Apply(c.text);
        EXPECT_EQ(Checked("RESSERV"), c.reserve) << c.text;
        EXPECT_EQ(Checked("CheckBox14"), c.modem2) << c.text;
        EXPECT_EQ(Checked("PARALLELSERV"), c.parallel) << c.text;
        EXPECT_FALSE(ran.isEmpty()) << c.text;
        // The second modem's command list sends the reserve only when in use.
        const QStringList lines = form->ListBox2Modem->Items().ToStringList();
        // Stops the test if the list has another length, because the three reserve records are
        // picked by their places 8 to 10.
        ASSERT_EQ(lines.size(), 12) << c.text;
        if (!c.modem2) {
            EXPECT_EQ(lines.mid(8, 3), QStringList({"MODEM2RESIP=255.255.255.255;", "MODEM2RESPORT=-1;",
                                                    "MODEM2RESDOMAIN=;"}))
                << c.text;
        }
    }
    // The handlers are named in the order of the records, one for each port.
    EXPECT_EQ(Apply("RESPORT=1;MODEM2RESPORT=1;PARALLELPORT=1;"), "RESSERVClick CheckBox14Click PARALLELSERVClick");
    // The field counts when the text holds no domain.
    SetControlText(*form, "MODEM2RESIP", QStringLiteral("255.255.255.255"));
    SetControlText(*form, "MODEM2RESDOMAIN", QString());
    Apply("MODEM2RESPORT=7;");
    EXPECT_FALSE(Checked("CheckBox14"));
}

} // namespace
