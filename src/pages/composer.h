// Fields of the command composers, read from the texts of the page's controls.
// A composer never reports an error: a field that is not a number takes the
// default its record names. Control texts are read as the 8-bit text they
// become on the wire; numbers are read in the C locale.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The class library's integer: decimal, or hexadecimal after "$", "0x" or "0X";
// blanks around it are allowed, anything else gives def.
int IntField(const QString& text, int def);

// A hexadecimal field typed without prefix ("0x" is put in front of the text,
// then read as IntField): "1A" is 26, "" and "Z" give def.
int HexField(const QString& text, int def);
// The same for a 32-bit field: values up to FFFFFFFF are kept whole
// ("FFFFFF00" is 0xFFFFFF00); "", "Z" and longer values give def.
uint32_t HexField32(const QString& text, uint32_t def);

// sscanf's "%d", "%X" and "%g": leading blanks are skipped and the number ends
// at the first character that cannot continue it ("12abc" is 12); a text
// that does not start with a number gives def.
int ScanIntField(const QString& text, int def);
unsigned ScanHexField(const QString& text, unsigned def);
float ScanFloatField(const QString& text, float def);

// Hexadecimal digits of either case read from the start of the text: blanks
// skipped, an optional "0x", then digits up to the first other character; a
// value past 64 bits stays at the largest. A sign is no digit, so "-1" and
// "+5" read nothing; def when nothing can be read.
uint64_t LeadingHexField(const QString& text, uint64_t def);

// A dotted address read with "%d.%d.%d.%d": the octets that are not read keep
// 255 ("10.1" gives 10, 1, 255, 255). Octets are not range-checked.
std::array<int, 4> ScanIPv4Field(const QString& text);
