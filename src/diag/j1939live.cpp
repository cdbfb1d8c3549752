/*
 * Turns one CAN frame into the list of display changes it causes, without touching a window
 * itself. DecodeJ1939Frame first matches the whole identifier for the harvester lamp, then the
 * parameter group for the values. The branches write raw fields into the caller's kept storage and
 * queue their changes through TOut, which hands over the list at the end. Where a branch tests a
 * field for all bits set, that means no value: it is skipped, replaced by the kept one or shown as
 * a placeholder. Some values also need a minimum firmware number.
 */
#include "diag/j1939live.h"

#include <cmath>

namespace {

// Stores the low width bytes of v, lowest first: 0x7D7F at offset 28 puts 0x7F in byte 28 and 0x7D
// in byte 29. The caller keeps offset + width inside the table.
void Put(uint8_t* record, int offset, int width, uint32_t v)
{
    for (int i = 0; i < width; ++i)
        record[offset + i] = uint8_t(v >> (8 * i));
}

uint32_t Get(const uint8_t* record, int offset, int width)
{
    uint32_t v = 0;
    // Goes from the highest byte down, so the byte at offset ends up lowest, the reverse of Put.
    for (int i = width - 1; i >= 0; --i)
        v = v << 8 | record[offset + i];
    return v;
}

TCanShow Change(TCanShow::TKind kind, const char* control, const QString& text)
{
    TCanShow s;
    s.Kind = kind;
    // Only the pointer is kept, so control must outlive the returned list; the callers here pass
    // string literals.
    s.Control = control;
    s.Text = text;
    return s;
}

class TOut {
public:
    // Holds a reference, so the frame must outlive this object.
    TOut(const TCanFrame& frame, int firmware) : FFrame(frame), FFirmware(firmware) {}

    void Caption(const char* control, const QString& text) { FShows.push_back(Change(TCanShow::Caption, control, text)); }
    void Id(const char* edit) { FShows.push_back(Change(TCanShow::Id, edit, Hex8(FFrame.Id))); }
    void Lamp(const char* lamp) { FShows.push_back(Change(TCanShow::Lamp, lamp, QString())); }
    void Check(const char* box, bool checked)
    {
        TCanShow s = Change(TCanShow::Check, box, QString());
        s.Checked = checked;
        FShows.push_back(s);
    }
    // Two-bit switch state: 1 checks the box, 0 clears it, 2 clears and disables it. SetsEnabled
    // lets a later 0 or 1 enable the box again. The callers drop state 3, not available.
    void Switch(const char* box, uint8_t state)
    {
        TCanShow s = Change(TCanShow::Check, box, QString());
        s.Checked = state == 1;
        s.SetsEnabled = true;
        s.Enabled = state != 2;
        FShows.push_back(s);
    }
    void Cell(const char* grid, int col, int row, const QString& text)
    {
        TCanShow s = Change(TCanShow::Cell, grid, text);
        s.Col = col;
        s.Row = row;
        FShows.push_back(s);
    }
    // Needs no control name, because the kind alone selects the list or grid.
    void Listed(TCanShow::TKind kind, const QString& key, const QString& level, const QString& raw = {})
    {
        TCanShow s = Change(kind, "", key);
        s.Level = level;
        s.Raw = raw;
        FShows.push_back(s);
    }
    // A value for firmware at or above gate; older firmware sees why not.
    // True when the value was shown.
    bool Gated(int gate, const char* panel, const QString& text)
    {
        if (FFirmware >= gate) {
            Caption(panel, text);
            return true;
        }
        // With gate 970, firmware 965 reads "Update firmware!" and firmware 905 reads "not
        // supported".
        Caption(panel, FFirmware >= 910 ? QStringLiteral("Update firmware!") : QStringLiteral("not supported"));
        return false;
    }
    // Identifier and lamp follow only a value that was shown; a refused one leaves both alone.
    void Gated(int gate, const char* panel, const QString& text, const char* edit, const char* lamp)
    {
        if (Gated(gate, panel, text)) {
            Id(edit);
            Lamp(lamp);
        }
    }
    // Moves the list out, so this must be the last call on the object.
    std::vector<TCanShow> Take() { return std::move(FShows); }

private:
    const TCanFrame& FFrame;
    int FFirmware;
    std::vector<TCanShow> FShows;
};

QString Num(long long v) { return QString::number(v); }
QString HexDigits(uint32_t v, int digits) { return QStringLiteral("%1").arg(v, digits, 16, QLatin1Char('0')).toUpper(); }

} // namespace

std::vector<TCanShow> DecodeJ1939Frame(const TCanFrame& f, TJ1939Kept& kept, int fw)
{
    TOut out(f, fw);
    uint8_t* cp = kept.CanParams;
    uint8_t* np = kept.NewCanParams;
    // These are whole identifiers, not groups. Shifted right by 8 they all give group 4, which the
    // second switch does not handle, so the lamp is their only effect.
    switch (f.Id) {
    case 1025: case 1026: case 1028: case 1031: case 1188: case 1189: case 1190:
        out.Lamp("CanShapePALESSE");
        break;
    default:
        break;
    }
    const auto b = [&f](int n) { return f.Byte(n); };
    switch (f.Pgn()) {
    case 51968: // ISO 11783 process data to destination 0
        // The low four bits are the process data command, and 3 announces a value: its DDI is in
        // bytes 2-3, the value in bytes 4-7.
        if ((b(0) & 0x0F) != 3)
            break;
        out.Listed(TCanShow::Isobus, HexDigits(f.Bytes(2, 2), 4), QString::number(f.B));
        out.Id("CANISOBUS");
        out.Lamp("CanShapeISOBUS");
        break;
    case 61443: { // EEC2
        const uint8_t idle = b(0) & 3, kick = (b(0) >> 2) & 3, pedal = b(1), load = b(2);
        // The pedal byte is kept even at 0xFF, while load, idle and kickdown are stored only when
        // available.
        Put(cp, 6, 1, pedal);
        if (load != 0xFF)
            Put(np, 330, 1, load);
        if (idle != 3)
            Put(np, 9, 1, idle);
        if (kick != 3)
            Put(np, 10, 1, kick);
        if (idle != 3 && fw >= 970)
            out.Switch("Idle", idle);
        if (kick != 3 && fw >= 970)
            out.Switch("Kickdown", kick);
        if (pedal != 0xFF) {
            out.Caption("CanLabel2", FixedText(pedal * 0.4, 3, 1));
            out.Id("CAN2");
            out.Lamp("CanShape2");
        }
        // Shows the kept load, so a frame without one repeats the last value stored.
        out.Caption("Panel122", Num(np[330]));
        out.Id("CAN2");
        out.Lamp("CanShape2");
        break;
    }
    case 61444: { // EEC1
        // Byte 4 is the high half of the engine speed at 0.125 rpm per bit, so one count is 32 rpm
        // and 50 reads 1600.
        const uint8_t mode = b(0) & 0x0F, torque = b(2), speed = b(4);
        if (speed != 0xFF)
            Put(cp, 17, 1, speed);
        if (mode != 0xF) {
            Put(np, 1, 1, mode);
            out.Gated(965, "Panel106", HexDigits(mode, 1));
        }
        if (torque != 0xFF) {
            Put(np, 2, 1, torque);
            // Raw 125 is zero torque: 200 shows 75 %, 100 shows -25 %.
            out.Gated(965, "Panel105", Num(torque - 125) + QStringLiteral(" %"));
        }
        out.Id("CAN4");
        out.Caption("CanLabel5", Num(cp[17] * 32));
        out.Lamp("CanShape5");
        break;
    }
    case 65132: // tachograph
        out.Id("CANTACHOGRAPH");
        out.Lamp("CanShapeTACHOGRAPH");
        break;
    case 65216: { // service distance
        const uint32_t v = f.Bytes(1, 2);
        if (v != 0xFFFF)
            Put(cp, 28, 2, v);
        // Raw 32127 is the zero point, as 32127 * 5 = 160635. Smaller values are negative, hence
        // the signed 64-bit product.
        out.Caption("CanLabel9", Num(Get(cp, 28, 2) * 5LL - 160635));
        out.Id("CAN8");
        out.Lamp("CanShape9");
        break;
    }
    case 65217: { // total vehicle distance, metres in 64 bits
        const uint32_t v = f.A;
        // Kept as received, all ones included; only the caption then stays at its last distance.
        Put(cp, 22, 4, v);
        if (v != 0xFFFFFFFF)
            out.Caption("CanLabel8", Num(v * 5LL));
        out.Id("CAN7");
        out.Lamp("CanShape8");
        break;
    }
    case 65247: // EEC3
        if (b(0) == 0xFF)
            break;
        Put(np, 11, 1, b(0));
        out.Gated(970, "Panel107", Num(b(0) - 125) + QStringLiteral(" %"), "CAN102", "CanShape102");
        break;
    case 65253: // engine hours
        Put(cp, 18, 4, f.A);
        if (f.A != 0xFFFFFFFF)
            out.Caption("CanLabel7", FixedText(f.A * 0.05, 15, 2));
        out.Id("CAN6");
        out.Lamp("CanShape7");
        break;
    case 65257: // fuel used
        Put(cp, 7, 4, f.B);
        out.Id("CAN3");
        if (f.B != 0xFFFFFFFF)
            out.Caption("CanLabel3", FixedText(f.B * 0.5, 15, 1));
        out.Lamp("CanShape3");
        break;
    case 65258: { // axle weight
        // Byte 0x21 is tyre 1 on axle 2 and goes to column 1, row 2.
        const int tyre = b(0) & 0x0F, axle = b(0) >> 4;
        const uint32_t weight = f.Bytes(1, 2);
        out.Listed(TCanShow::Axis, Hex8(f.Id), {});
        // An unknown position or weight cannot fill a grid cell, so the number goes to the default
        // label.
        if (axle == 15 || tyre == 15 || weight == 0xFFFF)
            out.Caption("LabelDefault", Num(weight / 2));
        else
            out.Cell("WeightGrid", tyre, axle, Num(weight / 2));
        out.Lamp("CanShape6");
        break;
    }
    case 65262: { // temperatures
        const uint8_t coolant = b(0), fuel = b(1);
        const uint32_t oil = f.Bytes(2, 2);
        Put(cp, 30, 2, oil);
        Put(cp, 32, 1, coolant);
        Put(cp, 33, 1, fuel);
        // Rounds toward zero: raw 11600 is 89.5 degrees and shows 89.
        if (oil != 0xFFFF)
            out.Caption("CanLabel11", Num((long long)std::trunc(oil * 0.03125 - 273)));
        if (coolant != 0xFF)
            out.Caption("CanLabel10", Num(coolant - 40));
        if (fuel != 0xFF)
            out.Caption("CanLabel12", Num(fuel - 40));
        // The lamp lights for every frame of this group, the identifier only when at least one
        // temperature is available.
        if (oil != 0xFFFF || coolant != 0xFF || fuel != 0xFF)
            out.Id("CAN5");
        out.Lamp("CanShape10");
        break;
    }
    case 65263: // oil pressure
        if (b(3) == 0xFF)
            break;
        Put(np, 0, 1, b(3));
        out.Gated(970, "Panel103", Num(b(3) * 4) + QStringLiteral(" kPa"), "CAN104", "CanShape104");
        break;
    case 65265: { // cruise control and vehicle speed
        const uint32_t speed = f.Bytes(1, 2);
        const uint8_t cruise = b(3) & 3, brake = (b(3) >> 4) & 3, clutch = (b(3) >> 6) & 3;
        // Byte 6 is shared: five bits of PTO state below three bits of cruise control state, so
        // their "not available" codes are 0x1F and 7.
        const uint8_t setSpeed = b(5), pto = b(6) & 0x1F, states = b(6) >> 5;
        // These four are kept even when not available, unlike the set speed and the states below.
        Put(cp, 0, 2, speed);
        Put(cp, 2, 1, cruise);
        Put(cp, 3, 1, brake);
        Put(cp, 4, 1, clutch);
        if (setSpeed != 0xFF) {
            Put(np, 6, 1, setSpeed);
            out.Gated(970, "Panel102", Num(setSpeed));
        }
        if (pto != 0x1F) {
            Put(np, 8, 1, pto);
            out.Gated(970, "PTOState", HexDigits(pto, 2));
        }
        if (states != 7) {
            Put(np, 7, 1, states);
            out.Gated(970, "CCState", HexDigits(states, 1));
        }
        out.Id("CAN1");
        // Speed comes in 1/256 km/h and loses its fraction: 12864 is 50.25 and shows 50.
        out.Caption("CanLabel1", speed == 0xFFFF ? QStringLiteral("-") : Num(speed / 256));
        if (cruise != 3)
            out.Check("Cruise", cruise == 1);
        if (brake != 3)
            out.Check("Brake", brake == 1);
        if (clutch != 3)
            out.Check("Clutch", clutch == 1);
        out.Lamp("CanShape1");
        break;
    }
    case 65266: { // fuel economy
        const uint32_t rate = f.Bytes(0, 2);
        // Stored before the test, so the caller also sees 0xFFFF when the frame has no rate.
        kept.FuelRate = uint16_t(rate);
        if (rate != 0xFFFF && out.Gated(965, "CanLabelEc", FixedText(rate * 0.05, 15, 1) + QStringLiteral(" l/h"))) {
            out.Id("CANEC");
            out.Lamp("CanShapeEc");
        }
        if (b(6) == 0xFF)
            break;
        kept.Throttle = b(6);
        // Adding 0.5 before the cast rounds to the nearest percent: raw 129 is 51.6 and shows 52.
        out.Gated(965, "PanelThrottlePosition", Num(int(b(6) * 0.4 + 0.5)) + QStringLiteral(" %"), "CANEC",
                  "CanShapeEc");
        break;
    }
    case 65268: { // tyre pressure
        const int tyre = b(0) & 0x0F, axle = b(0) >> 4;
        // Unlike an axle weight, a pressure without a known position is dropped.
        if (tyre == 15 || axle == 15)
            break;
        out.Cell("TYREPRESSGrid", tyre, axle, GroupedText(b(1) * 0.04, 3, 2));
        out.Id("TYREPRESSID");
        out.Lamp("TYREPRESSShape");
        break;
    }
    case 65269: { // ambient conditions
        if (b(0) != 0xFF) {
            // Stored before the firmware check, so older firmware loses the display but not the
            // kept value.
            Put(np, 3, 1, b(0));
            out.Gated(970, "Panel111", Num(b(0) / 2) + QStringLiteral(" kPa"), "CAN105", "CanShape105");
        }
        if (b(3) == 0xFF || b(4) == 0xFF)
            break;
        const uint32_t t = f.Bytes(3, 2);
        Put(np, 4, 2, t);
        // Raw 9376 gives 293 - 273 = 20.0 degrees.
        out.Gated(970, "Panel110", GroupedText(t * 0.03125 - 273, 3, 1), "CAN105", "CanShape105");
        break;
    }
    case 65270: // inlet and exhaust conditions
        // The three fields of this group stand alone; a missing one does not hold back the others.
        if (b(1) != 0xFF) {
            Put(np, 12, 1, b(1));
            out.Gated(970, "Panel94", Num(b(1) * 2) + QStringLiteral(" kPa"), "CAN106", "CanShape106");
        }
        if (b(2) != 0xFF) {
            Put(np, 13, 1, b(2));
            out.Gated(970, "Panel104", Num(b(2) - 40), "CAN106", "CanShape106");
        }
        if (b(3) == 0xFF)
            break;
        Put(np, 14, 1, b(3));
        out.Gated(970, "Panel95", Num(b(3) * 2) + QStringLiteral(" kPa"), "CAN106", "CanShape106");
        break;
    case 65271: { // battery potential
        const uint32_t v = f.Bytes(6, 2);
        if (v == 0xFFFF)
            break;
        Put(np, 15, 2, v);
        // Raw 280 at 0.05 V per bit shows 14.0.
        out.Gated(970, "Panel108", GroupedText(v * 0.05, 3, 1), "CAN103", "CanShape103");
        break;
    }
    case 65276: { // dash display: fuel level 1
        const uint8_t level = b(1);
        out.Listed(TCanShow::Fuel, Hex8(f.Id),
                   level == 0xFF ? QStringLiteral("no level") : FixedText(level * 0.4, 3, 1), Num(level));
        out.Lamp("CanShape4");
        break;
    }
    default:
        break;
    }
    return out.Take();
}
