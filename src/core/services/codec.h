// Windows-1251 at the edge: terminal traffic, .zqc, .zdb, ini and log files are
// 8-bit Windows-1251 text; everything inside the program holds QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// Bytes in Windows-1251 to text. Every byte has a meaning: 0x98, which the code
// page leaves undefined, becomes U+0098 (as Windows itself decodes it), so bytes
// survive a round trip unchanged.
QString FromAnsi(std::string_view bytes);

// Text to Windows-1251 bytes. A character with no Windows-1251 form becomes '?'.
std::string ToAnsi(const QString& text);
