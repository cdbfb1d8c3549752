// Decoder keys of the modem identifiers, the eight events, the frequency and
// high-impedance inputs, the roaming APN, the domains, the vehicle profile,
// the RS-485 speed and the passenger counter.
#include "keys_fixture.h"
#include "common/russianlocale.h"

namespace {

using Events = KeysTest;

// (null) has no single meaning here: the modem identifiers turn into N/A, phone numbers are
// emptied, and event names take a default of their own, such as CANRpm for event 1, RPM2 for event
// 8 and nothing for event 6.
TEST_F(Events, IdentifiersAndEventTextsHonourTheirDefaults)
{
    RunCases({
        {"IRIDIUMIMEI=(null);GONETSATNUM=(null);", {"IRIDIUMIMEI=N/A", "GONETSATNUM=N/A"}},
        {"IRIDIUMIMEI=300234010123450;GONETSATNUM=17;", {"IRIDIUMIMEI=300234010123450", "GONETSATNUM=17"}},
        {"EVENTALIAS6=(null);EVENTALIAS1=(null);EVENTALIAS8=(null);EVENTALIAS4=Brake;",
         {"EVENT_ALIAS6=", "EVENT_ALIAS1=CANRpm", "EVENT_ALIAS8=RPM2", "EVENT_ALIAS4=Brake"}},
        {"EVENTTELNUM3=(null);EVENTTELNUM7=+7900;", {"EVENT_TELNUM3=", "EVENT_TELNUM7=+7900"}},
    });
}

TEST_F(Events, EventFlagsGoInTheDecodersOrderAndOnlyTheDrivingEventLogs)
{
    RunCases({
        {"EVENTFLAGS2=1,0,1,0,1,0;EVENTFLAGS5=0,1,0,1,0,1;",
         {"EVENT_PLUS2+", "EVENT_MINUS2-", "SEND_GPRS2+", "SEND_SMS2-", "SEND_GOLOS2+", "WRITE_POINT2-",
          "EVENT_PLUS5-", "EVENT_MINUS5+", "WRITE_POINT5+"}},
    });
    // The count is taken after the first decode, so only lines added by the short records below
    // matter.
    const int before = LogLines();
    Decode("EVENTFLAGS7=1,1,1,1,1;");
    EXPECT_EQ(LogLines(), before);
    // The first field was 1, so an unticked box shows that a five-field record is dropped whole
    // and not applied up to its end.
    ExpectShows({"EVENT_PLUS7-"}, "five fields");
    Decode("EVENTFLAGS6=1,1,1,1,1;");
    ASSERT_EQ(LogLines(), before + 1);
    EXPECT_EQ(LastLog(), "!EVENTFLAGS6=1,1,1,1,1");
    ExpectShows({"EVENT_PLUS6-"}, "five fields");
    // Ten fields are accepted as well as six: the first six set the boxes, and the log does not
    // grow.
    Decode("EVENTFLAGS6=1,1,1,1,1,1,0,0,0,0;");
    EXPECT_EQ(LogLines(), before + 1);
    ExpectShows({"EVENT_PLUS6+", "WRITE_POINT6+"}, "six fields");
}

// Which event's boxes the decoder sets first shows in the order their click
// handlers see them: event 5 (the high-impedance input) comes before event 2.
TEST_F(Events, EventFiveIsDecodedBeforeEventTwo)
{
    QStringList order;
    for (const char* name : {"EVENT_PLUS2", "EVENT_PLUS5"})
        QObject::connect(form->FindControl<TCheckBox>(name), &QCheckBox::toggled,
                         [&order, name](bool) { order << name; });
    // Event 2 stands first in the text, so the expected order can only come from the decoder. Each
    // box starts unticked and is ticked once, which gives one toggled signal per name.
    Decode("EVENTFLAGS2=1,0,0,0,0,0;EVENTFLAGS5=1,0,0,0,0,0;");
    EXPECT_EQ(order, (QStringList{"EVENT_PLUS5", "EVENT_PLUS2"}));
}

// A FREQCONF record needs all ten fields: the one with nine leaves 60 and 1.5 from the case
// before. A period of -1 wraps to 4294967295, which is 2^32 - 1. In VOCONF the letter's case
// counts, as c selects VOA and C selects VOC, and a record without a period changes nothing.
TEST_F(Events, FrequencyAndHighImpedanceInputs)
{
    // Russian writes decimals with a comma, so this proves that Coeff keeps its dot whatever the
    // locale.
    TScopedRussianLocale russian;
    RunCases({
        {"FREQCONF=60,10,1.5,3000,9000,1,0,5000,0,1;",
         {"FreqPeriod=60", "FreqUsr=10", "Coeff=1.5", "AdaptivePorog=3000", "FreqPorog1=9000", "Out1Porog1+",
          "Out2Porog1-", "FreqPorog2=5000", "Out1Porog2-", "Out2Porog2+"}},
        {"FREQCONF=1,1,2,1,1,1,1,1,1;", {"FreqPeriod=60", "Coeff=1.5", "Out2Porog1-"}},
        {"FREQCONF=-1,0,0.000125,0,0,0,0,0,0,0;", {"FreqPeriod=4294967295", "Coeff=0.000125", "Out1Porog1-"}},
        {"VOCONF=F,120;", {"VOF+", "VOPERIOD=120"}},
        {"VOCONF=c,120;", {"VOA+"}},
        {"VOCONF=C,-1;", {"VOC+", "VOPERIOD=4294967295"}},
        {"VOCONF=F;", {"VOC+"}},
    });
}

// The box stays off only while all three parts equal the home values, so px against pw is enough
// to tick it. A part without its quotes or cut off before the closing one reads as empty.
TEST_F(Events, RoamingApnTicksItsBoxWhenItDiffersFromHome)
{
    Set("Apn", "internet");
    Set("User", "gdata");
    Set("Password", "pw");
    RunCases({
        {R"x(APNROAMING="internet","gdata","pw";)x", {"RoamApn=internet", "RoamUser=gdata", "RoamPassword=pw", "RoamApnBox-"}},
        {R"x(APNROAMING="internet","gdata","px";)x", {"RoamPassword=px", "RoamApnBox+"}},
        {R"x(APNROAMING="roam","(null)","(null)";)x", {"RoamApn=roam", "RoamUser=", "RoamPassword=", "RoamApnBox+"}},
        {R"x(APNROAMING="internet","gdata)x", {"RoamApn=internet", "RoamUser=gdata", "RoamPassword=", "RoamApnBox+"}},
        {"APNROAMING=internet;", {"RoamApn=", "RoamUser=", "RoamPassword=", "RoamApnBox+"}},
    });
    // Parts longer than their edits are cut to the edits' lengths.
    const std::string apn(60, 'a');
    const std::string user(40, 'u');
    Decode("APNROAMING=\"" + apn + "\",\"" + user + "\",\"" + user + "\";");
    ExpectShows({"RoamApn=" + apn.substr(0, 50), "RoamUser=" + user.substr(0, 30), "RoamPassword=" + user.substr(0, 30)},
                "long parts");
    // With the home values emptied too, an empty record equals them, and the box goes off again.
    Set("Apn", "");
    Set("User", "");
    Set("Password", "");
    Decode("APNROAMING=;");
    ExpectShows({"RoamApnBox-"}, "all empty");
}

// A value that starts with the byte FF counts as erased even when text follows, as in
// PARALLELDOMAIN. Erased numbers become 0, but the speed falls back to 19200; an empty speed is
// shown empty. The speed's handler runs in all four cases.
TEST_F(Events, DomainsSpeedAndPassengerCounterHonourBothMarkers)
{
    RunCases({
        {"MAINDOMAIN=a.example;MODEM2MAINDOMAIN=b.example;RESDOMAIN=c.example;MODEM2RESDOMAIN=d.example;"
         "PARALLELDOMAIN=e.example;PPADDR=1,2;PPPERIOD=60;",
         {"DOMAIN=a.example", "MODEM2MAINDOMAIN=b.example", "RESDOMAIN=c.example", "MODEM2RESDOMAIN=d.example",
          "PARALLELDOMAIN=e.example", "ucPPAddrs=1,2", "PeriodWritePP=60"}},
        {"MAINDOMAIN=(null);MODEM2MAINDOMAIN=\xFF\xFF;RESDOMAIN=\xFF;MODEM2RESDOMAIN=(null);PARALLELDOMAIN=\xFFx;"
         "PPADDR=\xFF;PPPERIOD=(null);",
         {"DOMAIN=", "MODEM2MAINDOMAIN=", "RESDOMAIN=", "MODEM2RESDOMAIN=", "PARALLELDOMAIN=", "ucPPAddrs=0",
          "PeriodWritePP=0"}},
        {"485SPEED=(null);", {"speed485=19200"}, {"speed485Change"}},
        {"485SPEED=9600;", {"speed485=9600"}, {"speed485Change"}},
        {"485SPEED=\xFF\xFF;", {"speed485=19200"}, {"speed485Change"}},
        {"485SPEED=;", {"speed485="}, {"speed485Change"}},
    });
}

TEST_F(Events, VehicleProfileLinesStayWholeRecords)
{
    TListBox* list = form->FindControl<TListBox>("CANCAR");
    ASSERT_TRUE(list);
    // Emptied first, so that the exact comparisons below see only decoded lines.
    list->Items().Clear();
    Decode("CANCAR1=A,1;CANCAR2=B,2;");
    EXPECT_EQ(list->Items().ToStringList(), (QStringList{"CANCAR1=A,1;", "CANCAR2=B,2;"}));
    // A key already in the list has its line replaced in place, so CANCAR2 does not appear twice.
    Decode("CANCAR2=C;");
    EXPECT_EQ(list->Items().ToStringList(), (QStringList{"CANCAR1=A,1;", "CANCAR2=C;"}));
    // A line whose predecessors are missing is kept at the end.
    Decode("CANCAR7=G;CANCAR5=E;");
    // The text gives 7 before 5, yet 5 is listed first: the order of the text does not decide the
    // order of the list.
    EXPECT_EQ(list->Items().ToStringList(), (QStringList{"CANCAR1=A,1;", "CANCAR2=C;", "CANCAR5=E;", "CANCAR7=G;"}));
}

} // namespace
