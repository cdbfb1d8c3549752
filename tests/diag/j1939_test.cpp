// The J1939 groups of the live CAN check: one frame in, the page changes out.
#include "common/russianlocale.h"
#include "diag/j1939live.h"

#include <gtest/gtest.h>

namespace {

// Storage the decoder keeps between frames. Kept is built over the four members declared above it,
// so what a decode stores through Kept can be read back from Cp and Np. A copy of this struct
// would still have its Kept tied to the arrays of the source.
struct TKeptValues {
    uint8_t Cp[282] = {};
    uint8_t Np[356] = {};
    uint16_t Rate = 0;
    uint8_t Throttle = 0;
    TJ1939Kept Kept{Cp, Np, Rate, Throttle};
};

// Packs the data bytes low byte first: bytes 0 to 3 go into A and 4 to 7 into B. With 0x14 in byte
// 2 and zeros elsewhere, A is 0x00140000 and B is 0.
TCanFrame Frame(uint32_t id, std::array<uint8_t, 8> d)
{
    TCanFrame f{id, 0, 0};
    for (int n = 0; n < 4; ++n) {
        // The cast comes before the shift because a byte of 0x80 or more moved up by 24 bits does
        // not fit a signed int.
        f.A |= uint32_t(d[size_t(n)]) << (8 * n);
        f.B |= uint32_t(d[size_t(n + 4)]) << (8 * n);
    }
    return f;
}

// What the frame leaves in a control: the last caption or identifier, or
// "<none>".
QString Text(const std::vector<TCanShow>& shows, const char* control)
{
    // The marker differs from "-", which the decoder itself writes for a value that is not
    // available, so a test can tell an untouched control from a blanked one.
    QString text = QStringLiteral("<none>");
    for (const TCanShow& s : shows)
        if ((s.Kind == TCanShow::Caption || s.Kind == TCanShow::Id) && QLatin1String(s.Control) == QLatin1String(control))
            text = s.Text;
    return text;
}

// A lamp counts as lit when the frame produced a Lamp entry for it; the rest of that entry is not
// looked at.
bool Lit(const std::vector<TCanShow>& shows, const char* lamp)
{
    for (const TCanShow& s : shows)
        if (s.Kind == TCanShow::Lamp && QLatin1String(s.Control) == QLatin1String(lamp))
            return true;
    return false;
}

// Returns the first entry of the kind as a pointer into the vector, so it must not be used after
// that vector is reassigned or destroyed. Null means the frame produced no such entry.
const TCanShow* Find(const std::vector<TCanShow>& shows, TCanShow::TKind kind)
{
    for (const TCanShow& s : shows)
        if (s.Kind == kind)
            return &s;
    return nullptr;
}

struct TCase {
    const char* Name;
    uint32_t Id;
    std::array<uint8_t, 8> Data;
    // Some groups decode differently by version: oil pressure asks for an update at 969 and is
    // "not supported" at 909, while torque already shows at 969.
    int Firmware;
    const char* Control;
    const char* Expected;
    const char* Lamp; // lit when non-null; a lamp that must stay dark is prefixed "!"
};

} // namespace

TEST(J1939Decode, ValuesGatesAndNotAvailable)
{
    // The expected texts use a decimal comma, as in "27,0".
    TScopedRussianLocale russian;
    // Multi-byte values are low byte first. Ambient bytes 0x80, 0x25 give 0x2580 = 9600, and 9600
    // / 32 - 273 = 27. Battery 0x0118 = 280 times 0.05 is 14. Torque 145 - 125 is 20, and throttle
    // 51 times 0.4 is 20.4, shown as 20. Service distance 0x8000 times 5 less 160635 is 3205. The
    // distance case, 0x20000000 times 5 = 2684354560, is beyond a signed 32-bit integer.
    const TCase cases[] = {
        {"engine speed high byte x 32", 0x0CF00400, {0, 0, 0, 0, 0x20, 0, 0, 0}, 9999, "CanLabel5", "1024", "CanShape5"},
        {"speed not available", 0x18FEF100, {0, 0xFF, 0xFF, 0, 0, 0, 0, 0}, 9999, "CanLabel1", "-", "CanShape1"},
        {"speed 0x1400 / 256, priority bits ignored", 0x18FEF100, {0, 0x00, 0x14, 0, 0, 0, 0, 0}, 9999, "CanLabel1", "20", "CanShape1"},
        {"speed identifier", 0x18FEF100, {0, 0x00, 0x14, 0, 0, 0, 0, 0}, 9999, "CAN1", "18FEF100", nullptr},
        {"oil temperature truncated", 0x18FEEE00, {0xFF, 0xFF, 0x00, 0x2C, 0, 0, 0, 0}, 9999, "CanLabel11", "79", "CanShape10"},
        {"coolant absent, oil present: id", 0x18FEEE00, {0xFF, 0xFF, 0x00, 0x2C, 0, 0, 0, 0}, 9999, "CanLabel10", "<none>", nullptr},
        {"oil pressure, new firmware", 0x18FEEF00, {0, 0, 0, 25, 0, 0, 0, 0}, 9999, "Panel103", "100 kPa", "CanShape104"},
        {"oil pressure at 969", 0x18FEEF00, {0, 0, 0, 25, 0, 0, 0, 0}, 969, "Panel103", "Update firmware!", "!CanShape104"},
        {"oil pressure at 909", 0x18FEEF00, {0, 0, 0, 25, 0, 0, 0, 0}, 909, "Panel103", "not supported", "!CanShape104"},
        {"torque at 969 (gate 965)", 0x0CF00400, {0x0F, 0, 145, 0, 0xFF, 0, 0, 0}, 969, "Panel105", "20 %", nullptr},
        {"torque at 909", 0x0CF00400, {0x0F, 0, 145, 0, 0xFF, 0, 0, 0}, 909, "Panel105", "not supported", nullptr},
        {"ambient temperature", 0x18FEF500, {0xFF, 0, 0, 0x80, 0x25, 0, 0, 0}, 9999, "Panel110", "27,0", "CanShape105"},
        {"ambient byte 3 absent", 0x18FEF500, {0xFF, 0, 0, 0xFF, 0x25, 0, 0, 0}, 9999, "Panel110", "<none>", "!CanShape105"},
        {"distance in 64 bits", 0x18FEC100, {0x00, 0x00, 0x00, 0x20, 0, 0, 0, 0}, 9999, "CanLabel8", "2684354560", "CanShape8"},
        {"hours", 0x18FEE500, {100, 0, 0, 0, 0, 0, 0, 0}, 9999, "CanLabel7", "5,00", "CanShape7"},
        {"fuel used", 0x18FEE900, {0, 0, 0, 0, 3, 0, 0, 0}, 9999, "CanLabel3", "1,5", "CanShape3"},
        {"fuel rate", 0x18FEF200, {20, 0, 0, 0, 0, 0, 0xFF, 0}, 9999, "CanLabelEc", "1,0 l/h", "CanShapeEc"},
        {"throttle rounds", 0x18FEF200, {0xFF, 0xFF, 0, 0, 0, 0, 51, 0}, 9999, "PanelThrottlePosition", "20 %", "CanShapeEc"},
        {"battery", 0x18FEF700, {0, 0, 0, 0, 0, 0, 0x18, 0x01}, 9999, "Panel108", "14,0", "CanShape103"},
        {"service distance with offset", 0x18FEC000, {0, 0x00, 0x80, 0, 0, 0, 0, 0}, 9999, "CanLabel9", "3205", "CanShape9"},
        {"tachograph", 0x0CFE6CEE, {0, 0, 0, 0, 0, 0, 0, 0}, 9999, "CANTACHOGRAPH", "0CFE6CEE", "CanShapeTACHOGRAPH"},
        {"harvester identifier", 0x401, {0, 0, 0, 0, 0, 0, 0, 0}, 9999, "CAN1", "<none>", "CanShapePALESSE"},
        {"other group: nothing", 0x18FECA00, {0, 0, 0, 0, 0, 0, 0, 0}, 9999, "CAN1", "<none>", "!CanShape1"},
    };
    for (const TCase& c : cases) {
        // Fresh for each case: some values are remembered from frame to frame, so a shared object
        // would make the results depend on the order of the table.
        TKeptValues k;
        const auto shows = DecodeJ1939Frame(Frame(c.Id, c.Data), k.Kept, c.Firmware);
        EXPECT_EQ(Text(shows, c.Control), QString::fromUtf8(c.Expected)) << c.Name;
        // The null test comes first because some cases name no lamp. The "!" is a mark of the
        // table, so the name passed on starts one character later.
        if (c.Lamp && c.Lamp[0] == '!') {
            EXPECT_FALSE(Lit(shows, c.Lamp + 1)) << c.Name;
        } else if (c.Lamp) {
            EXPECT_TRUE(Lit(shows, c.Lamp)) << c.Name;
        }
    }
}

TEST(J1939Decode, KeptValuesSurviveNotAvailable)
{
    TKeptValues k;
    // Stores 0x20 x 32 = 1024; the next frame carries 0xFF in the same byte and must still show
    // 1024. Road speed behaves otherwise and shows "-" when absent.
    DecodeJ1939Frame(Frame(0x0CF00400, {0, 0, 0, 0, 0x20, 0, 0, 0}), k.Kept, 9999);
    EXPECT_EQ(Text(DecodeJ1939Frame(Frame(0x0CF00400, {0, 0, 0, 0, 0xFF, 0, 0, 0}), k.Kept, 9999), "CanLabel5"), "1024");
    // engine load is kept too, shown from the kept value
    DecodeJ1939Frame(Frame(0x0CF00300, {0xFF, 0xFF, 42, 0, 0, 0, 0, 0}), k.Kept, 9999);
    EXPECT_EQ(Text(DecodeJ1939Frame(Frame(0x0CF00300, {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}), k.Kept, 9999), "Panel122"), "42");
    EXPECT_EQ(k.Np[330], 42);
    // the pedal is written always: the record shows what came last
    EXPECT_EQ(k.Cp[6], 0xFF);
}

TEST(J1939Decode, SwitchesGridsAndProcessData)
{
    TKeptValues k;
    // idle 2 (disabled), kickdown 1 (ticked)
    auto shows = DecodeJ1939Frame(Frame(0x0CF00300, {0x06, 0xFF, 0xFF, 0, 0, 0, 0, 0}), k.Kept, 970);
    // Counted so that the loop cannot pass by finding no Check entry at all.
    int checks = 0;
    for (const TCanShow& s : shows) {
        if (s.Kind != TCanShow::Check)
            continue;
        ++checks;
        const bool idle = QLatin1String(s.Control) == QLatin1String("Idle");
        // 0x06 is 0110 in binary: the low pair 10 is idle, the next pair 01 is kickdown. State 1
        // is ticked and enabled, state 2 neither.
        EXPECT_EQ(s.Checked, !idle);
        EXPECT_EQ(s.Enabled, !idle);
        EXPECT_TRUE(s.SetsEnabled);
    }
    EXPECT_EQ(checks, 2);
    // The same frame one version lower gives no switches, which pins the gate between 969 and 970.
    EXPECT_EQ(Find(DecodeJ1939Frame(Frame(0x0CF00300, {0x06, 0xFF, 0xFF, 0, 0, 0, 0, 0}), k.Kept, 969), TCanShow::Check),
              nullptr);

    // axle 1, tyre 2, 100 half-kilograms
    shows = DecodeJ1939Frame(Frame(0x18FEEA17, {0x12, 100, 0, 0, 0, 0, 0, 0}), k.Kept, 9999);
    // The high half of 0x12 selects the row and the low half the column; 100 halves make 50. The
    // pointer refers into shows, so its checks come before the next decode replaces the vector.
    const TCanShow* cell = Find(shows, TCanShow::Cell);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(QLatin1String(cell->Control), QLatin1String("WeightGrid"));
    EXPECT_EQ(cell->Col, 2);
    EXPECT_EQ(cell->Row, 1);
    EXPECT_EQ(cell->Text, "50");
    ASSERT_NE(Find(shows, TCanShow::Axis), nullptr);
    EXPECT_EQ(Find(shows, TCanShow::Axis)->Text, "18FEEA17");
    // position 15: the default label
    shows = DecodeJ1939Frame(Frame(0x18FEEA17, {0xF2, 100, 0, 0, 0, 0, 0, 0}), k.Kept, 9999);
    EXPECT_EQ(Text(shows, "LabelDefault"), "50");

    // fuel level: a value and the not-available text
    shows = DecodeJ1939Frame(Frame(0x18FEFC17, {0, 0xFF, 0, 0, 0, 0, 0, 0}), k.Kept, 9999);
    ASSERT_NE(Find(shows, TCanShow::Fuel), nullptr);
    EXPECT_EQ(Find(shows, TCanShow::Fuel)->Level, "no level");
    // The raw byte is still reported beside the "no level" text.
    EXPECT_EQ(Find(shows, TCanShow::Fuel)->Raw, "255");

    // process data to destination 0 with command 3; to 0xFF nothing
    shows = DecodeJ1939Frame(Frame(0x0CCB0081, {0x03, 0, 0x74, 0x00, 0xD2, 0x04, 0, 0}), k.Kept, 9999);
    // The destination is the second lowest byte of the identifier, 0x00 here. Data bytes 2 and 3
    // give the hexadecimal 0074, bytes 4 and 5 give 0x04D2 = 1234 in decimal.
    ASSERT_NE(Find(shows, TCanShow::Isobus), nullptr);
    EXPECT_EQ(Find(shows, TCanShow::Isobus)->Text, "0074");
    EXPECT_EQ(Find(shows, TCanShow::Isobus)->Level, "1234");
    EXPECT_TRUE(Lit(shows, "CanShapeISOBUS"));
    // Each of these two frames differs from the accepted one in one place, the destination or the
    // command, so an empty result can be put down to that check.
    EXPECT_TRUE(DecodeJ1939Frame(Frame(0x0CCBFF81, {0x03, 0, 0x74, 0x00, 0xD2, 0x04, 0, 0}), k.Kept, 9999).empty());
    EXPECT_TRUE(DecodeJ1939Frame(Frame(0x0CCB0081, {0x04, 0, 0x74, 0x00, 0xD2, 0x04, 0, 0}), k.Kept, 9999).empty());
}
