// The main window's settings file: read while the window is first shown,
// written when it is destroyed.
#include "core/gpsconfform.h"
#include "core/inifile.h"
#include "vcl/dialogs.h"

void TGpsConfForm::ReadSettingsFileAtStart()
{
    TIniFile ini(FIniPath);
    if (!ini.Loaded())
        LogBilingual("Файл настроек %s не найден, используются значения по умолчанию",
                     "Settings file %s is not found, defaults are used", FIniPath);
    QStringList malformed;
    // The list is a local of this function, hence the second call with null right after the read:
    // the collector must not keep its address once the function returns.
    NoteMalformedSettings(&malformed);
    // height() is taken here before the resize below, so it is the height the window has before
    // any stored size is applied.
    ReadAllSettings(ini, FSettings, height());
    NoteMalformedSettings(nullptr);
    for (const QString& entry : malformed)
        LogBilingual("Неверное значение в файле настроек: %s, взято значение по умолчанию",
                     "Invalid value in the settings file: %s, the default is used", entry);

    FLanguage = FSettings.Language;
    resize(FSettings.ClientWidth, FSettings.ClientHeight);
    move(FSettings.Left, FSettings.Top);
}

void TGpsConfForm::WriteSettingsFileAtExit()
{
    // Qt's width() and height() leave out the window frame while x() and y() include it, which are
    // the measures resize() and move() take at the next start.
    FSettings.ClientWidth = width();
    FSettings.ClientHeight = height();
    FSettings.Left = x();
    FSettings.Top = y();
    FSettings.Language = FLanguage;

    TIniFile ini(FIniPath);
    WriteAllSettings(ini, FSettings);
    QString error;
    if (!ini.UpdateFile(&error, /*ownerOnly=*/true))
        Dialogs()->ShowMessage(QStringLiteral("Unable to write to %1").arg(FIniPath));
}
