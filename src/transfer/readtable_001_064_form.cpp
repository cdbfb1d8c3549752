// Read query table, blocks 1 to 64 (not filled yet).
#include "transfer/readtable.h"

std::span<const TReadRow> ReadRows001to064()
{
    return {};
}
