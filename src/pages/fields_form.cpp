/*
 * Reads and writes controls of the window through their stored names. Each function looks the
 * control up afresh and tries the classes it supports in turn, so callers need not know which
 * class stands behind a name. A name that is not found, or a control of another class, passes
 * through every cast as null: setters then do nothing and getters return a neutral value.
 */
#include "pages/fields_form.h"

#include "core/frame/gpsconfform.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

void SetFieldText(TGpsConfForm& form, const QString& name, const QString& text)
{
    QObject* control = form.FindControl(name);
    if (auto* edit = qobject_cast<TEdit*>(control))
        edit->SetText(text);
    else if (auto* labeled = qobject_cast<TLabeledEdit*>(control))
        labeled->SetText(text);
    else if (auto* memo = qobject_cast<TMemo*>(control))
        memo->SetText(text);
    else if (auto* combo = qobject_cast<TComboBox*>(control))
        combo->SetText(text);
}

void SetFieldChecked(TGpsConfForm& form, const QString& name, bool checked)
{
    QObject* control = form.FindControl(name);
    if (auto* box = qobject_cast<TCheckBox*>(control))
        box->SetChecked(checked);
    else if (auto* radio = qobject_cast<TRadioButton*>(control))
        radio->SetChecked(checked);
}

void SetFieldEnabled(TGpsConfForm& form, const QString& name, bool enabled)
{
    if (auto* w = qobject_cast<QWidget*>(form.FindControl(name)))
        w->setEnabled(enabled);
}

bool FieldChecked(const TGpsConfForm& form, const QString& name)
{
    // False stands for an unticked control and equally for a missing or unsupported one, so
    // callers cannot tell these apart.
    QObject* control = form.FindControl(name);
    if (auto* box = qobject_cast<TCheckBox*>(control))
        return box->Checked();
    if (auto* radio = qobject_cast<TRadioButton*>(control))
        return radio->Checked();
    return false;
}

QString FieldText(const TGpsConfForm& form, const QString& name)
{
    QObject* control = form.FindControl(name);
    if (auto* edit = qobject_cast<TEdit*>(control))
        return edit->Text();
    if (auto* labeled = qobject_cast<TLabeledEdit*>(control))
        return labeled->Text();
    if (auto* memo = qobject_cast<TMemo*>(control))
        return memo->Text();
    if (auto* combo = qobject_cast<TComboBox*>(control))
        return combo->Text();
    return QString();
}

void SetFieldItemIndex(TGpsConfForm& form, const QString& name, int index)
{
    if (auto* combo = form.FindControl<TComboBox>(name))
        combo->SetItemIndex(index);
}

int FieldItemIndex(const TGpsConfForm& form, const QString& name)
{
    const auto* combo = form.FindControl<TComboBox>(name);
    // -1 marks a name that is missing or is not a combo box.
    return combo ? combo->ItemIndex() : -1;
}
