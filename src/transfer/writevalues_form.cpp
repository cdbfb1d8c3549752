/*
 * Small helpers that turn a form's controls into values for the write table: reads by control name
 * go through v.Form, text is parsed or printed as hexadecimal, and two gates are built from
 * hardware bits.
 */
#include "transfer/writevalues_form.h"
#include "config/decoderapply_form.h"
#include "core/services/textformat.h"
#include "pages/composer.h"

namespace writefield {

bool Tick(TWriteValues& v, const char* name)
{
    return ControlChecked(v.Form, name);
}

int Index(TWriteValues& v, const char* name)
{
    return ControlIndex(v.Form, name);
}

int Number(TWriteValues& v, const char* name, int def)
{
    return IntField(ControlText(v.Form, name), def);
}

std::string Name(const char* format, int n)
{
    return Format(format, n);
}

uint32_t Hex32(const QString& text)
{
    if (text.isEmpty())
        return 0xFFFFFFFFu;
    uint64_t value = 0;
    for (QChar c : text) {
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0)
            return 0xFFFFFFFFu;
        value = value * 16 + static_cast<uint64_t>(digit);
        // Checking after each digit stops the value at 32 bits, long before the 64-bit accumulator
        // could wrap; "1A" gives 1 * 16 + 10 = 26.
        if (value > 0xFFFFFFFFull)
            return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(value);
}

std::string Hex8(uint32_t value)
{
    return Format("%08X", value);
}

TGate FullBoard()
{
    return !Hw(25);
}

TGate Rs485()
{
    return Hw(1) || !HardwareGated();
}

} // namespace writefield
