// Whole texts of the servers, Iridium, options, second SIM, CAN tuning and
// camera keys decoded into a fresh window: one rich text with every key and
// one with every key at a boundary or odd value, each compared with a
// reviewed golden file of what it changed (the window's snapshot lines that
// differ). ZD_UPDATE_GOLDEN=1 rewrites the files; a changed file is reviewed
// before it is committed.
#include "config/keys_servers_fixture.h"

#include "config/decoderkeys_form.h"
#include "core/link/exchange.h"
#include "common/goldenfile.h"


namespace {

// Runs long key texts through the decoder and pins down what they do to a form window. The tests
// assemble a text with Join, Numbers and Iridium, and Decode applies it between two snapshots and
// returns the handlers that ran followed by the changed lines. ExpectGolden then compares these
// lines with a file under the test source directory. The test of failing records needs no file, as
// it expects no handler and no difference. ParameterLockMask is not part of the window, so the
// tests set and check it apart from the snapshots.
void ExpectGolden(const char* name, const QStringList& lines)
{
    ExpectGoldenFile(QStringLiteral(ZD_TEST_SOURCE_DIR "/golden/") + QString::fromUtf8(name), lines);
}

// The window without the log.
QStringList Snapshot(const TGpsConfForm& form)
{
    QStringList lines = FormSnapshot(form);
    // Both prefixes end with the dot that follows the control's name, so a control whose name
    // merely starts the same way stays in the snapshot.
    lines.removeIf([](const QString& l) {
        return l.startsWith(QLatin1String("HistoryMemo.")) || l.startsWith(QLatin1String("StatusBar."));
    });
    return lines;
}

// Ends each record with CR LF, the last one included: {"A=1;", "B=2;"} becomes "A=1;\r\nB=2;\r\n".
// The semicolon belongs to the record, so a caller can leave it out to test an unfinished one.
std::string Join(std::initializer_list<std::string> records)
{
    std::string text;
    for (const std::string& r : records)
        text += r + "\r\n";
    return text;
}

// Builds a list of count items from the numbers step, 2*step and so on. The format must take
// exactly one int; the rest of it is copied into each item, as in "18FE%02X,7". Numbers("%X", 28,
// ",", 3) gives 3,6,9,C and ends with 54, which is 84 in hexadecimal.
std::string Numbers(const char* format, int count, const char* separator, int step = 1)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += (i ? separator : "") + Format(format, (i + 1) * step);
    return out;
}

// The Iridium record of words W0 to W10 (sent complemented) and 22 fillers.
std::string Iridium(std::initializer_list<uint64_t> words)
{
    // No semicolon is added, so the caller appends it or cuts the record short. At least one word
    // is needed, because the fillers bring their own leading comma.
    std::string text = "IRIDIUMCONF=";
    int i = 0;
    // The complement turns a word of all ones into 0 and a zero word into sixteen F digits. The
    // counter picks the format without a comma for the first word and then tells the filler loop
    // where to go on, so the record has 33 numbers however few words are given.
    for (uint64_t w : words)
        text += Format(i++ ? ",%llX" : "%llX", static_cast<unsigned long long>(~w));
    for (; i < 33; ++i)
        text += ",0";
    return text;
}

class ServerKeysGolden : public DecoderKeysTest {
protected:
    // The base SetUp has to run first, since the caption is set on the form right after it. The
    // fixed serial number keeps the terminal identifier repeatable, as TID falls back on this
    // caption when its value is no number.
    void SetUp() override
    {
        DecoderKeysTest::SetUp();
        form->SerNum->SetCaption(QStringLiteral("1234567"));
    }

    // What the text changed in the window, after the handlers it ran.
    QStringList Decode(const std::string& text)
    {
        // Must be taken before Apply. The difference then holds both what the keys wrote and what
        // the handlers changed in response.
        const QStringList before = Snapshot(*form);
        const QString ran = Apply(text);
        // This line is written even when no handler ran, so a text without effect still gives one
        // line to compare.
        QStringList out{QStringLiteral("# handlers: ") + ran};
        const QString diff = SnapshotDiff(before, Snapshot(*form));
        // Skipping empty parts keeps a line break at the end of the difference from adding a blank
        // line to the result.
        if (!diff.isEmpty())
            out << diff.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return out;
    }

    // The Iridium send times are minutes in UTC but are shown as local time, so without a fixed
    // zone the result would depend on the machine. As a member it is in force before SetUp runs
    // and lasts through the test.
    TScopedTimeZone zone;
};

TEST_F(ServerKeysGolden, EveryKeyOfARichText)
{
    // Shifted left by 20 it fills word W0 above its fields, leaving the period 300 in bits 8 to 19
    // and the two output nibbles below it.
    const uint64_t all = ~0ull;
    // The lists have their full length here, such as 28 Modbus commands, 48 CANCON pairs and 16
    // SIM priorities. FailedRecordsChangeNothing uses the same keys with one item fewer, so a
    // change of a required length touches both texts.
    const std::string text = Join({
        "PERIODWR=60;",
        "MODBUSCOMMANDS=" + Numbers("%X", 28, ",", 3) + ";",
        "CAMERAPERIOD=1800;",
        "RFIDMASK=FF00;",
        "PERIODCOUNT12=600;",
        "PERIODCOUNT34=900;",
        "PERIODANALOG=120;",
        "PERIODSEND=30;",
        "MODEM2PERIODSEND=90;",
        "PORT=2225;",
        "MODEM2PORT=2226;",
        "PASSWORD=12345678;",
        "ALIAS=\xC0\xE2\xF2\xEE\xE1\xF3\xF1 12;",
        "WIFISSID=depot;",
        "WIFIKEY=secret99;",
        "WIFIPERIODSEND=15;",
        "EELOCK=00000003;",
        "WIFICONF=0,1,1,2,6:192.168.1.10:255.255.255.0:192.168.1.1:8.8.8.8:1;",
        "PIN=0752;",
        "MODEM2PIN=1111;",
        "TID=4242;",
        "APNFULL=\"internet.mts.ru\",\"mts\",\"mts\";",
        "MODEM2APN=\"iot\",\"u2\",\"p2\";",
        "TELSMS1=+79001112233;",
        "TELSMS2=+79001112234;",
        "TELSMS3=+79001112235;",
        "TELSMS4=+79001112236;",
        "INALIAS1=Ign;",
        "INALIAS2=\xC4\xE2\xE5\xF0\xFC;",
        "INALIAS3=Pump;",
        "INALIAS4=Alarm;",
        "MODEWR=A;",
        "MAINTRANSPORT=1;",
        "MODEM2TRANSPORT=2;",
        "SDDEBUG=1,1;",
        "GONETSCONF=1A2B3C,1800,10;",
        Iridium({(all << 20) | (300u << 8) | (1u << 4), (600ull << 16) | 60u, ~(1ull << 1), (1ull << 8) | 30u,
                 ~(1ull << 8), 480ull | (720ull << 12) | (0xFFFull << 24) | (0xFFFull << 36), ~(1ull << 36),
                 0x30321ull, ~(1ull << 9), ~3ull, ~(1ull << 6)}) + ";",
        "TACHOMODE=1;",
        "SENDALL=1,0;",
        "NTRIP=1,caster.example,2101,rover,pw;",
        "MODBUSID=F7;",
        "RS232MODE=1;",
        "RS232SPEED=9600;",
        "PARALLELTRANSPORT=1;",
        "MODE1=S;",
        "MODEWIDE=W;",
        "MODETN=y;",
        "DISTANCE=y;",
        "CANACTIVE=1;",
        "CANALL=1;",
        "LLSWIDE=1;",
        "ZDHIP=1;",
        "SSL=1;",
        "PPIRMA=1;",
        "APCOUT485=1;",
        "HISENSE=1;",
        "P285=1;",
        "FULLONLINE=1;",
        "TELUP1=+79005550001;",
        "TELUP2=+79005550005;",
        "RINGOUT=1;",
        "ONLYBUTTON=1;",
        "TELNUM=+79005550002;",
        "MODEM2TELNUM=+79005550003;",
        "MODEM2DIAL=*99#;",
        "TELAKN=*100#;",
        "RESIP=10.0.0.2;",
        "MODEM2RESIP=10.0.0.3;",
        "PARALLELIP=10.0.0.4;",
        "RESPORT=3000;",
        "MODEM2RESPORT=3001;",
        "PARALLELPORT=3002;",
        "MICAMP=4;",
        "DYNAMP=12;",
        "CANCON=" + Numbers("18FE%02X,7", 48, ":") + ";",
        "MODBUSTEMP1=1,100,0.1:2,200,0.25:3,300,1:4,400,10;",
        "SIM1HOME=25001,25002,0,0,0,0,0,0;",
        "SIM2HOME=25099,0,0,0,0,0,0,-1;",
        "SIM1PRIORITY=" + Numbers("%d", 16, ",", 11) + ";",
        "SIM2PRIORITY=" + Numbers("%d", 16, ",", 7) + ";",
        "SIMSELECTMODE=1;",
        "SIM2PERIODSEND=60;",
        "SIM2PERIODROAMING=21600;",
        "SIM2ROAMINGMODE=R;",
        "SIM2TELNUM=+79005550004;",
        "SIM2PIN=4321;",
        "CANIRMA=1:1,0:2,1:3,0:4,1:5,0:6,1:7,0:8,1:15;",
        "SIM2APNFULL=\"internet\",\"(null)\",\"(null)\";",
        "SIM2APNROAMING=\"roam\",\"r\",\"r\";",
        "CANECONOMY=18FEF2;",
        "MOTION=1,1,1,1,0,5,2;",
        "ALARM=2,1,1,0;",
        "CANTUNEMAIN=" + Numbers("18FEE9%02X,FFFF,8,0.5,-1", 10, ":") + ";",
        "CANTUNECOMMON=" + Numbers("18FEF1%02X,FF,16,0.25,0", 10, ":") + ";",
        "CANTUNEBOOL=" + Numbers("18FEF2%02X,1,3", 16, ":") + ";",
        "CANTUNEOTHER=" + Numbers("18FF00%02X,FFFF,24,2", 10, ":") + ";",
        "TRKADDR=1,2,3;",
        "MVAM=60:10,11;",
        "MVKZ=120:20,21;",
        "IVE50CONF=30,7;",
        "MODBUSFORMAT=2;",
        "DRIVING=0.35,300:0.4,300:0.6,200:0.3,400:0.3,400:1.5,100:1,1;",
        "RS232FORMAT=1;",
        "MODBUSLSPERIOD=60;",
        "MODBUSSENPERIOD=120;",
        "ADAPTIVESENS=50;",
        "STRUNACONF=30:" + Numbers("%X,FFFF", 16, ":") + ";",
        "IGLACONF=30,1:" + Numbers("%X,1", 16, ":") + ";",
        "MODBUSLSA=" + Numbers("%02X,0100", 8, ":") + ";",
        "MODBUSSENCONF=" + Numbers("%02X,0010,2,100", 16, ":") + ";",
        "CAMERACONFIG=300,1,3,60:600,0,10,30;",
    });
    // The text carries EELOCK=00000003. Starting from zero makes a wrongly stored mask visible in
    // the check after decoding, which the window snapshot could not show.
    ParameterLockMask = 0;
    ExpectGolden("keys_servers_can.txt", Decode(text));
    EXPECT_EQ(ParameterLockMask, 0u);
}

TEST_F(ServerKeysGolden, EveryKeyAtABoundaryOrOddValue)
{
    // The values are empty ones, "(null)", 0xFF bytes, negative numbers, numbers too long for 32
    // bits and lists that are too short. A hex escape in a C++ literal swallows following hex
    // digits, so "\xFFkey" works as written while text starting with a digit or a to f would need
    // a split literal.
    const std::string text = Join({
        "PERIODWR=;",
        "MODBUSCOMMANDS=1,2;",
        "CAMERAPERIOD=-1;",
        "RFIDMASK=(null);",
        "PERIODCOUNT12=99999999999;",
        "PERIODCOUNT34=\xFF;",
        "PERIODANALOG=" + std::string(300, '9') + ";",
        "PERIODSEND=0;",
        "MODEM2PERIODSEND=(null);",
        "PORT=-1;",
        "MODEM2PORT=65536;",
        "PASSWORD=(null);",
        "ALIAS=\xFF\xFF;",
        "WIFISSID=(null);",
        "WIFIKEY=\xFFkey;",
        "WIFIPERIODSEND=;",
        "EELOCK=zz;",
        "WIFICONF=1,99;",
        "PIN=\xFF\xFF\xFF\xFF;",
        "MODEM2PIN=123456789;",
        "TID=-1;",
        "APNFULL=\"" + std::string(60, 'a') + "\",\"(null)\";",
        "MODEM2APN=noquotes;",
        "TELSMS1=(null);",
        "TELSMS2=\xFF;",
        "TELSMS3=(null);",
        "TELSMS4=;",
        "INALIAS1=(null);",
        "INALIAS2=(null);",
        "INALIAS3=;",
        "INALIAS4=" + std::string(40, 'x') + ";",
        "MODEWR=x;",
        "MAINTRANSPORT=-3;",
        "MODEM2TRANSPORT=99;",
        "SDDEBUG=1;",
        "GONETSCONF=FFFFFFFF,-1,FF;",
        "IRIDIUMCONF=1,2,3;",
        "TACHOMODE=99;",
        "SENDALL=1;",
        "NTRIP=5," + std::string(70, 'h') + ";",
        "MODBUSID=0;",
        "RS232MODE=-1;",
        "RS232SPEED=2000000;",
        "PARALLELTRANSPORT=x;",
        "MODE1=?;",
        "MODEWIDE=;",
        "MODETN=;",
        "DISTANCE=z;",
        "CANACTIVE=0;",
        "CANALL=;",
        "LLSWIDE=2;",
        "ZDHIP=256;",
        "SSL=0;",
        "PPIRMA=N;",
        "APCOUT485=x;",
        "HISENSE=-1;",
        "P285=;",
        "FULLONLINE=n;",
        "TELUP1=(null);",
        "TELUP2=;",
        "RINGOUT=?;",
        "ONLYBUTTON=0;",
        "TELNUM=(null);",
        "MODEM2TELNUM=(null);",
        "MODEM2DIAL=;",
        "TELAKN=(null);",
        "RESIP=255.255.255.255;",
        "MODEM2RESIP=255.255.255.255;",
        "PARALLELIP=;",
        "RESPORT=-1;",
        "MODEM2RESPORT=0;",
        "PARALLELPORT=;",
        "MICAMP=-5;",
        "DYNAMP=99;",
        "CANCON=1,2;",
        "MODBUSTEMP1=0,0,0:ff,0,0:0,0,0:ff,0,0;",
        "SIM1HOME=1;",
        "SIM2HOME=-1,-1,-1,-1,-1,-1,-1,-1;",
        "SIM1PRIORITY=;",
        "SIM2PRIORITY=1,2,3;",
        "SIMSELECTMODE=;",
        "SIM2PERIODSEND=;",
        "SIM2PERIODROAMING=(null);",
        "SIM2ROAMINGMODE=;",
        "SIM2TELNUM=\xFF;",
        "SIM2PIN=\xFF\xFF\xFF\xFF;",
        "CANIRMA=1:2;",
        "SIM2APNFULL=;",
        "SIM2APNROAMING=\"a;",
        "CANECONOMY=FFFFFFFF;",
        "MOTION=1,2,3;",
        "ALARM=9,9;",
        "CANTUNEMAIN=1;",
        "CANTUNECOMMON=;",
        "CANTUNEBOOL=x;",
        "CANTUNEOTHER=1,2,3,4;",
        "TRKADDR=;",
        "MVAM=x;",
        "MVKZ=-1:;",
        "IVE50CONF=;",
        "MODBUSFORMAT=-1;",
        "DRIVING=(null);",
        "RS232FORMAT=x;",
        "MODBUSLSPERIOD=(null);",
        "MODBUSSENPERIOD=\xFF;",
        "ADAPTIVESENS=(null);",
        "STRUNACONF=1;",
        "IGLACONF=;",
        "MODBUSLSA=;",
        "MODBUSSENCONF=1,2,3,4;",
        "CAMERACONFIG=:::;",
    });
    ExpectGolden("keys_servers_can_odd.txt", Decode(text));
}

// Records that fail their key's test change nothing at all, however many of
// them a text holds.
TEST_F(ServerKeysGolden, FailedRecordsChangeNothing)
{
    // Most lists here are one item short of what their key needs. The Iridium record is cut to 60
    // characters: 12 for the key and its equals sign, then two words of 16 digits with their
    // commas and 14 digits of a third. That makes three numbers where eleven are needed.
    const std::string text = Join({
        "MODBUSCOMMANDS=" + Numbers("%d", 27, ",") + ";", "EELOCK=00000000;", "WIFICONF=x;", "MODEWR=?;",
        "MAINTRANSPORT=x;", "SDDEBUG=1;", "GONETSCONF=1,2;", Iridium({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).substr(0, 60),
        "TACHOMODE=;", "SENDALL=1;", "NTRIP=;", "MODBUSID=x;", "RS232SPEED=;", "MODE1=x;", "MODEWIDE=x;",
        "ZDHIP=x;", "SSL=;", "HISENSE=x;", "MICAMP=;", "DYNAMP=x;",
        "CANCON=" + Numbers("%X,1", 47, ":") + ";", "MODBUSTEMP1=1,2,3:1,2,3:1,2,3;", "SIM1HOME=1,2,3,4,5,6,7;",
        "SIM2HOME=;", "SIM1PRIORITY=" + Numbers("%d", 15, ",") + ";", "SIMSELECTMODE=x;", "CANIRMA=" +
        Numbers("%d", 16, ":") + ";", "CANECONOMY=x;", "MOTION=1,2,3,4,5;", "ALARM=1;",
        "CANTUNEMAIN=" + Numbers("%d,1,1,1,1", 9, ":") + ";", "CANTUNECOMMON=1,2,3,4;",
        "CANTUNEBOOL=" + Numbers("%d,1,1", 15, ":") + ";", "CANTUNEOTHER=" + Numbers("%d,1,1,1", 9, ":") + ";",
        "TRKADDR=x;", "MVAM=;", "MVKZ=x;", "IVE50CONF=x;", "MODBUSFORMAT=;", "RS232FORMAT=x;",
        "MODBUSLSA=" + Numbers("%d,1", 7, ":") + ";", "MODBUSSENCONF=" + Numbers("%d,1,1,1", 15, ":") + ";",
    });
    const QStringList before = Snapshot(*form);
    // Any value but zero will do, because EELOCK=00000000 in the text would clear the mask if it
    // were stored.
    ParameterLockMask = 5;
    EXPECT_EQ(Apply(text), QString());
    EXPECT_EQ(SnapshotDiff(before, Snapshot(*form)), QString());
    EXPECT_EQ(ParameterLockMask, 5u);
    // The mask outlives the test, so it is put back for those that follow. A failed EXPECT does
    // not end the test, so this line is still reached after one.
    ParameterLockMask = 0;
}

} // namespace
