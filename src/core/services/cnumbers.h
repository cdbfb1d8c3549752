// Numbers on the wire and in files, always in the C locale: the desktop's locale
// (which Qt installs in the process) must never turn "1.5" into "1,5".
#pragma once

#include <QString>
#include <string>
#include <string_view>

std::string IntToStr(long long v);

// The class library's integer rules: blanks around the number are ignored, then
// an optional sign and either decimal digits or "$", "0x" or "0X" followed by hex
// digits. Nothing else is accepted, and the value must fit the result's range.
bool TryStrToInt(std::string_view s, long long& out);
bool TryStrToInt32(std::string_view s, int& out);
bool TryStrToInt32(const QString& s, int& out);
bool TryStrToInt32(const char* s, int& out);
// A whole decimal number only: blanks around it, an optional sign and decimal
// digits, within the 32-bit range; the hexadecimal forms are refused.
bool TryStrToDecimalInt32(std::string_view s, int& out);
bool TryStrToDecimalInt32(const QString& s, int& out);
int StrToIntDef(std::string_view s, int def);
int StrToIntDef(const QString& s, int def);
int StrToIntDef(const char* s, int def);

// Shortest text that reads back as the same double, '.' as the decimal point,
// fixed notation unless "%.17g" would use an exponent ("1.5", "100", "1e-05").
std::string FloatToStrC(double v);

// A finite decimal number with '.' as the decimal point, blanks around it ignored.
bool TryStrToFloatC(std::string_view s, double& out);
bool TryStrToFloatC(const QString& s, double& out);
bool TryStrToFloatC(const char* s, double& out);
