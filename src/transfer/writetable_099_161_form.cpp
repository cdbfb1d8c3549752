// Setter blocks 99 to 161 come with the rest of the write table.
#include "transfer/writetable.h"

std::span<const TWriteRow> WriteRows099to161()
{
    return {};
}
