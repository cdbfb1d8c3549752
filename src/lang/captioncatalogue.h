// The caption catalogue: rows of (control, property, Russian text, English
// text), with the marks some rows carry (a condition, a copy of another
// control's text, a text passed through the dictionary, a formed text, "leave
// unchanged"). The catalogue and the duplicate-control copy phase are both
// held as such rows in UTF-8 JSON files compiled into the program.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a row sets on its control.
struct CaptionProp {
    enum Kind {
        Caption,           // caption of a label, button, box, panel, page, menu item, window
        Text,              // edit text of a combo box
        EditLabelCaption,  // the label of a labelled edit
        Hint,
        Items,             // item texts of a list (combo box, radio group, list, tree nodes)
        Cells,             // cells of a string grid
        Picture,           // the picture of an image, taken from a twin image
        Visible,
        Checked,           // the tick of a menu item
        Width,
    };
    Kind kind = Caption;
    // Items: item indexes first..last, or every item (all).
    // Cells: column first, row last; all = rows 1 to the row count less one.
    int first = -1;
    int last = -1;
    bool all = false;

    // "Caption", "EditLabel.Caption", "Items[3]", "Items[1..8]", "Items[*]",
    // "Cells[1,0]", "Cells[0,*]" ...; false for anything else.
    static bool Parse(const QString& text, CaptionProp* out);
    QString ToString() const;
};

// Where one language's value of a row comes from.
struct CaptionValue {
    enum Kind { Unchanged, Set };
    Kind kind = Unchanged;
    // A literal: a text, a flag (Visible, Checked) or, for Picture, the name of
    // the twin image. Absent when the value is copied or is the control's own.
    bool hasLiteral = false;
    QString text;
    bool flag = false;
    // A copy of another control's property (the target's own property kind
    // when fromProp is not given).
    QString from;
    bool hasFromProp = false;
    CaptionProp fromProp;
    // The value (literal, copy, or the target's own text when neither) is
    // passed through the dictionary in the chosen language.
    bool translate = false;
    // Width: added to the source's width.
    int add = 0;
};

// "operand op number": operand is a named value of the window
// ("FirmwareNumber") or Control.ItemIndex / Control.Count / Control.RowCount.
struct CaptionCondition {
    enum Op { Eq, Ne, Lt, Le, Gt, Ge };
    QString text;  // as written, for messages
    QString control;
    QString attribute;  // ItemIndex, Count, RowCount; empty for a named value
    QString value;      // the named value
    Op op = Eq;
    int number = 0;

    static bool Parse(const QString& text, CaptionCondition* out);
};

struct CaptionRow {
    QString section;
    int number = 0;       // 1-based within its section
    QStringList controls; // targets, ranges expanded ("Name{2..16}")
    CaptionProp prop;
    CaptionValue russian;
    CaptionValue english;
    bool hasCondition = false;
    CaptionCondition condition;
    enum Form { Plain, RowNumber, WindowCaption };
    Form form = Plain;    // RowNumber: text + row; WindowCaption: text + main window caption
    bool append = false;  // Items: a list shorter than the source grows
    QStringList calls;    // handlers the row runs (sender passed on) instead of setting anything

    const CaptionValue& Value(int language) const { return language == 0 ? russian : english; }
};

struct CaptionSection {
    QString id;
    QString title;
    // The other window whose controls the rows name ("LoadFromServer"); empty
    // for the main window. Such a section is left out while that window does
    // not exist.
    QString window;
    QList<CaptionRow> rows;
};

class CaptionCatalogue {
public:
    // Reads the JSON form; every fault is added to errors (file, section, row,
    // what is wrong) and the faulty row is left out.
    static CaptionCatalogue FromJson(const QByteArray& json, const QString& fileName, QStringList* errors);
    // The compiled-in catalogue and copy phase, read once; faults are logged.
    static const CaptionCatalogue& Captions();
    static const CaptionCatalogue& CopyPhase();
    // Rows of the full language switch (mirrored menu items, tree, record
    // kinds, mirrored CAN labels, help items, log toggle).
    static const CaptionCatalogue& LanguageSwitch();
    static QStringList BuiltinErrors();

    // Adds the sections of another file; a section id already present is an error.
    void Append(const CaptionCatalogue& other, QStringList* errors);

    const QList<CaptionSection>& Sections() const { return m_sections; }
    const CaptionSection* Section(const QString& id) const;
    int RowCount() const;

private:
    QList<CaptionSection> m_sections;
};

// "Eventexpand{2..16}" gives Eventexpand2 ... Eventexpand16; other names stand for themselves.
QStringList ExpandControlRange(const QString& name);
