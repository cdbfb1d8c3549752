// Readers and gates the write table's rows share.
#pragma once

#include "transfer/writetable.h"

#include <QString>
#include <cstdint>
#include <string>

namespace writefield {

bool Tick(TWriteValues& v, const char* name);
int Index(TWriteValues& v, const char* name);
// The class library's integer of a control's text, def when it is none.
int Number(TWriteValues& v, const char* name, int def);
// A numbered control or key: Name("CAN%d", 3) is "CAN3".
std::string Name(const char* format, int n);

// "hex of" a text: every character a hexadecimal digit and the value within
// 32 bits, else -1 (sent as FFFFFFFF).
uint32_t Hex32(const QString& text);
std::string Hex8(uint32_t value);

TGate FullBoard(); // hardware bit 25 clear
TGate Rs485();     // bit 1, or no hardware word to go by

} // namespace writefield
