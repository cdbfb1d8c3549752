// The two blocks of vehicle values a terminal takes from its J1939 bus
// ("CANPARAMS=", 282 bytes, and "NEWCANPARAMS=", 356 bytes): packed,
// little-endian records shown one value per grid row. The layouts are data,
// shared with the live CAN check that keeps readings in the same form.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

struct TJ1939Field {
    enum TKind {
        Integer,   // value x Scale + Add, fraction dropped toward zero
        Real,      // value x Scale + Add with Digits decimals (Significant digits when set)
        Grouped,   // Real with thousands grouped
        Hex,       // upper-case hexadecimal, at least Digits digits
        Text,      // 8-bit text up to its first NUL or the field's end
        FuelLevel, // value x 0.4 with 1 decimal, then "% (", the raw value, ")"
    };
    int Row;
    int Offset;
    int Width;
    TKind Kind;
    uint32_t Absent;     // what the terminal sends for a parameter it lacks
    uint32_t AlsoAbsent; // a second such value, or the same again
    double Scale;
    double Add;
    int Digits;
    int Significant;
    const char* Suffix;
    bool Signed;
};

struct TJ1939Block {
    const char* Key;
    int Size;
    int Rows;
    std::span<const TJ1939Field> Fields;
};

const TJ1939Block& CanParamsBlock();
const TJ1939Block& NewCanParamsBlock();

// Column 1 of rows 1..Rows, index 0 for row 1: each field as shown, "-" for
// an absent value. bytes holds at least the block's size. Decimal points and
// groups follow the locale given (the PC's, on the screen).
QStringList FormatJ1939Block(const TJ1939Block& block, std::span<const uint8_t> bytes, const QLocale& locale);
