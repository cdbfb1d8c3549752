// Rows of the full save: one row per entry, in the file's order. A row gives
// the record template as it is formatted (the line writer replaces its last
// character by the line end) and, for each conversion of the template in
// turn, the control it reads and how. Window changes an entry needs first
// (defaults, normalised texts, a composer rebuilding its preview) are named
// by the row; anything a kind cannot say is a named function.
#pragma once

#include <QObject>
#include <QString>
#include <span>
#include <string>
#include <vector>

class TGpsConfForm;

// What one field gives: its 8-bit text for "%s" and "%c", its number for
// "%d" and the hexadecimal conversions.
struct TSaveValue {
    std::string Text;
    long long Number = 0;
};

enum class TSaveKind {
    Text,          // the control's text (a grid cell "Grid:col:row" too)
    Ticked,        // 1 when the check box or radio button is ticked, else 0
    Pick,          // Control "Box=value|Box=value": the value of the first ticked box, else Otherwise
    Index,         // the selected item index (-1 when none)
    Value,         // the integer value of a spin edit
    Number,        // the text read as a decimal integer, Default when it does not convert
    Hex,           // the text read as a 32-bit hexadecimal number, -1 when it does not convert
    Hex64,         // the same as a 64-bit number, 0 when it does not convert
    HexNumber,     // the text read as hexadecimal, Default when it does not convert
    Line,          // line Item of a memo read as a decimal integer, 0 when missing or no number
    Fixed,         // Otherwise as text, Default as number
    Compute,       // a named function
    Items,         // one line per item of a list box
    NonEmptyItems, // one line per item of a list box that is not empty
};

using TSaveCompute = TSaveValue (*)(TGpsConfForm& form);

struct TSaveField {
    TSaveKind Kind = TSaveKind::Fixed;
    std::string Control;
    std::string Otherwise;
    long long Default = 0;
    int Item = 0;
    TSaveCompute Compute = nullptr;
    // A check box: while it is unticked the field gives Gated instead.
    std::string Gate;
    std::string Gated;

    // The same field, giving gated while the box gate is unticked.
    TSaveField When(std::string gate, std::string gated) const;
};

using TSaveStep = void (*)(TGpsConfForm& form);
using TSaveHandler = void (TGpsConfForm::*)(QObject*);

struct TSaveComposer {
    TSaveHandler Handler = nullptr;
    const char* Name = nullptr;
};
#define ZD_SAVE_COMPOSER(handler) TSaveComposer{&TGpsConfForm::handler, #handler}

struct TSaveEntry {
    int Number = 0;
    std::string Format;
    std::vector<TSaveField> Fields;
    // Window changes made before the entry is written; they stay.
    TSaveStep Before = nullptr;
    // Run with no sender before the entry, so a preview is rebuilt.
    TSaveComposer Composer = {};
};

// ---- Field kinds (the row files use the namespace) ---------------------------

namespace savefield {

TSaveField Text(std::string control);
TSaveField Ticked(std::string control);
TSaveField Pick(std::string choices, std::string otherwise);
TSaveField Index(std::string control);
TSaveField Value(std::string control);
TSaveField Number(std::string control, long long otherwise);
TSaveField Hex(std::string control);
TSaveField Hex64(std::string control);
TSaveField HexNumber(std::string control, long long otherwise);
TSaveField Line(std::string memo, int line);
TSaveField Fixed(long long number);
// controls: the controls the function reads, "A|B|C", for the check that
// the window has each of them.
TSaveField Compute(TSaveCompute compute, std::string controls);
TSaveField Items(std::string list);
TSaveField NonEmptyItems(std::string list);

// The pattern with its "#" replaced by the number ("CAN#", 3 gives CAN3).
std::string Numbered(const std::string& pattern, int n);
// A field per number from first to last, the control named by pattern with
// "#" replaced by the number ("CAN#" gives CAN1 ... CAN8).
std::vector<TSaveField> Each(TSaveField (*kind)(std::string), const std::string& pattern, int first, int last);
// Fields one after the other.
std::vector<TSaveField> Fields(std::initializer_list<std::vector<TSaveField>> parts);
// A template part: conversion repeated count times, joined by separator.
std::string Repeat(const std::string& conversion, int count, const std::string& separator);

} // namespace savefield

// The text read as a decimal integer (blanks around it allowed), otherwise
// when it is none.
int DecimalOr(const QString& text, int otherwise);

// ---- The table ---------------------------------------------------------------

std::span<const TSaveEntry> FullSaveEntries001To110();
std::span<const TSaveEntry> FullSaveEntries111To216();
// Every row, in the file's order.
const std::vector<TSaveEntry>& FullSaveEntries();

// Every control a row names (gates and the boxes of picks included), for the
// check that the window has each of them.
std::vector<std::string> FullSaveControls(const TSaveEntry& entry);
