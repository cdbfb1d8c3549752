/*
 * Turns received characters and text into control states and numbers for the row templates,
 * leaving a control or fallback in place when the input says nothing.
 */
#include "transfer/readrows_form.h"

#include "core/services/codec.h"

#include <cstring>

void SetValueText(TGpsConfForm& form, const char* control, std::string_view value)
{
    SetControlText(form, control, FromAnsi(value));
}

void SetByChar(TGpsConfForm& form, const char* control, char c, const char* on, const char* off, bool list)
{
    // strchr also finds the closing zero, so without this test a missing field would count as
    // listed.
    const bool isOn = c != '\0' && std::strchr(on, c) != nullptr;
    const bool isOff = c != '\0' && *off != '\0' && std::strchr(off, c) != nullptr;
    if (!isOn && !isOff && *off != '\0')
        return; // a character neither list names leaves the control as it was
    if (list)
        SetControlIndex(form, control, isOn ? 1 : 0);
    else
        SetControlChecked(form, control, isOn);
}

long long WholeNumber(const QString& text, long long fallback)
{
    bool ok = false;
    const long long n = text.trimmed().toLongLong(&ok);
    return ok ? n : fallback;
}
