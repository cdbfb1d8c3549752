/*
 * Gives the page builders helpers for named labels and labelled edits, and runs the builders on
 * one form, from the connection pages to the driving scroll box.
 */
#include "pages/families_form.h"

#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace families {

TLabel* NamedLabel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* label = Make<TLabel>(parent, name);
    label->SetCaption(caption);
    return label;
}

TLabeledEdit* NamedEdit(QWidget* parent, const QString& name, const QString& label, const QString& text, int maxLength)
{
    auto* edit = Make<TLabeledEdit>(parent, name);
    edit->setLabelText(label);
    // Zero or a negative limit leaves the edit's own limit alone, and a positive one is in place
    // before the text arrives.
    if (maxLength > 0)
        edit->SetMaxLength(maxLength);
    edit->SetText(text);
    return edit;
}

} // namespace families

void BuildPageFamilies(TGpsConfForm& form)
{
    BuildConnectionFamilies(form);
    BuildEventFamilies(form);
    BuildSerialFamilies(form);
    BuildCanFamilies(form);
    BuildSettingsFamilies(form);
    BuildCheckFamilies(form);
    BuildDiagnosticFamilies(form);
    BuildZdhipList(form);
    BuildDrivingScrollBox(form);
}
