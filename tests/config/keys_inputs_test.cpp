// Decoder keys of inputs 1 to 4, the analog inputs, the CAN mode and speeds
// among them, and the three static control points.
#include "keys_fixture.h"

namespace {

using Inputs = KeysTest;

TEST_F(Inputs, InputFlagsSetLevelSendsModeAndBus)
{
    RunCases({
        // The flags are set before the mode, and ticking a counter, special
        // sensor or frequency mode runs its click, which unticks the flags.
        {"INPFLAGS2=1,0,1,0,F,1,0,0,0;", {"InputBox2#1", "GPRS2-", "SMS2-", "Golos2-", "FREQ2+", "RS485_2+"}},
        {"INPFLAGS3=0;", {"InputBox3#0", "GPRS3-", "SMS3-", "Golos3-", "RadioButton3+", "RS485_3-"}},
        {"INPFLAGS1=-5,1,1,1,b,0;", {"InputBox1#0", "GPRS1-", "SMS1-", "Golos1-", "CheckBox1+", "RS485_1-"}},
        {"INPFLAGS1=2,0,0,0,c,7;", {"InputBox1#1", "TempBox1+", "CheckBox1-", "RS485_1+"}},
        // An empty mode field reads its separator; a record cut short reads zeros.
        {"INPFLAGS4=1,1,1,1,,1;", {"InputBox4#1", "GPRS4+", "SMS4+", "Golos4+", "RadioButton4+", "RS485_4+"}},
        {"INPFLAGS4= 3,x;", {"InputBox4#1", "GPRS4-", "RadioButton4+", "RS485_4-"}},
    });
}

TEST_F(Inputs, AnalogInputsTakeTheirLettersLevelsAndThresholds)
{
    Tick("AnalogWrite1", true);
    Select("AnalogMethod", 1);
    RunCases({
        {"MODEAD1=x;MODEANALOG=;", {"AnalogWrite1+", "AnalogMethod#1"}},
        {"MODEAD1=a;MODEAD2=D;MODEANALOG=v;", {"AnalogWrite1-", "AnalogWrite2+", "AnalogMethod#0"}},
        {"MODEAD1=1;MODEAD2=0;MODEANALOG=F;", {"AnalogWrite1+", "AnalogWrite2-", "AnalogMethod#1"}},
        {"ALEVEL1=512;ALEVEL2=;", {"Ain1=512", "Ain2="}},
        {"PERIODUSR1=63;PERIODUSR2=62;", {"Usr1=16", "Usr2=62"}},
        {"POROG1=1023;POROG2=2000;", {"Porog1=732", "Porog2=257"}},
        // The spin edits keep their ranges (100..1000 and 50..1000).
        {"POROG1=1022;POROG2=7;", {"Porog1=1000", "Porog2=50"}},
        {"POROG1=abc;POROG2=;", {"Porog1=1000", "Porog2=50"}},
        {"EGTSOLDGOST=1;", {"EGTSOLDGOST+"}},
        {"EGTSOLDGOST=2;", {"EGTSOLDGOST-"}},
        {"BLEADVMASK=t;", {"BLEADVMASK+"}},
        {"BLEADVMASK=T;", {"BLEADVMASK-"}},
        {"BLEADVMASK=t;", {"BLEADVMASK+"}},
        {"BLEADVMASK=1;", {"BLEADVMASK-"}},
    });
}

TEST_F(Inputs, CanModeAndSpeedsRunTheirHandlers)
{
    Set("CAN1SPEED", "250000");
    RunCases({
        {"TUNECAN=0;", {"CanSimpleCheck+"}, {"CanSimpleCheckClick"}},
        {"TUNECAN=C;", {"CANCAREnable+"}, {"CANCAREnableClick"}},
        {"TUNECAN=y;", {"CanTuneCheck+"}, {"CanTuneCheckClick"}},
        {"TUNECAN=;", {"CanTuneCheck+"}},
        {"CANSPEED=250;", {"CANSPEED#2", "CAN2SPEED=250000"}, {"CANSPEEDChange"}},
        {"CANSPEED=500,125000;", {"CANSPEED#3", "CAN2SPEED=125000"}, {"CANSPEEDChange"}},
        {"CANSPEED=333,0;", {"CANSPEED#2", "CAN2SPEED=0"}, {"CANSPEEDChange"}},
        {"CANSPEED=fast;", {"CANSPEED#2", "CAN2SPEED=250000"}, {"CANSPEEDChange"}},
        {"CANSPEED=100;CANIRMASPEED=1000;", {"CANSPEED#0", "CANIRMASPEED#4"}, {"CANSPEEDChange"}},
        // Without a second speed the second bus takes the first bus's new speed.
        {"CANSPEED=500;", {"CANSPEED#3", "CAN1SPEED#3", "CAN2SPEED=500000"}, {"CANSPEEDChange"}},
        {"CANIRMASPEED=x;", {"CANIRMASPEED#1"}},
    });
}

TEST_F(Inputs, ControlPointsTakeNamesRadiiPositionsAndActions)
{
    Set("Point2Name", "Depot");
    RunCases({
        {"CPALIAS1=(null);CPALIAS3=Gate;", {"Point1Name=Point 1", "Point3Name=Gate"}},
        {"CPTELNUM2=(null);", {"Point2Tel=", "Point2Name=Depot"}},
        {"CPTELNUM1=+79001234567;", {"Point1Tel=+79001234567"}},
        {"RADIUS1=20000001;RADIUS2=20000000;RADIUS3=abc;", {"Point1Rad=50", "Point2Rad=20000000", "Point3Rad=abc"}},
        {"CONTROLPOINT1=554612345,N,373012345,E;",
         {"Point1NS#0", "Point1Latd=55", "Point1Latm=46", "Point1Latmm=12345", "Point1EW#0", "Point1Lond=37",
          "Point1Lonm=30", "Point1Lonmm=12345"}},
        {"CONTROLPOINT3=100001,s,1800000007,w;",
         {"Point3NS#1", "Point3Latd=0", "Point3Latm=1", "Point3Latmm=00001", "Point3EW#1", "Point3Lond=180",
          "Point3Lonm=0", "Point3Lonmm=00007"}},
        // A longitude beyond 2^31 is read as the unsigned number it is.
        {"CONTROLPOINT2=-1,N,0,E;", {"Point2Latd=429", "Point2Latm=49", "Point2Latmm=67295"}},
        {"CONTROLPOINT2=554612345,N,373012345;", {"Point2Latd=429"}},
        {"CONTROLFLAGS1=1,0,0,0,1,0,0,1,30;",
         {"Point1InOut+", "Point1OutOut-", "Point1InOut2-", "Point1OutOut2-", "Point1InGPRS+", "Point1OutGPRS-",
          "Point1InSMS-", "Point1OutSMS+", "PointTime1=30", "VirtInInCP1#0", "VirtInOutCP1#0"}},
        {"CONTROLFLAGS2=0,1,1,0,0,1,1,0,5,6,2;",
         {"Point2OutOut+", "Point2InOut2+", "PointTime2=5", "VirtInInCP2#6", "VirtInOutCP2#2"}},
        {"CONTROLFLAGS2=0,0,0,0,0,0,0,0,9,7,-1;", {"PointTime2=9", "VirtInInCP2#0", "VirtInOutCP2#-1"}},
        {"CONTROLFLAGS2=1,1,1,1,1,1,1,1;", {"Point2InOut-", "PointTime2=9"}},
    });
}

} // namespace
