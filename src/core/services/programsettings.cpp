/*
 * Moves the program's options between a TIniFile and a TProgramSettings. The read functions each
 * fill one group of fields, taking defaults from a freshly built struct, and share small helpers
 * that check numbers and window geometry. While a list is registered in Malformed, those helpers
 * also add unusable values to it. Secrets pass through RevealSecret and ProtectSecret; one that
 * cannot be opened leaves its stored text in a Kept field, so the same struct has to reach
 * WriteAllSettings for that text to survive.
 */
#include "core/services/programsettings.h"

#include "core/services/inifile.h"
#include "core/services/cnumbers.h"
#include "core/services/secrets.h"

namespace {

const QString FORM = QStringLiteral("FORM");
const QString MISC = QStringLiteral("MISC");
const QString FILE_ = QStringLiteral("FILE");
const QString SECURE = QStringLiteral("SECURE");

// Integer and boolean reads that also note a value that is there but is not a
// number, so start-up can say which keys fell back to their defaults.
QStringList* Malformed = nullptr;

// The value returned comes from ReadInteger alone; the parse before it only decides whether to
// make a note. An absent key or a blank value takes the default without being noted.
int Int(const TIniFile& ini, const QString& section, const char* key, int def)
{
    if (Malformed && ini.ValueExists(section, key)) {
        const QString v = ini.ReadString(section, key, QString()).trimmed();
        int parsed = 0;
        if (!v.isEmpty() && !TryStrToInt32(v.toStdString(), parsed))
            Malformed->append(QStringLiteral("[%1] %2=%3").arg(section, key, v));
    }
    return ini.ReadInteger(section, key, def);
}

// Window sizes and positions: a value no screen has (a hand-edited or damaged
// file) would overflow the layout's arithmetic, so it counts as malformed.
constexpr int kMaxGeometry = 32767;

// Accepts least to kMaxGeometry, both included. Left=40000 is noted and gives def. Text such as
// "abc" is noted once, by Int, which then returns def, and that passes the range check as long as
// def itself lies in the range.
int Geometry(const TIniFile& ini, const char* key, int def, int least)
{
    const int value = Int(ini, FORM, key, def);
    if (value >= least && value <= kMaxGeometry)
        return value;
    if (Malformed)
        Malformed->append(QStringLiteral("[%1] %2=%3").arg(FORM, key).arg(value));
    return def;
}

int Size(const TIniFile& ini, const char* key, int def)
{
    return Geometry(ini, key, def, 0);
}

// Coordinates may be negative, as on a monitor to the left of the main one: Left=-1920 is accepted
// here, while Size would refuse the same number.
int Position(const TIniFile& ini, const char* key, int def)
{
    return Geometry(ini, key, def, -kMaxGeometry);
}

// Goes through Int so that a word such as "yes" is noted and gives the default; "2" counts as
// true.
bool Bool(const TIniFile& ini, const QString& section, const char* key, bool def)
{
    return Int(ini, section, key, def ? 1 : 0) != 0;
}

// A stored secret: protected values are turned back into clear text, any other
// value is taken as written in clear by an older file. One that does not open
// gives the default and is kept, to be written back as it was.
QString ReadSecret(const TIniFile& ini, const QString& key, const QString& def, QString& kept)
{
    // Cleared first, so that reading again into the same struct does not carry over text kept from
    // an earlier read.
    kept.clear();
    // Only an absent key gives the default. A key with an empty value is not in protected form, so
    // it comes back as empty text, which lets a secret the user has emptied stay empty after a
    // restart.
    if (!ini.ValueExists(SECURE, key))
        return def;
    const QString stored = ini.ReadString(SECURE, key, def);
    bool ok = true;
    const QString clear = RevealSecret(stored, &ok);
    if (ok)
        return clear;
    kept = stored;
    return def;
}

// The protected form of value; the kept stored text while the setting still
// runs on the default it got for it, or when protecting fails.
bool WriteSecret(TIniFile& ini, const QString& key, const QString& value, const QString& def, const QString& kept)
{
    // The value still equal to def means that nobody entered a new one, so the unopened text goes
    // back and can be read again once its key is available. A changed value falls through and
    // replaces it.
    if (!kept.isEmpty() && value == def) {
        ini.WriteString(SECURE, key, kept);
        return true;
    }
    bool ok = true;
    const QString stored = ProtectSecret(value, &ok);
    if (!ok) {
        // With nothing kept, the key in ini is not touched, so whatever ini already holds for it
        // stays. The false result lets the caller report the key.
        if (!kept.isEmpty())
            ini.WriteString(SECURE, key, kept);
        return false;
    }
    ini.WriteString(SECURE, key, stored);
    return true;
}

} // namespace

void NoteMalformedSettings(QStringList* keys)
{
    // Only the pointer is stored. The list must outlive the reads made while it is set, and
    // passing null ends the noting before the list goes away.
    Malformed = keys;
}

void ReadSettingsLanguage(const TIniFile& ini, TProgramSettings& s)
{
    s.Language = Int(ini, FORM, "Language", 0);
}

void ReadSettingsMisc(const TIniFile& ini, TProgramSettings& s)
{
    // Defaults come from this new struct, not from s: a key absent from the file resets its field
    // to the built-in default, whatever s held before the call.
    const TProgramSettings d;
    s.UnRead = Bool(ini, MISC, "UnRead", d.UnRead);
    s.ClearWhileRead = Bool(ini, MISC, "ClearWhileRead", d.ClearWhileRead);
    s.NotAsk = Bool(ini, MISC, "NotAsk", d.NotAsk);
    s.DeleteRecordsNotAsk = Bool(ini, MISC, "DeleteRecordsNotAsk", d.DeleteRecordsNotAsk);
    s.AutoSecure = Bool(ini, MISC, "AutoSecure", d.AutoSecure);
    s.CheckUpdate = Bool(ini, MISC, "CheckUpdate", d.CheckUpdate);
    s.CheckFirmware = Bool(ini, MISC, "CheckFirmware", d.CheckFirmware);
    s.ChangeDefaultPassword = Bool(ini, MISC, "ChangeDefaultPassword", d.ChangeDefaultPassword);
    s.AutoCheckUpdates = Bool(ini, MISC, "AutoCheckUpdates", d.AutoCheckUpdates);
    s.GSMCommand = ini.ReadString(MISC, "GSMCommand", d.GSMCommand);
    s.CANConstScan = Bool(ini, MISC, "CANConstScan", d.CANConstScan);
    s.LLSScanContinuos = Bool(ini, MISC, "LLSScanContinuos", d.LLSScanContinuos);
    s.Modem2ClearPin = ini.ReadString(MISC, "Modem2ClearPin", d.Modem2ClearPin);
    s.FactoryPassword = ini.ReadString(MISC, "FactoryPassword", d.FactoryPassword);
}

void ReadSettingsFile(const TIniFile& ini, TProgramSettings& s)
{
    s.LastVornDB = ini.ReadString(FILE_, "LastVornDB", QString());
    // A name without a dot gets the database extension, so "base" becomes "base.zdb". Empty text
    // stays empty, meaning that there is no last database.
    if (!s.LastVornDB.isEmpty() && !s.LastVornDB.contains('.'))
        s.LastVornDB += ".zdb";
    s.ItemIndex = Int(ini, FILE_, "ItemIndex", 0);
}

void ReadSettingsSecure(const TIniFile& ini, TProgramSettings& s)
{
    const TProgramSettings d;
    s.SecureLevel = Int(ini, SECURE, "SecureLevel", d.SecureLevel);
    s.PassHide = Bool(ini, SECURE, "PassHide", d.PassHide);
    s.MakeLog = Bool(ini, SECURE, "MakeLog", d.MakeLog);
    // The last argument receives the stored text when it does not open; s.SuperPass then holds the
    // default, and the two fields have to stay together until the settings are written.
    s.SuperPass = ReadSecret(ini, "SuperPass", d.SuperPass, s.SuperPassKept);
    s.RandomPassword = Bool(ini, SECURE, "RandomPassword", d.RandomPassword);
    s.Installer = ini.ReadString(SECURE, "Installer", d.Installer);
    s.ClearPassword = ReadSecret(ini, "ClearPassword", d.ClearPassword, s.ClearPasswordKept);
}

void ReadSettingsGeometry(const TIniFile& ini, TProgramSettings& s, int currentParameterBoxHeight)
{
    const TProgramSettings d;
    s.ClientWidth = Size(ini, "ClientWidth", d.ClientWidth);
    s.ClientHeight = Size(ini, "ClientHeight", d.ClientHeight);
    s.Left = Position(ini, "Left", d.Left);
    s.Top = Position(ini, "Top", d.Top);
    s.TreePanel = Size(ini, "TreePanel", d.TreePanel);
    s.DirectoryListBox = Size(ini, "DirectoryListBox", d.DirectoryListBox);
    s.DownPanel = Size(ini, "DownPanel", d.DownPanel);
    s.HideTree = Bool(ini, FORM, "HideTree", d.HideTree);
    // The default is the height passed in by the caller, since the struct's own -1 is below the
    // lower limit of Size.
    s.ParameterBox = Size(ini, "ParameterBox", currentParameterBoxHeight);
}

void ReadSettingsActivePage(const TIniFile& ini, TProgramSettings& s)
{
    s.ActivePage = ini.ReadString(FORM, "ActivePage", TProgramSettings().ActivePage);
}

void ReadAllSettings(const TIniFile& ini, TProgramSettings& s, int currentParameterBoxHeight)
{
    // Each group fills fields of its own, so none relies on another having run; the order shows
    // only in the sequence of the malformed notes.
    ReadSettingsLanguage(ini, s);
    ReadSettingsMisc(ini, s);
    ReadSettingsFile(ini, s);
    ReadSettingsSecure(ini, s);
    ReadSettingsGeometry(ini, s, currentParameterBoxHeight);
    ReadSettingsActivePage(ini, s);
}

QStringList UnopenedSecrets(const TProgramSettings& s)
{
    // A Kept field is filled only when opening failed, so its being non-empty is the sign of an
    // unopened secret.
    QStringList keys;
    if (!s.SuperPassKept.isEmpty())
        keys << QStringLiteral("SuperPass");
    if (!s.ClearPasswordKept.isEmpty())
        keys << QStringLiteral("ClearPassword");
    return keys;
}

// Changes the ini object and does not call UpdateFile, which is left to the caller. Pass the ini
// that was loaded from the file: a secret that fails to be protected relies on the old value still
// being there.
QStringList WriteAllSettings(TIniFile& ini, const TProgramSettings& s)
{
    // Needed for the secrets' defaults: WriteSecret compares against them to tell an untouched
    // fallback from a value the user entered.
    const TProgramSettings d;
    QStringList unprotected;
    ini.WriteString(FILE_, "LastVornDB", s.LastVornDB);
    ini.WriteInteger(FILE_, "ItemIndex", s.ItemIndex);

    ini.WriteBool(MISC, "UnRead", s.UnRead);
    ini.WriteBool(MISC, "ClearWhileRead", s.ClearWhileRead);
    ini.WriteBool(MISC, "NotAsk", s.NotAsk);
    ini.WriteBool(MISC, "DeleteRecordsNotAsk", s.DeleteRecordsNotAsk);
    ini.WriteBool(MISC, "AutoSecure", s.AutoSecure);
    ini.WriteBool(MISC, "CheckUpdate", s.CheckUpdate);
    ini.WriteBool(MISC, "CheckFirmware", s.CheckFirmware);
    ini.WriteBool(MISC, "ChangeDefaultPassword", s.ChangeDefaultPassword);
    ini.WriteBool(MISC, "AutoCheckUpdates", s.AutoCheckUpdates);
    ini.WriteBool(MISC, "CANConstScan", s.CANConstScan);
    ini.WriteBool(MISC, "LLSScanContinuos", s.LLSScanContinuos);
    ini.WriteString(MISC, "GSMCommand", s.GSMCommand);

    ini.WriteInteger(SECURE, "SecureLevel", s.SecureLevel);
    ini.WriteBool(SECURE, "PassHide", s.PassHide);
    ini.WriteBool(SECURE, "MakeLog", s.MakeLog);
    if (!WriteSecret(ini, "SuperPass", s.SuperPass, d.SuperPass, s.SuperPassKept))
        unprotected << QStringLiteral("SuperPass");
    ini.WriteBool(SECURE, "RandomPassword", s.RandomPassword);
    ini.WriteString(SECURE, "Installer", s.Installer);
    if (!WriteSecret(ini, "ClearPassword", s.ClearPassword, d.ClearPassword, s.ClearPasswordKept))
        unprotected << QStringLiteral("ClearPassword");

    // Geometry is written as it stands; the range is checked when it is next read.
    ini.WriteInteger(FORM, "ClientWidth", s.ClientWidth);
    ini.WriteInteger(FORM, "ClientHeight", s.ClientHeight);
    ini.WriteInteger(FORM, "TreePanel", s.TreePanel);
    ini.WriteInteger(FORM, "ParameterBox", s.ParameterBox);
    ini.WriteInteger(FORM, "DirectoryListBox", s.DirectoryListBox);
    ini.WriteInteger(FORM, "DownPanel", s.DownPanel);
    ini.WriteInteger(FORM, "Left", s.Left);
    ini.WriteInteger(FORM, "Top", s.Top);
    ini.WriteInteger(FORM, "Language", s.Language);
    ini.WriteBool(FORM, "HideTree", s.HideTree);
    ini.WriteString(FORM, "ActivePage", s.ActivePage);
    return unprotected;
}
