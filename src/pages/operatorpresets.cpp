/*
 * Loads, stores and looks up operator presets kept in an ini file as a count in COMMON and one
 * section per preset. Sections are numbered from 1 and vectors from 0, so presets[0] is OPERATOR1.
 * Reading falls back on the built-in presets when the count is below 1, and both sources go
 * through the same section reader.
 */
#include "pages/operatorpresets.h"

#include "core/services/inifile.h"

namespace {

const QString Common = QStringLiteral("COMMON");
const QString CountKey = QStringLiteral("OperatorsNum");

QString Section(int n)
{
    return QStringLiteral("OPERATOR%1").arg(n);
}

TOperatorPreset ReadPreset(const TIniFile& ini, int n)
{
    const QString s = Section(n);
    return {ini.ReadString(s, QStringLiteral("NAME"), QString()), ini.ReadString(s, QStringLiteral("APN"), QString()),
            ini.ReadString(s, QStringLiteral("USER"), QString()),
            ini.ReadString(s, QStringLiteral("PASSWORD"), QString()),
            ini.ReadString(s, QStringLiteral("USSD"), QString())};
}

}   // namespace

std::vector<TOperatorPreset> DefaultOperatorPresets()
{
    // The operators' own data, kept as a file of the same form as operators.ini.
    Q_INIT_RESOURCE(pages);
    // The ":/" path lies in the Qt resources, which the line above must have registered before the
    // file can be opened.
    const TIniFile defaults(QStringLiteral(":/pages/defaults/operators.ini"));
    std::vector<TOperatorPreset> presets;
    const int n = defaults.ReadInteger(Common, CountKey, 0);
    for (int i = 1; i <= n; ++i)
        presets.push_back(ReadPreset(defaults, i));
    return presets;
}

TOperatorLoad ReadOperatorPresets(const TIniFile& ini)
{
    TOperatorLoad load;
    load.FileCount = ini.ReadInteger(Common, CountKey, 0);
    // A missing, zero or negative count ends here alike, and FileCount becomes 0.
    if (load.FileCount < 1) {
        load.FileCount = 0;
        load.Defaults = true;
        load.Presets = DefaultOperatorPresets();
        return load;
    }
    int count = load.FileCount;
    // A count of 1500 reads 1000 presets, while FileCount stays 1500 for the caller's message.
    if (count > MaxOperatorPresets) {
        count = MaxOperatorPresets;
        load.Cut = true;
    }
    for (int i = 1; i <= count; ++i)
        load.Presets.push_back(ReadPreset(ini, i));
    return load;
}

void WriteOperatorPresets(TIniFile& ini, const std::vector<TOperatorPreset>& presets)
{
    ini.WriteInteger(Common, CountKey, int(presets.size()));
    for (size_t i = 0; i < presets.size(); ++i) {
        const QString s = Section(int(i) + 1);
        const TOperatorPreset& p = presets[i];
        ini.WriteString(s, QStringLiteral("NAME"), p.Name);
        ini.WriteString(s, QStringLiteral("APN"), p.Apn);
        ini.WriteString(s, QStringLiteral("USER"), p.User);
        ini.WriteString(s, QStringLiteral("PASSWORD"), p.Password);
        ini.WriteString(s, QStringLiteral("USSD"), p.Ussd);
    }
}

int MatchOperatorPreset(const std::vector<TOperatorPreset>& presets, const QString& apn, const QString& user,
                        const QString& password)
{
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].Apn == apn && presets[i].User == user && presets[i].Password == password)
            return int(i);
    // With three presets and no match this gives 3, the place where the operator lists hold
    // "other".
    return int(presets.size());
}
