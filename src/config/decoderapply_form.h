// The few ways a decoder key puts its value into the window, each one
// function that a registry row names with its controls as template
// arguments, e.g. TextKey<"Point1Tel", TMarker::Null>. What no kind can say
// is a named function of its own that uses the helpers below.
//
// Controls are named as the window names them; a grid cell is "Grid:col:row".
// Values go through the Windows-1251 codec; every format reads the whole
// record, key included, with the C library's scanf rules.
#pragma once

#include "config/decoderkeys_form.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <string>

// A text given as a template argument.
template <size_t N>
struct TName {
    char Text[N]{};
    constexpr TName(const char (&text)[N]) { std::copy_n(text, N, Text); }
};

// The empty markers a text key honours.
enum class TMarker {
    None,          // the value as it comes
    Null,          // "(null)" stands for the key's empty text
    NullOrErased,  // and so does a value whose raw first byte is 0xFF
};

// ---- Helpers the kinds and the named functions share ----------------------

// The value of an 8-bit record as text.
QString ValueText(const TFoundRecord& record);
// True when the value is "(null)" (Null) or also begins with the byte 0xFF,
// tested before any conversion (NullOrErased).
bool IsEmptyMarker(const TFoundRecord& record, TMarker marker);

// The text of an edit, labelled edit, spin edit, combo box (its text), panel,
// label or grid cell. Setting it runs what the control's own change handler
// runs; false when the window has no such control.
bool SetControlText(TGpsConfForm& form, const char* name, const QString& text);
QString ControlText(const TGpsConfForm& form, const char* name);
// Ticks or unticks a check box, or selects a radio button (false unselects
// nothing: a radio button is only ever selected).
bool SetControlChecked(TGpsConfForm& form, const char* name, bool checked);
bool ControlChecked(const TGpsConfForm& form, const char* name);
// The item index of a combo box, list box or radio group. An index outside
// the items leaves no item selected.
bool SetControlIndex(TGpsConfForm& form, const char* name, int index);
int ControlIndex(const TGpsConfForm& form, const char* name);
int ControlItemCount(const TGpsConfForm& form, const char* name);
// The value of a spin edit (kept within its range), or a decimal text.
bool SetControlNumber(TGpsConfForm& form, const char* name, long long value);

// Reads the record with a format of up to 16 "%d" conversions (or "%X",
// which land in the same slots as unsigned numbers); the count converted, 0
// when none (also at the record's end).
int ScanInts(const TFoundRecord& record, const char* format, int (&fields)[16]);
// The same for "%c" conversions.
int ScanChars(const TFoundRecord& record, const char* format, char (&fields)[16]);

// "A|B|C" into its names; an empty name skips its field.
QStringList SplitNames(const char* names);

// Runs a page handler with no sender, as the decoder runs the handlers a key
// names. While a TScopedHandlerTrace lives, each call is noted by name.
void RunHandler(TGpsConfForm& form, void (TGpsConfForm::*handler)(QObject*), const char* name);
#define ZD_RUN_HANDLER(form, handler) RunHandler((form), &TGpsConfForm::handler, #handler)

class TScopedHandlerTrace {
public:
    TScopedHandlerTrace();
    ~TScopedHandlerTrace();
    TScopedHandlerTrace(const TScopedHandlerTrace&) = delete;
    TScopedHandlerTrace& operator=(const TScopedHandlerTrace&) = delete;
    QStringList Calls;
};

// ---- The kinds, as plain functions -----------------------------------------

bool ApplyTextValue(TGpsConfForm& form, const TFoundRecord& record, const char* control, TMarker marker,
                    const char* empty);
bool ApplyNumberValue(TGpsConfForm& form, const TFoundRecord& record, const char* control, long long lo,
                      long long hi, long long fallback);
bool ApplyIndexValue(TGpsConfForm& form, const TFoundRecord& record, const char* control);
bool ApplyLetterFlag(TGpsConfForm& form, const TFoundRecord& record, const char* control, const char* on,
                     const char* off);
bool ApplyBitSet(TGpsConfForm& form, const TFoundRecord& record, const char* boxes, int base);
bool ApplyFlagList(TGpsConfForm& form, const TFoundRecord& record, const char* boxes, int need);
bool ApplyCharFlagList(TGpsConfForm& form, const TFoundRecord& record, const char* boxes, char on);
bool ApplyHexList(TGpsConfForm& form, const TFoundRecord& record, const char* controls, int need,
                  bool zeroIsUnset);
using TBlockReader = bool (*)(TGpsConfForm& form, const std::string& bytes);
bool ApplyBase64Block(TGpsConfForm& form, const TFoundRecord& record, int capacity, TBlockReader reader);

// ---- The kinds, as registry rows -------------------------------------------

// Text: the value into the control; an empty marker gives Empty.
template <TName Control, TMarker Marker = TMarker::None, TName Empty = "">
bool TextKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return ApplyTextValue(form, record, Control.Text, Marker, Empty.Text);
}

// Number with range: "%d" (needs 1); a number outside Lo..Hi gives Fallback.
template <TName Control, long long Lo, long long Hi, long long Fallback>
bool NumberKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return ApplyNumberValue(form, record, Control.Text, Lo, Hi, Fallback);
}

// List index: "%d" (needs 1); below 0 or not below the item count gives 0.
template <TName Control>
bool IndexKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return ApplyIndexValue(form, record, Control.Text);
}

// Check box by the value's first character: one of On ticks, one of Off
// unticks, any other leaves it; an empty Off unticks on any other character.
// An empty value changes nothing.
template <TName Control, TName On = "yY1", TName Off = "nN0">
bool CheckKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return ApplyLetterFlag(form, record, Control.Text, On.Text, Off.Text);
}

// Bit set onto several boxes: one number (Base 10 or 16); box i is ticked
// exactly when bit i is set.
template <TName Boxes, int Base = 10>
bool BitsKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return ApplyBitSet(form, record, Boxes.Text, Base);
}

// Comma list of numbers onto boxes: box i ticked when field i is non-zero;
// nothing changes unless Need fields convert (0: one per named box).
template <TName Boxes, int Need = 0>
bool FlagsKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return ApplyFlagList(form, record, Boxes.Text, Need);
}

// Comma list of characters onto boxes: box i ticked exactly when character
// i is On; nothing changes unless every named box's character is there.
template <TName Boxes, char On = '1'>
bool CharFlagsKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return ApplyCharFlagList(form, record, Boxes.Text, On);
}

// Hex list: comma "%X" fields shown as "%08X"; FFFFFFFF (and 0 when
// ZeroIsUnset) gives an empty text; nothing changes unless Need fields
// convert (0: one per named control).
template <TName Controls, int Need = 0, bool ZeroIsUnset = false>
bool HexListKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return ApplyHexList(form, record, Controls.Text, Need, ZeroIsUnset);
}

// Base64 block: the value decoded into at most Capacity bytes and handed to
// Reader; a value that does not decode is logged ("decode error, %d, %d,
// (%s)": the decoder's result, the value's length, the value) and nothing
// changes.
template <TBlockReader Reader, int Capacity>
bool Base64Key(TGpsConfForm& form, const TFoundRecord& record)
{
    return ApplyBase64Block(form, record, Capacity, Reader);
}
