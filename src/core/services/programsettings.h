#pragma once
// The settings file beside the program: language, window layout, last page,
// program options, last device database and the Security page's protection
// settings. Read once while the main window is first shown, written once when
// it is destroyed.
#include <QString>
#include <QStringList>

class TIniFile;

struct TProgramSettings {
    // [FORM]
    int Language = 0;
    int ClientWidth = 1280;
    int ClientHeight = 700;
    int Left = 0;
    int Top = 0;
    int TreePanel = 200;
    int DirectoryListBox = 180;
    int DownPanel = 535;
    bool HideTree = false;
    int ParameterBox = -1; // -1: keep the height the box has when the file is read
    QString ActivePage = QStringLiteral("Простой вид");

    // [MISC]
    bool UnRead = false;
    bool ClearWhileRead = false;
    bool NotAsk = false;
    bool DeleteRecordsNotAsk = false;
    bool AutoSecure = true;
    bool CheckUpdate = true;
    bool CheckFirmware = true;
    bool ChangeDefaultPassword = true;
    bool AutoCheckUpdates = true;
    QString GSMCommand = QStringLiteral("GVERSION;");
    bool CANConstScan = false;
    bool LLSScanContinuos = false;
    // The PIN the clear button of the second modem page puts in, chosen per site.
    QString Modem2ClearPin = QStringLiteral("0752");
    // The data-server password terminals leave the factory with; a write
    // replaces it when the option says so.
    QString FactoryPassword = QStringLiteral("qwbnmzpk");

    // [FILE]
    QString LastVornDB;
    int ItemIndex = 0;

    // [SECURE]
    int SecureLevel = 0;
    bool PassHide = true; // masked unless a file says otherwise
    bool MakeLog = true;
    QString SuperPass;    // in clear here; protected in the file
    bool RandomPassword = false;
    QString Installer;
    QString ClearPassword = QStringLiteral("37253725"); // clears protection on old firmware; protected in the file
    // Stored protected values that this user's key does not open: the setting
    // runs on its default and the stored text goes back to the file unchanged.
    QString SuperPassKept;
    QString ClearPasswordKept;

    bool operator==(const TProgramSettings&) const = default;
};

// While set, the reads below add "[SECTION] key=value" for every value that is
// there but is not a number (the key then takes its default). Null stops it.
void NoteMalformedSettings(QStringList* keys);

// Reading, in the groups and order start-up reads them.
void ReadSettingsLanguage(const TIniFile& ini, TProgramSettings& s);
void ReadSettingsMisc(const TIniFile& ini, TProgramSettings& s);
void ReadSettingsFile(const TIniFile& ini, TProgramSettings& s);
void ReadSettingsSecure(const TIniFile& ini, TProgramSettings& s);
void ReadSettingsGeometry(const TIniFile& ini, TProgramSettings& s, int currentParameterBoxHeight);
void ReadSettingsActivePage(const TIniFile& ini, TProgramSettings& s);
// All groups in start-up order.
void ReadAllSettings(const TIniFile& ini, TProgramSettings& s, int currentParameterBoxHeight);

// The secret keys whose stored values could not be opened ("SuperPass",
// "ClearPassword"), for one line in the log.
QStringList UnopenedSecrets(const TProgramSettings& s);

// Every key, in the shut-down order; secrets in the protected form. A secret
// that cannot be protected leaves its stored value as it was; the result names
// those keys.
QStringList WriteAllSettings(TIniFile& ini, const TProgramSettings& s);
