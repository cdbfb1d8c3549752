// The ini reader, as the settings file and the server lists use it: any file
// loads, every key reads, and a value written after it reads back.
#include "core/services/inifile.h"
#include "quiet.h"

#include <QFile>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietFuzzSetup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzFolder() + QStringLiteral("/fuzz.ini");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    TIniFile ini(path);
    for (const QString& section : ini.ReadSections())
        for (const QString& key : ini.ReadSection(section)) {
            ini.ReadString(section, key, QString());
            ini.ReadInteger(section, key, 0);
        }
    ini.WriteString(QStringLiteral("Fuzz"), QStringLiteral("Value"), QStringLiteral("written"));
    if (!ini.UpdateFile())
        return 0;
    const TIniFile again(path);
    if (again.ReadString(QStringLiteral("Fuzz"), QStringLiteral("Value"), QString()) != QStringLiteral("written"))
        __builtin_trap();
    return 0;
}
