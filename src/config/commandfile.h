// Configuration command files (.zqc): one configuration record per line, each
// written as the setter command a terminal would take with its last character
// (the "$") replaced by the line end.
#pragma once

#include "core/link/exchange.h"

#include <QIODevice>
#include <string>

// The longest line before its line end.
constexpr int kCommandFileLineLimit = 2047;

// Formats one record into the buffer as a setter command, cut to 2,047
// characters; the last character becomes CR and the line (CR LF ended) is
// appended to the file. Returns 0; a write error shows in the file's state.
int WriteCommandFileLineText(TCommandBuffer& buffer, QIODevice& file, const std::string& text);

template <class... A>
int WriteCommandFileLine(TCommandBuffer& buffer, QIODevice& file, const char* format, const A&... values)
{
    return WriteCommandFileLineText(buffer, file, Format(format, exchange_detail::Wire(values)...));
}
