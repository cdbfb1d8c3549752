// What the live checks share: the terminal's CAN frame answer, the check logs
// beside the program, and the number texts of the check pages.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

// One CAN frame as the terminal reports it; identifier 0 is an empty slot.
struct TCanFrame {
    uint32_t Id = 0;
    uint32_t A = 0; // data bytes 0-3, byte 0 lowest
    uint32_t B = 0; // data bytes 4-7
    uint8_t Byte(int n) const { return uint8_t((n < 4 ? A >> (8 * n) : B >> (8 * (n - 4))) & 0xFF); }
    // Little-endian value of count bytes from byte first.
    uint32_t Bytes(int first, int count) const;
    // The eight data bytes, byte n in bits 8n to 8n + 7.
    uint64_t Data() const { return uint64_t(B) << 32 | A; }
    uint32_t Pgn() const { return (Id >> 8) & 0xFFFF; }
};

using TCanFrames = std::array<TCanFrame, 15>;

// The answer to "CANTEST=...;$": "CANTEST=" and 15 frames "<id>.<A>.<B>" in
// hexadecimal, separated by white space. False unless all 45 numbers convert.
bool ParseCanTest(const char* answer, TCanFrames& frames);
// The query of the CAN frame checks, active mode and bus speed in kbit/s.
QByteArray CanTestQuery(bool active, const QString& speed);

// Eight upper-case hexadecimal digits.
QString Hex8(uint32_t v);
// The 16 bits of a word from bit first on, lowest first, as "0" and "1" with
// a blank after every fourth (19 characters).
QString BitCell(uint32_t word, int first);

// Appends "<date and time> | <text>" and CR LF to fileName in the folder of
// that name beside the program; the folder is made when missing. A file that
// cannot be opened loses the line (false).
bool AppendLiveLog(const QString& folder, const QString& fileName, const QByteArray& text);
// The same with a line of the check's own making: line and CR LF.
bool AppendLiveLine(const QString& folder, const QString& fileName, const QByteArray& line);
// The PC's date and time as the check logs begin their lines.
QString LiveStamp();
// From a valid start on, the check logs take their time from the project's
// clock counted from start, so a run on a virtual clock always writes the
// same lines; an invalid start gives them the PC's date and time again.
void SetLiveClockStart(const QDateTime& start);

// Number texts in the user's locale: fixed point with precision significant
// digits and digits decimals, without (Fixed) or with (Grouped) thousands
// separators; General: up to 15 significant digits, no trailing zeros.
QString FixedText(double v, int precision, int digits);
QString GroupedText(double v, int precision, int digits);
QString GeneralText(double v);

// An identifier or mask field: one to eight hexadecimal digits of either
// case, anything else 0.
uint32_t HexFieldValue(const QString& text);
// A coefficient or shift: the number the text begins with ("." as the
// point), 0 when it begins with none.
double LeadingNumber(const QString& text);

// A parameter row of the CAN protocol pages: bits 0-31 of the frame's data
// shifted right by the start bit, then masked; start bits outside 0 to 63
// select nothing.
uint32_t TuneRaw(uint64_t data, int startBit, uint32_t mask);
// A measured row's value: "-" when the field is all ones (raw equals the
// mask), else raw x coeff + shift and, in brackets, raw as a signed number.
QString MeasuredText(uint32_t raw, uint32_t mask, double coeff, double shift);
// A discrete row: "true" (shown bold), "false", "-" (not available), "error".
QString DiscreteText(uint32_t raw);
