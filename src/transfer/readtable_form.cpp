#include "transfer/readtable.h"

const std::vector<TReadRow>& ReadTable()
{
    static const std::vector<TReadRow> table = [] {
        std::vector<TReadRow> rows;
        for (auto part : {ReadRows001to064(), ReadRows065to122(), ReadRows123to246()})
            rows.insert(rows.end(), part.begin(), part.end());
        return rows;
    }();
    return table;
}
