// Decoder keys of the SMS and output options, inputs 5 to 8, the SMS format,
// the input expander and the three dynamic control points.
#include "keys_fixture.h"

namespace {

using Outputs = KeysTest;

TEST_F(Outputs, SmsAndOutputOptionsTakeTheirCharacters)
{
    RunCases({
        {"NOSENDSMS=1,1;", {"NOSMS+", "NOSMSLEVEL#1"}},
        {"NOSENDSMS=1,0;", {"NOSMS+", "NOSMSLEVEL#0"}},
        {"NOSENDSMS=0,1;NOSENDSMS=1;", {"NOSMS-", "NOSMSLEVEL#1"}},
        {"NOSENDSMS=1;", {"NOSMS-", "NOSMSLEVEL#1"}},
        {"NOMOVEOUTSET=1,0,0,1;", {"OFFOut1+", "ONOut1-", "OFFOut2-", "ONOut2+"}},
        {"NOMOVEOUTSET=0,1,1;", {"OFFOut1+", "ONOut2+"}},
        {"SPEEDOUT=1,2;", {"SPEEDOUT1+", "SPEEDOUT2-"}},
        {"RASHFLAGS=1,0,0,0,0,0,0,0;", {"RASHIRWRITE+"}},
        {"RASHFLAGS=0,0,0,0;", {"RASHIRWRITE+"}},
        {"RASHFLAGS=0,1,1,1,1,1,1,1;RASHPERIOD=120;", {"RASHIRWRITE-", "RASHIRPERIOD=120"}},
        {"SMSFORMAT=%LAT %LON;PERIODCOUNT56=60;PERIODCOUNT78=;",
         {"SMSFORMAT=%LAT %LON", "CounterTime56=60", "CounterTime78="}},
    });
}

TEST_F(Outputs, PhoneNumbersAndNamesHonourTheirMarkers)
{
    const std::string erased = "TELSMS6=\xFF\xFF\xFF;TELSMS5=\xFF\xFF;";
    RunCases({
        {"TELSMS5=+7900;TELSMS6=+7901;INALIAS5=Door;", {"TelNum5=+7900", "TelNum6=+7901", "INALIAS5=Door"}},
        {"TELSMS6=(null);TELSMS5=(null);", {"TelNum6=", "TelNum5="}},
        // Erased memory empties inputs 6 to 8 only; input 5's text is shown as
        // it comes, through the code page.
        {erased, {"TelNum6=", "TelNum5=яя"}},
        {"TELSMS8=\xFF;INALIAS8=(null);INALIAS7=\xC2\xF5\xEE\xE4;", {"TelNum8=", "INALIAS8=Input 8", "INALIAS7=Вход"}},
    });
}

TEST_F(Outputs, InputsFiveToEightKeepAnAnalogInputsMode)
{
    Tick("AnalogWrite5", true);
    Tick("FREQ6", true);
    RunCases({
        {"INPFLAGS5=1,0,0,0,X,0;", {"InputBox5#1", "GPRS5-", "AnalogWrite5+", "RadioButton5-"}},
        // A ticked flag's click selects "Простой" before the mode field is read.
        {"INPFLAGS5=1,1,0,0,X,0;", {"GPRS5+", "SMS5-", "AnalogWrite5-", "RadioButton5+"}},
        {"INPFLAGS6=1,1,0,0,X,0;", {"RadioButton6+"}},
        {"INPFLAGS7=0,0,0,0,C,1;", {"CheckBox7+", "RS485_7+", "InputBox7#0"}},
        // The frequency mode's click unticks the flags set before it.
        {"INPFLAGS8=1,0,1,1,f,0;", {"FREQ8+", "SMS8-", "Golos8-"}},
        {"INPFLAGS8=1,0,1,1,x,0;", {"RadioButton8+", "SMS8+", "Golos8+"}},
        {"INPFLAGS8=1;", {"RadioButton8+", "SMS8-"}},
        {"INPFLAGS5=0,0,0,0,b,1;", {"CheckBox5+", "RS485_5+"}},
        {"INPFLAGS5=0;", {"RadioButton5+"}},
    });
}

TEST_F(Outputs, DynamicPointsTakeNamesRadiiAndTriggers)
{
    RunCases({
        {"DPALIAS1=(null);DPALIAS2=Yard;DPTELNUM3=(null);", {"DPointName1=DPoint 1", "DPointName2=Yard", "DPointTel3="}},
        {"DPRADIUS1=0;DPRADIUS2=0;DPRADIUS3=abc;", {"DPointRad1=50", "DPointRad2=0", "DPointRad3=50"}},
        {"DPRADIUS1=-3;DPRADIUS2=21234567;DPRADIUS3=-1;", {"DPointRad1=50", "DPointRad2=50", "DPointRad3=50"}},
        {"DPRADIUS1=20000000;DPRADIUS2=1;", {"DPointRad1=20000000", "DPointRad2=1"}},
        {"DPFLAGS2=0,0,0,0,0,0,0,0,60,1,9;",
         {"DPointTime2=60", "DPointset2#1", "DPointclr2#9", "VirtInInDP2#0", "VirtInOutDP2#0"}},
        // Output 2 on entry of point 1 ends in the point's digit.
        {"DPFLAGS1=0,0,1,0,0,0,0,1,5,0,12,6,3;",
         {"DPointInOut1-", "DPointInOut21+", "DPointOutSMS1+", "DPointTime1=5", "DPointset1#0", "DPointclr1#12",
          "VirtInInDP1#6", "VirtInOutDP1#3"}},
        {"DPFLAGS1=1,1,1,1,1,1,1,1,7,13,-1,7,-4;",
         {"DPointInOut1+", "DPointset1#-1", "DPointclr1#-1", "VirtInInDP1#0", "VirtInOutDP1#-1"}},
        {"DPFLAGS1=0,0,0,0,0,0,0,0,9,1;", {"DPointInOut1+", "DPointTime1=7"}},
    });
}

} // namespace
