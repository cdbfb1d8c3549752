/*
 * Builds the row table once, on first use, and cuts values out of received text as views that copy
 * nothing.
 */
#include "transfer/readtable.h"

#include <algorithm>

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

std::string_view ReceivedText(const char* buffer, int32_t count, uint32_t maximum)
{
    // A negative count must become 0 before the cast, or it would turn into a huge limit.
    const size_t limit = count <= 0 ? 0 : std::min<size_t>(size_t(count), maximum);
    size_t n = 0;
    while (n < limit && buffer[n] != '\0')
        ++n;
    return std::string_view(buffer, n);
}

std::string_view PrefixValue(std::string_view text, size_t prefixLength)
{
    if (prefixLength >= text.size())
        return {};
    const std::string_view rest = text.substr(prefixLength);
    // With no terminator the whole rest is kept; "A=5;x" with prefixLength 2 gives "5".
    return rest.substr(0, rest.find_first_of(";\r\n"));
}

bool IsAbsentValue(std::string_view value)
{
    // Where char is signed, 0xFF without the cast would compare as -1.
    return value == "(null)" || (!value.empty() && static_cast<unsigned char>(value[0]) == 0xFF);
}
