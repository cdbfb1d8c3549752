// The full save's entries: the lines a fresh and a rich window give against
// reviewed golden files, round trips through the decoder into a fresh
// window, the window changes the save makes, and the records it refuses to
// write because their values would split them.
#include "config/savetable.h"
#include "config/savetable_rows.h"
#include "core/frame/snapshot_form.h"
#include "core/services/codec.h"
#include "keys_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

namespace {

QString GoldenPath(const char* name)
{
    return QStringLiteral(ZD_TEST_SOURCE_DIR "/golden/") + QString::fromUtf8(name);
}

// The file's lines as text, for a diff a reviewer can read.
QStringList Lines(const QByteArray& bytes)
{
    QStringList lines;
    for (const QByteArray& line : bytes.split('\n'))
        lines << FromAnsi(line.toStdString());
    return lines;
}

// A golden file holds the exact bytes of the save; ZD_UPDATE_GOLDEN=1
// rewrites it for review.
void ExpectGoldenBytes(const char* name, const QByteArray& bytes)
{
    const QString path = GoldenPath(name);
    if (qEnvironmentVariableIntValue("ZD_UPDATE_GOLDEN") == 1) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray golden = f.readAll();
    EXPECT_TRUE(golden == bytes) << name << ":\n" << SnapshotDiff(Lines(golden), Lines(bytes)).toStdString();
}

class FullSave : public KeysTest {
protected:
    static QByteArray Save(TGpsConfForm& f)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WriteFullSaveEntries(f, buffer);
        return buffer.data();
    }

    QByteArray Save() { return Save(*form); }

    // The line of the record with this key, without its line end.
    static QByteArray LineOf(const QByteArray& save, const QByteArray& key)
    {
        for (const QByteArray& line : save.split('\n'))
            if (line.startsWith(key))
                return line.chopped(1);
        return "(no " + key + " line)";
    }

    // "Name=text", "Name+" ticks, "Name-" unticks, "Name#index", "Name<item"
    // adds an item to a list box.
    void Setup(TGpsConfForm& f, const std::vector<std::string>& settings)
    {
        for (const std::string& s : settings) {
            const size_t at = s.find_first_of("=#<");
            const std::string name = s.substr(0, at == std::string::npos ? s.size() - 1 : at);
            ASSERT_TRUE(f.FindControl(QString::fromStdString(name)) || name.find(':') != std::string::npos) << s;
            const QString rest = at == std::string::npos ? QString() : FromAnsi(s.substr(at + 1));
            if (at == std::string::npos)
                SetControlChecked(f, name.c_str(), s.back() == '+');
            else if (s[at] == '=')
                SetControlText(f, name.c_str(), rest);
            else if (s[at] == '#')
                SetControlIndex(f, name.c_str(), rest.toInt());
            else
                f.FindControl<TListBox>(QString::fromStdString(name))->Items().Add(rest);
        }
    }

    // A fresh window of its own, shown as the fixture's is.
    static std::unique_ptr<TGpsConfForm> FreshWindow()
    {
        auto w = std::make_unique<TGpsConfForm>();
        w->show();
        w->FCurrentDevice.Serial = -1;
        return w;
    }
};

// Controls across the pages set away from their defaults, with the cases the
// save normalises or reads in a particular way.
const std::vector<std::string> kRich = {
    // Servers and GPRS
    "Edit6=pass12", "TelNum=+79001234567", "ip=10.1.2.3", "port=5000", "Edit1=30", "AnalogTime=60", "Edit2=120",
    "Alias=\xC3\xF0\xF3\xE7\xEE\xE2\xE8\xEA 7", "PIN=1234", "Apn=internet.mts.ru", "User=mts", "Password=mts",
    "WriteMethod#1", "RESSERV+", "RESIP=10.9.9.9", "RESPORT=6000", "DOMAIN=main.example", "RESDOMAIN=res.example",
    "TID=77", "MAINTRANSPORT#1", "PARALLELSERV+", "PARALLELIP=10.0.0", "PARALLELPORT= 7000",
    "PARALLELDOMAIN=par.example", "SMSFORMAT=%LAT %LON",
    // Inputs: 1 frequency, 2 none ("C"), 3 temperature ("C"), 4 "A"; 5 "F", 6 "B", 7 none ("B"), 8 "A"
    "INALIAS1=Door", "INALIAS4=Hood", "TelNum1=+79000000001", "InputBox1#1", "GPRS1+", "SMS1+", "FREQ1+",
    "RS485_2+", "Golos3+", "TempBox3+", "RadioButton4+", "INALIAS5=Trunk", "TelNum8=+79000000008", "FREQ5+",
    "CheckBox6+", "RadioButton8+", "GPRS7+", "StaticBox+", "WideWrite+", "TelUp1=+79000000011", "RingOut+",
    "iButtonCheck+", "MicAmp=5", "DynAmp=3", "CounterTime=15", "CounterTime78=45", "AnalogWrite1+",
    "AnalogMethod#1", "Usr1=8", "Ain1=500", "Porog1=300", "RASHIRPERIOD=30", "RASHIRWRITE+",
    // Control point 1: fraction 12 becomes 12000, empty radius 50; point 2 empty
    "Point1Latd=55", "Point1Latm=45", "Point1Latmm=12", "Point1Lond=37", "Point1Lonm=36", "Point1Lonmm=5",
    "Point1Rad=", "Point1InOut+", "Point1OutSMS+", "PointTime1=", "PointTime3=30", "VirtInInCP1#2",
    "Point1Name=Office", "Point1Tel=+79000000021", "Point2Latd=", "Point2Rad=",
    // Thresholds, fuel-level sensors, CAN identifiers
    "AkkNumber=+79000000031", "SpeedLiminOut1+", "AccelLimitOut2+", "AccelLimit=0.35", "SpeedLimit=90",
    "LLS1+", "LLSAddr1=1", "LLSAddr2=2", "LLSPeriod1234=600", "CanPeriod=30", "CAN1=18FEF100", "CAN2=xyz",
    "FuelGrid:0:1=18FEFC00", "CANADD1=18FEE900", "CANSHIFT1=8", "AxisGrid:0:0=18FEEA00",
    // 1-Wire: sensor 3 unticked writes zeros whatever its text
    "temper1ch+", "temper1id=28FF12345678", "temper3id=ABCDEF", "IBUTTOUT1+", "TEMPERPERIOD=120",
    "iButton1ch+", "IBUTTID1=1A2B3C4D5E6F", "Edit3=600", "ROAMINGMODE+", "GPSPrior+", "RPMFILTER+", "NOSMS+",
    "NOSMSLEVEL#1", "OFFOut1+", "ONOut2+",
    // Dynamic points: an empty time is saved as 0
    "DPointRad1=100", "DPointTime1=", "DPointInOut1+", "DPointOutOut21+", "DPointset1#1", "DPointName1=Base",
    "DPointTel3=+79000000041",
    // Events, roaming, SIM lists, second SIM
    "EVENT_ALIAS1=Alarm", "EVENT_PLUS1+", "SEND_SMS1+", "EVENT_TELNUM4=+79000000051", "WRITE_POINT6+",
    "RoamApn=roam.internet.visited-network.example.ru", "RoamUser=u", "RoamPassword=p", "ucPPAddrs=1,2,3", "PeriodWritePP=60",
    "SIM1Operators=25001\r\nabc\r\n25002", "PriorityGrid:1:1=3", "PriorityGrid:2:16=x", "RadioButton10+",
    "SIM2Edit2=90", "EnableSim2+", "SIM2PIN=4321", "SIM2Apn=internet", "SIM2ROAMINGMODE+", "SIM2TelNum=+79000000061",
    // Stop detection: a multiplier of 250 is set back to 1
    "CANEC=18FEF200", "StopDetectBox#2", "StopDetectSpeed+", "StopDetectAccel+", "StopSendMult=20",
    "CheckBoxTN+", "DISTANCE+", "ActiveCan+", "LLSWIDE+", "CAN102=18FD0900", "CANISOBUS=18FEF000", "FULLCAN+",
    "SPEEDOUT2+", "ListBox2<5", "ListBox2<abc", "ListBox2< 12", "ButtonSwitching+", "CHIBUTTOUT2+",
    // CAN tuning mode; door matrix; Modbus sensors
    "CanTuneCheck+", "CAN2SPEED=125000", "ID_CONSUP=18FEE900", "MASK_CONSUP=FFFF", "CheckBoxIRMA+",
    "ComboBoxFA1#2", "ComboBoxFAi1#1", "ComboBoxFA2#7", "ComboBoxFAi2#1", "MATRIXDELAY=5", "P285+",
    "CheckBoxMB5+", "AddressMB5=0A", "RegisterMB5=100", "CoefficientMB5=1.5", "AddressMB6=0B",
    "CAMERAPERIOD=x", "RFIDMASK=ff00ff", "SSID=fleet", "WiFiKey=secret", "DevIp=300.1.1.1", "Netmask=",
    "rbDHCPIp+", "WiFiOpenNet+", "RS232SPEED#0", "MODBUSIDREAD+", "MODBUSID=05", "MODBUSLLSA1=10",
    "MODBUSLLSR1=zz", "MODBUSSENSOR:1:1=0A", "MODBUSSENSOR:3:1=4", "MODBUSLSPERIOD=60", "ALARMOUT1+",
    "ADAPTIVESENS=", "ZDHIP+", "HISENSE+", "SDDEBUG2+", "NTRIPADDR=ntrip.example", "NTRIPPORT=2101",
    "BLEADDR1=7", "BLEADDR2=x", "TRKADDR:0:1=01", "TRKADDR:15:1=0F", "MVAMPERIOD=10", "MVAMADDR:0:1=0A",
    "CANCAR<CANCAR1=CANTUNE=1,2,3;", "CANCAR<", "CANCAR<CANCAR3=CANTUNE3=4;", "IVEPeriod=30", "IVEAddrss=0A", "SENDALL+",
    "CANIRMASPEED#1", "BLEADVMASK+",
    // The Gonets modem on the second RS-485 port, its subscriber at the sign bit
    "RS485MODE2#2", "GonetsConf_SubscriberNumber=80001234",
};

TEST_F(FullSave, EveryControlARowNamesIsInTheWindow)
{
    std::vector<std::string> missing;
    for (const TSaveEntry& entry : FullSaveEntries())
        for (const std::string& name : FullSaveControls(entry)) {
            const QStringList cell = QString::fromStdString(name).split(QLatin1Char(':'));
            if (cell.size() == 3) {
                auto* grid = form->FindControl<TStringGrid>(cell[0]);
                if (!grid || cell[1].toInt() >= grid->ColCount() || cell[2].toInt() >= grid->RowCount())
                    missing.push_back(std::to_string(entry.Number) + " " + name);
            } else if (!form->FindControl(QString::fromStdString(name)))
                missing.push_back(std::to_string(entry.Number) + " " + name);
        }
    EXPECT_EQ(missing, std::vector<std::string>());
}

TEST_F(FullSave, TheRowsAreTheEntriesInOrder)
{
    int expected = 1;
    for (const TSaveEntry& entry : FullSaveEntries())
        EXPECT_EQ(entry.Number, expected++);
    EXPECT_EQ(expected, 217);
}

// A fresh window: 212 lines and one per item of the lists the composers
// fill; each ends in CR LF and none keeps its template's "$".
TEST_F(FullSave, AFreshWindowGivesTheGoldenLines)
{
    const QByteArray save = Save();
    ExpectGoldenBytes("fullsave_fresh.zqc", save);
    const QList<QByteArray> lines = save.split('\n');
    int items = 0;
    for (const char* list : {"ListBoxVO", "ListBoxRPM", "ListBox2Modem", "CANCAR"})
        items += int(form->FindControl<TListBox>(list)->Items().Count());
    EXPECT_EQ(lines.size(), 212 + items + 1);
    EXPECT_TRUE(lines.back().isEmpty());
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].endsWith('\r')) << lines[i].toStdString();
        EXPECT_FALSE(lines[i].contains('$')) << lines[i].toStdString();
    }
}

TEST_F(FullSave, ARichWindowGivesTheGoldenLines)
{
    Setup(*form, kRich);
    const QByteArray save = Save();
    ExpectGoldenBytes("fullsave_rich.zqc", save);
    EXPECT_EQ(form->FCommand.Str() + "\n", save.split('\n').at(save.count('\n') - 1).toStdString() + "\n");
}

// Records whose saved line is not the line the decoded window saves again.
const std::map<QByteArray, const char*> kChangedByDecoding = {
    {"ACCELPOROG", "the decoder shows the threshold with a fixed number of decimals"},
    {"SPEEDPOROG", "the decoder shows the threshold with a fixed number of decimals"},
    {"MODEAD1", "mode A of input 5 selects its digital mode, which the inputs page ties to analog input 1"},
    {"MODEAD2", "mode A of input 6 selects its digital mode, which the inputs page ties to analog input 2"},
    {"PERIODUSR1", "follows analog input 1 into its digital use (see MODEAD1)"},
    {"PERIODUSR2", "follows analog input 2 into its digital use (see MODEAD2)"},
    {"TRKADDR", "an empty address ends the decoded list; the rest shows as 00"},
    {"MVAM", "an empty address ends the decoded list; the rest shows as 00"},
    {"MVKZ", "an empty address ends the decoded list; the rest shows as 00"},
    {"NTRIP", "the decoder shows an empty port as 0"},
    {"TID", "the decoder shows an empty terminal number as 0"},
    {"IVE50CONF", "the decoder shows the address as a hexadecimal number, an empty one as FF"},
    {"MODBUSTEMP1", "the decoder shows a register with four hexadecimal digits"},
    {"SIM1HOME", "the decoder keeps the non-zero operator codes only"},
    {"COMPACT", "the decoder rebuilds the record-kind list from the numbers, in its own order"},
};

QList<QByteArray> LinesKept(const QByteArray& save)
{
    QList<QByteArray> kept;
    for (const QByteArray& line : save.split('\n'))
        if (!kChangedByDecoding.count(line.left(line.indexOf('='))))
            kept << line;
    return kept;
}

// Saved, decoded into a fresh window and saved again: the same bytes, but
// for the declared records the decoder shows in a form of its own.
TEST_F(FullSave, ASaveDecodedIntoAFreshWindowSavesTheSameBytes)
{
    for (const bool rich : {false, true}) {
        auto source = FreshWindow();
        if (rich)
            Setup(*source, kRich);
        const QByteArray first = Save(*source);
        auto copy = FreshWindow();
        copy->ApplyConfigText("Zendor Paramix config\r\n\r\n" + first.toStdString());
        const QByteArray second = Save(*copy);
        EXPECT_EQ(first.count('\n'), second.count('\n'));
        EXPECT_TRUE(LinesKept(first) == LinesKept(second))
            << (rich ? "rich" : "fresh") << ":\n" << SnapshotDiff(Lines(first), Lines(second)).toStdString();
    }
}

// Controls whose state a decoded save does not bring back, by name.
const std::map<QString, const char*> kNotBroughtBack = {
    {"HistoryMemo", "the log of each window"},
    {"StatusBar", "the log of each window"},
    {"DirectoryListBox1", "the device database's folder, not a setting"},
    {"FileListBox1", "the device database's files, not a setting"},
    {"ADAPTIVESENS", "the decoder shows the value in its own form (a default for no number, hexadecimal digits, decimals)"},
    {"AdaptivePorog", "the decoder shows the value in its own form (a default for no number, hexadecimal digits, decimals)"},
    {"BLEADDR2", "the decoder shows the value in its own form (a default for no number, hexadecimal digits, decimals)"},
    {"CAMERAPERIOD", "the decoder shows the value in its own form (a default for no number, hexadecimal digits, decimals)"},
    {"CAN2", "the decoder shows the value in its own form (a default for no number, hexadecimal digits, decimals)"},
    {"IVEAddrss", "the decoder shows the value in its own form (a default for no number, hexadecimal digits, decimals)"},
    {"MODBUSLLSR1", "the decoder shows the value in its own form (a default for no number, hexadecimal digits, decimals)"},
    {"RFIDMASK", "the decoder shows the value in its own form (a default for no number, hexadecimal digits, decimals)"},
    {"RegisterMB5", "the decoder shows the value in its own form (a default for no number, hexadecimal digits, decimals)"},
    {"SpeedLimit", "the decoder shows the value in its own form (a default for no number, hexadecimal digits, decimals)"},
    {"PriorityGrid", "the decoder shows the value in its own form (a default for no number, hexadecimal digits, decimals)"},
    {"SIM1Operators", "the decoder shows the value in its own form (a default for no number, hexadecimal digits, decimals)"},
    {"temper3id", "an unticked sensor or key is saved without its identifier or address"},
    {"IBUTTID2", "an unticked sensor or key is saved without its identifier or address"},
    {"IBUTTID3", "an unticked sensor or key is saved without its identifier or address"},
    {"IBUTTID4", "an unticked sensor or key is saved without its identifier or address"},
    {"AddressMB6", "an unticked sensor or key is saved without its identifier or address"},
    {"MODBUSSENSOR", "empty cells come back with their defaults"},
    {"MVAMADDR", "empty cells come back with their defaults"},
    {"MVKZADDR", "empty cells come back with their defaults"},
    {"TRKADDR", "empty cells come back with their defaults"},
    {"ListBox1", "the record kinds are rebuilt from their numbers"},
    {"ListBox2", "the record kinds are rebuilt from their numbers"},
    {"NumberSelected", "the record kinds are rebuilt from their numbers"},
    {"CANCAR", "an empty profile line is not saved"},
    {"IGLACONF", "the composers rebuild their previews and pages from the decoded records"},
    {"STRUNACONF", "the composers rebuild their previews and pages from the decoded records"},
    {"STRUNAP", "the composers rebuild their previews and pages from the decoded records"},
    {"GONETSCONF", "the composers rebuild their previews and pages from the decoded records"},
    {"Coeff", "the composers rebuild their previews and pages from the decoded records"},
    {"FreqPeriod", "the composers rebuild their previews and pages from the decoded records"},
    {"FreqUsr", "the composers rebuild their previews and pages from the decoded records"},
    {"VOA", "the composers rebuild their previews and pages from the decoded records"},
    {"VOPERIOD", "the composers rebuild their previews and pages from the decoded records"},
    {"TempBox2", "input 2 with no mode ticked is saved as the counter mode, which the decoder selects"},
    {"InMode2", "input 2 with no mode ticked is saved as the counter mode, which the decoder selects"},
    {"ComboBox14", "the decoder chooses the operator presets that match the decoded APNs"},
    {"OperatorList", "the decoder chooses the operator presets that match the decoded APNs"},
    {"OperatorList1", "the decoder chooses the operator presets that match the decoded APNs"},
    {"SIM2OperatorList", "the decoder chooses the operator presets that match the decoded APNs"},
    {"SIM2OperatorList1", "the decoder chooses the operator presets that match the decoded APNs"},
    {"OperatorsComboBox", "the decoder chooses the operator presets that match the decoded APNs"},
    {"RoamApnBox", "the decoder gives roaming its own APN when it differs from the main one"},
    {"RoamApn", "the decoder gives roaming its own APN when it differs from the main one"},
    {"RoamUser", "the decoder gives roaming its own APN when it differs from the main one"},
    {"RoamPassword", "the decoder gives roaming its own APN when it differs from the main one"},
    {"MODEM2PERIODSEND", "the second modem's records come back with their unset markers"},
    {"MODEM2PORT", "the second modem's records come back with their unset markers"},
    {"MODEM2RESDOMAIN", "the second modem's records come back with their unset markers"},
    {"MODEM2RESIP", "the second modem's records come back with their unset markers"},
    {"MODEM2RESPORT", "the second modem's records come back with their unset markers"},
    {"StopDetectEvent", "the decoder runs the stop input's page handler, which ticks the stop event for an input other than 0"},
    {"ComboBoxFAi2", "the items of the second door list follow the first list's choice"},
};

QStringList ComparableLines(const TGpsConfForm& w)
{
    QStringList kept;
    for (const QString& line : FormSnapshot(w))
        if (!kNotBroughtBack.count(line.section(QLatin1Char('.'), 0, 0)))
            kept << line;
    return kept;
}

// A rich save decoded into a fresh window shows what the saved window
// showed, but for the declared controls.
TEST_F(FullSave, ASaveDecodedIntoAFreshWindowShowsTheSavedWindow)
{
    Setup(*form, kRich);
    const QByteArray save = Save();
    auto copy = FreshWindow();
    copy->ApplyConfigText(save.toStdString());
    const QString diff = SnapshotDiff(ComparableLines(*form), ComparableLines(*copy));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

// What the window shows after the save, for the entries that put defaults
// or normalised texts into it first.
TEST_F(FullSave, TheSavePutsItsNormalisedTextsIntoTheWindow)
{
    Setup(*form, {"Point1Latd=55", "Point1Latm=45", "Point1Latmm=12", "Point1Lond=", "Point1Lonmm=123456",
                  "Point1Rad=", "PointTime2=", "DPointTime3=", "StopInputComboBox#-1",
                  "PARALLELSERV-", "PARALLELIP=10.0.0", "PARALLELPORT=80x", "DevIp=300.1.1.1", "Netmask=",
                  "DefGW=1.2.3.4.5", "DNS=8.8", "TACHOMODE#-1"});
    const QByteArray save = Save();
    ExpectShows({"Point1Latmm=12000", "Point1Lond=0", "Point1Lonmm=123456", "Point1Rad=50", "Point2Latd=0",
                  "Point2Latmm=00000", "Point2Rad=50", "PointTime2=0", "DPointTime3=0",
                  "StopInputComboBox#0", "PARALLELIP=10.0.0.255", "PARALLELPORT=0", "DevIp=44.1.1.1",
                  "Netmask=255.255.255.255", "DefGW=1.2.3.4", "DNS=8.8.255.255", "TACHOMODE#0"},
                 "after the save");
    EXPECT_EQ(LineOf(save, "CONTROLPOINT1="), "CONTROLPOINT1=554512000,N,123456,E;");
    EXPECT_EQ(LineOf(save, "RADIUS1="), "RADIUS1=50;");
    EXPECT_EQ(LineOf(save, "DPFLAGS3="), "DPFLAGS3=0,0,0,0,0,0,0,0,0,0,0,0,0;");
    EXPECT_EQ(LineOf(save, "PARALLELIP="), "PARALLELIP=255.255.255.255;");
    EXPECT_EQ(LineOf(save, "PARALLELPORT="), "PARALLELPORT=0;");
    EXPECT_EQ(LineOf(save, "PARALLELDOMAIN="), "PARALLELDOMAIN=;");
}

// The accelerometer option is dropped only where the hardware word decides
// and says it is not fitted; before any read it stays as the user set it.
TEST_F(FullSave, StopDetectionByAccelerometerFollowsTheHardwareWordOnlyWhereItDecides)
{
    struct TCase {
        bool Gated;
        uint32_t Mask;
        bool Kept;
    };
    for (const TCase c : {TCase{false, 0, true}, TCase{false, 0x20, true}, TCase{true, 0x20, true},
                          TCase{true, 0xFFFFFFDF, false}}) {
        form->FHardwareGated = c.Gated;
        form->FHardwareMask = c.Mask;
        Tick("StopDetectAccel", true);
        const QByteArray motion = LineOf(Save(), "MOTION=");
        EXPECT_EQ(ControlChecked(*form, "StopDetectAccel"), c.Kept) << c.Gated << " " << c.Mask;
        EXPECT_EQ(motion.split(',').value(3), c.Kept ? "1" : "0") << motion.toStdString();
    }
}

// An empty stay time of a dynamic point is saved as 0, so the record stays
// readable and its flags come back.
TEST_F(FullSave, DynamicPointsWithAnEmptyTimeComeBack)
{
    Setup(*form, {"DPointTime2=", "DPointInOut2+", "DPointInSMS2+", "VirtInOutDP2#3"});
    const QByteArray save = Save();
    auto copy = FreshWindow();
    copy->ApplyConfigText(save.toStdString());
    EXPECT_EQ(ControlText(*copy, "DPointTime2"), "0");
    EXPECT_TRUE(ControlChecked(*copy, "DPointInOut2"));
    EXPECT_TRUE(ControlChecked(*copy, "DPointInSMS2"));
    EXPECT_EQ(ControlIndex(*copy, "VirtInOutDP2"), 3);
}

// A value that would end its record early, or a quote inside a quoted
// field, keeps that record out of the file; the log names its key and every
// other record is written.
TEST_F(FullSave, ARecordWhoseValueWouldSplitIsLeftOutAndLogged)
{
    struct TCase {
        std::vector<std::string> Settings;
        std::vector<std::string> Keys;
    };
    // The roaming APN follows the main one while they are the same.
    const TCase cases[] = {
        {{"Apn=internet;IP=1.2.3.4"}, {"APNFULL", "APNROAMING"}},
        {{"Password=a\"b"}, {"APNFULL", "APNROAMING"}},
        {{"RoamUser=a\"b"}, {"APNROAMING"}},
        {{"Alias=car$"}, {"ALIAS"}},
        {{"TelNum=\t123"}, {"TELNUM"}},
        {{"PointTime1=5;"}, {"CONTROLFLAGS1"}},
        {{"RESSERV+", "RESIP=1.2.3.4;PORT=1"}, {"RESIP"}},
        {{"TRKADDR:3:1=0;1"}, {"TRKADDR"}},
        {{"CANCAR<CANCAR1=1;2;"}, {"CANCAR1"}},
        {{"CANCAR<CANCAR2=1\r2;"}, {"CANCAR2"}},
    };
    const int all = int(Save().count('\n'));
    for (const TCase& c : cases) {
        auto w = FreshWindow();
        Setup(*w, c.Settings);
        const int items = int(w->FindControl<TListBox>("CANCAR")->Items().Count());
        const QByteArray save = Save(*w);
        EXPECT_EQ(save.count('\n'), all + items - int(c.Keys.size())) << c.Keys[0];
        for (size_t k = 0; k < c.Keys.size(); ++k) {
            EXPECT_FALSE(save.contains("\n" + QByteArray::fromStdString(c.Keys[k]) + "=")) << c.Keys[k];
            EXPECT_EQ(w->HistoryMemo->Lines()[int(c.Keys.size() - 1 - k)].toStdString(),
                      c.Keys[k] + " не сохранён: в значении есть разделитель записи");
        }
    }
    // A quote outside a quoted field ends nothing.
    Setup(*form, {"Alias=\"Vega\""});
    EXPECT_EQ(LineOf(Save(), "ALIAS="), "ALIAS=\"Vega\";");
}

} // namespace
