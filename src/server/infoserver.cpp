#include "server/infoserver.h"

#include "core/services/inifile.h"
#include "core/services/programdir.h"

namespace {

const QString DefaultInformationServer = QStringLiteral("info.zendor.ru");

} // namespace

QString InformationServerBase()
{
    const TIniFile ini(SettingsFilePath());
    QString host = ini.ReadString(QStringLiteral("SERVERS"), QStringLiteral("InfoServer"), DefaultInformationServer).trimmed();
    if (host.isEmpty())
        host = DefaultInformationServer;
    return QStringLiteral("http://") + host;
}
