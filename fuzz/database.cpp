// Device databases from disk: whatever a file holds, the table read from it,
// saved and read again, gives the same serials, passwords and record texts,
// and a file read whole is read whole again.
#include "config/recordtable.h"

#include <cstddef>
#include <cstdint>

namespace {

bool SameRecords(const TRecordTable& a, const TRecordTable& b)
{
    if (a.Count != b.Count)
        return false;
    for (int i = 0; i < a.Count; ++i) {
        const VornField1& x = *a.Items[size_t(i)];
        const VornField1& y = *b.Items[size_t(i)];
        if (x.Serial != y.Serial || x.Password != y.Password || x.Text != y.Text)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TRecordTable first;
    static TRecordTable second;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TDatabaseLoad load = LoadDatabaseBytes(bytes, first);
    if (load.Result == 0) {
        if (first.Count > TRecordTable::Capacity || load.Skipped > load.RecordLines)
            __builtin_trap();
        SortRecordsBySerial(first);
        const TDatabaseLoad again = LoadDatabaseBytes(DatabaseFileBytes(first), second);
        SortRecordsBySerial(second);
        if (again.Result != 0 || again.Beyond() != 0 || again.Skipped != 0 || !SameRecords(first, second))
            __builtin_trap();
    }
    ClearRecordTable(first);
    ClearRecordTable(second);
    return 0;
}
