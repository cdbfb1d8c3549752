// Read query table, blocks 123 to 246 (not filled yet).
#include "transfer/readtable.h"

std::span<const TReadRow> ReadRows123to246()
{
    return {};
}
