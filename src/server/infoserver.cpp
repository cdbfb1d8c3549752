#include "server/infoserver.h"

#include "core/services/inifile.h"
#include "core/services/programdir.h"

QString InformationServerBase()
{
    const TIniFile ini(SettingsFilePath());
    const QString host = ini.ReadString(QStringLiteral("SERVERS"), QStringLiteral("InfoServer"), QString()).trimmed();
    return host.isEmpty() ? QString() : QStringLiteral("http://") + host;
}
