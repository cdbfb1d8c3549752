// Configuration command files (.zqc): one configuration record per line, each
// written as the setter command a terminal would take with its last character
// (the "$") replaced by the line end.
#pragma once

#include "core/link/exchange.h"

#include <QIODevice>
#include <QString>
#include <string>
#include <string_view>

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

// The header of a full save: its first line and an empty line.
inline constexpr char kCommandFileHeader[] = "Zendor Paramix config\r\n\r\n";

// The first character of a saved value that would end or split its record on
// reload ("$", ";", TAB, CR or LF), or 0 when there is none.
char SavedValueSplitter(std::string_view value);

// A command file read for loading: CR bytes are dropped, and 0x1A or a NUL
// ends the text. Of a text longer than the limit only whole lines are kept (up to the
// last line end within the limit), so no cut record is ever decoded.
struct TCommandFileText {
    bool Opened = false;
    std::string Text;
    // Lines past the limit were left out.
    bool Partial = false;
};
TCommandFileText ReadCommandFileText(const QString& path, qint64 limit);

// The name a save goes to: the chosen name, with ".zqc" added unless the
// three characters after the last dot of its file name are "zqc" (lower
// case): conf and conf.ZQC get it, conf.zqc and conf.zqcx keep their names.
QString CommandFileSaveName(const QString& chosen);

// True when the file name's extension is ".zqc" in any case.
bool HasCommandFileExtension(const QString& path);
