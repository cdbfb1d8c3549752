// Read query table, blocks 65 to 122 (not filled yet).
#include "transfer/readtable.h"

std::span<const TReadRow> ReadRows065to122()
{
    return {};
}
