// Setter blocks 162 to 221 come with the rest of the write table.
#include "transfer/writetable.h"

std::span<const TWriteRow> WriteRows162to221()
{
    return {};
}
