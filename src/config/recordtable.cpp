#include "config/recordtable.h"

TRecordTable* RecordTable = nullptr;

void ClearRecordTable(TRecordTable& table)
{
    // No records are held yet: the device database fills the table.
    table.Count = 0;
}
