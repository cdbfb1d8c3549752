// Decoder keys of the speed and acceleration thresholds, the fuel-level
// sensors, the CAN identifier lists, data grouping, the 1-Wire sensors and
// keys, roaming and the receiver mode.
#include "pages/composer.h"
#include "keys_fixture.h"
#include "common/russianlocale.h"

namespace {

using Buses = KeysTest;

// In the expected lists "+" means ticked, "-" unticked, and "name=text" the text shown. The rows
// run in order on one form, so a rejected record is expected to show what an earlier row left.
TEST_F(Buses, ThresholdsFallBackToTheirDefaults)
{
    // A decimal comma on the desktop changes nothing in the records.
    TScopedRussianLocale russian;
    // The speed limit accepts 5 itself, but 4.9 and unreadable text give 360.0. For acceleration,
    // 0 becomes the smallest value 0.10, while an empty field gives 10.00. Flags other than zero
    // tick their box, as the 2 does. "SPEEDFLAGS=0,1" is one field short, so the boxes keep the
    // state set by "1,0,7".
    RunCases({
        {"SPEEDPOROG=4.9;", {"SpeedLimit=360.0"}},
        {"SPEEDPOROG=90;", {"SpeedLimit=90.0"}},
        {"SPEEDPOROG=abc;", {"SpeedLimit=360.0"}},
        {"SPEEDPOROG=5;", {"SpeedLimit=5.0"}},
        {"ACCELPOROG=0;", {"AccelLimit=0.10"}},
        {"ACCELPOROG=0.35;", {"AccelLimit=0.35"}},
        {"ACCELPOROG=0.1;", {"AccelLimit=0.10"}},
        {"ACCELPOROG=;", {"AccelLimit=10.00"}},
        {"SPEEDFLAGS=1,0,7;ACCELFLAGS=0,2,0;",
         {"SpeedLiminOut1+", "SpeedLimitOut2-", "AccelLimitOut1-", "AccelLimitOut2+"}},
        {"SPEEDFLAGS=0,1;ACCELFLAGS=;", {"SpeedLiminOut1+", "SpeedLimitOut2-", "AccelLimitOut2+"}},
    });
}

TEST_F(Buses, FuelSensorsTakeAddressesAndPeriods)
{
    // Sensors 3 and 4 get addresses beforehand to show that 255 and -1 untick a sensor but leave
    // its address text alone.
    Set("LLSAddr3", "33");
    Set("LLSAddr4", "44");
    // The second LLSADDR and BLEADDR records hold seven of eight fields and change nothing. The
    // two periods have different upper limits: 3600 passes in the first, while 600 in the second
    // becomes 0 and 254 passes. In BLEADDR, -1 shows as 0, but -2 is shown unsigned, as 2^32 - 2 =
    // 4294967294.
    RunCases({
        {"LLSADDR=1,2,255,-1,5,6,7,8;",
         {"LLS1+", "LLSAddr1=1", "LLS2+", "LLS3-", "LLSAddr3=33", "LLS4-", "LLSAddr4=44", "LLS5+", "LLSAddr8=8"}},
        {"LLSADDR=0,254,1,1,1,1,1;", {"LLS1+", "LLSAddr1=1", "LLS3-"}},
        {"LLSPERIOD=600,600;", {"LLSPeriod1234=600", "LLSPeriod5678=0"}},
        {"LLSPERIOD=3600,254;", {"LLSPeriod1234=3600", "LLSPeriod5678=254"}},
        {"LLSPERIOD=3601,-1;", {"LLSPeriod1234=0", "LLSPeriod5678=0"}},
        {"LLSPERIOD=60;", {"LLSPeriod1234=0"}},
        {"BLEADDR=-1,-2,0,1,2,3,4,5;",
         {"BLEADDR1=0", "BLEADDR2=4294967294", "BLEADDR3=0", "BLEADDR4=1", "BLEADDR8=5"}},
        {"BLEADDR=9,9,9,9,9,9,9;", {"BLEADDR1=0"}},
    });
}

TEST_F(Buses, CanIdentifierListsShowEightDigitsAndTheirUnsetMarkers)
{
    // FFFFFFFF leaves the cell empty in these lists, but zero depends on the key: CANCOMMON and
    // CANWEIGHT print 00000000, whereas CANNEW and CANNOVA show nothing. Records one field short
    // leave the earlier values. CANADD holds pairs of identifier and shift; an unset identifier
    // blanks its shift too, and shifts outside 0 to 2 are brought to the nearer end, so 5 becomes
    // 2 and -3 becomes 0.
    RunCases({
        {"CANCOMMON=18FEF100,1,FFFFFFFF,0,A,B,C,D;",
         {"CAN1=18FEF100", "CAN2=00000001", "CAN3=", "CAN4=00000000", "CAN8=0000000D"}},
        {"CANCOMMON=1,2,3,4,5,6,7;", {"CAN1=18FEF100"}},
        {"CANFUEL=1,2,3,4,5,FFFFFFFF;", {"FuelGrid:0:1=00000001", "FuelGrid:0:5=00000005", "FuelGrid:0:6="}},
        {"CANNEW=0,FEE5,FFFFFFFF,3,4;",
         {"CAN102=", "CAN103=0000FEE5", "CAN104=", "CAN105=00000003", "CAN106=00000004"}},
        {"CANNEW=1,2,3,4;", {"CAN102="}},
        {"CANNOVA=1,0,2,3,4,5;", {"CANISOBUS=00000001", "CANADBLUE=", "TYREPRESSID=00000002", "CANTACHOGRAPH=00000003"}},
        {"CANWEIGHT=0,1,2,3,4,5,6,7,8,FFFFFFFF;", {"AxisGrid:0:0=00000000", "AxisGrid:0:8=00000008", "AxisGrid:0:9="}},
        {"CANWEIGHT=9,9,9,9,9,9,9,9,9;", {"AxisGrid:0:0=00000000"}},
        {"CANADD=18FEF100,1,FFFFFFFF,2,ABC,5,1,-3;",
         {"CANADD1=18FEF100", "CANSHIFT1=1", "CANADD2=", "CANSHIFT2=", "CANADD3=00000ABC", "CANSHIFT3=2",
          "CANADD4=00000001", "CANSHIFT4=0"}},
        {"CANADD=1,1,1,1,1,1,1;", {"CANADD1=18FEF100"}},
        {"CANPERIOD=30;", {"CanPeriod=30"}},
    });
}

TEST_F(Buses, CompactChoosesRecordKindsInOrderOfTheirNumbers)
{
    TListBox* offered = form->FindControl<TListBox>("ListBox1");
    TListBox* chosen = form->FindControl<TListBox>("ListBox2");
    ASSERT_TRUE(offered && chosen);
    // Some of the kinds the page offers, in their ascending order.
    offered->Items().Assign({" 1 Аналоговые данные", " 2 Дискретные входы", " 3 Счётчики", "36 CAN", "63 Eco Driving"});
    // The count and the first caption are taken before decoding, because decoding moves items out
    // of the offered list.
    const int all = offered->Items().Count();
    const QString first = offered->Items()[0];
    // The record names 36 before 1, yet the chosen list must follow the offered order. 0 and 99
    // match no offered kind and are skipped, so two of the five items move and three remain.
    EXPECT_EQ(Decode("COMPACT=36,1,0,99;"), QStringList{"RecordsCleanClick"});
    ASSERT_EQ(chosen->Items().Count(), 2);
    EXPECT_TRUE(chosen->Items()[0].startsWith(first));
    // The kind is read from the number that starts the caption, "36 CAN" giving 36.
    EXPECT_EQ(ScanIntField(chosen->Items()[1], 0), 36);
    EXPECT_EQ(offered->Items().Count(), all - 2);
    ExpectShows({"NumberSelected=2"}, "COMPACT");
    // The clean button's handler empties the chosen list; here it is emptied
    // by hand, as the handler will, and an empty record refreshes the count.
    chosen->Items().Clear();
    EXPECT_EQ(Decode("COMPACT=;"), QStringList{"RecordsCleanClick"});
    ExpectShows({"NumberSelected=0"}, "COMPACT=;");
}

TEST_F(Buses, OneWireAddressesTickTheirBoxes)
{
    // Zero and twelve F digits both mean no address: the text is emptied and the box unticked.
    // Shorter addresses are padded to twelve digits, while longer ones stay whole, so
    // 1FFFFFFFFFFFF with its thirteen digits is a real address. IBUTTOUT and ONLYTEMP accept a
    // capital Y but not y. An empty ONLYTEMP keeps the tick, and an unreadable TEMPPERIOD keeps
    // 120. The third list names the handlers the record must run.
    RunCases({
        {"TEMPADDR=0,FFFFFFFFFFFF,1,28FF1234567890AB,5,6,7,8;",
         {"temper1id=", "temper1ch-", "temper2id=", "temper2ch-", "temper3id=000000000001", "temper3ch+",
          "temper4id=28FF1234567890AB", "temper8id=000000000008", "temper8ch+"}},
        {"TEMPADDR=1,2,3;", {"temper1id="}},
        {"IBUTTADDR=1FFFFFFFFFFFF,0,ABC,FFFFFFFFFFFF;",
         {"IBUTTID1=1FFFFFFFFFFFF", "iButton1ch+", "IBUTTID2=", "iButton2ch-", "IBUTTID3=000000000ABC", "IBUTTID4="}},
        {"IBUTTOUT=Y,y;", {"IBUTTOUT1+", "IBUTTOUT2-"}},
        {"IBUTTOUT=N;", {"IBUTTOUT1+"}},
        {"IBUTTMODE=1,1;", {"ButtonConstant+", "CHIBUTTOUT1+"}},
        {"IBUTTMODE=3,2;", {"ButtonCARD+", "CHIBUTTOUT2+"}},
        {"IBUTTMODE=2,0;", {"ButtonSwitching+", "CHIBUTTOUT1+"}},
        {"IBUTTMODE=2;", {"ButtonSwitching+", "CHIBUTTOUT1+"}},
        {"TEMPPERIOD=120;", {"TEMPERPERIOD=120"}, {"TEMPERPERIODChange"}},
        {"TEMPPERIOD=x;", {"TEMPERPERIOD=120"}},
        {"ONLYTEMP=Y;", {"OnlyTemp+"}},
        {"ONLYTEMP=;", {"OnlyTemp+"}},
        {"ONLYTEMP=y;", {"OnlyTemp-"}},
    });
}

TEST_F(Buses, RoamingAndReceiverModes)
{
    // An empty field means different things here: it ticks ROAMINGMODE, which the N and R rows
    // then switch off and on again, but it unticks RPMFILTER.
    RunCases({
        {"PERIODROAMING=600;", {"Edit3=600"}},
        {"ROAMINGMODE=;", {"ROAMINGMODE+"}},
        {"ROAMINGMODE=N;", {"ROAMINGMODE-"}},
        {"ROAMINGMODE=R;", {"ROAMINGMODE+"}},
        {"RPMFILTER=3;", {"RPMFILTER+"}},
        {"RPMFILTER=;", {"RPMFILTER-"}},
    });
    struct Mode {
        const char* Value;
        const char* Receiver;
        const char* Constellation;
    };
    // Modes 1 to 4 choose the external receiver and 5 to 7 the inner one. Numbers outside that
    // range, here 0, 9 and -2, give the same pair as 7.
    for (const Mode& m : {Mode{"1", "OUT485GPS", "GLONASSPrior"}, Mode{"2", "OUT485GPS", "GPSPrior"},
                          Mode{"3", "OUT485GPS", "GLONASSOnly"}, Mode{"4", "OUT485GPS", "GPSOnly"},
                          Mode{"5", "INNERGPS", "GPSPrior"}, Mode{"6", "INNERGPS", "GLONASSOnly"},
                          Mode{"7", "INNERGPS", "GPSOnly"}, Mode{"0", "INNERGPS", "GPSOnly"},
                          Mode{"9", "INNERGPS", "GPSOnly"}, Mode{"-2", "INNERGPS", "GPSOnly"}}) {
        Decode(std::string("GLONASSMODE=") + m.Value + ";");
        ExpectShows({std::string(m.Receiver) + "+", std::string(m.Constellation) + "+"}, m.Value);
    }
    // Mode 1 is set first because its pair differs from the one the loop ended on. Had the
    // unreadable value been taken as an out-of-range number, the form would show INNERGPS and
    // GPSOnly.
    Decode("GLONASSMODE=1;GLONASSMODE=x;");
    Decode("GLONASSMODE=x;");
    ExpectShows({"OUT485GPS+", "GLONASSPrior+"}, "unreadable mode");
}

} // namespace
