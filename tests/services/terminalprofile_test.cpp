/*
 * Checks how a TTerminalProfile is filled and how gates judge it. A version text goes through
 * ParseVersionIdentity into a TVersionIdentity, which ApplyVersionIdentity then applies to a
 * profile; SetSerial sets two range flags, and the tests set the hardware mask directly. Gates
 * from Fw, FwBelow, FwLines and Hw are called with a profile and combine with ||, && and !.
 */
#include "core/frame/terminalprofile.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalProfile, VersionTextsGiveFirmwareNumberAndModelFlags)
{
    struct Case {
        const char* text;
        bool known;
        int32_t fw;
        int glonass;
        bool hexlJunt;
        bool gated;
    };
    // The firmware number is the digits without the dot, not padded: 12.84 gives 1284, but 12.5
    // gives 125 and 10.9 gives 109. A trailing semicolon is accepted, while the letters must match
    // exactly, including case.
    const Case cases[] = {
        {"BRIX-7.3", true, 73, 0, false, false},
        {"JUNT-11.21", true, 1121, 0, true, false},
        {"HEXL-12.5", true, 125, 0, true, false},
        {"DURM-9.51g;", true, 951, 1, false, false},
        {"FENX-12.84;", true, 1284, 0, false, true},
        {"GORT-10.9", true, 109, 0, false, false},
        {"CORV-0.21", true, 21, 0, false, false},
        {"JUNT- 12.84", true, 1284, 0, true, false}, // scanf skips blanks before a number
        {"JUNT-12", false, 0, 0, false, false},
        {"JUNT-12.", false, 0, 0, false, false},
        {"LOCK-12.84", false, 0, 0, false, false},
        {"junt-12.84", false, 0, 0, false, false},
        {"Unknown", false, 0, 0, false, false},
        {"", false, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TVersionIdentity id;
        ASSERT_EQ(ParseVersionIdentity(c.text, id), c.known);
        if (!c.known)
            continue;
        TTerminalProfile p;
        // Set to a recognisable value beforehand, so that a change made by ApplyVersionIdentity
        // would show.
        p.HardwareMask = 0x12345678;
        ApplyVersionIdentity(id, p);
        EXPECT_EQ(p.FirmwareNumber, c.fw);
        EXPECT_EQ(p.InternalGlonass, c.glonass);
        EXPECT_EQ(p.ModelHexlJunt, c.hexlJunt);
        EXPECT_EQ(p.HardwareGated, c.gated);
        EXPECT_EQ(p.HardwareMask, 0x12345678u) << "the version leaves the hardware word alone";
    }
}

TEST(TerminalProfile, GatesAtTheirBoundaries)
{
    TTerminalProfile p;
    // Changes the shared profile and returns a reference to it, so the hardware mask set below
    // stays in force while the firmware number varies.
    const auto at = [&p](int32_t fw) -> const TTerminalProfile& {
        p.FirmwareNumber = fw;
        return p;
    };
    // The 10.x and 11.x lines got the feature in parallel: 10.44 on and 11.13 on.
    const TGate lines = FwLines(1044, 1113);
    // The first limit holds only up to 1099: 1100 and 1112 are above 1044 and still fail, until
    // the second limit takes over at 1113.
    EXPECT_FALSE(lines(at(1043)));
    EXPECT_TRUE(lines(at(1044)));
    EXPECT_TRUE(lines(at(1099)));
    EXPECT_FALSE(lines(at(1100)));
    EXPECT_FALSE(lines(at(1112)));
    EXPECT_TRUE(lines(at(1113)));
    EXPECT_TRUE(lines(at(9999)));
    // Fw includes its limit and FwBelow excludes it.
    EXPECT_TRUE(Fw(1149)(at(1149)));
    EXPECT_FALSE(Fw(1149)(at(1148)));
    EXPECT_TRUE(FwBelow(950)(at(949)));
    EXPECT_FALSE(FwBelow(950)(at(950)));
    EXPECT_FALSE(FwBelow(950)(at(9999))) << "nothing read yet counts as newest";

    // Only bits 31 and 0 are set; Hw takes a bit number counted from 0.
    p.HardwareMask = 0x80000001u;
    EXPECT_TRUE(Hw(0)(p));
    EXPECT_TRUE(Hw(31)(p));
    EXPECT_FALSE(Hw(1)(p));
    const TGate sd = Hw(30) || (Hw(11) && Fw(1148));
    // Bit 30 is now clear, so the gate depends on its second half: bit 11 together with firmware
    // 1148 or later.
    p.HardwareMask = 1u << 11;
    EXPECT_FALSE(sd(at(1147)));
    EXPECT_TRUE(sd(at(1148)));
    EXPECT_FALSE((!sd)(at(1148)));
}

TEST(TerminalProfile, SerialRanges)
{
    struct Case {
        int32_t serial;
        bool a;
        bool b;
    };
    // Serials on both sides of each limit: A holds for 2000001 to 2999999 and 8210000 to 8219999,
    // B only for 2200001 to 2999999.
    const Case cases[] = {{2000000, false, false}, {2000001, true, false}, {2200000, true, false}, {2200001, true, true},
                          {2999999, true, true},   {3000000, false, false}, {8209999, false, false},
                          {8210000, true, false},  {8219999, true, false}, {8220000, false, false}};
    for (const Case& c : cases) {
        TTerminalProfile p;
        p.SetSerial(c.serial);
        EXPECT_EQ(p.SerialRangeA, c.a) << c.serial;
        EXPECT_EQ(p.SerialRangeB, c.b) << c.serial;
    }
}

} // namespace
