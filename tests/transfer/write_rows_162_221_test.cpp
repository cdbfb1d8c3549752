// Setter blocks 162-221: the commands of a rich window, the gates that drop or
// reshape them, the values the blocks correct in the window, the record
// lists sent line by line, secrets in failure lines and the split rule.
#include "transfer/write_fixture.h"
#include "pages/visibility_form.h"
#include "server/serverwindows_form.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"

#include <algorithm>

#include <set>

namespace {

// The gate tables start from this mask and clear single bits, so a case differs from the fully
// fitted terminal only by the hardware its name mentions.
constexpr uint32_t AllOptions = 0xFDFFFFFFu; // every bit but 25 (reduced board)
constexpr uint32_t ReducedBoard = 1u << 25;

// The bits are positions, not masks: Without(AllOptions, {31, 30, 10}) clears three options. The
// mask is taken by value, so the caller's constant keeps its bits and the result has to be used.
uint32_t Without(uint32_t mask, std::initializer_list<int> bits)
{
    for (int bit : bits)
        mask &= ~(1u << bit);
    return mask;
}

// A command without "=" comes back whole, because find() then returns npos and substr() takes
// everything.
std::string KeyOf(const std::string& command)
{
    return command.substr(0, command.find('='));
}

// Adds two ways of looking at one write. After WriteDeviceConfig(0) the commands the terminal
// received are read through Sent() and SentAs(); Queue() runs mode 1 and returns the commands with
// their end character still on. The short setters fail the test when a control cannot be set, so a
// misspelt control name does not pass unnoticed.
class WriteLaterBlocks : public WriteTest {
protected:
    // The command sent for key, without its end character; empty when none.
    std::string SentAs(const std::string& key) const
    {
        // rfind(..., 0) == 0 is a "starts with" test, and the added "=" keeps a key from matching
        // a longer one that begins the same way. The first match wins. Whatever the last character
        // is gets cut, be it CR, "$" or, as for TRKADDR, a ";" that ends the command itself.
        for (const std::string& c : Sent())
            if (c.rfind(key + "=", 0) == 0)
                return c.substr(0, c.size() - 1);
        return {};
    }
    std::vector<std::string> Queue()
    {
        // LoadFromServer is global and points at a local object here, so it must go back to null
        // before the function returns; otherwise later writes would use a dead queue. The result
        // is a copy and outlives the queue.
        TRecordingQueue queue;
        LoadFromServer = &queue;
        form->WriteDeviceConfig(1);
        LoadFromServer = nullptr;
        return queue.Queued;
    }
    // ASSERT_TRUE leaves only this helper, not the test that called it. The failure is recorded,
    // and the test goes on with the control unset.
    void Index(const char* control, int index) { ASSERT_TRUE(SetControlIndex(*form, control, index)) << control; }
    void Tick(const char* control, bool on) { ASSERT_TRUE(SetControlChecked(*form, control, on)) << control; }
    TStrings& Lines(const char* list) { return form->FindControl<TListBox>(list)->Items(); }
    QString Text(const char* control) const { return ControlText(*form, control); }
    bool ReachedTail() const
    {
        // Exactly one such line is required, so the check covers a single write. Tests that write
        // several times call NextCase() before the next one.
        return LogLines().filter("Data is successfully written to the device 0250000 for ").size() == 1;
    }
};

// A window with every kind of odd value the blocks must correct or default.
TEST_F(WriteLaterBlocks, RichWindowSendsEachBlockAsTheTerminalTakesIt)
{
    Attach(1284, AllOptions, true);
    RunVisibilitySteps(*form, FirmwareRule(), nullptr); // the doors' ninth source
    Tick("CheckBoxIRMA", true);
    Tick("CanIrmaCheck", true);
    // CANIRMA is one switch, eight "source,level" pairs and a delay, joined by ":". Door 5 has
    // source index 4 and level index 1 and is sent as 5,1; the source goes out as index plus one.
    // Door 3 is changed below to index 8 and sent as 9,0 although its level index is 1. The
    // closing 15 is MATRIXDELAY.
    for (int door = 1; door <= 8; ++door) {
        Index(("ComboBoxFA" + std::to_string(door)).c_str(), door - 1);
        Index(("ComboBoxFAi" + std::to_string(door)).c_str(), door % 2);
    }
    Index("ComboBoxFA3", 8); // "the vehicle moves": no level
    Index("ComboBoxFAi3", 1);
    SetText("MATRIXDELAY", "15");
    Tick("P285", true);
    // Inputs of sensors 5 to 8, one column each. Sensor 5: "abc" falls back to 0.1, "1F7" keeps
    // its last two digits F7, and "201" is padded to 0201. Sensor 6: "2,5" is read up to the comma
    // as 2, and "1ABCD" becomes ABCD. Sensor 8: "1e2" is read as 100, and "zz" gives address 00.
    const char* coefficients[] = {"abc", "2,5", "0.1", "1e2"};
    const char* addresses[] = {"1F7", "F7", "", "zz"};
    const char* registers[] = {"201", "1ABCD", "", "0"};
    for (int n = 5; n <= 8; ++n) {
        SetText(("CoefficientMB" + std::to_string(n)).c_str(), coefficients[n - 5]);
        SetText(("AddressMB" + std::to_string(n)).c_str(), addresses[n - 5]);
        SetText(("RegisterMB" + std::to_string(n)).c_str(), registers[n - 5]);
        // Sensor 6 is the one left unticked. Its address is sent as 00 while the window still
        // shows the corrected F7, which keeps apart what is sent and what is stored in the edit.
        Tick(("CheckBoxMB" + std::to_string(n)).c_str(), n != 6);
    }
    Tick("PARALLELSERV", true);
    // An octet is reduced modulo 256 and a missing one becomes 255: 300 - 256 = 44, so "300.1.1"
    // is sent as 44.1.1.255. The Wi-Fi addresses below follow the same rule, and the empty Netmask
    // becomes 255.255.255.255.
    SetText("PARALLELIP", "300.1.1");
    SetText("PARALLELPORT", "abc");
    SetText("PARALLELDOMAIN", "par.example");
    Tick("SSL", true);
    SetText("CAMERAPERIOD", "x");
    // One past the 32-bit range and a little more: 4294967301 = 2^32 + 5, so the identifier wraps
    // to 5, both in the command and in the edit.
    SetText("TID", "4294967301");
    Index("MAINTRANSPORT", 1);
    Index("PARALLELTRANSPORT", 2);
    SetText("RFIDMASK", "00ff12");
    SetText("SSID", "Depot");
    SetText("WiFiKey", "k3y");
    SetText("WiFiPeriodSend", "30");
    Tick("rbDHCPIp", true);
    Index("AuthType", 1);
    Index("EncryptMode", 3);
    Index("Channel", 6);
    SetText("DevIp", "10.1.1");
    SetText("Netmask", "");
    SetText("DefGW", "192.168.0.300");
    SetText("DNS", "8.8.8.8");
    Index("RS232MODE", 2);
    SetText("RS232SPEED", "abc");
    // With MODBUSIDREAD off the typed list "01,02" is not used, and the command carries 00.
    Tick("MODBUSIDREAD", false);
    SetText("MODBUSID", "01,02");
    Index("MODBUSFORMAT", 3);
    // Pair 1 ("1", "zz") is sent as 01,FFFF and pair 3 ("1c", "201") as 1C,0201. Pair 5 shows that
    // this address is padded but not cut: "1FF" stays 1FF. An empty address becomes FF, and a
    // register that is not hexadecimal becomes FFFF.
    for (int n = 1; n <= 8; ++n) {
        SetText(("MODBUSLLSA" + std::to_string(n)).c_str(), n == 3 ? "1c" : n == 5 ? "1FF" : n == 1 ? "1" : "");
        SetText(("MODBUSLLSR" + std::to_string(n)).c_str(), n == 3 ? "201" : "zz");
    }
    SetText("MODBUSLSPERIOD", "");
    // Cells outside the first two rows are emptied so that the defaults FF,FFFF,2,1024 show in the
    // command. Columns 1 to 4 feed MODBUSSENCONF: row 1 gives 01,002A,4,1024, and row 2 keeps its
    // five-digit 12345 uncut.
    auto* sensors = form->FindControl<TStringGrid>("MODBUSSENSOR");
    for (int row = 1; row <= 16; ++row)
        for (int col = 1; col <= 5; ++col)
            sensors->SetCells(col, row, QString());
    for (int col = 1; col <= 4; ++col)
        sensors->SetCells(col, 1, QStringList{"1", "2a", "4", ""}[col - 1]);
    sensors->SetCells(2, 2, "12345");
    // Column 5 is sent in another command: it supplies the last 16 of the 28 values of
    // MODBUSCOMMANDS, after the twelve MODBUSCOMMANDS edits. Row 1 gives 04, while "g" and the
    // empty cells give 03.
    sensors->SetCells(5, 1, "4");
    sensors->SetCells(5, 2, "g");
    SetText("MODBUSSENPERIOD", "60");
    Index("ALARMIN", 2);
    Index("ALARMSTATE", 1);
    Tick("ALARMOUT1", true);
    Tick("ALARMOUT2", false);
    SetText("ADAPTIVESENS", "");
    Tick("ZDHIP", true);
    Tick("HISENSE", true);
    form->FindControl<TComboBox>("SDDEBUG1")->Items().Assign({"0", "1", "2"}); // the page names no levels
    // Index -1 means nothing is selected. The block must send 0 and select the first entry, which
    // the end of the test checks in the window.
    Index("SDDEBUG1", -1);
    Tick("SDDEBUG2", true);
    Index("NTRIPMODE", 0);
    SetText("NTRIPADDR", "ntrip.example");
    SetText("NTRIPPORT", "2101");
    SetText("NTRIPUSER", "rover");
    SetText("NTRIPPASS", "pa55");
    for (int n = 1; n <= 8; ++n)
        SetText(("BLEADDR" + std::to_string(n)).c_str(), n == 3 ? "abc" : std::to_string(n * 10).c_str());
    // An index far beyond any entry, to show that the block falls back to 0 in both the command
    // and the window.
    Index("TACHOMODE", 99);
    // One cell for each case: "1a" is put in capitals, "ff" fits as it is, "1FF" keeps its last
    // two digits, and the empty cells become 00.
    for (int col = 0; col < 16; ++col)
        form->FindControl<TStringGrid>("TRKADDR")->SetCells(col, 1, col == 0 ? "1a" : col == 1 ? "ff" : col == 2 ? "1FF" : "");
    Index("RS232FORMAT", 1);
    for (int n = 1; n <= 12; ++n)
        SetText(("MODBUSCOMMANDS" + std::to_string(n)).c_str(), n == 5 ? "g" : "4");
    SetText("EVENT_TELNUM6", "+79001112233");
    SetText("EVENT_ALIAS6", "Harsh");
    for (const char* box : {"EVENT_PLUS6", "EVENT_MINUS6", "SEND_GPRS6", "SEND_SMS6", "SEND_GOLOS6", "WRITE_POINT6"})
        Tick(box, std::string(box) == "EVENT_PLUS6" || std::string(box) == "SEND_SMS6");
    // A period that is not a number is sent as 0 and shown as 0 afterwards. In the address row
    // below, "1a" goes out as 1A, while the 5 that follows an empty cell is expected as 00.
    SetText("MVAMPERIOD", "xy");
    for (int col = 0; col < 16; ++col)
        form->FindControl<TStringGrid>("MVAMADDR")->SetCells(col, 1, col == 0 ? "1a" : col == 2 ? "5" : "");
    SetText("MVKZPERIOD", "5");
    // The cells hold 1F0 to 1FF, three digits each, so every one of them has to be cut to its last
    // two: F0 to FF.
    for (int col = 0; col < 16; ++col)
        form->FindControl<TStringGrid>("MVKZADDR")->SetCells(col, 1, QString::number(col + 0x1F0, 16));
    SetText("IVEPeriod", "12");
    SetText("IVEAddrss", "1ff");
    Tick("SENDALL", true);
    Tick("SENDALLWIFI", true);
    SetText("CANIRMASPEED", "300");
    Tick("BLEADVMASK", false);
    Tick("EGTSOLDGOST", true);

    form->WriteDeviceConfig(0);
    ASSERT_TRUE(ReachedTail()) << LogLines().join('\n').toStdString();

    // Commands are listed without their end character, the way SentAs() returns them. A key that
    // was never sent gives an empty string and fails here with the key in the message.
    const std::pair<const char*, const char*> expected[] = {
        {"PPIRMA", "PPIRMA=1;"},
        {"CANIRMA", "CANIRMA=1:1,1:2,0:9,0:4,0:5,1:6,0:7,1:8,0:15;"},
        {"P285", "P285=1;"},
        {"MODBUSTEMP1", "MODBUSTEMP1=F7,0201,0.1:00,ABCD,2:00,0000,0.1:00,0000,100;"},
        {"PARALLELIP", "PARALLELIP=44.1.1.255;"},
        {"PARALLELPORT", "PARALLELPORT=0;"},
        {"PARALLELDOMAIN", "PARALLELDOMAIN=par.example;"},
        {"SSL", "SSL=1;"},
        {"CAMERAPERIOD", "CAMERAPERIOD=600;"},
        {"TID", "TID=5;"},
        {"MAINTRANSPORT", "MAINTRANSPORT=1;"},
        {"PARALLELTRANSPORT", "PARALLELTRANSPORT=2;"},
        {"RFIDMASK", "RFIDMASK=FF12;"},
        {"WIFISSID", "WIFISSID=Depot;"},
        {"WIFIKEY", "WIFIKEY=k3y;"},
        {"WIFIPERIODSEND", "WIFIPERIODSEND=30;"},
        {"RS232MODE", "RS232MODE=2;"},
        {"RS232SPEED", "RS232SPEED=115200;"},
        {"MODBUSID", "MODBUSID=00;"},
        {"MODBUSFORMAT", "MODBUSFORMAT=3;"},
        {"MODBUSLSA", "MODBUSLSA=01,FFFF:FF,FFFF:1C,0201:FF,FFFF:1FF,FFFF:FF,FFFF:FF,FFFF:FF,FFFF;"},
        {"MODBUSLSPERIOD", "MODBUSLSPERIOD=0;"},
        {"MODBUSSENCONF", "MODBUSSENCONF=01,002A,4,1024:FF,12345,2,1024:FF,FFFF,2,1024:FF,FFFF,2,1024:FF,FFFF,2,1024:"
                          "FF,FFFF,2,1024:FF,FFFF,2,1024:FF,FFFF,2,1024:FF,FFFF,2,1024:FF,FFFF,2,1024:FF,FFFF,2,1024:"
                          "FF,FFFF,2,1024:FF,FFFF,2,1024:FF,FFFF,2,1024:FF,FFFF,2,1024:FF,FFFF,2,1024;"},
        {"MODBUSSENPERIOD", "MODBUSSENPERIOD=60;"},
        {"ALARM", "ALARM=2,1,1,0;"},
        {"ADAPTIVESENS", "ADAPTIVESENS=100;"},
        {"ZDHIP", "ZDHIP=1;"},
        {"APCOUT485", "APCOUT485=1;"},
        {"SDDEBUG", "SDDEBUG=0,1;"},
        {"NTRIP", "NTRIP=0,ntrip.example,2101,rover,pa55;"},
        {"BLEADDR", "BLEADDR=10,20,0,40,50,60,70,80;"},
        {"TACHOMODE", "TACHOMODE=0;"},
        // TRKADDR ends in ";", which the backup's CR replaces
        {"TRKADDR", "TRKADDR=1A,FF,FF,00,00,00,00,00,00,00,00,00,00,00,00,00"},
        {"RS232FORMAT", "RS232FORMAT=1;"},
        {"MODBUSCOMMANDS", "MODBUSCOMMANDS=04,04,04,04,03,04,04,04,04,04,04,04,04,03,03,03,03,03,03,03,03,03,03,03,"
                           "03,03,03,03;"},
        {"EVENTTELNUM6", "EVENTTELNUM6=+79001112233;"},
        {"EVENTALIAS6", "EVENTALIAS6=Harsh;"},
        {"EVENTFLAGS6", "EVENTFLAGS6=1,0,0,1,0,0,0,0,0,0;"},
        {"MVAM", "MVAM=0:1A,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00;"},
        {"MVKZ", "MVKZ=5:F0,F1,F2,F3,F4,F5,F6,F7,F8,F9,FA,FB,FC,FD,FE,FF;"},
        {"IVE50CONF", "IVE50CONF=12,FF"},
        {"SENDALL", "SENDALL=1,1;"},
        {"CANIRMASPEED", "CANIRMASPEED=300;"},
        {"BLEADVMASK", "BLEADVMASK=MV;"},
        {"EGTSOLDGOST", "EGTSOLDGOST=1;"},
    };
    for (const auto& [key, command] : expected)
        EXPECT_EQ(SentAs(key), command) << key;
    // Kept out of the table because the test does not set NetType and WiFiOpenNet; their values
    // are taken from the window. The four addresses are the corrected forms of DevIp, Netmask,
    // DefGW and DNS.
    EXPECT_EQ(SentAs("WIFICONF"), Format("WIFICONF=1,1,%d,3,6:10.1.1.255:255.255.255.255:192.168.0.44:8.8.8.8:%d;",
                                         ControlIndex(*form, "NetType"), int(ControlChecked(*form, "WiFiOpenNet"))));
    // a composed record goes out as its preview shows it after the composer ran
    for (const char* preview : {"CAMERACONFIG", "STRUNACONF", "DRIVING", "IGLACONF", "CANCON", "IRIDIUMCONF",
                                "MODBUSEXT", "VEHICLEDATA", "GONETSCONF", "CANEXT"}) {
        // The check for an empty preview is needed: without a record, KeyOf() and SentAs() would
        // both return an empty string and the comparison below would pass without testing
        // anything.
        const std::string record = ToAnsi(Text(preview));
        ASSERT_FALSE(record.empty()) << preview;
        EXPECT_EQ(SentAs(KeyOf(record)), record) << preview;
    }
    // Pins the end of the order: no command follows this block when the write runs to its end.
    EXPECT_EQ(KeyOf(Sent().back()), "EGTSOLDGOST");
    // the terminal keeps the records that end in ";" whole, for the read to ask
    const TermSim::Profile kept = terminal.Terminal().CurrentProfile();
    EXPECT_EQ(kept.settings.Get("TRKADDR").value_or(""), "1A,FF,FF,00,00,00,00,00,00,00,00,00,00,00,00,00");
    EXPECT_EQ(kept.settings.Get("IVE50CONF").value_or(""), "12,FF");

    // the corrected values stay in the window; what was only read stays as typed
    const std::pair<const char*, const char*> shown[] = {
        {"CoefficientMB5", "0.1"}, {"CoefficientMB6", "2"},     {"AddressMB5", "F7"},       {"AddressMB6", "F7"},
        {"AddressMB7", "00"},      {"RegisterMB5", "0201"},     {"RegisterMB6", "ABCD"},    {"PARALLELIP", "44.1.1.255"},
        {"PARALLELPORT", "0"},     {"TID", "5"},                {"RFIDMASK", "00ff12"},     {"DevIp", "10.1.1.255"},
        {"Netmask", "255.255.255.255"}, {"DefGW", "192.168.0.44"}, {"MODBUSLLSA5", "1FF"}, {"TRKADDR:2:1", "FF"},
        {"TRKADDR:3:1", "00"},     {"MVAMPERIOD", "0"},         {"IVEAddrss", "FF"},        {"MVKZADDR:0:1", "F0"},
    };
    // A name with two numbers addresses a grid cell as control:column:row, so TRKADDR:2:1 is the
    // cell that held "1FF" and now shows FF.
    for (const auto& [control, text] : shown)
        EXPECT_EQ(Text(control).toStdString(), text) << control;
    EXPECT_EQ(ControlIndex(*form, "SDDEBUG1"), 0);
    EXPECT_EQ(ControlIndex(*form, "TACHOMODE"), 0);
}

// The two key lists are samples around a gate, not the full set of commands; a key in neither list
// is not checked. Firmware is the version without its dot, so 1284 stands for 12.84.
struct GateCase {
    const char* name;
    int firmware;
    uint32_t hardware;
    std::vector<const char*> sent;   // keys queued
    std::vector<const char*> absent; // keys not queued
};

// Which blocks a terminal gets, told by the keys queued in mode 1 (the gates
// are the same in both modes).
TEST_F(WriteLaterBlocks, GatesFollowFirmwareLinesAndFittedHardware)
{
    const uint32_t all = AllOptions;
    // Higher numbers do not simply add blocks: 1099 gets MODBUSID while 1130 does not, and NTRIP
    // is there at 1209, gone at 1210 and 1211 and back at 1284. New cases should therefore name
    // both sides of a boundary. Bits cleared here: 0 CAN, 1 RS-485, 10 Wi-Fi, 11 SD card, 14
    // second modem, 29 Bluetooth, and 30 and 31 for camera and SSL.
    const GateCase cases[] = {
        {"1039 counts passengers by order 285 only", 1039, all, {"P285"}, {"PPIRMA", "CANIRMA"}},
        {"1040 has IRMA but not order 285", 1040, all, {"PPIRMA"}, {"P285", "CANIRMA"}},
        {"1043 has both", 1043, all, {"PPIRMA", "P285", "CANIRMA"}, {"MODBUSTEMP1", "PARALLELIP"}},
        {"1100 line lacks the later 10.x blocks", 1110, all, {"PPIRMA"},
         {"MODBUSTEMP1", "PARALLELIP", "PARALLELPORT", "PARALLELDOMAIN", "TID", "MAINTRANSPORT", "PARALLELTRANSPORT",
          "RFIDMASK", "MODBUSID", "ALARM", "ADAPTIVESENS"}},
        {"1113 adds Modbus temperature", 1113, all, {"MODBUSTEMP1"}, {"PARALLELIP", "TID"}},
        {"1114 adds the parallel server", 1114, all, {"PARALLELIP", "PARALLELPORT", "PARALLELDOMAIN"}, {"TID", "MAINTRANSPORT"}},
        {"1121 adds identifier and transports", 1121, all, {"TID", "MAINTRANSPORT", "PARALLELTRANSPORT"}, {"RFIDMASK"}},
        {"1130 adds the tag mask", 1130, all, {"RFIDMASK"}, {"RS232MODE", "MODBUSID"}},
        {"10.99 has the card reader", 1099, all, {"MODBUSID", "ALARM", "ADAPTIVESENS"}, {"MODBUSFORMAT"}},
        {"10.60 has not", 1060, all, {"RFIDMASK"}, {"MODBUSID", "ALARM"}},
        {"1143 lacks the Modbus sensors", 1143, all, {"MODBUSID"}, {"MODBUSFORMAT", "MODBUSLSA", "MODBUSLSPERIOD", "MODBUSSENCONF", "MODBUSSENPERIOD", "ALARM"}},
        {"1144 has them", 1144, all, {"MODBUSFORMAT", "MODBUSLSA", "MODBUSLSPERIOD", "MODBUSSENCONF", "MODBUSSENPERIOD"}, {"ALARM"}},
        {"no RS-485", 1284, Without(all, {1}), {"RS232FORMAT", "PARALLELIP"},
         {"PPIRMA", "MODBUSID", "MODBUSFORMAT", "MODBUSSENCONF", "ZDHIP", "STRUNACONF", "TRKADDR", "MODBUSCOMMANDS"}},
        {"no SSL, camera, Wi-Fi", 1284, Without(all, {31, 30, 10}), {"RS232MODE"},
         {"SSL", "CAMERAPERIOD", "WIFISSID", "WIFIKEY", "WIFIPERIODSEND", "WIFICONF"}},
        {"10.80 on a reduced board raises the alarm", 1080, ReducedBoard, {"ALARM"}, {"ADAPTIVESENS", "PPIRMA"}},
        {"reduced board 12.84", 1284, ReducedBoard | (1u << 11),
         {"ALARM", "SDDEBUG", "VEHICLEDATA", "GONETSCONF", "CANEXT", "CANIRMASPEED", "BLEADVMASK", "EGTSOLDGOST"},
         {"CANIRMA", "SSL", "RS232MODE", "CAMERACONFIG", "NTRIP", "TACHOMODE", "DRIVING", "SENDALL", "MODEM2TELNUM"}},
        {"1161 names the integration HISENSE", 1161, all, {"HISENSE", "ZDHIP", "CAMERACONFIG"}, {"APCOUT485", "SDDEBUG"}},
        {"1162 names it APCOUT485", 1162, all, {"APCOUT485"}, {"HISENSE", "SDDEBUG"}},
        {"no SD card", 1284, Without(all, {11}), {"ZDHIP"}, {"CAMERACONFIG", "APCOUT485", "SDDEBUG"}},
        {"1209 corrections and tachograph", 1209, all, {"NTRIP", "TACHOMODE"}, {"BLEADDR"}},
        {"1210 has neither", 1210, all, {"SDDEBUG"}, {"NTRIP", "TACHOMODE"}},
        {"1211 has neither", 1211, all, {"SDDEBUG"}, {"NTRIP", "TACHOMODE"}},
        {"no Bluetooth", 1284, Without(all, {29}), {"NTRIP"}, {"BLEADDR"}},
        {"11.90 with CAN", 1190, all, {"MODBUSCOMMANDS", "CANCON", "CANCAR1"}, {"STRUNACONF", "TRKADDR", "RS232FORMAT", "MVAM", "MVKZ"}},
        {"11.90 without CAN", 1190, Without(all, {0}), {"MODBUSCOMMANDS"}, {"CANCON", "CANCAR1"}},
        {"1214 stops before the lists", 1214, all, {"STRUNACONF", "TRKADDR", "RS232FORMAT", "MODBUSCOMMANDS"}, {"EVENTFLAGS5", "VOCONF", "DRIVING"}},
        {"1215 adds the input lists", 1215, all, {"EVENTFLAGS5", "VOCONF", "FREQCONF"}, {"DRIVING", "EVENTFLAGS6"}},
        {"1230 has the state table only", 1230, all, {"CANCON", "IGLACONF", "MVAM"}, {"CANCAR1", "MVKZ"}},
        {"1235 short door matrix", 1235, all, {"IVE50CONF", "IRIDIUMCONF", "MVKZ", "CANCAR1"}, {"MODBUSEXT", "SENDALL"}},
        {"no second modem", 1284, Without(all, {14}), {"VEHICLEDATA"}, {"MODEM2TELNUM", "MODEM2PIN"}},
        {"1254 has the second modem", 1254, all, {"MODEM2TELNUM", "MODEM2PIN", "MODEM2DIAL"}, {"VEHICLEDATA"}},
        {"1283", 1283, all, {"BLEADVMASK"}, {"EGTSOLDGOST"}},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        Attach(c.firmware, c.hardware, true);
        // Passenger-car commands come from the lines of this list, so it needs a CANCAR1 line.
        // Without one the key could not be queued on any firmware, and the cases that expect it
        // absent would prove nothing.
        Lines("CANCAR").Assign({"CANCAR1=1;"});
        // A set is enough, as only presence matters here; it drops order and repeats. The order of
        // the list lines is tested in ListsAreSentLineByLine.
        std::set<std::string> keys;
        for (const std::string& command : Queue())
            keys.insert(KeyOf(command));
        for (const char* key : c.sent)
            EXPECT_TRUE(keys.count(key)) << key;
        for (const char* key : c.absent)
            EXPECT_FALSE(keys.count(key)) << key;
    }

    // the door matrix's two forms, the alarm's two forms, and the sending flag
    // without Wi-Fi
    const struct {
        int firmware;
        uint32_t hardware;
        const char* key;
        int values; // numbers in the command
        const char* value;
    } forms[] = {
        {1235, AllOptions, "CANIRMA", 17, nullptr},
        {1236, AllOptions, "CANIRMA", 18, nullptr},
        {1271, AllOptions, "ALARM", 2, nullptr},
        {1272, AllOptions, "ALARM", 4, nullptr},
        {1284, Without(AllOptions, {10}), "SENDALL", 2, "SENDALL=1,0;$"},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.firmware);
        NextCase();
        Attach(f.firmware, f.hardware, true);
        Tick("SENDALL", true);
        Tick("SENDALLWIFI", true);
        for (const std::string& command : Queue()) {
            if (KeyOf(command) != f.key)
                continue;
            const std::string value = command.substr(command.find('=') + 1);
            // The number of values is the number of separators plus one. CANIRMA for 1236 has nine
            // ":" and eight ",", which makes 18; "1,0;$" has one comma, which makes 2.
            EXPECT_EQ(int(std::count_if(value.begin(), value.end(), [](char c) { return c == ',' || c == ':'; })) + 1,
                      f.values)
                << command;
            if (f.value) {
                // Queued commands keep their end character, hence the "$" in the expected text.
                EXPECT_EQ(command, f.value);
            }
        }
    }
}

TEST_F(WriteLaterBlocks, ListsAreSentLineByLine)
{
    // in queue mode each line is a command of its own, the voice lines first
    // (events 1 to 4 are blocks of their own, earlier in the write)
    Attach(1215, AllOptions, true);
    std::vector<std::string> lines;
    for (const std::string& command : Queue()) {
        const std::string key = KeyOf(command);
        // The last character is the event number, so EVENTFLAGS1 is left out and EVENTFLAGS5
        // stays.
        const bool ownBlock = key.rfind("EVENT", 0) == 0 && key.back() >= '1' && key.back() <= '4';
        if (!ownBlock && (key.rfind("EVENT", 0) == 0 || key == "VOCONF" || key == "FREQCONF"))
            lines.push_back(key);
    }
    // Events 7 and 8 are grouped by kind, not by event: both flags, then both numbers, then both
    // aliases. The comparison covers order and repeats as well as presence.
    const std::vector<std::string> expected = {"EVENTFLAGS5", "EVENTTELNUM5", "EVENTALIAS5", "VOCONF",
                                               "EVENTFLAGS7", "EVENTFLAGS8",  "EVENTTELNUM7", "EVENTTELNUM8",
                                               "EVENTALIAS7", "EVENTALIAS8",  "FREQCONF"};
    EXPECT_EQ(lines, expected);

    // before 12.73 only six passenger-car profiles go out; the list keeps all
    // eight lines for a later terminal, and an empty line sends nothing
    for (const int firmware : {1272, 1273}) {
        SCOPED_TRACE(firmware);
        NextCase();
        Attach(firmware, AllOptions, true);
        // The limit counts list lines, not commands. The empty third line uses up one of the six
        // places, so 12.72 sends CANCAR1 to CANCAR5, and CANCAR6 in the seventh line is already
        // outside. 12.73 takes all eight lines and sends seven commands.
        Lines("CANCAR").Assign({"CANCAR1=1;", "CANCAR2=2;", "", "CANCAR3=3;", "CANCAR4=4;", "CANCAR5=5;",
                                "CANCAR6=6;", "CANCAR7=7;"});
        form->WriteDeviceConfig(0);
        ASSERT_TRUE(ReachedTail()) << LogLines().join('\n').toStdString();
        std::vector<std::string> sent;
        for (const std::string& c : Sent())
            if (c.rfind("CANCAR", 0) == 0)
                sent.push_back(c);
        std::vector<std::string> want = {"CANCAR1=1;\r", "CANCAR2=2;\r", "CANCAR3=3;\r", "CANCAR4=4;\r", "CANCAR5=5;\r"};
        if (firmware >= 1273)
            want.insert(want.end(), {"CANCAR6=6;\r", "CANCAR7=7;\r"});
        EXPECT_EQ(sent, want);
        EXPECT_EQ(Lines("CANCAR").Count(), 8);
    }

    // the second modem's twelve lines: the PIN line goes out with "$" and
    // stays out of the backup file
    NextCase();
    Attach(1284, AllOptions, true);
    SetText("MODEM2PIN", "4321");
    form->WriteDeviceConfig(0);
    ASSERT_TRUE(ReachedTail());
    int modem = 0;
    // Adds one for each command that starts with MODEM2. The backup holds one fewer, 11, because
    // the PIN line is not recorded there.
    for (const std::string& c : Sent())
        modem += c.rfind("MODEM2", 0) == 0;
    EXPECT_EQ(modem, 12);
    EXPECT_EQ(SentAs("MODEM2PIN"), "MODEM2PIN=4321;");
    for (const std::string& c : Sent())
        if (c.rfind("MODEM2PIN=", 0) == 0) {
            EXPECT_EQ(c.back(), '$');
        }
    const QByteArray backup = BackupBytes();
    EXPECT_EQ(backup.count("MODEM2"), 11);
    EXPECT_FALSE(backup.contains("4321"));
    EXPECT_TRUE(backup.contains("MODEM2DIAL="));
}

// Follows a line in the middle of a list that the terminal keeps answering wrongly: it is
// repeated, the write stops, and neither the next line of that list nor a later block goes out.
TEST_F(WriteLaterBlocks, RefusedListLineEndsTheWriteThere)
{
    Attach(1284, AllOptions, true);
    form->EVENT_PLUS7Click(nullptr);
    // Both texts are copied after the click handler has run, since the override matches the exact
    // command, CR included, and would not take effect on an outdated line.
    const std::string third = ToAnsi(Lines("ListBoxRPM")[2]);
    const std::string fourth = ToAnsi(Lines("ListBoxRPM")[3]);
    terminal.Terminal().SetOverride(third + "\r", "X" + third, -1);
    form->WriteDeviceConfig(0);
    EXPECT_FALSE(ReachedTail());
    EXPECT_EQ(Image(), 5);
    EXPECT_TRUE(Logged(QString::fromStdString("Configuration error (wrong answer X" + third + ")")))
        << LogLines().join('\n').toStdString();
    const std::vector<std::string> sent = Sent();
    // The refused line is tried ten times before the write gives up. The fourth line must not
    // appear at all, which shows that the stop comes inside the list and not at its end.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), third + "\r"), 10);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), fourth + "\r"), 0);
    EXPECT_EQ(SentCount("DRIVING"), 0);
    // the abort line is recorded like a command: its last character becomes CR
    EXPECT_TRUE(BackupBytes().endsWith(QByteArray("WRONG ANSWER X") + third.substr(0, third.size() - 1).c_str() + "\r\n"))
        << Shown(BackupBytes().toStdString());
}

// Makes the terminal answer each secret command wrongly, so that the write logs the failing
// command, and checks that the log shows stars where the secret was.
TEST_F(WriteLaterBlocks, SecretsOfTheseBlocksAreMaskedInFailureLines)
{
    const struct {
        const char* control;
        const char* secret;
        const char* command; // as the terminal frames it
        const char* shown;   // the wait-answer line
    } cases[] = {
        {"WiFiKey", "k3yZ", "WIFIKEY=k3yZ;\r", "Wait answer: WIFIKEY=****;"},
        {"NTRIPPASS", "pa5s", "NTRIP=0,,,,pa5s;\r", "Wait answer: NTRIP=0,,,,****;"},
        {"MODEM2PIN", "9876", "MODEM2PIN=9876;$", "Wait answer: MODEM2PIN=****;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        NextCase();
        Attach(1284, AllOptions, true);
        SetText(c.control, c.secret);
        // These edits are emptied and the mode is set to 0 so that the command is exactly
        // NTRIP=0,,,,pa5s; and the override below matches it.
        for (const char* edit : {"NTRIPADDR", "NTRIPPORT", "NTRIPUSER"})
            SetText(edit, "");
        Index("NTRIPMODE", 0);
        std::string wrong = c.command;
        // Builds an answer that differs from the command in one character. After the end character
        // is removed, size() - 2 is the last character of the secret, just before ";", and
        // flipping its lowest bit turns 9876 into 9877.
        wrong.pop_back();
        wrong[wrong.size() - 2] ^= 1;
        terminal.Terminal().SetOverride(c.command, wrong, -1);
        form->WriteDeviceConfig(0);
        form->FlushLog();
        const QString log = LogLines().join('\n');
        EXPECT_TRUE(log.contains(c.shown)) << log.toStdString();
        EXPECT_FALSE(log.contains(c.secret)) << log.toStdString();
        EXPECT_EQ(Image(), 5);
    }
}

// ";", "$" and CR have a meaning in the command stream, so a value that contains one is refused,
// not cleaned. The log line names the command, the control and the character found, and the write
// stops at that block.
TEST_F(WriteLaterBlocks, ValueThatWouldSplitTheCommandIsRefused)
{
    const struct {
        const char* control;
        const char* text;
        const char* line;
    } cases[] = {
        {"SSID", "Depot;IP=1.2.3.4", "The value is not sent, it would split the command: WIFISSID (SSID: ;)"},
        {"NTRIPUSER", "a$", "The value is not sent, it would split the command: NTRIP (NTRIPUSER: $)"},
        {"EVENT_ALIAS6", "x\ry", "The value is not sent, it would split the command: EVENTALIAS6 (EVENT_ALIAS6: CR)"},
        {"CANIRMASPEED", "250;", "The value is not sent, it would split the command: CANIRMASPEED (CANIRMASPEED: ;)"},
        {"CANCAR", "CANCAR1=1;IP=1.2.3.4;", "The value is not sent, it would split the command: CANCAR1 (CANCAR: ;)"},
        // longer than a command may be: refused whole, never cut
        {"CANCAR", nullptr, "The value is not sent, it would split the command: CANCAR2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        NextCase();
        Attach(1284, AllOptions, true);
        const bool list = std::string(c.control) == "CANCAR";
        const QString before = list ? QString() : Text(c.control);
        // A list line is a complete command and may end in ";", but a ";" inside it is refused.
        // The null text stands for the overlong case: a line of 2109 characters, whose log line
        // names only the command because no single character is to blame.
        if (list)
            Lines("CANCAR").Assign({c.text ? QString::fromUtf8(c.text) : "CANCAR2=" + QString(2100, 'A') + ";"});
        else
            SetText(c.control, c.text);
        form->WriteDeviceConfig(0);
        // Puts the window back before the checks, so that the refused value does not stay behind
        // and stop the next case at the wrong block.
        if (list)
            Lines("CANCAR").Clear();
        else
            SetControlText(*form, c.control, before);
        EXPECT_TRUE(Logged(QString::fromUtf8(c.line))) << LogLines().join('\n').toStdString();
        EXPECT_EQ(Image(), 5);
        EXPECT_FALSE(ReachedTail());
        // Had the ";" been let through, the text after it would read as a command of its own.
        // Neither that part nor the refused list line may turn up in the backup.
        EXPECT_FALSE(BackupBytes().contains("IP=1.2.3.4"));
        EXPECT_FALSE(BackupBytes().contains("CANCAR"));
    }
}

TEST_F(WriteLaterBlocks, ServerLockSkipsTheParallelServerAndTransportsButStillCorrectsThem)
{
    Attach(1121, AllOptions, true);
    ParameterLockMask = 2;
    SetText("PARALLELIP", "10.0.1");
    form->WriteDeviceConfig(0);
    ASSERT_TRUE(ReachedTail()) << LogLines().join('\n').toStdString();
    for (const char* key : {"PARALLELIP", "PARALLELPORT", "PARALLELDOMAIN", "MAINTRANSPORT", "PARALLELTRANSPORT"})
        EXPECT_EQ(SentCount(key), 0) << key;
    EXPECT_EQ(SentCount("SSL"), 1);
    EXPECT_EQ(SentCount("TID"), 1);
    EXPECT_EQ(Text("PARALLELIP"), "10.0.1.255");

    // no lock line where the firmware line skips the group before its guard
    NextCase();
    Attach(1110, AllOptions, true);
    ParameterLockMask = 2;
    form->WriteDeviceConfig(0);
    // 1110 has neither the parallel server, which comes with 1114, nor the transports, which come
    // with 1121. Its count therefore covers only the other lock messages, and 1121 must log two
    // more, one for each group. count() on the list matches whole lines, not parts of them.
    const int before = int(LogLines().count("Server configuration can not be changed"));
    NextCase();
    Attach(1121, AllOptions, true);
    ParameterLockMask = 2;
    form->WriteDeviceConfig(0);
    EXPECT_EQ(LogLines().count("Server configuration can not be changed"), before + 2);
}

// The tag mask and the Modbus temperature addresses and registers read the
// hexadecimal digits their texts start with; a sign is no digit.
TEST_F(WriteLaterBlocks, HexadecimalTextsAreReadFromTheirFirstDigits)
{
    // One text is typed into three edits of different width. "00ff12" gives the mask FF12 without
    // leading zeros, the address 12 (last two digits) and the register FF12 (last four). In "
    // 0x1Fz" the space and the 0x are passed over and reading stops at z. Twelve F digits show
    // that the mask is wider than 32 bits.
    const struct {
        const char* typed;
        const char* mask;     // RFIDMASK sent
        const char* address;  // AddressMB5 after the write
        const char* reg;      // RegisterMB5 after the write
    } cases[] = {
        {"00ff12", "RFIDMASK=FF12;$", "12", "FF12"},
        {" 0x1Fz", "RFIDMASK=1F;$", "1F", "001F"},
        {"FFFFFFFFFFFF", "RFIDMASK=FFFFFFFFFFFF;$", "FF", "FFFF"},
        {"", "RFIDMASK=0;$", "00", "0000"},
        {"zz", "RFIDMASK=0;$", "00", "0000"},
        {"-1", "RFIDMASK=0;$", "00", "0000"},
        {"-2", "RFIDMASK=0;$", "00", "0000"},
        {"+5", "RFIDMASK=0;$", "00", "0000"},
    };
    Attach(1284, AllOptions, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // All three edits are typed again for each case, because the previous write left its
        // corrected address and register in the window.
        for (const char* edit : {"RFIDMASK", "AddressMB5", "RegisterMB5"})
            SetText(edit, c.typed);
        std::string sent;
        for (const std::string& command : Queue())
            if (KeyOf(command) == "RFIDMASK")
                sent = command;
        EXPECT_EQ(sent, c.mask);
        EXPECT_EQ(Text("AddressMB5").toStdString(), c.address);
        EXPECT_EQ(Text("RegisterMB5").toStdString(), c.reg);
        EXPECT_EQ(Text("RFIDMASK").toStdString(), c.typed); // the edit keeps its text
    }
}

// An empty identifier is replaced by the serial number from the SerNum caption, while a typed
// number wins over it. "-1" wraps to 2^32 - 1 = 4294967295, and "x" with the serial "abc" offers
// no number at all, so 0 is sent.
TEST_F(WriteLaterBlocks, TerminalIdentifierDefaultsToTheSerial)
{
    const struct {
        const char* typed;
        const char* serial;
        const char* sent;
    } cases[] = {
        {"", "1234567", "TID=1234567;$"},
        {"-1", "1", "TID=4294967295;$"},
        {"77", "1", "TID=77;$"},
        {"x", "abc", "TID=0;$"},
    };
    Attach(1284, AllOptions, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SetText("TID", c.typed);
        form->SerNum->SetCaption(c.serial);
        // Starts empty in each round, so a write that queues no TID fails the comparison and
        // cannot pass on the previous round's command.
        std::string sent;
        for (const std::string& command : Queue())
            if (KeyOf(command) == "TID")
                sent = command;
        EXPECT_EQ(sent, c.sent);
    }
}

} // namespace
