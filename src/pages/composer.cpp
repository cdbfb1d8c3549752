#include "pages/composer.h"

#include "core/services/cnumbers.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"

int IntField(const QString& text, int def)
{
    return StrToIntDef(ToAnsi(text), def);
}

int HexField(const QString& text, int def)
{
    return StrToIntDef("0x" + ToAnsi(text), def);
}

uint32_t HexField32(const QString& text, uint32_t def)
{
    long long v = 0;
    if (!TryStrToInt("0x" + ToAnsi(text), v) || v < 0 || v > 0xFFFFFFFFLL)
        return def;
    return uint32_t(v);
}

int ScanIntField(const QString& text, int def)
{
    int v = def;
    ScanC(ToAnsi(text).c_str(), "%d", &v);
    return v;
}

unsigned ScanHexField(const QString& text, unsigned def)
{
    unsigned v = def;
    ScanC(ToAnsi(text).c_str(), "%X", &v);
    return v;
}

float ScanFloatField(const QString& text, float def)
{
    float v = def;
    ScanC(ToAnsi(text).c_str(), "%g", &v);
    return v;
}

std::array<int, 4> ScanIPv4Field(const QString& text)
{
    std::array<int, 4> octets{255, 255, 255, 255};
    ScanC(ToAnsi(text).c_str(), "%d.%d.%d.%d", &octets[0], &octets[1], &octets[2], &octets[3]);
    return octets;
}
