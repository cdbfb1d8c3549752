#pragma once
// The program-wide device-record table: up to 4,096 records ordered by serial.
// The records themselves come with the device database.

struct TRecordTable {
    static constexpr int Capacity = 4096;
    int Count = 0;
};

extern TRecordTable* RecordTable;

// Frees each record up to the count and sets the count to 0.
void ClearRecordTable(TRecordTable& table);
