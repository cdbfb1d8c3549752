/*
 * Turns the text answers of the Modbus check into cell texts and supplies the list of queries that
 * ask for them. ReadModbusAnswer picks a reader by query kind; the reader scans the whole answer
 * in one call and gives up unless every field converts. The values then become one or two tables
 * of two rows by eight columns, with "-" for an absent value. AnyPresent is gathered on the way,
 * by a test that differs from one kind of answer to another. No state is kept between calls.
 */
#include "pages/modbuscheck.h"

#include "core/services/textformat.h"

namespace {

using TTable = std::array<std::array<QString, 8>, 2>;

// One step is 1/16 of a degree, counted from -55: 0x0550 is 1360, which gives 85 - 55 = 30. The
// 'g' format drops trailing zeros, so this shows as "30".
QString Temperature(unsigned v)
{
    return v == 0xFFFF ? QStringLiteral("-") : QString::number(v * 0.0625 - 55, 'g', 15);
}

QString Level(unsigned v)
{
    return v == 0xFFFF ? QStringLiteral("-") : QString::number(v);
}

// Sixteen "%04X" values after the key: eight current, ":", eight last saved.
#define ZD_PAIRS "%04X,%04X,%04X,%04X,%04X,%04X,%04X,%04X:%04X,%04X,%04X,%04X,%04X,%04X,%04X,%04X"

std::optional<TModbusCells> ReadPairs(const char* answer, bool temperatures)
{
    unsigned v[16];
    const int n = temperatures
                      ? ScanC(answer, "TEMPS=" ZD_PAIRS, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8],
                              &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15])
                      : ScanC(answer, "MODBUSLSS=" ZD_PAIRS, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7],
                              &v[8], &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15]);
    // The values are uninitialised until scanned, so a partial answer must not go further.
    if (n != 16)
        return std::nullopt;
    QString (*show)(unsigned) = temperatures ? Temperature : Level;
    TModbusCells cells;
    TTable t;
    for (int n = 0; n < 16; ++n) {
        // The first eight values fill row 0 and the rest row 1: value 11 lands in row 1, column 3,
        // under the current value of the same sensor, value 3.
        t[n / 8][n % 8] = show(v[n]);
        cells.AnyPresent = cells.AnyPresent || v[n] != 0xFFFF;
    }
    cells.Tables.push_back(t);
    return cells;
}

std::optional<TModbusCells> ReadSensors(const char* answer)
{
    unsigned v[32];
    int f[16];
    const int n = ScanC(answer,
                        "MODBUSSENS=%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X:"
                        "%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X,%X:"
                        "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d",
                        &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11],
                        &v[12], &v[13], &v[14], &v[15], &v[16], &v[17], &v[18], &v[19], &v[20], &v[21], &v[22],
                        &v[23], &v[24], &v[25], &v[26], &v[27], &v[28], &v[29], &v[30], &v[31], &f[0], &f[1],
                        &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8], &f[9], &f[10], &f[11], &f[12], &f[13],
                        &f[14], &f[15]);
    // The 48 fields are 16 values for the upper row, 16 for the lower row and 16 flags.
    if (n != 48)
        return std::nullopt;
    TModbusCells cells;
    cells.Tables.resize(2);
    for (int s = 0; s < 16; ++s) {
        TTable& t = cells.Tables[s / 8];
        // The flag decides the upper cell and AnyPresent; the lower value is shown whatever the
        // flag says. Sensor index 9 goes to table 1, column 1, and uses v[9], v[25] and f[9].
        t[0][s % 8] = f[s] != 0 ? QString::number(v[s]) : QStringLiteral("-");
        t[1][s % 8] = QString::number(v[16 + s]);
        cells.AnyPresent = cells.AnyPresent || f[s] != 0;
    }
    return cells;
}

std::optional<TModbusCells> ReadReaders(const char* answer)
{
    unsigned long long v[8];
    if (ScanC(answer, "MODBUSDRVS=%llX,%llX,%llX,%llX,%llX,%llX,%llX,%llX", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
              &v[6], &v[7]) != 8)
        return std::nullopt;
    TModbusCells cells;
    TTable t;
    for (int n = 0; n < 8; ++n) {
        const auto texts = ReaderCardTexts(v[n]);
        t[0][n] = texts[0];
        t[1][n] = texts[1];
        // Here a zero, not 0xFFFF, means absent.
        cells.AnyPresent = cells.AnyPresent || v[n] != 0;
    }
    cells.Tables.push_back(t);
    return cells;
}

}   // namespace

const std::array<TModbusQueryInfo, 4>& ModbusQueries()
{
    // Each entry carries its own kind, so the order here sets only the order of sending.
    static const std::array<TModbusQueryInfo, 4> queries = {{
        {TModbusQuery::Temps, "GTEMPS;", "-MODBUSTEMP.txt"},
        {TModbusQuery::Levels, "GMODBUSLSS;", "-MODBUSLS.txt"},
        {TModbusQuery::Sensors, "GMODBUSSENS;", "-MODBUSSENS.txt"},
        {TModbusQuery::Readers, "GMODBUSDRVS;", "-MODBUSDRVS.txt"},
    }};
    return queries;
}

std::optional<TModbusCells> ReadModbusAnswer(TModbusQuery kind, const char* answer)
{
    switch (kind) {
    case TModbusQuery::Temps: return ReadPairs(answer, true);
    case TModbusQuery::Levels: return ReadPairs(answer, false);
    case TModbusQuery::Sensors: return ReadSensors(answer);
    case TModbusQuery::Readers: return ReadReaders(answer);
    }
    // Reached only by a value outside the enumeration.
    return std::nullopt;
}

std::array<QString, 2> ReaderCardTexts(unsigned long long value)
{
    if (value == 0)
        return {QStringLiteral("-"), QStringLiteral("-")};
    // Bits 8 to 55 are the card number; it is printed whole, in 64 bits.
    const unsigned long long card = (value >> 8) & 0xFFFFFFFFFFFFull;
    // Twelve digits is a minimum width: 0x1234500 gives card 0x12345, shown as "000000012345" and
    // "000000074565", while large cards take up to 15 decimal digits.
    return {QString::fromStdString(FormatPrintf("%012llX", card)),
            QString::fromStdString(FormatPrintf("%012llu", card))};
}
