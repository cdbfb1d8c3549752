// The ways a read row puts an accepted answer into the window, each a small
// function that a row names with its controls as template arguments, e.g.
// ValueText<"Edit1">. What none of them can say is a named function in the
// row's own file.
#pragma once

#include "config/decoderapply_form.h"
#include "transfer/readtable.h"

#include <string_view>

// ---- Helpers ---------------------------------------------------------------

// An 8-bit value into a control's text (Windows-1251).
void SetValueText(TGpsConfForm& form, const char* control, std::string_view value);
// A check box or list by a "%c" field: a character of on ticks (selects item
// 1 of a list), one of off clears (item 0); with off empty every other
// character clears; with both given, any other character leaves it.
void SetByChar(TGpsConfForm& form, const char* control, char c, const char* on, const char* off, bool list);
// A text read as a whole decimal number; fallback when it is none.
long long WholeNumber(const QString& text, long long fallback);
// The field i of a scan as a character.
inline char FieldChar(const TReadAnswer& answer, size_t i)
{
    return i < answer.Fields.size() ? static_cast<char>(answer.Fields[i].Int) : '\0';
}

// ---- The kinds --------------------------------------------------------------

// Value into the control; an absent value gives Absent instead (Keep: the
// absent value stays as it came).
template <TName Control>
void ValueText(TGpsConfForm& form, TReadAnswer& answer)
{
    SetValueText(form, Control.Text, answer.Value);
}

template <TName Control, TName Absent>
void ValueOrAbsent(TGpsConfForm& form, TReadAnswer& answer)
{
    SetValueText(form, Control.Text, answer.Value);
    if (IsAbsentValue(answer.Value))
        SetControlText(form, Control.Text, QString::fromUtf8(Absent.Text));
}

// Value into the control; then a text equal to Marker becomes Becomes.
template <TName Control, TName Marker, TName Becomes>
void ValueReplaced(TGpsConfForm& form, TReadAnswer& answer)
{
    SetValueText(form, Control.Text, answer.Value);
    if (ControlText(form, Control.Text) == QString::fromUtf8(Marker.Text))
        SetControlText(form, Control.Text, QString::fromUtf8(Becomes.Text));
}

// A check box by the first "%c" field (see SetByChar).
template <TName Control, TName On, TName Off>
void CharCheck(TGpsConfForm& form, TReadAnswer& answer)
{
    SetByChar(form, Control.Text, FieldChar(answer, 0), On.Text, Off.Text, false);
}

// A list by the first "%c" field: On selects item 1, Off item 0.
template <TName Control, TName On, TName Off>
void CharIndex(TGpsConfForm& form, TReadAnswer& answer)
{
    SetByChar(form, Control.Text, FieldChar(answer, 0), On.Text, Off.Text, true);
}

// A spin edit by the first "%d" field; a number of Limit or more becomes
// Becomes (Above: a number above Limit).
template <TName Control, long long Limit, long long Becomes, bool Above = true>
void CappedNumber(TGpsConfForm& form, TReadAnswer& answer)
{
    long long n = answer.Fields.empty() ? 0 : answer.Fields[0].Int;
    if (Above ? n > Limit : n >= Limit)
        n = Becomes;
    SetControlNumber(form, Control.Text, n);
}

// Check boxes by "%d" (or "%c" against On) fields in order: ticked when the
// field is non-zero (or equals On); an empty name skips its field.
template <TName Boxes>
void FieldFlags(TGpsConfForm& form, TReadAnswer& answer)
{
    const QStringList names = SplitNames(Boxes.Text);
    for (int i = 0; i < names.size() && size_t(i) < answer.Fields.size(); ++i)
        if (!names[i].isEmpty())
            SetControlChecked(form, names[i].toUtf8().constData(), answer.Fields[size_t(i)].Int != 0);
}

template <TName Boxes, char On>
void CharFieldFlags(TGpsConfForm& form, TReadAnswer& answer)
{
    const QStringList names = SplitNames(Boxes.Text);
    for (int i = 0; i < names.size() && size_t(i) < answer.Fields.size(); ++i)
        if (!names[i].isEmpty())
            SetControlChecked(form, names[i].toUtf8().constData(), FieldChar(answer, size_t(i)) == On);
}

// A radius: the value, then a whole number above 20,000,000 (and, with
// NegativeToo, below 0) becomes "50"; a text that is no number stays.
template <TName Control, bool NegativeToo>
void RadiusValue(TGpsConfForm& form, TReadAnswer& answer)
{
    SetValueText(form, Control.Text, answer.Value);
    const long long n = WholeNumber(ControlText(form, Control.Text), 50);
    if (n > 20000000 || (NegativeToo && n < 0))
        SetControlText(form, Control.Text, QStringLiteral("50"));
}
