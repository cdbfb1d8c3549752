// Operator presets: "operators.ini" beside the program, the five operator
// lists filled from it, and a chosen preset applied to its SIM's fields.
#include "core/frame/gpsconfform.h"
#include "core/services/inifile.h"
#include "core/services/programdir.h"
#include "pages/operatorpresets.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QFile>

namespace {

// The preset a list's choice stands for; none for no choice and for "other".
const TOperatorPreset* ChosenPreset(const TGpsConfForm& form, const TComboBox& list)
{
    const int i = list.ItemIndex();
    return i >= 0 && i < form.FOperatorPresetCount ? &form.FOperatorPresets[size_t(i)] : nullptr;
}

}   // namespace

void TGpsConfForm::OperatorReadClick(TObject*)
{
    const QString path = ProgramPath(QStringLiteral("operators.ini"));
    TIniFile ini(path);
    TOperatorLoad load = ReadOperatorPresets(ini);
    if (load.Defaults && !ini.Loaded() && QFile::exists(path)) {
        // There but unreadable: the built-in operators serve this run, and
        // the engineer's file is left as it is.
        LogBilingual("Не удалось прочитать файл %s, используются встроенные операторы",
                     "Cannot read file %s; the built-in operators are used", path);
    } else if (load.Defaults) {
        // A file that is there but gives no count is damaged: say so, then
        // put the built-in operators into it and keep its other lines.
        if (ini.Loaded())
            LogBilingual("Файл %s не содержит числа операторов, записаны встроенные операторы",
                         "File %s holds no operator count; the built-in operators were written", path);
        WriteOperatorPresets(ini, load.Presets);
        QString error;
        if (!ini.UpdateFile(&error))
            LogBilingual("Не удалось записать %s: %s", "Cannot write %s: %s", path, error);
    } else {
        LogBilingual("%d оператора из файла %s", "%d operators from file %s", load.FileCount, path);
        if (load.Cut)
            LogBilingual("Число операторов %d в файле %s больше %d, прочитаны первые %d",
                         "The operator count %d in file %s is above %d; the first %d were read", load.FileCount, path,
                         MaxOperatorPresets, MaxOperatorPresets);
    }
    FOperatorPresets = std::move(load.Presets);
    FOperatorPresetCount = int(FOperatorPresets.size());

    QStringList names;
    for (const TOperatorPreset& p : FOperatorPresets)
        names.append(p.Name);
    names.append(QStringLiteral("other"));
    for (TComboBox* list : {OperatorList, OperatorList1, SIM2OperatorList, SIM2OperatorList1, ComboBox14}) {
        list->Items().Assign(names);
        list->SetItemIndex(-1);
    }
}

void TGpsConfForm::OperatorListChange(TObject*)
{
    if (const TOperatorPreset* p = ChosenPreset(*this, *OperatorList)) {
        Apn->SetText(p->Apn);
        User->SetText(p->User);
        Password->SetText(p->Password);
        USSD->SetText(p->Ussd);
    }
    Edit1Change(nullptr);
}

void TGpsConfForm::SIM2OperatorListChange(TObject*)
{
    if (const TOperatorPreset* p = ChosenPreset(*this, *SIM2OperatorList)) {
        SIM2Apn->SetText(p->Apn);
        SIM2User->SetText(p->User);
        SIM2Password->SetText(p->Password);
    }
    Edit1Change(nullptr);
}

// Each access-point field belongs to one list: the second SIM's, the second
// modem's or the first SIM's.
void TGpsConfForm::SelectOtherOperator(TObject* field)
{
    const QString name = field ? field->objectName() : QString();
    TComboBox* list = name.startsWith(QLatin1String("SIM2"))     ? SIM2OperatorList
                      : name.startsWith(QLatin1String("MODEM2")) ? ComboBox14
                                                                  : OperatorList;
    list->SetItemIndex(FOperatorPresetCount);
    Edit1Change(nullptr);
}
