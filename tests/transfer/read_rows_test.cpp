// What an accepted answer of blocks 1-122 puts into the window, and the
// answers those blocks refuse.
#include "read_fixture.h"

#include "config/decoderkeys_form.h"
#include "vcl/extctrls.h"

#include <cstring>
#include <set>

// Many blocks put something else in place of a value that stands for "not set", and which texts
// count as such differs from block to block. "(null)" empties the password of block 8 but is shown
// as it is for the PIN of block 10.
TEST_F(ReadTest, TextBlocksShowTheirValueOrTheirReplacement)
{
    // The radius rows sit on the limit: 20000000 stays, while 20000001 and 98765432 become 50. A
    // negative radius is kept by block 54 (-1) but replaced by block 105 (-3). In block 43 a
    // period of 63 becomes 16 and 64 stays. Block 66 fills two controls from one answer, so each
    // of its answers is listed twice, and there 255 and -1 both show as 0.
    struct Case {
        int Block;
        std::string Answer;
        const char* Control;
        const char* Shown;
    } cases[] = {
        {1,   "IP=255.255.255.255;",        "ip",            ""},
        {1,   "IP=10.0.0.1;",               "ip",            "10.0.0.1"},
        {7,   "PORT=-1;",                   "port",          ""},
        {7,   "PORT=2225;",                 "port",          "2225"},
        {8,   "PASSWORD=(null);",           "Edit6",         ""},
        {10,  "PIN=\xFF\xFF\xFF\xFF;",      "PIN",           ""},
        {10,  "PIN=(null);",                "PIN",           "(null)"},
        {13,  "TELSMS2=\xFF\xFF;",          "TelNum2",       ""},
        {18,  "INALIAS3=(null);",           "INALIAS3",      "Input 3"},
        {24,  "TELUP2=(null);",             "TelUp2",        "(null)"},
        {24,  "TELUP2=\xFF;",               "TelUp2",        "(null)"},
        {29,  "RESIP=255.255.255.255;",     "RESIP",         "255.255.255.255"},
        {43,  "PERIODUSR2=63;",             "Usr2",          "16"},
        {43,  "PERIODUSR2=64;",             "Usr2",          "64"},
        {47,  "CPALIAS2=(null);",           "Point2Name",    "Point 2"},
        {54,  "RADIUS3=98765432;",          "Point3Rad",     "50"},
        {54,  "RADIUS3=-1;",                "Point3Rad",     "-1"},
        {54,  "RADIUS3=20000000;",          "Point3Rad",     "20000000"},
        {90,  "INALIAS8=(null);",           "INALIAS8",      "Input 8"},
        {100, "DPALIAS2=(null);",           "DPointName2",   "DPoint 2"},
        {100, "DPALIAS2=\xFFz;",            "DPointName2",   "DPoint 2"},
        {105, "DPRADIUS1=20000001;",        "DPointRad1",    "50"},
        {105, "DPRADIUS1=-3;",              "DPointRad1",    "50"},
        {105, "DPRADIUS1=20000000;",        "DPointRad1",    "20000000"},
        {105, "DPRADIUS1=abc;",             "DPointRad1",    "abc"},
        {113, "EVENTALIAS1=(null);",        "EVENT_ALIAS1",  "CANRpm"},
        {114, "EVENTALIAS2=(null);",        "EVENT_ALIAS2",  "Roaming"},
        {118, "MAINDOMAIN=(null);",         "DOMAIN",        ""},
        {118, "MAINDOMAIN=\xFF\xFF;",       "DOMAIN",        ""},
        {120, "485SPEED=(null);",           "speed485",      "19200"},
        {120, "485SPEED=\xFF;",             "speed485",      ""},
        {121, "PPADDR=(null);",             "ucPPAddrs",     "0"},
        {122, "PPPERIOD=65535;",            "PeriodWritePP", "0"},
        {74,  "TEMPPERIOD=-5;",             "TEMPERPERIOD",  "-5"},
        {66,  "LLSPERIOD=3600,255;",        "LLSPeriod1234", "3600"},
        {66,  "LLSPERIOD=3600,255;",        "LLSPeriod5678", "0"},
        {66,  "LLSPERIOD=-1,254;",          "LLSPeriod1234", "0"},
        {66,  "LLSPERIOD=-1,254;",          "LLSPeriod5678", "254"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Answer);
        // A replaced value is still an accepted answer, so a terminal with nothing set does not
        // cost the block its further attempts.
        EXPECT_EQ(Apply(c.Block, c.Answer), TReadVerdict::Accepted);
        EXPECT_EQ(Text(c.Control), QString::fromUtf8(c.Shown));
    }
}

TEST_F(ReadTest, TheServerAddressStepLineShowsTheRecord)
{
    Apply(1, "IP=255.255.255.255;");
    // The step line gets the record as it came, less the ";", although the same answer leaves the
    // address control empty.
    EXPECT_EQ(lastAnswer, std::vector<std::string>{"IP=255.255.255.255"});
}

TEST_F(ReadTest, AnAbsentPointPhoneEmptiesThePhoneAndKeepsTheName)
{
    // The name goes in first, so that block 50 has something it could wrongly clear.
    Apply(47, "CPALIAS2=Depot;");
    Apply(50, "CPTELNUM2=(null);");
    EXPECT_EQ(Text("Point2Name"), "Depot");
    EXPECT_EQ(Text("Point2Tel"), "");
}

// Each flag block has its own list of characters that tick or clear its box; a character on
// neither list leaves the box alone.
TEST_F(ReadTest, CharacterFlagsFollowTheirListsAndKeepTheControlOtherwise)
{
    // The sense is not the same everywhere: "0" ticks StaticBox but clears WideWrite. With the
    // value missing, block 77 ticks its box and block 79 clears it. Of the eight RASHFLAGS fields
    // the first decides, as the two opposite rows show.
    struct Case {
        int Block;
        const char* Answer;
        const char* Control;
        int Want; // 1 ticked, 0 cleared, -1 as it was
    } cases[] = {
        {21, "MODE1=0;",      "StaticBox",    1},
        {21, "MODE1=1;",      "StaticBox",    0},
        {21, "MODE1=S;",      "StaticBox",    1},
        {21, "MODE1=2;",      "StaticBox",    -1},
        {22, "MODEWIDE=0;",   "WideWrite",    0},
        {22, "MODEWIDE=1;",   "WideWrite",    1},
        {25, "RINGOUT= ;",    "RingOut",      -1},
        {37, "MODEAD1=D;",    "AnalogWrite1", 1},
        {75, "ONLYTEMP=y;",   "OnlyTemp",     0},
        {77, "ROAMINGMODE=R;", "ROAMINGMODE", 1},
        {77, "ROAMINGMODE=N;", "ROAMINGMODE", 0},
        {77, "ROAMINGMODE=",  "ROAMINGMODE",  1},
        {79, "RPMFILTER=3;",  "RPMFILTER",    1},
        {79, "RPMFILTER=1;",  "RPMFILTER",    0},
        {79, "RPMFILTER=",    "RPMFILTER",    0},
        {98, "RASHFLAGS=1,0,0,0,0,0,0,0;", "RASHIRWRITE", 1},
        {98, "RASHFLAGS=0,1,1,1,1,1,1,1;", "RASHIRWRITE", 0},
    };
    for (const Case& c : cases)
        for (bool before : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.Answer << " before " << before);
            SetControlChecked(*form, c.Control, before);
            EXPECT_EQ(Apply(c.Block, c.Answer), TReadVerdict::Accepted);
            EXPECT_EQ(Checked(c.Control), c.Want < 0 ? before : c.Want == 1);
        }
}

TEST_F(ReadTest, ListsAndNumbersOfScanBlocks)
{
    // Starts at 0 so that "a" has to move the list to 1. The unknown "x" then has to leave it at
    // 1, and "1" brings it back to 0.
    form->FindControl<TComboBox>("WriteMethod")->SetItemIndex(0);
    Apply(20, "MODEWR=a;");
    EXPECT_EQ(ControlIndex(*form, "WriteMethod"), 1);
    Apply(20, "MODEWR=x;");
    EXPECT_EQ(ControlIndex(*form, "WriteMethod"), 1);
    Apply(20, "MODEWR=1;");
    EXPECT_EQ(ControlIndex(*form, "WriteMethod"), 0);

    // A number out of range is replaced by the block's own default, not by the nearest limit:
    // MICAMP 9 gives 1 while 8 stays, and 1023 gives 732 in block 44 but 257 in block 45.
    struct Case {
        int Block;
        const char* Answer;
        const char* Control;
        const char* Shown;
    } numbers[] = {
        {31, "MICAMP=9;", "MicAmp", "1"},   {31, "MICAMP=8;", "MicAmp", "8"},
        {32, "DYNAMP=16;", "DynAmp", "1"},  {44, "POROG1=1023;", "Porog1", "732"},
        {44, "POROG1=999;", "Porog1", "999"}, {45, "POROG2=1023;", "Porog2", "257"},
    };
    for (const Case& c : numbers) {
        SCOPED_TRACE(c.Answer);
        EXPECT_EQ(Apply(c.Block, c.Answer), TReadVerdict::Accepted);
        EXPECT_EQ(Text(c.Control), c.Shown);
    }

    // The first field ticks the box and the second is the index in the list.
    Apply(81, "NOSENDSMS=1,0;");
    EXPECT_TRUE(Checked("NOSMS"));
    EXPECT_EQ(ControlIndex(*form, "NOSMSLEVEL"), 0);
    Apply(82, "NOMOVEOUTSET=1,0,0,1;");
    EXPECT_EQ((std::vector<bool>{Checked("OFFOut1"), Checked("ONOut1"), Checked("OFFOut2"), Checked("ONOut2")}),
              (std::vector<bool>{true, false, false, true}));
    // A flag other than 0 counts as set, so the 5 ticks the second box.
    Apply(63, "SPEEDFLAGS=0,5,0;");
    EXPECT_FALSE(Checked("SpeedLiminOut1"));
    EXPECT_TRUE(Checked("SpeedLimitOut2"));
    // The case of the letter matters: "Y" ticks and "y" clears.
    Apply(73, "IBUTTOUT=Y,y;");
    EXPECT_TRUE(Checked("IBUTTOUT1"));
    EXPECT_FALSE(Checked("IBUTTOUT2"));
    // The fields fill the boxes in the order listed below. The pattern is uneven so that two
    // swapped fields would show.
    Apply(115, "EVENTFLAGS1=1,0,1,1,0,1;");
    EXPECT_EQ((std::vector<bool>{Checked("EVENT_PLUS1"), Checked("EVENT_MINUS1"), Checked("SEND_GPRS1"),
                                 Checked("SEND_SMS1"), Checked("SEND_GOLOS1"), Checked("WRITE_POINT1")}),
              (std::vector<bool>{true, false, true, true, false, true}));
}

// Here 3 fields come where 4 are due, 3 where 6 are and 2 where 3 are.
TEST_F(ReadTest, ScanBlocksRefuseTooFewFields)
{
    EXPECT_EQ(Apply(55, "CONTROLPOINT1=1,N,2;"), TReadVerdict::Rejected);
    EXPECT_EQ(Apply(115, "EVENTFLAGS1=1,0,1;"), TReadVerdict::Rejected);
    EXPECT_EQ(Apply(63, "SPEEDFLAGS=1,1;"), TReadVerdict::Rejected);
    // This block matches its prefix before it splits the fields, so a short list is a parse error
    // and not a refusal. The engine asks no second time after a parse error.
    EXPECT_EQ(Apply(65, "LLSADDR=1,2,3;"), TReadVerdict::ParseError);
}

// A coordinate is one whole number that is split from the right: the last five digits, the two
// before them, and the rest. So 555012345 becomes 55, 50 and 12345.
TEST_F(ReadTest, ControlPointCentres)
{
    Apply(55, "CONTROLPOINT1=555012345,N,373056789,E;");
    EXPECT_EQ((QStringList{Text("Point1Latd"), Text("Point1Latm"), Text("Point1Latmm"), Text("Point1Lond"),
                           Text("Point1Lonm"), Text("Point1Lonmm")}),
              (QStringList{"55", "50", "12345", "37", "30", "56789"}));
    EXPECT_EQ(ControlIndex(*form, "Point1NS"), 0);
    EXPECT_EQ(ControlIndex(*form, "Point1EW"), 0);
    // A small number leaves the upper parts at 0, and the last part is padded to five digits: 120
    // shows as 0, 0 and 00120. The hemisphere letters are taken in lower case too.
    Apply(55, "CONTROLPOINT1=120,s,55,w;");
    EXPECT_EQ((QStringList{Text("Point1Latd"), Text("Point1Latm"), Text("Point1Latmm"), Text("Point1Lond"),
                           Text("Point1Lonm"), Text("Point1Lonmm")}),
              (QStringList{"0", "0", "00120", "0", "0", "00055"}));
    EXPECT_EQ(ControlIndex(*form, "Point1NS"), 1);
    EXPECT_EQ(ControlIndex(*form, "Point1EW"), 1);
}

TEST_F(ReadTest, SensorAddressLists)
{
    // A text to be kept: 255 in the third field clears the box of that sensor but does not touch
    // its address.
    SetControlText(*form, "LLSAddr3", "33");
    Apply(65, "LLSADDR=1,2,255,0,-1,3,4,5;");
    EXPECT_EQ((QStringList{Text("LLSAddr1"), Text("LLSAddr3"), Text("LLSAddr4"), Text("LLSAddr8")}),
              (QStringList{"1", "33", "0", "5"}));
    // 0 is a real address and ticks its box, while 255 and -1 both mean that there is no sensor.
    EXPECT_EQ((std::vector<bool>{Checked("LLS1"), Checked("LLS3"), Checked("LLS4"), Checked("LLS5"), Checked("LLS8")}),
              (std::vector<bool>{true, false, true, false, true}));

    // All Fs mean no identifier and empty the control; other values are shown with eight hex
    // digits, so 1 becomes 00000001.
    Apply(67, "CANCOMMON=FFFFFFFF,18FEEE31,1,2,3,4,5,6;");
    EXPECT_EQ(Text("CAN1"), "");
    EXPECT_EQ(Text("CAN2"), "18FEEE31");
    EXPECT_EQ(Text("CAN3"), "00000001");

    // The answer below carries a shift of 0 for this entry, so a 1 that is still there afterwards
    // proves that the shift of an absent address is skipped.
    SetControlNumber(*form, "CANSHIFT1", 1);
    // The fields come in pairs, an address and then its shift.
    Apply(70, "CANADD=FFFFFFFF,0,12345678,2,FFFFFFFF,0,FFFFFFFF,0;");
    EXPECT_EQ(Text("CANADD1"), "");
    EXPECT_EQ(Text("CANSHIFT1"), "1");
    EXPECT_EQ(Text("CANADD2"), "12345678");
    EXPECT_EQ(Text("CANSHIFT2"), "2");

    // Twelve Fs and 0 both mean no sensor. The third value has a 1 in front of the twelve Fs and
    // must stay a real address, so the comparison has to take in the whole number and not its low
    // 48 bits.
    Apply(72, "TEMPADDR=FFFFFFFFFFFF,0,1FFFFFFFFFFFF,28FF12345678,0,0,0,0;");
    EXPECT_EQ((QStringList{Text("temper1id"), Text("temper2id"), Text("temper3id"), Text("temper4id")}),
              (QStringList{"", "", "1FFFFFFFFFFFF", "28FF12345678"}));
    EXPECT_EQ((std::vector<bool>{Checked("temper1ch"), Checked("temper2ch"), Checked("temper3ch")}),
              (std::vector<bool>{false, false, true}));
    Apply(80, "IBUTTADDR=1A2B3C4D5E6F,0,0,FFFFFFFFFFFF;");
    EXPECT_EQ(Text("IBUTTID1"), "1A2B3C4D5E6F");
    EXPECT_TRUE(Checked("iButton1ch"));
    EXPECT_FALSE(Checked("iButton4ch"));
}

// The first three cases each spoil one half, the port or the address. The good pair comes last, so
// the box has to go from cleared to ticked.
TEST_F(ReadTest, TheReserveServerIsOnOnlyWithARealPortAndAddress)
{
    struct Case {
        const char* Resip;
        const char* Answer;
        bool On;
    } cases[] = {
        {"RESIP=91.1.1.1;", "RESPORT=0;", false},
        {"RESIP=91.1.1.1;", "RESPORT=-1;", false},
        {"RESIP=255.255.255.255;", "RESPORT=2225;", false},
        {"RESIP=91.1.1.1;", "RESPORT=2225;", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Answer);
        // In wire order, the address before the port: the box depends on both, and block 30 finds
        // the address already in the window.
        Apply(29, c.Resip);
        Apply(30, c.Answer);
        EXPECT_EQ(Checked("RESSERV"), c.On);
    }
}

TEST_F(ReadTest, TheRoamingAccessPoint)
{
    // The main access point, against which block 117 compares the roaming one. The roaming box is
    // ticked when the two differ.
    SetControlText(*form, "Apn", "home.apn");
    SetControlText(*form, "User", "u");
    SetControlText(*form, "Password", "p");

    // A bare name without quotes is shown, but no step line is logged for it.
    Apply(117, "APNROAMING=home.apn;");
    EXPECT_FALSE(lastLogStep);
    EXPECT_FALSE(Checked("RoamApnBox"));
    EXPECT_EQ(Text("RoamApn"), "home.apn");

    // The same three texts as the main access point: the step is logged, yet the box stays
    // cleared, as there is nothing separate to use.
    Apply(117, "APNROAMING=\"home.apn\",\"u\",\"p\";");
    EXPECT_TRUE(lastLogStep);
    EXPECT_FALSE(Checked("RoamApnBox"));

    // One differing text is enough to tick the box, and "(null)" is shown as an empty user.
    Apply(117, "APNROAMING=\"roam\",\"(null)\",\"p\";");
    EXPECT_TRUE(Checked("RoamApnBox"));
    EXPECT_EQ(Text("RoamApn"), "roam");
    EXPECT_EQ(Text("RoamUser"), "");

    // Fields that are missing empty their controls, so the password from the answer before does
    // not linger.
    Apply(117, "APNROAMING=\"only\";");
    EXPECT_EQ(Text("RoamApn"), "only");
    EXPECT_EQ(Text("RoamUser"), "");
    EXPECT_EQ(Text("RoamPassword"), "");

    // Each text is cut to its edit's length (50, 30, 30), not shorter: an
    // answer within its 93 bytes comes whole, longer texts are cut.
    Apply(117, "APNROAMING=\"roam.internet.visited-network.example.ru\",\"user.of.twenty.chars\",\"pw\";");
    EXPECT_EQ(Text("RoamApn"), "roam.internet.visited-network.example.ru");
    EXPECT_EQ(Text("RoamUser"), "user.of.twenty.chars");
    EXPECT_EQ(Text("RoamPassword"), "pw");
    // One character over each limit. Apply works without a link, so the answer may be longer here
    // than the 93 bytes that a read would take.
    Apply(117, "APNROAMING=\"" + std::string(51, 'a') + "\",\"" + std::string(31, 'u') + "\",\"" +
                   std::string(31, 'p') + "\";");
    EXPECT_EQ(Text("RoamApn"), QString(50, 'a'));
    EXPECT_EQ(Text("RoamUser"), QString(30, 'u'));
    EXPECT_EQ(Text("RoamPassword"), QString(30, 'p'));
}

TEST_F(ReadTest, TheDomainBlocksReadWhatTheDomainFieldHolds)
{
    // Looked up while the edit still has the length it was built with; the length is changed
    // below.
    EXPECT_EQ(RowOf(118).MaximumOf(*form), 141);
    EXPECT_EQ(RowOf(119).MaximumOf(*form), 140);
    form->FindControl<TLabeledEdit>("DOMAIN")->SetMaxLength(50);
    // The maximum is worked out from the edit at each call: a length of 50 gives 63, which leaves
    // 13 bytes beside the value.
    EXPECT_EQ(RowOf(118).MaximumOf(*form), 63);
}

// Gathers the keys that a row depends on from its prefix, its format and its query, and looks up
// each one, so a row added with a key unknown to the decoder fails here.
TEST_F(ReadTest, EveryKeyTheTableReadsIsKnownToTheDecoder)
{
    std::set<std::string> known;
    for (const TDecoderKey& key : DecoderKeys())
        known.insert(key.Key);
    for (const TReadRow& row : ReadTable()) {
        SCOPED_TRACE(row.Block);
        std::vector<std::string> keys;
        if (row.Prefix)
            keys.emplace_back(row.Prefix);
        if (row.Format) {
            const std::string format(row.Format);
            // The key with its "=", as the decoder lists it. A format without "=" gives an empty
            // key, because npos + 1 wraps to 0.
            keys.push_back(format.substr(0, format.find('=') + 1));
        }
        if (row.Rule == TReadRule::Decoder) {
            const std::string query(row.Query);
            // A decoder row has its key in the query alone: without the first "G" and the last
            // "$", a query such as GIP$ gives "IP=".
            keys.push_back(query.substr(1, query.size() - 2) + "=");
        }
        // Without this, a row that names no key would pass, since the loop below would have
        // nothing to check.
        EXPECT_FALSE(keys.empty());
        for (const std::string& key : keys)
            EXPECT_TRUE(known.count(key)) << key;
    }
}

TEST_F(ReadTest, TheTableIsInWireOrderWithAQueryForEveryBlock)
{
    int last = 0;
    for (const TReadRow& row : ReadTable()) {
        // Starting from 0, this asks for 1, 2, 3 and so on, with no gap and no block twice. RowOf
        // relies on that, as it returns the first row with the number.
        EXPECT_EQ(row.Block, last + 1);
        last = row.Block;
        EXPECT_EQ(row.Query[0], 'G');
        EXPECT_EQ(std::string(row.Query).back(), '$');
        // A row without Apply would take its answer and show nothing, so that is allowed just
        // where the rule is the decoder's.
        EXPECT_TRUE(row.Apply || row.Rule == TReadRule::Decoder) << row.Block;
    }
}
