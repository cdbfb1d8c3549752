#include "config/j1939.h"

#include "core/services/codec.h"
#include <string_view>

#include <cmath>

namespace {

using K = TJ1939Field;

// One row a field, in the order of the record.
// clang-format off
constexpr TJ1939Field kCanParams[] = {
//   row offs width kind        absent      also        scale     add   dig sig suffix   signed
    { 1,   0,  2, K::Integer,   0xFFFF,     0xFFFF,     1.0/256,  0,    0,  0,  "",      false}, // Wheel Speed
    { 2,   2,  1, K::Integer,   0xFF,       3,          1,        0,    0,  0,  "",      false}, // Cruise Control
    { 3,   3,  1, K::Integer,   0xFF,       3,          1,        0,    0,  0,  "",      false}, // Brake Switch
    { 4,   4,  1, K::Integer,   0xFF,       3,          1,        0,    0,  0,  "",      false}, // Clutch Switch
    { 5,   5,  1, K::Integer,   0xFF,       3,          1,        0,    0,  0,  "",      false}, // Stop Brake
    { 6,   6,  1, K::Real,      0xFF,       0xFF,       0.4,      0,    1,  3,  "",      false}, // Acceleration Pedal
    { 7,   7,  4, K::Real,      0xFFFFFFFF, 0xFFFFFFFF, 0.5,      0,    1,  0,  "",      false}, // Total Fuel Used
    { 8,  11,  1, K::FuelLevel, 0xFF,       0xFF,       0.4,      0,    1,  0,  "",      false}, // Fuel level 1
    { 9,  12,  1, K::FuelLevel, 0xFF,       0xFF,       0.4,      0,    1,  0,  "",      false}, // Fuel level 2
    {10,  13,  1, K::FuelLevel, 0xFF,       0xFF,       0.4,      0,    1,  0,  "",      false}, // Fuel level 3
    {11,  14,  1, K::FuelLevel, 0xFF,       0xFF,       0.4,      0,    1,  0,  "",      false}, // Fuel level 4
    {12,  15,  1, K::FuelLevel, 0xFF,       0xFF,       0.4,      0,    1,  0,  "",      false}, // Fuel level 5
    {13,  16,  1, K::FuelLevel, 0xFF,       0xFF,       0.4,      0,    1,  0,  "",      false}, // Fuel level 6
    {14,  17,  1, K::Integer,   0xFF,       0xFF,       32,       0,    0,  0,  "",      false}, // Engine Speed
    {15,  18,  4, K::Real,      0xFFFFFFFF, 0xFFFFFFFF, 0.05,     0,    2,  0,  "",      false}, // Engine Hours
    {16,  22,  4, K::Integer,   0xFFFFFFFF, 0xFFFFFFFF, 5,        0,    0,  0,  "",      false}, // Vehicle Distance
    {17,  26,  2, K::Integer,   0xFFFF,     0xFFFF,     40,       0,    0,  0,  "",      false}, // Day Distance
    {18,  30,  2, K::Integer,   0xFFFF,     0xFFFF,     0.03125,  -273, 0,  0,  "",      false}, // Oil Temperature
    {19,  32,  1, K::Integer,   0xFF,       0xFF,       1,        -40,  0,  0,  "",      false}, // Coolant Temperature
    {20,  33,  1, K::Integer,   0xFF,       0xFF,       1,        -40,  0,  0,  "",      false}, // Fuel Temperature
    {21, 182, 100, K::Text,     0,          0,          1,        0,    0,  0,  "",      false}, // VIN
};

constexpr TJ1939Field kNewCanParams[] = {
//   row offs width kind        absent      also        scale     add   dig sig suffix   signed
    { 1,   0,  1, K::Integer,   0xFF,       0xFF,       4,        0,    0,  0,  " kPa",  false}, // Oil Pressure
    {25,   1,  1, K::Hex,       0xFF,       0xFF,       1,        0,    1,  0,  "",      false}, // Engine Torque Mode
    { 2,   2,  1, K::Integer,   0xFF,       0xFF,       1,        -125, 0,  0,  " %",    false}, // Actual Engine - Percent Torque
    { 3,   3,  1, K::Integer,   0xFF,       0xFF,       0.5,      0,    0,  0,  " kPa",  false}, // Barometric Pressure
    { 4,   4,  2, K::Grouped,   0xFFFF,     0xFFFF,     0.03125,  -273, 1,  3,  "",      false}, // Ambient Air Temperature
    { 5,   6,  1, K::Integer,   0xFF,       0xFF,       1,        0,    0,  0,  "",      false}, // Cruise Control Set Speed
    { 6,   7,  1, K::Hex,       0xFF,       0xFF,       1,        0,    1,  0,  "",      false}, // Cruise Control States
    { 7,   8,  1, K::Hex,       0xFF,       0xFF,       1,        0,    2,  0,  "",      false}, // PTO State
    { 8,   9,  1, K::Integer,   0xFF,       0xFF,       1,        0,    0,  0,  "",      false}, // Accelerator Pedal 1 Low Idle Switch
    { 9,  10,  1, K::Integer,   0xFF,       0xFF,       1,        0,    0,  0,  "",      false}, // Accelerator Pedal Kickdown Switch
    {10,  11,  1, K::Integer,   0xFF,       0xFF,       1,        -125, 0,  0,  " %",    false}, // Nominal Friction - Percent Torque
    {11,  12,  1, K::Integer,   0xFF,       0xFF,       2,        0,    0,  0,  " kPa",  false}, // Engine Turbocharger Boost Pressure
    {12,  13,  1, K::Integer,   0xFF,       0xFF,       1,        -40,  0,  0,  "",      false}, // Engine Intake Manifold 1 Temperature
    {13,  14,  1, K::Integer,   0xFF,       0xFF,       2,        0,    0,  0,  " kPa",  false}, // Engine Air Inlet Pressure
    {14,  15,  2, K::Grouped,   0xFFFF,     0xFFFF,     0.05,     0,    1,  3,  "",      false}, // Battery Potential (Voltage), Switched
    {15,  17, 208, K::Text,     0,          0,          1,        0,    0,  0,  "",      false}, // Engine Configuration
    {16, 225, 104, K::Text,     0,          0,          1,        0,    0,  0,  "",      false}, // Motor Name
    {17, 329,  1, K::Integer,   0xFF,       0xFF,       1,        0,    0,  0,  "",      false}, // Catalyst Tank Level
    {18, 330,  1, K::Integer,   0xFF,       0xFF,       1,        0,    0,  0,  "",      false}, // Engine Percent Load At Current Speed
    {19, 331,  2, K::Integer,   0xFFFF,     0xFFFF,     0.125,    0,    0,  0,  "",      false}, // Engine Speed
    {20, 333,  4, K::Hex,       0xFFFFFFFF, 0xFFFFFFFF, 1,        0,    8,  0,  "",      false}, // Secure Flags
    {21, 337,  4, K::Hex,       0xFFFFFFFF, 0xFFFFFFFF, 1,        0,    8,  0,  "",      false}, // Crash Params
    {22, 349,  1, K::Integer,   0xFF,       0xFF,       1,        0,    0,  0,  "A",     true }, // Net Battery Current
    {23, 350,  2, K::Integer,   0xFFFF,     0xFFFF,     2,        0,    0,  0,  "",      false}, // Trailer Weight
    {24, 352,  2, K::Integer,   0xFFFF,     0xFFFF,     2,        0,    0,  0,  "",      false}, // Cargo Weight
    {26, 354,  2, K::Integer,   0xFFFF,     0xFFFF,     0.5,      0,    0,  0,  "",      false}, // Fifth-wheel coupling Weight
};
// clang-format on

uint32_t LittleEndian(std::span<const uint8_t> bytes, int offset, int width)
{
    uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = v << 8 | bytes[size_t(offset + i)];
    return v;
}

// Rounds to the given number of significant digits (0: as it is).
double Significant(double v, int digits)
{
    if (digits <= 0 || v == 0)
        return v;
    const double magnitude = std::pow(10.0, digits - 1 - int(std::floor(std::log10(std::fabs(v)))));
    return std::round(v * magnitude) / magnitude;
}

QString Show(const TJ1939Field& f, std::span<const uint8_t> bytes, const QLocale& locale)
{
    if (f.Kind == K::Text) {
        const auto field = bytes.subspan(size_t(f.Offset), size_t(f.Width));
        size_t n = 0;
        while (n < field.size() && field[n] != 0)
            ++n;
        return FromAnsi(std::string_view(reinterpret_cast<const char*>(field.data()), n));
    }
    const uint32_t raw = LittleEndian(bytes, f.Offset, f.Width);
    if (raw == f.Absent || raw == f.AlsoAbsent)
        return QStringLiteral("-");
    const double value = (f.Signed ? double(int8_t(raw)) : double(raw)) * f.Scale + f.Add;
    const QString suffix = QString::fromUtf8(f.Suffix);
    switch (f.Kind) {
    case K::Integer:
        return QString::number(static_cast<long long>(std::trunc(value))) + suffix;
    case K::Real:
        return locale.toString(Significant(value, f.Significant), 'f', f.Digits).remove(locale.groupSeparator()) + suffix;
    case K::Grouped:
        return locale.toString(Significant(value, f.Significant), 'f', f.Digits) + suffix;
    case K::Hex:
        return QStringLiteral("%1").arg(raw, f.Digits, 16, QLatin1Char('0')).toUpper() + suffix;
    case K::FuelLevel:
        return locale.toString(value, 'f', 1).remove(locale.groupSeparator()) + QStringLiteral("% (") +
               QString::number(raw) + QLatin1Char(')');
    case K::Text:
        break;
    }
    return QString();
}

} // namespace

const TJ1939Block& CanParamsBlock()
{
    static const TJ1939Block block{"CANPARAMS=", 282, 21, kCanParams};
    return block;
}

const TJ1939Block& NewCanParamsBlock()
{
    static const TJ1939Block block{"NEWCANPARAMS=", 356, 26, kNewCanParams};
    return block;
}

QStringList FormatJ1939Block(const TJ1939Block& block, std::span<const uint8_t> bytes, const QLocale& locale)
{
    QStringList rows(block.Rows);
    if (bytes.size() < size_t(block.Size))
        return rows;
    for (const TJ1939Field& f : block.Fields)
        rows[f.Row - 1] = Show(f, bytes, locale);
    return rows;
}
