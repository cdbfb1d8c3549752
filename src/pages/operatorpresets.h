// Operator presets: the GPRS access settings of known mobile operators, kept
// in "operators.ini" beside the program and offered by the operator lists.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TIniFile;

struct TOperatorPreset {
    QString Name;
    QString Apn;
    QString User;
    QString Password;
    QString Ussd;
};

// A count of presets read from the file is cut to this many.
constexpr int MaxOperatorPresets = 1000;

// The presets that a new "operators.ini" is written from.
std::vector<TOperatorPreset> DefaultOperatorPresets();

struct TOperatorLoad {
    std::vector<TOperatorPreset> Presets;
    int FileCount = 0;        // "OperatorsNum" as the file gave it (0: none usable)
    bool Defaults = false;    // the file held no usable count: built-in presets, to be written
    bool Cut = false;         // the file's count was above MaxOperatorPresets
};

// Reads the presets of an ini file as the file gives them; with no usable
// count the built-in presets are returned and Defaults is set.
TOperatorLoad ReadOperatorPresets(const TIniFile& ini);
// Writes the count and sections 1 to n of the presets (other sections stay).
void WriteOperatorPresets(TIniFile& ini, const std::vector<TOperatorPreset>& presets);

// The index of the first preset whose access point, user and password all
// equal the given ones; presets.size() ("other") when none does.
int MatchOperatorPreset(const std::vector<TOperatorPreset>& presets, const QString& apn, const QString& user,
                        const QString& password);
