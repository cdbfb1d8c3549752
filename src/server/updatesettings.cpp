/*
 * Reads the update settings from the settings file into a plain structure, keeping the structure's
 * own default for a missing key.
 */
#include "server/updatesettings.h"

#include "core/services/inifile.h"
#include "core/services/programdir.h"

TUpdateSettings ReadUpdateSettings()
{
    const TIniFile ini(SettingsFilePath());
    const QString section = QStringLiteral("UPDATE");
    TUpdateSettings s;
    // A port outside 1 to 65535 counts as not given: 70000 yields the default 0, and the
    // connection then uses the starter's port.
    const auto port = [&](const char* key, uint16_t def) {
        const int value = ini.ReadInteger(section, QLatin1String(key), def);
        return value > 0 && value < 65536 ? uint16_t(value) : def;
    };
    s.Host = ini.ReadString(section, QStringLiteral("Host"), s.Host).trimmed();
    s.Address = ini.ReadString(section, QStringLiteral("Address"), s.Address).trimmed();
    s.Port = port("Port", s.Port);
    s.LoaderKey = ini.ReadString(section, QStringLiteral("LoaderKey"), s.LoaderKey).trimmed();
    s.LocalLoader = ini.ReadString(section, QStringLiteral("LocalLoader"), s.LocalLoader).trimmed();
    return s;
}
