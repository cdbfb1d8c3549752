// The live Modbus check: the four queries, how each answer is read, and the
// texts its tables show. Plain so the answers can be checked without a window.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class TModbusQuery { Temps, Levels, Sensors, Readers };

struct TModbusQueryInfo {
    TModbusQuery Kind;
    const char* Command;   // sent as it stands
    const char* LogSuffix; // "<serial><suffix>" in the folder MODBUS
};

// The queries in the order one tick sends them.
const std::array<TModbusQueryInfo, 4>& ModbusQueries();

// One table's cells as [row][column] (rows 1 and 2, columns 1 to 8 of the
// table, the 16-sensor answer split over two tables of 8), and whether any
// value counts as present (a log line is written then).
struct TModbusCells {
    // Two tables at most; Cells[t][r][c] is table t, row r + 1, column c + 1.
    std::vector<std::array<std::array<QString, 8>, 2>> Tables;
    bool AnyPresent = false;
};

// The cells an answer gives, or nothing when not every field of the query's
// format converts.
std::optional<TModbusCells> ReadModbusAnswer(TModbusQuery kind, const char* answer);

// A card reader's 64-bit value as its 48-bit card number: {hex, decimal}, or
// {"-", "-"} for 0.
std::array<QString, 2> ReaderCardTexts(unsigned long long value);
