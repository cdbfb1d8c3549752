// Setter blocks 99 to 221 come with the rest of the write table.
#include "transfer/writetable.h"

std::span<const TWriteRow> WriteRows099to221()
{
    return {};
}
