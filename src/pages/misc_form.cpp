// "Разное": the ready templates of the SMS coordinate format. The map hosts
// are settings ([MISC] SmsYandexHost, SmsGoogleHost), as the services may move.
#include "core/frame/gpsconfform.h"
#include "core/services/inifile.h"
#include "core/services/programdir.h"
#include "pages/bindings_form.h"
#include "vcl/stdctrls.h"

namespace {

// A new TIniFile is made on each call, so nothing is cached here; def is used when the MISC
// section lacks the key.
QString MapHost(const char* key, const char* def)
{
    const TIniFile ini(SettingsFilePath());
    return ini.ReadString(QStringLiteral("MISC"), QLatin1String(key), QLatin1String(def));
}

QString YandexTemplate(const char* layer)
{
    // The two-argument arg() fills %1 and %2 in one pass, so a host text holding "%2" is not
    // expanded again. The %ZDLAT% and %ZDLON% marks have no digit after the percent sign, so arg()
    // leaves them in the format as they are.
    return QStringLiteral("http://%1/?text=%ZDLAT%,%ZDLON%&l=%2")
        .arg(MapHost("SmsYandexHost", "maps.yandex.ru"), QLatin1String(layer));
}

QString GoogleTemplate(const char* type)
{
    return QStringLiteral("http://%1/maps?q=%ZDLAT%+%ZDLON%&t=%2")
        .arg(MapHost("SmsGoogleHost", "maps.google.com"), QLatin1String(type));
}

}   // namespace

void TGpsConfForm::Button32Click(TObject*)
{
    SMSFORMAT->SetText(QString());
}

void TGpsConfForm::Button29Click(TObject*)
{
    SMSFORMAT->SetText(YandexTemplate("map"));
}

void TGpsConfForm::Button31Click(TObject*)
{
    SMSFORMAT->SetText(YandexTemplate("sat"));
}

void TGpsConfForm::Button28Click(TObject*)
{
    SMSFORMAT->SetText(GoogleTemplate("m"));
}

void TGpsConfForm::Button30Click(TObject*)
{
    SMSFORMAT->SetText(GoogleTemplate("h"));
}

constexpr TEventBinding MiscRows[] = {
    {"Button32", TEventKind::Click, &TGpsConfForm::Button32Click},
    {"Button29", TEventKind::Click, &TGpsConfForm::Button29Click},
    {"Button31", TEventKind::Click, &TGpsConfForm::Button31Click},
    {"Button28", TEventKind::Click, &TGpsConfForm::Button28Click},
    {"Button30", TEventKind::Click, &TGpsConfForm::Button30Click},
};
// A const object at namespace scope is private to its file by default; extern gives the table
// external linkage, so that other files can refer to it.
extern const TEventTable MiscEvents = MiscRows;
