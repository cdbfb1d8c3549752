// The old per-parameter protocol of terminals below firmware 50: its binary
// blocks, the read against old simulated terminals, and the write, which the
// read must give back.
#include "readfixture.h"

#include "termsim/legacy.h"
#include "transfer/legacyblocks.h"

#include <algorithm>
#include <cstring>

namespace {

// Compares whole commands, arguments and closing $ included, so a command with other arguments
// does not match.
bool Has(const std::vector<std::string>& sent, const std::string& command)
{
    return std::find(sent.begin(), sent.end(), command) != sent.end();
}

// A repeated query is logged once per sending, so this count shows how often the form tried.
size_t Count(const std::vector<std::string>& sent, const std::string& command)
{
    return size_t(std::count(sent.begin(), sent.end(), command));
}

// Joins the form under test to a simulated old terminal. A test attaches a profile made by Old,
// reads through Button1Click, may change fields and call Write, and then compares the fields, the
// log lines and the commands the terminal received.
class Legacy : public ReadFixture {
protected:
    // With configured false the legacy settings are not seeded, which gives a terminal that was
    // never set up.
    static TermSim::Profile Old(const std::string& version, bool configured = true)
    {
        TermSim::Profile p = Terminal(version);
        if (configured)
            TermSim::SeedLegacySettings(p);
        return p;
    }
    // The legacy write as the write command runs it: device open, then closed.
    bool Write()
    {
        EXPECT_TRUE(form->OpenDevice(form->FCurrentDevice));
        // The result is kept so that the device is closed after a failed write as well; the tests
        // read again or write again on the same form.
        const bool done = form->WriteLegacyConfig();
        form->CloseDevice(form->FCurrentDevice);
        return done;
    }
};

} // namespace

// --- blocks -------------------------------------------------------------------

TEST(LegacyBlocks, InputBlockRoundTripAndModes)
{
    TSmsInputBlock block;
    block.Flags = 0x5A;
    block.Phone = "+79001234567";
    // Both parts are at their maximum: 1023 fills the low ten bits and 63 the upper six, so
    // together they take up the whole 16-bit word.
    block.Thresholds = TSmsInputBlock::PackThresholds(1023, 63);
    // The layout checked below is the flags in byte 0, the phone as zero-terminated text in bytes
    // 1 to 16, and the threshold word in bytes 17 and 18.
    const auto bytes = block.Encode();
    EXPECT_EQ(bytes[0], 0x5A);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[1])), "+79001234567");
    EXPECT_EQ(bytes[17], 0xFF);
    EXPECT_EQ(bytes[18], 0xFF); // 1023 | 63 << 10 = 0xFFFF
    EXPECT_EQ(bytes[19], 0);
    const TSmsInputBlock back = TSmsInputBlock::Decode(bytes.data(), int(bytes.size()));
    EXPECT_EQ(back.Flags, 0x5A);
    EXPECT_EQ(back.Phone, "+79001234567");
    EXPECT_EQ(back.Threshold(), 1023);
    EXPECT_EQ(back.Averaging(), 63);

    // A phone too long for the field keeps 15 characters and its terminator.
    block.Phone = std::string(20, '7');
    // The phone field has 16 bytes, one of them for the terminator. The temporary returned by
    // Encode lives until the end of the full expression, so the pointer stays valid while Decode
    // runs.
    EXPECT_EQ(TSmsInputBlock::Decode(block.Encode().data(), 21).Phone, std::string(15, '7'));
    // A 17-byte answer (accepted for inputs 1 and 2) has no threshold word.
    EXPECT_EQ(TSmsInputBlock::Decode(bytes.data(), 17).Thresholds, 0u);

    // The mode hangs on bits 5 and 6. In 0x3F bit 6 is clear, in 0x5F bit 5 is clear, and in 0x7F
    // both are set; the lower five bits are set in all three and make no difference.
    EXPECT_EQ(LegacyInputMode(0x3F), TLegacyInputMode::PulseCounter);
    EXPECT_EQ(LegacyInputMode(0x5F), TLegacyInputMode::Counter);
    EXPECT_EQ(LegacyInputMode(0x7F), TLegacyInputMode::Simple);
}

TEST(LegacyBlocks, ControlPointRoundTripAndCoordinates)
{
    // The top bit is the sign, and the rest is a decimal number: degrees times 10000000, plus
    // minutes times 100000, plus a five-digit fraction. So 55, 30 and 12345 give 550000000 +
    // 3000000 + 12345 = 553012345.
    const TLegacyCoordinate south = TLegacyCoordinate::Decode(0x80000000u | 553012345u);
    EXPECT_TRUE(south.Negative);
    EXPECT_EQ(south.Degrees, 55);
    EXPECT_EQ(south.Minutes, 30);
    EXPECT_EQ(south.Fraction, 12345);
    EXPECT_EQ(south.Encode(), 0x80000000u | 553012345u);
    // Zeros go in front because the digits are a fraction of a minute: 123 stands for 00123, not
    // 12300. Longer text is not cut.
    EXPECT_EQ(PadFraction("123"), "00123");
    EXPECT_EQ(PadFraction("123456"), "123456");

    TControlPointBlock point;
    point.Unticked = 0xA5;
    point.Latitude = south;
    // This is the largest value the layout can hold: 1795999999 still fits below the sign bit, so
    // the sign and the degrees must both survive.
    point.Longitude = TLegacyCoordinate{true, 179, 59, 99999};
    point.Radius = 50;
    point.Phone = "#123";
    const auto bytes = point.Encode();
    // The first field goes out low byte first, so the flags land in byte 0 and the bits above them
    // in bytes 1 to 3.
    EXPECT_EQ(bytes[0], 0xA5);
    EXPECT_EQ(bytes[1], 0xFF); // bits 8-31 set
    EXPECT_EQ(bytes[3], 0xFF);
    const TControlPointBlock back = TControlPointBlock::Decode(bytes.data(), int(bytes.size()));
    EXPECT_EQ(back.Unticked, 0xA5);
    EXPECT_EQ(back.Longitude.Degrees, 179);
    EXPECT_EQ(back.Longitude.Fraction, 99999);
    EXPECT_TRUE(back.Longitude.Negative);
    EXPECT_EQ(back.Radius, 50);
    EXPECT_EQ(back.Phone, "#123");
}

TEST(LegacyBlocks, AppendedBytesKeepZerosAndStopAtTheLimit)
{
    TCommandBuffer command;
    FormatCommand(command, "GSM_SET_SMS,1,");
    const char block[3] = {'\0', '$', '\r'};
    AppendCommandBytes(command, block, 3);
    // The command text has 14 characters and the block 3. The length 17 is given because a string
    // built from the bare literal would end at the zero byte.
    EXPECT_EQ(command.Str(), std::string("GSM_SET_SMS,1,\0$\r", 17));

    const std::string filler(3000, 'x');
    AppendCommandBytes(command, filler.data(), int(filler.size()));
    // The 3000 bytes do not fit behind the 17 already there, so the append is cut and Length stops
    // one short of Capacity.
    EXPECT_EQ(command.Length, TCommandBuffer::Capacity - 1);
}

// --- read ---------------------------------------------------------------------

TEST_F(Legacy, ConfiguredTerminalIsReadWhole)
{
    for (int language : {0, 1}) {
        NextCase(language);
        Attach(Old("CORV-4.5;"));
        EXPECT_TRUE(form->Button1Click(nullptr));
        // The whole exchange is compared in order, so an extra, missing or moved query fails the
        // test. The GSM_GET_SPASSWORD$ query comes both before and after the version, and inputs 3
        // and 4 are asked for after the mode and the wide setting.
        const std::vector<std::string> expected = {
            "GSM_GET_SPASSWORD$", "FL_READ_VERSION$",    "GSM_GET_SPASSWORD$", "GSM_GET_IP_PORT$", "GSM_GET_APN$",
            "FL_GET_RATE$",       "GSM_GET_PERIODSEND$", "FL_GET_ADD_R$",      "FL_GET_RINGOUT$",  "FL_GET_COUNT_R$",
            "GSM_GET_PIN$",       "GSM_GET_PASSWORD$",   "GSM_GET_AKKNUM$",    "GSM_GET_TELUP1$",  "GSM_GET_TELUP2$",
            "GSM_GET_TELNUM$",    "FL_GET_NDIST$",       "GSM_GET_SMS,1$",     "GSM_GET_SMS,2$",   "FL_GET_MODE$",
            "FL_GET_WIDE$",       "GSM_GET_SMS,3$",      "GSM_GET_SMS,4$",     "GSM_GET_CPOINT1$", "GSM_GET_CPOINT2$",
            "GSM_GET_CPOINT3$"};
        EXPECT_EQ(Sent(), expected);
        EXPECT_EQ(Text("ip"), "10.1.2.3");
        EXPECT_EQ(Text("port"), "5055");
        EXPECT_EQ(Text("Apn"), "internet");
        EXPECT_EQ(Text("User"), "user");
        EXPECT_EQ(Text("Password"), "secret");
        EXPECT_EQ(Text("Edit1"), "30");
        EXPECT_EQ(Text("Edit2"), "120");
        EXPECT_EQ(Text("AnalogTime"), "60");
        EXPECT_EQ(Text("CounterTime"), "3600");
        EXPECT_EQ(Text("CounterTime34"), "1800");
        EXPECT_EQ(Text("PIN"), "1234");
        EXPECT_EQ(Text("Edit6"), "Pass1234");
        EXPECT_EQ(Text("TelNum"), "+79001112266");
        EXPECT_EQ(Text("TelUp2"), "+79001112255");
        EXPECT_EQ(Text("TelNum3"), "+79001112203");
        EXPECT_EQ(Text("Ain1"), "512");
        EXPECT_EQ(Text("Usr2"), "10");
        EXPECT_TRUE(Checked("RadioButton1"));
        EXPECT_TRUE(Checked("GPRS1"));
        EXPECT_TRUE(Checked("RingOut"));
        EXPECT_TRUE(Checked("WideWrite"));
        EXPECT_TRUE(Checked("StaticBox")); // mode 0 without an own receiver
        EXPECT_EQ(form->WriteMethod->ItemIndex(), 0);
        // The seeded points: latitude 55 30 12345 south, longitude 37 30 00123.
        EXPECT_EQ(Text("Point2NS"), "S");
        EXPECT_EQ(Text("Point2Latd"), "55");
        EXPECT_EQ(Text("Point2Latm"), "30");
        EXPECT_EQ(Text("Point2Latmm"), "12345");
        EXPECT_EQ(Text("Point2EW"), "E");
        // The fraction keeps its leading zeros in the field; without them 00123 would read as
        // another coordinate.
        EXPECT_EQ(Text("Point2Lonmm"), "00123");
        EXPECT_EQ(Text("Point3Rad"), "150");
        EXPECT_TRUE(Checked("Point1InOut")); // bits 0-3 clear
        EXPECT_FALSE(Checked("Point1OutGPRS"));
        const QString done = language == 0 ? QString::fromUtf8("Данные успешно считаны из устройства")
                                           : QStringLiteral("Data successfully read from the device");
        EXPECT_EQ(Lines().last(), done);
        EXPECT_TRUE(Logged(language == 0 ? QString::fromUtf8("Прибор старый") : QStringLiteral("Old device")));
        // The access point's password never shows in the log.
        EXPECT_TRUE(Logged(language == 0 ? QString::fromUtf8("Считано: \"internet\",\"user\",\"******\"")
                                         : QStringLiteral("Read: \"internet\",\"user\",\"******\"")));
        // The field above does hold the password, so the test looks through all log lines together
        // to prove that it stays out of them.
        EXPECT_FALSE(Lines().join('\n').contains("secret"));
    }
}

TEST_F(Legacy, QueriesFollowTheFirmwareNumber)
{
    // Versions on both sides of a change pin down where a query starts or stops. FL_GET_NCOUNT$ is
    // absent at 3.2, sent at 3.3 and 3.9, and gone again at 4.0, where FL_GET_MODE$ and the
    // control points come in.
    struct Case {
        std::string version;
        std::vector<std::string> sent;
        std::vector<std::string> notSent;
        QString counters; // the counters' period line
    } cases[] = {
        {"CORV-3.2;", {"FL_GET_ADD_R$"}, {"FL_GET_NCOUNT$", "FL_GET_NTEMP$", "FL_GET_RINGOUT$", "GSM_GET_AKKNUM$"},
         "Counters write period 3600"},
        {"CORV-3.3;", {"FL_GET_NCOUNT$", "GSM_GET_AKKNUM$"}, {"FL_GET_NTEMP$", "GSM_GET_TELUP1$"},
         "Counters write period 3600"},
        {"CORV-3.9;", {"FL_GET_NCOUNT$", "FL_GET_NTEMP$", "FL_GET_RINGOUT$", "GSM_GET_SMS,2$"},
         {"FL_GET_MODE$", "GSM_GET_SMS,3$", "GSM_GET_CPOINT1$"}, "Counters write period 3600"},
        {"CORV-4.0;", {"FL_GET_MODE$", "GSM_GET_CPOINT3$"}, {"FL_GET_NCOUNT$", "FL_GET_NTEMP$"},
         "COunters write periods are 3600 and 1800"},
        {"CORV-2.0;", {"GSM_GET_TELNUM$"}, {"FL_GET_ADD_R$", "FL_GET_COUNT_R$", "GSM_GET_SMS,1$"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        NextCase();
        Attach(Old(c.version));
        EXPECT_TRUE(form->Button1Click(nullptr));
        // These lists are samples, not the full exchange: order and other commands are not checked
        // here.
        for (const std::string& s : c.sent)
            EXPECT_TRUE(Has(Sent(), s)) << s;
        for (const std::string& s : c.notSent)
            EXPECT_FALSE(Has(Sent(), s)) << s;
        if (!c.counters.isEmpty()) {
            EXPECT_TRUE(Logged(c.counters)) << Lines().join('\n').toStdString();
        }
        EXPECT_EQ(Lines().last(), "Data successfully read from the device");
    }
}

TEST_F(Legacy, UnsetSettingsEndWithTheNotConfiguredLine)
{
    for (int language : {0, 1}) {
        NextCase(language);
        form->ButtonResetClick(nullptr);
        const QString resetIp = Text("ip");
        form->ip->SetText("1.1.1.1");
        SetFieldText(*form, "PIN", "9999");
        Attach(Old("CORV-4.5;", false));
        // A terminal without settings is not a failed read: the call returns true, and only the
        // last log line tells the user what to do.
        EXPECT_TRUE(form->Button1Click(nullptr));
        EXPECT_EQ(Text("ip"), resetIp); // as the reset left it
        EXPECT_EQ(Text("PIN"), "");
        EXPECT_TRUE(Logged(language == 0 ? QString::fromUtf8("Период записи данных 65535")
                                         : QStringLiteral("Write period 65535")));
        EXPECT_EQ(Lines().last(),
                  language == 0
                      ? QString::fromUtf8(
                            "Устройство не настроено. Заполните пустые поля и нажмите кнопку \"Установить\"")
                      : QStringLiteral("The device is not configured. Fill in blank fields and click \"Install\""));
    }
}

TEST_F(Legacy, FatalAndNonFatalFailures)
{
    // An answer that is missing, too short or not readable is asked for ten times. After that a
    // fatal query ends the read with false, while for the phone number, an input or a control
    // point an error line is logged and the read goes on. InputShort sends 17 bytes, enough for
    // inputs 1 and 2 but not for input 3.
    struct Case {
        const char* name;
        std::string command;
        std::string answer; // empty: silence
        bool result;
        size_t times;
        const char* logged;
    } cases[] = {
        {"PinSilent", "GSM_GET_PIN$", "", false, 10, "Error reading PIN"},
        {"ServerSilent", "GSM_GET_IP_PORT$", "", false, 10, "Error reading server port and IP"},
        {"FlagsDoNotScan", "FL_GET_RINGOUT$", "RIOUT=x", false, 10, "Error reading ring mode"},
        {"TelupShort", "GSM_GET_TELUP2$", "+7900", false, 10, "Error reading telup 2"},
        {"PhoneSilent", "GSM_GET_TELNUM$", "", true, 10, "Error reading phone number"},
        {"InputShort", "GSM_GET_SMS,3$", std::string(17, 'x'), true, 10, "Error reading input 3 configuration"},
        {"PointSilent", "GSM_GET_CPOINT2$", "", true, 10, "Error reading control point 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        Attach(Old("CORV-4.5;"));
        terminal.Terminal().SetOverride(c.command, c.answer);
        EXPECT_EQ(form->Button1Click(nullptr), c.result);
        EXPECT_EQ(Count(Sent(), c.command), c.times);
        EXPECT_TRUE(Logged(c.logged)) << Lines().join('\n').toStdString();
        if (c.result) {
            // The success line still comes last, although the log also holds the error of the
            // skipped setting.
            EXPECT_EQ(Lines().last(), "Data successfully read from the device");
        } else {
            EXPECT_EQ(Sent().back(), c.command); // the read ended there
        }
    }
}

TEST_F(Legacy, AccessPointAnswerOf40BytesIsTakenAnd39Retried)
{
    Attach(Old("CORV-4.5;"));
    // The quoted text has 15 characters, and 25 zero bytes fill it up to 40, the shortest length
    // taken here.
    const std::string forty = std::string("\"apn40\",\"u\",\"p\"").append(40 - 15, '\0');
    terminal.Terminal().SetOverride("GSM_GET_APN$", forty);
    EXPECT_TRUE(form->Button1Click(nullptr));
    EXPECT_EQ(Count(Sent(), "GSM_GET_APN$"), 1u);
    EXPECT_EQ(Text("Apn"), "apn40");

    NextCase();
    Attach(Old("CORV-4.5;"));
    // The last argument limits the short answer to one query. The second query then gets the
    // seeded settings, hence two sendings and "internet".
    terminal.Terminal().SetOverride("GSM_GET_APN$", forty.substr(0, 39), 1);
    EXPECT_TRUE(form->Button1Click(nullptr));
    EXPECT_EQ(Count(Sent(), "GSM_GET_APN$"), 2u);
    EXPECT_EQ(Text("Apn"), "internet");
}

TEST_F(Legacy, OverlongAndNullTextsAreBounded)
{
    Attach(Old("CORV-4.5;"));
    // Quotes, commas and values add up to exactly 80 characters, so the resize below adds no
    // padding. The server text has 25 and gets five zero bytes.
    std::string apn = "\"" + std::string(60, 'a') + "\",\"(null)\",\"(null)\"";
    apn.resize(80, '\0');
    terminal.Terminal().SetOverride("GSM_GET_APN$", apn);
    std::string server = "\"10.1.2.3\",\"123456789012\"";
    server.resize(30, '\0');
    terminal.Terminal().SetOverride("GSM_GET_IP_PORT$", server);
    EXPECT_TRUE(form->Button1Click(nullptr));
    // Of 60 letters 50 are kept, and of the port's 12 digits the first 9. The literal text (null)
    // counts as no value and leaves the fields empty.
    EXPECT_EQ(Text("Apn"), QString(50, 'a'));
    EXPECT_EQ(Text("User"), "");
    EXPECT_EQ(Text("Password"), "");
    EXPECT_EQ(Text("port"), "123456789");
}

// --- write --------------------------------------------------------------------

TEST_F(Legacy, WrittenFieldsReadBackAlike)
{
    Attach(Old("CORV-4.5;"));
    // The read fills the form from the terminal first, so the write below sends valid values for
    // the fields that the test leaves alone.
    ASSERT_TRUE(form->Button1Click(nullptr));
    TGpsConfForm& f = *form;
    f.ip->SetText("192.168.0.7");
    f.port->SetText("7000");
    SetFieldText(f, "Apn", "apn.example");
    SetFieldText(f, "User", "bob");
    SetFieldText(f, "Password", "pw");
    SetFieldText(f, "Edit1", "45");
    SetFieldText(f, "Edit2", "300");
    SetFieldText(f, "AnalogTime", "90");
    SetFieldText(f, "CounterTime", "1200");
    SetFieldText(f, "CounterTime34", "2400");
    SetFieldText(f, "PIN", "4321");
    SetFieldText(f, "Edit6", "Zxcv5678");
    SetFieldText(f, "TelNum", "");
    SetFieldText(f, "TelUp1", "+79005550011");
    SetFieldText(f, "TelNum2", "+79005550022");
    SetFieldText(f, "Ain1", "700");
    SetFieldText(f, "Usr1", "20");
    SetFieldChecked(f, "CheckBox2", true);
    SetFieldChecked(f, "TempBox3", true);
    SetFieldChecked(f, "SMS1", false);
    f.InputBox1->SetItemIndex(0);
    SetFieldChecked(f, "RingOut", false);
    SetFieldChecked(f, "WideWrite", false);
    SetFieldChecked(f, "StaticBox", false);
    f.WriteMethod->SetItemIndex(1);
    SetFieldText(f, "Point3Tel", "+7900555");
    // The degrees are cleared and the fraction is cut to one digit on purpose, to show that the
    // write completes both.
    SetFieldText(f, "Point3Latd", "");
    SetFieldText(f, "Point3Lonmm", "7");
    f.FindControl<TComboBox>("Point3EW")->SetItemIndex(1);
    SetFieldChecked(f, "Point3OutSMS", true);

    EXPECT_TRUE(Write());
    EXPECT_EQ(Text("Point3Latd"), "0"); // the default was written back
    // The 7 is padded in front, as PadFraction does, so the form shows the same value that was
    // sent.
    EXPECT_EQ(Text("Point3Lonmm"), "00007");
    EXPECT_TRUE(Logged("Data is successfully written to the device 0250000"));
    // Image 6 marks a finished write; a write refused because of a field's value leaves image 5.
    EXPECT_EQ(f.Button5->ImageIndex(), 6);
    // A cleared phone goes out as the single byte 0xFF instead of an argument without text. The
    // command is 15 characters up to the comma, then that byte and the $, 17 in all.
    EXPECT_TRUE(Has(Sent(), std::string("GSM_SET_TELNUM,\xFF$", 17)));

    terminal.Terminal().ClearLog();
    // A read does not leave old field contents in place, so the values checked below come from the
    // terminal and not from the edits above.
    ASSERT_TRUE(f.Button1Click(nullptr));
    EXPECT_EQ(Text("ip"), "192.168.0.7");
    EXPECT_EQ(Text("port"), "7000");
    EXPECT_EQ(Text("Apn"), "apn.example");
    EXPECT_EQ(Text("User"), "bob");
    EXPECT_EQ(Text("Password"), "pw");
    EXPECT_EQ(Text("Edit1"), "45");
    EXPECT_EQ(Text("Edit2"), "300");
    EXPECT_EQ(Text("AnalogTime"), "90");
    EXPECT_EQ(Text("CounterTime"), "1200");
    EXPECT_EQ(Text("CounterTime34"), "2400");
    EXPECT_EQ(Text("PIN"), "4321");
    EXPECT_EQ(Text("Edit6"), "Zxcv5678");
    EXPECT_EQ(Text("TelNum"), "");
    EXPECT_EQ(Text("TelUp1"), "+79005550011");
    EXPECT_EQ(Text("TelNum2"), "+79005550022");
    EXPECT_EQ(Text("Ain1"), "700");
    EXPECT_EQ(Text("Usr1"), "20");
    EXPECT_TRUE(Checked("CheckBox2"));
    EXPECT_TRUE(Checked("TempBox3"));
    EXPECT_FALSE(Checked("SMS1"));
    EXPECT_EQ(f.InputBox1->ItemIndex(), 0);
    EXPECT_FALSE(Checked("RingOut"));
    EXPECT_FALSE(Checked("WideWrite"));
    EXPECT_FALSE(Checked("StaticBox"));
    EXPECT_EQ(f.WriteMethod->ItemIndex(), 1);
    EXPECT_EQ(Text("Point3Tel"), "+7900555");
    EXPECT_EQ(Text("Point3Latd"), "0");
    EXPECT_EQ(Text("Point3Lonmm"), "00007");
    EXPECT_EQ(Text("Point3EW"), "W");
    EXPECT_TRUE(Checked("Point3OutSMS"));
}

TEST_F(Legacy, WriteFollowsFirmwareAndProtection)
{
    struct Case {
        const char* name;
        std::string version;
        QString level;
        std::vector<std::string> sent;
        std::vector<std::string> notSent;
    } cases[] = {
        {"Level1SkipsTheServer", "CORV-4.5;", "1", {"GSM_SET_APN,\"internet\",\"user\",\"secret\"$"},
         {"GSM_SET_IP_PORT,\"10.1.2.3\",\"5055\"$"}},
        {"OldFirmwareTextInputs", "CORV-3.9;", "0",
         {"GSM_SET_IP_PORT,\"10.1.2.3\",\"5055\"$", "GSM_SET_MAXPACKET,0$", "FL_CHANGE_NTEMP,1,1$",
          "FL_CHANGE_NCOUNT,1,1$", "FL_SET_COUNT_R,3600$"},
         {"FL_SET_MODE,1$", "FL_CHANGE_WIDE,0$"}},
        {"OwnReceiverSkipsInputs3And4", "DURM-4.0;", "0", {"FL_SET_MODE,3$", "FL_SET_COUNT_R,3600$"},
         {"GSM_SET_MAXPACKET,0$"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        Attach(Old(c.version));
        ASSERT_TRUE(form->Button1Click(nullptr));
        SetFieldChecked(*form, "GLONASSPrior", true);
        // The caption steers the write. It is set by hand after the read; at 1 the server command
        // is left out, and at 2 the write is refused altogether, as the next test shows.
        form->SuperLevel->SetCaption(c.level);
        // The log still holds the queries of the read; without clearing it they would be mixed
        // with the commands of the write.
        terminal.Terminal().ClearLog();
        EXPECT_TRUE(Write());
        for (const std::string& s : c.sent)
            EXPECT_TRUE(Has(Sent(), s)) << s;
        for (const std::string& s : c.notSent)
            EXPECT_FALSE(Has(Sent(), s)) << s;
        const std::vector<std::string> sent = Sent();
        // Inputs are counted by their prefix, because the bytes that follow differ with the flags,
        // the phone and the firmware.
        const auto inputs = std::count_if(sent.begin(), sent.end(),
                                          [](const std::string& s) { return s.starts_with("GSM_SET_SMS,"); });
        const auto serials = std::count_if(sent.begin(), sent.end(),
                                           [](const std::string& s) { return s.starts_with("GSM_SET_SERNUM,250000$"); });
        // Of the three versions only CORV-4.5 gets all four inputs and the serial number twice.
        // DURM-4.0 stays at two inputs because of its own receiver, not because of its number.
        const bool four = c.version == "CORV-4.5;";
        EXPECT_EQ(inputs, four ? 4 : 2);
        EXPECT_EQ(serials, four ? 2 : 1);
        if (c.version == "CORV-3.9;") {
            // Inputs 1 and 2 go out as the flags byte and the phone text.
            const auto first = std::find_if(sent.begin(), sent.end(),
                                            [](const std::string& s) { return s.starts_with("GSM_SET_SMS,1,"); });
            ASSERT_NE(first, sent.end());
            // The flags byte is followed directly by the phone, with no comma, terminator or
            // threshold word. In 0x70 bits 5 and 6 are set, the simple input mode.
            EXPECT_EQ(*first, std::string("GSM_SET_SMS,1,") + char(0x70) + "+79001112201$");
        }
    }
}

TEST_F(Legacy, WriteEndsOnFatalAnswers)
{
    // A refusal ends the write at once, so the total number of commands is fixed: the server is
    // the first, and a refused PIN stops at six. Silence is retried instead, ten times, and a
    // protected terminal gets no command at all.
    struct Case {
        const char* name;
        QString level;
        std::string command; // answered otherwise
        std::string answer;
        const char* logged;
        size_t sent;
    } cases[] = {
        {"ProtectedTerminal", "2", "", "", "Device is protected", 0},
        {"PinRefused", "0", "GSM_SET_PIN,1234$", "NOT_OK", "Error writing PIN", 6},
        {"ServerRefused", "0", "GSM_SET_IP_PORT,\"10.1.2.3\",\"5055\"$", "BAD_IP", "Server configuration error BAD_IP",
         1},
        {"PasswordSilent", "0", "GSM_SET_PASSWORD,Pass1234$", "", "Error sending data to the device", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        Attach(Old("CORV-4.5;"));
        ASSERT_TRUE(form->Button1Click(nullptr));
        form->SuperLevel->SetCaption(c.level);
        terminal.Terminal().ClearLog();
        if (!c.command.empty())
            terminal.Terminal().SetOverride(c.command, c.answer);
        EXPECT_FALSE(Write());
        EXPECT_TRUE(Logged(c.logged)) << Lines().join('\n').toStdString();
        EXPECT_FALSE(Logged("Data is successfully written to the device 0250000"));
        // A count of 0 means that no total is given: either the silent command's ten tries are
        // counted, or, where no command is named, nothing may have been sent.
        if (c.sent > 0) {
            EXPECT_EQ(Sent().size(), c.sent);
        } else if (!c.command.empty()) {
            EXPECT_EQ(Count(Sent(), c.command), 10u);
        } else {
            EXPECT_TRUE(Sent().empty());
        }
    }
}

TEST_F(Legacy, ClampsOfTheInputs)
{
    Attach(Old("CORV-4.5;"));
    ASSERT_TRUE(form->Button1Click(nullptr));
    // Ain1 is held between 3 and 1023 and Usr1 between 1 and 60, which fit the ten and six bits of
    // the threshold word. Text that is no number gives 1023 and 1. The last pair lies inside both
    // ranges and stays as it is.
    struct Case {
        const char* ain;
        const char* usr;
        const char* ainAfter;
        const char* usrAfter;
    } cases[] = {{"5000", "0", "1023", "1"}, {"2", "99", "3", "60"}, {"x", "x", "1023", "1"}, {"500", "30", "500", "30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ain);
        SetFieldText(*form, "Ain1", c.ain);
        SetFieldText(*form, "Usr1", c.usr);
        EXPECT_TRUE(Write());
        // The corrected value is written back to the field, so the form shows what the terminal
        // was given.
        EXPECT_EQ(Text("Ain1"), c.ainAfter);
        EXPECT_EQ(Text("Usr1"), c.usrAfter);
    }
}

TEST_F(Legacy, ValueThatWouldSplitItsCommandIsNeverSent)
{
    // A command ends at $ and its text arguments stand in quotes. With inter$net the terminal
    // would see the command end after "inter" and take the rest for another one.
    struct Case {
        const char* field;
        QString value;
        const char* logged;
    } cases[] = {
        {"Apn", "inter$net", "Field Apn holds the character $, which cannot be sent to the device"},
        {"Password", "se\"cret", "Field Password holds the character \", which cannot be sent to the device"},
        {"TelUp2", "+7900$1", "Field TelUp2 holds the character $, which cannot be sent to the device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        NextCase();
        Attach(Old("CORV-4.5;"));
        ASSERT_TRUE(form->Button1Click(nullptr));
        SetFieldText(*form, c.field, c.value);
        terminal.Terminal().ClearLog();
        EXPECT_FALSE(Write());
        // The fields are checked before the first command goes out, so a bad value in a late one
        // such as TelUp2 cannot leave the terminal half written.
        EXPECT_TRUE(Sent().empty());
        EXPECT_TRUE(Lines().join('\n').contains(c.logged)) << Lines().join('\n').toStdString();
        EXPECT_EQ(form->Button5->ImageIndex(), 5);
    }
}
