/*
 * Finds the first character that would break a command and names it for the log, with an empty
 * name for none.
 */
#include "core/protection/splitrule.h"

char CommandSplitter(const std::string& value, bool insideRecord)
{
    for (char c : value)
        if (c == '$' || c == '\r' || c == '\n' || (insideRecord && c == ';'))
            return c;
    return 0;
}

const char* SplitterName(char c)
{
    switch (c) {
    case '\r': return "CR";
    case '\n': return "LF";
    case '$': return "$";
    case ';': return ";";
    default: return "";
    }
}
