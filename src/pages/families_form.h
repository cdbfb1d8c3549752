#pragma once
// Numbered families of page controls (rows of cameras, CAN state panels,
// Modbus rows and the like) are made in code from one definition each, with
// their stored names, so the catalogue, the key filters and the read and
// write code find them by name like any control of a form.
#include <QString>

class QWidget;
class TGpsConfForm;
class TLabel;
class TLabeledEdit;

namespace families {

// A control of the family under its stored name.
template <class T>
T* Make(QWidget* parent, const QString& name)
{
    auto* w = new T(parent);
    w->setObjectName(name);
    return w;
}

TLabel* NamedLabel(QWidget* parent, const QString& name, const QString& caption);
// A labelled edit; a positive maxLength limits typing.
TLabeledEdit* NamedEdit(QWidget* parent, const QString& name, const QString& label, const QString& text,
                        int maxLength = 0);

} // namespace families

void BuildPageFamilies(TGpsConfForm& form);

// One builder for each group of pages; each lives in its own file.
void BuildEventFamilies(TGpsConfForm& form);
void BuildSerialFamilies(TGpsConfForm& form);
void BuildCanFamilies(TGpsConfForm& form);
void BuildSettingsFamilies(TGpsConfForm& form);
void BuildCheckFamilies(TGpsConfForm& form);
void BuildDiagnosticFamilies(TGpsConfForm& form);
void BuildConnectionFamilies(TGpsConfForm& form);
// Single controls the stored forms lack: the hidden list of the ZDHIP rule
// on "RS485" and the scroll box of "Качество вождения".
void BuildZdhipList(TGpsConfForm& form);
void BuildDrivingScrollBox(TGpsConfForm& form);
