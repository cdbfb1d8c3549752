#pragma once
// A value that would end or split a terminal command is never sent: the
// terminal takes "$" and CR alike as the end of a command, an LF ends the
// answer line, and a ";" inside a record's value ends the record early.
#include <string>

// The first character of value that would end or split the command, or 0
// when there is none. insideRecord: the value stands inside a "KEY=value;"
// record, where ";" splits it too.
char CommandSplitter(const std::string& value, bool insideRecord = true);

// A printable name of that character for the log ("$", "CR", "LF", ";").
const char* SplitterName(char c);
