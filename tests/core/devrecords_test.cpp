/*
 * Checks the parsing of firmware version texts and the device entries that hold them. A version
 * text is split into family, number and suffix, and VersionToString builds the shown text from
 * these parts. A device entry takes its serial from the driver's text and carries a firmware
 * version of its own. The form keeps the entries in a list, finds and deletes them by serial, and
 * holds the current device as a separate copy.
 */
#include "core/services/devrecords.h"
#include "core/frame/gpsconfform.h"

#include <gtest/gtest.h>

// number is major x 100 + minor, so a minor above 99 carries over: "DURM-2.150x" gives 350 and is
// shown as 3.50. A minor below ten is shown without its zero, so 10.05 becomes 10.5.
struct VersionCase {
    const char* text;
    bool recognised;
    const char* family;
    uint16_t number;
    const char* suffix;
    const char* shown;
};

TEST(FirmwareVersion, ParsesAndShowsVersionTexts)
{
    const VersionCase cases[] = {
        {"Unknown", true, "unk", 1, "", "Empty"},
        {"JUNT-12.12;\r\n", true, "JUNT", 1212, ";", "JUNT-12.12;"},
        {"FENX-7.3", true, "FENX", 703, "", "FENX-7.3"},
        {"CORV-10.05;", true, "CORV", 1005, ";", "CORV-10.5;"},
        {"12.5", false, "", 0, "", "?????"},
        {"-12.5", false, "", 0, "", "?????"},
        {"BRIX-A.B", false, "BRIX", 0, "", "?????"},
        {"HEXL-7", false, "HEXL", 0, "", "?????"},
        {"GORT- 9.1 beta ", true, "GORT", 901, "9.1 beta", "GORT-9.19.1 beta"},
        {"DURM-2.150x", true, "DURM", 350, "x", "DURM-3.50x"},
        // major x 100 + minor is taken to 16 bits however large the numbers
        {"JUNT-99999999.1;", true, "JUNT", 58269, ";", "JUNT-582.69;"},
        {"JUNT-99999999.99;", true, "JUNT", 58367, ";", "JUNT-583.67;"},
        {"JUNT-21474836.4799;", true, "JUNT", 4751, ";", "JUNT-47.51;"},
        {"JUNT-99999999999999999999.5;", true, "JUNT", 65441, ";", "JUNT-654.41;"},
        {"JUNT-655.36;", true, "JUNT", 0, ";", "?????"},
        {"JUNT-12 .5;", false, "JUNT", 0, "", "?????"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case needs a new object, since a failed parse leaves the number and suffix of the
        // one before.
        TFirmwareVersion v;
        EXPECT_EQ(v.ParseVersion(c.text), c.recognised);
        EXPECT_EQ(v.Family, c.family);
        EXPECT_EQ(v.Number, c.number);
        EXPECT_EQ(v.Suffix, c.suffix);
        EXPECT_EQ(v.VersionToString(), c.shown);
    }
}

TEST(FirmwareVersion, FailedParseKeepsEarlierNumberAndSuffix)
{
    TFirmwareVersion v;
    ASSERT_TRUE(v.ParseVersion("JUNT-12.12;"));
    // The family is stored before the number is read, so after this failure BRIX stands beside the
    // number and suffix of JUNT.
    EXPECT_FALSE(v.ParseVersion("BRIX-A.B"));
    EXPECT_EQ(v.Family, "BRIX");
    EXPECT_EQ(v.Number, 1212);
    EXPECT_EQ(v.Suffix, ";");
    EXPECT_TRUE(v.ParseVersion("Unknown"));
    EXPECT_EQ(v.Suffix, ";"); // "Unknown" leaves the suffix alone
    EXPECT_EQ(v.VersionToString(), "Empty");

    TFirmwareVersion locked;
    // A family alone is not enough for a shown version, because Number is still 0.
    locked.Family = "LOCK";
    EXPECT_EQ(locked.VersionToString(), "?????");
}

TEST(DevEntry, SerialFromDriverText)
{
    // The whole text must be decimal digits and fit in 32 bits; otherwise the serial is -1.
    // Leading zeros are dropped.
    const std::pair<const char*, int32_t> cases[] = {
        {"", -1}, {"12A", -1}, {"FT4ABC", -1}, {"0012345", 12345}, {"8210000", 8210000}, {"99999999999", -1},
    };
    for (const auto& [text, serial] : cases) {
        TDevEntry e(text, 3, dkZdusb, 0);
        EXPECT_EQ(e.Serial, serial) << text;
        EXPECT_FALSE(e.Missing);
        EXPECT_EQ(e.FtHandle, nullptr);
        EXPECT_EQ(e.ZdusbHandle, 0);
        EXPECT_EQ(e.Firmware.Number, 0);
    }
    EXPECT_EQ(SerialText7(12345), "0012345");
    EXPECT_EQ(Format("%d", TDevEntry("0012345", 1, dkZdusb, 0).Serial), "12345");
}

TEST(DevEntry, CopyIntoCurrentDeviceOutlivesTheListEntry)
{
    TDevList list;
    list.push_back(std::make_unique<TDevEntry>("1234567", 7, dkZdusb, 0));
    list[0]->Firmware.ParseVersion("JUNT-12.12;");
    // The entry is copied by value. The copy must own its texts, because clear() destroys the
    // entry it was made from.
    TDevEntry current = *list[0];
    list.clear();
    EXPECT_EQ(current.Serial, 1234567);
    EXPECT_EQ(current.Firmware.VersionToString(), "JUNT-12.12;");

    // losing the terminal keeps the firmware texts readable
    current.Serial = 0;
    current.DeviceId = 255;
    current.DriverKind = dkNone;
    EXPECT_EQ(current.Firmware.Family, "JUNT");
}

TEST(DevEntry, FindAndDeleteBySerialTakeTheFirstMatch)
{
    TDevList list;
    // Serial 100 comes twice, with device ids 1 and 3, so the id tells which of the two was found
    // or deleted.
    for (auto [serial, id] : {std::pair{"100", 1}, {"200", 2}, {"100", 3}})
        list.push_back(std::make_unique<TDevEntry>(serial, id, dkZdusb, 0));

    ASSERT_NE(TGpsConfForm::FindDeviceBySerial(list, 100), nullptr);
    EXPECT_EQ(TGpsConfForm::FindDeviceBySerial(list, 100)->DeviceId, 1);
    EXPECT_EQ(TGpsConfForm::FindDeviceBySerial(list, 300), nullptr);

    TGpsConfForm::DeleteDeviceBySerial(list, 100);
    ASSERT_EQ(list.size(), 2u);
    // Only the first match was removed, so the second entry with this serial is now found.
    EXPECT_EQ(TGpsConfForm::FindDeviceBySerial(list, 100)->DeviceId, 3);
    // An unknown serial leaves the list as it is.
    TGpsConfForm::DeleteDeviceBySerial(list, 300);
    EXPECT_EQ(list.size(), 2u);
}

TEST(DevEntry, CurrentDeviceStartsAsTheNoDeviceRecord)
{
    TGpsConfForm form;
    // -1 is also the serial that an entry gets from a text without a valid number, so it cannot be
    // mistaken for a parsed one.
    EXPECT_EQ(form.FCurrentDevice.Serial, -1);
    EXPECT_EQ(form.FCurrentDevice.DeviceId, 0xFFFF);
    EXPECT_EQ(form.FCurrentDevice.DriverKind, dkNone);
    EXPECT_TRUE(form.FDeviceList.empty());
}
