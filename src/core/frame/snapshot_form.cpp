/*
 * Turns the state of the window's controls into sorted text lines of the form name.property=value,
 * compares two such lists, and saves or loads them as UTF-8. ControlsSnapshot goes through the
 * indexed objects, finds for each the function registered for its class, and lets it write lines
 * through a TControlLines that carries the control's name. Objects of classes without a function
 * are skipped. Texts are escaped on the way in, so that an entry stays on one line and a bare bar
 * can separate list items. SnapshotDiff sorts its inputs again and therefore doesn't rely on where
 * they came from.
 */
#include "core/frame/snapshot_form.h"

#include "core/frame/controlindex.h"
#include "core/frame/gpsconfform.h"
#include "vcl/vcl.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

namespace {

// The backslash is doubled so that the other escapes stay unambiguous: a real line break becomes
// \n, while a typed backslash followed by n becomes \\n.
QString Escape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '|': out += QLatin1String("\\|"); break;
        default: out += c;
        }
    }
    return out;
}

// Items are escaped before joining, so only separators are bare bars: the items a|b and c give
// a\|b|c. An empty list and a list of one empty text both give an empty value.
QString Joined(const QStringList& items)
{
    QStringList escaped;
    escaped.reserve(items.size());
    for (const QString& s : items)
        escaped.append(Escape(s));
    return escaped.join(QLatin1Char('|'));
}

QString Flag(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

// The lines of one control, all under its name.
class TControlLines {
public:
    // Keeps references to both arguments; the name and the list must outlive this object.
    TControlLines(QStringList& lines, const QString& name) : m_lines(lines), m_name(name) {}

    // Takes the value as it is: the caller has escaped it where needed.
    void AddRaw(const QString& property, const QString& value)
    {
        // For a control Edit1 with the text 60 this gives Edit1.Text=60.
        m_lines.append(m_name + QLatin1Char('.') + property + QLatin1Char('=') + value);
    }
    void Add(const QString& property, const QString& text) { AddRaw(property, Escape(text)); }
    void Add(const QString& property, int value) { AddRaw(property, QString::number(value)); }
    // Text must arrive as a Qt string: a plain char literal as the value would convert to bool and
    // land in this overload.
    void Add(const QString& property, bool value) { AddRaw(property, Flag(value)); }
    void AddItems(const QString& property, const QStringList& items) { AddRaw(property, Joined(items)); }
    const QString& Name() const { return m_name; }
    QStringList& Lines() { return m_lines; }

private:
    QStringList& m_lines;
    const QString& m_name;
};

// Colours count only where the control was given a palette of its own; the
// rest follow the style and tell nothing about the window's state.
void AddColors(TControlLines& out, const QWidget* w)
{
    if (!w->testAttribute(Qt::WA_SetPalette))
        return;
    const QPalette& p = w->palette();
    // The colours as set, not greyed by a disabled parent.
    out.AddRaw(QLatin1String("Color"), p.color(QPalette::Active, QPalette::Window).name(QColor::HexArgb));
    out.AddRaw(QLatin1String("FontColor"), p.color(QPalette::Active, QPalette::WindowText).name(QColor::HexArgb));
}

void AddList(TControlLines& out, TListBox* c)
{
    out.Add(QLatin1String("ItemIndex"), c->ItemIndex());
    out.AddItems(QLatin1String("Items"), c->Items().ToStringList());
}

// Empty cells get no line, and the two counts still tell the grid's size. A cell is named column
// first: Cells[1,0] is the second column of the first row.
void AddGrid(TControlLines& out, TStringGrid* g)
{
    out.Add(QLatin1String("ColCount"), g->ColCount());
    out.Add(QLatin1String("RowCount"), g->RowCount());
    for (int row = 0; row < g->RowCount(); ++row)
        for (int col = 0; col < g->ColCount(); ++col)
            if (const QString cell = g->Cells(col, row); !cell.isEmpty())
                out.Add(QStringLiteral("Cells[%1,%2]").arg(col).arg(row), cell);
}

// A node by the texts of its path; a text that a sibling before it already
// has is told apart by its place among the siblings.
void AddNodes(TControlLines& out, QTreeWidgetItem* parent, const QString& path, QTreeWidgetItem* selected)
{
    // Counts how often a text has occurred among these siblings. The first keeps its plain text
    // and a repeat gets its index: A, B, A become A, B and A#2, where 2 is the position and not
    // the number of repeats.
    QHash<QString, int> seen;
    for (int i = 0; i < parent->childCount(); ++i) {
        // The cast is unchecked, so every item in the tree has to be a TTreeNode.
        auto* node = static_cast<TTreeNode*>(parent->child(i));
        QString key = Escape(node->Text());
        if (const int before = seen[key]++; before > 0)
            key += QLatin1Char('#') + QString::number(i);
        // Levels are separated by a bare bar, which can't come from a node's text because Escape
        // puts a backslash before it.
        const QString nodePath = path.isEmpty() ? key : path + QLatin1Char('|') + key;
        const QString prefix = QLatin1String("Node[") + nodePath + QLatin1String("].");
        out.Add(prefix + QLatin1String("Enabled"), node->Enabled());
        out.Add(prefix + QLatin1String("ImageIndex"), node->ImageIndex());
        // The path is already escaped, hence AddRaw. With no node selected there is no Selected
        // line.
        if (node == selected)
            out.AddRaw(QLatin1String("Selected"), nodePath);
        AddNodes(out, node, nodePath, selected);
    }
}

void AddPages(TControlLines& out, TPageControl* pc)
{
    for (int i = 0; i < pc->count(); ++i) {
        const QString shown = pc->isTabVisible(i) ? QStringLiteral("shown") : QStringLiteral("hidden");
        QWidget* page = pc->widget(i);
        // A page without an object name is told by its control and position, such as
        // PageControl1[3].
        const QString name = page && !page->objectName().isEmpty() ? page->objectName()
                                                                   : out.Name() + QStringLiteral("[%1]").arg(i);
        // The page's own enabled state is its Enabled line.
        out.Lines().append(name + QLatin1String(".Tab=") + shown);
    }
    if (TTabSheet* active = pc->ActivePage())
        out.AddRaw(QLatin1String("ActivePage"), active->objectName());
}

using TDump = void (*)(TControlLines&, QObject*);

// Lines shared by several classes, each taking the control by its class.
template <class T>
void AddText(TControlLines& out, QObject* o)
{
    // The cast is unchecked here and in the templates below; it holds because the table in Dumpers
    // pairs each class with its own instance.
    out.Add(QLatin1String("Text"), static_cast<T*>(o)->Text());
}

template <class T>
void AddCaption(TControlLines& out, QObject* o)
{
    out.Add(QLatin1String("Caption"), static_cast<T*>(o)->Caption());
}

template <class T>
void AddColoredCaption(TControlLines& out, QObject* o)
{
    AddCaption<T>(out, o);
    AddColors(out, static_cast<T*>(o));
}

template <class T>
void AddCheck(TControlLines& out, QObject* o)
{
    AddCaption<T>(out, o);
    out.Add(QLatin1String("Checked"), static_cast<T*>(o)->Checked());
}

template <class T>
void AddPosition(TControlLines& out, QObject* o)
{
    out.Add(QLatin1String("Position"), static_cast<T*>(o)->Position());
}

// Gives a class a place in the table though it has no lines of its own. Without that entry
// ControlsSnapshot would skip the control and lose its Visible and Enabled lines too.
void AddNothing(TControlLines&, QObject*) {}

// What each class of the control layer shows, by its most derived class.
const QHash<const QMetaObject*, TDump>& Dumpers()
{
    // Built on the first call and kept. A new control class needs an entry here, or it is written
    // as its nearest listed base class, or not at all if it has none.
    static const QHash<const QMetaObject*, TDump> dumpers = {
        {&TEdit::staticMetaObject, &AddText<TEdit>},
        {&TMemo::staticMetaObject, &AddText<TMemo>},
        {&TLabeledEdit::staticMetaObject,
         [](TControlLines& out, QObject* o) {
             AddText<TLabeledEdit>(out, o);
             out.Add(QLatin1String("EditLabel"), static_cast<TLabeledEdit*>(o)->EditLabel()->Caption());
         }},
        {&TLabel::staticMetaObject, &AddColoredCaption<TLabel>},
        {&TPanel::staticMetaObject, &AddColoredCaption<TPanel>},
        {&TShape::staticMetaObject,
         [](TControlLines& out, QObject* o) {
             auto* c = static_cast<TShape*>(o);
             out.AddRaw(QLatin1String("BrushColor"), c->BrushColor().name(QColor::HexArgb));
             out.AddRaw(QLatin1String("PenColor"), c->PenColor().name(QColor::HexArgb));
         }},
        {&TGroupBox::staticMetaObject, &AddCaption<TGroupBox>},
        {&TButton::staticMetaObject, &AddCaption<TButton>},
        {&TTabSheet::staticMetaObject, &AddCaption<TTabSheet>},
        {&TCheckBox::staticMetaObject, &AddCheck<TCheckBox>},
        {&TRadioButton::staticMetaObject, &AddCheck<TRadioButton>},
        {&TComboBox::staticMetaObject,
         [](TControlLines& out, QObject* o) {
             auto* c = static_cast<TComboBox*>(o);
             AddText<TComboBox>(out, o);
             out.Add(QLatin1String("ItemIndex"), c->ItemIndex());
             out.AddItems(QLatin1String("Items"), c->Items().ToStringList());
         }},
        {&TListBox::staticMetaObject, [](TControlLines& out, QObject* o) { AddList(out, static_cast<TListBox*>(o)); }},
        {&TCheckListBox::staticMetaObject,
         [](TControlLines& out, QObject* o) {
             auto* c = static_cast<TCheckListBox*>(o);
             AddList(out, c);
             // One flag per item in list order, such as 1|0|1; flags need no escaping.
             QStringList checked;
             for (int i = 0; i < c->count(); ++i)
                 checked.append(Flag(c->Checked(i)));
             out.AddRaw(QLatin1String("Checked"), checked.join(QLatin1Char('|')));
         }},
        {&TRadioGroup::staticMetaObject,
         [](TControlLines& out, QObject* o) {
             auto* c = static_cast<TRadioGroup*>(o);
             AddCaption<TRadioGroup>(out, o);
             out.Add(QLatin1String("ItemIndex"), c->ItemIndex());
             out.AddItems(QLatin1String("Items"), c->ItemList());
         }},
        {&TSpinEdit::staticMetaObject,
         [](TControlLines& out, QObject* o) { out.Add(QLatin1String("Value"), static_cast<TSpinEdit*>(o)->Value()); }},
        {&TTrackBar::staticMetaObject, &AddPosition<TTrackBar>},
        {&TProgressBar::staticMetaObject, &AddPosition<TProgressBar>},
        {&TDateTimePicker::staticMetaObject,
         [](TControlLines& out, QObject* o) {
             out.AddRaw(QLatin1String("Time"), static_cast<TDateTimePicker*>(o)->Time().toString(Qt::ISODate));
         }},
        {&TStringGrid::staticMetaObject,
         [](TControlLines& out, QObject* o) { AddGrid(out, static_cast<TStringGrid*>(o)); }},
        {&TPageControl::staticMetaObject,
         [](TControlLines& out, QObject* o) { AddPages(out, static_cast<TPageControl*>(o)); }},
        {&TTreeView::staticMetaObject,
         [](TControlLines& out, QObject* o) {
             auto* c = static_cast<TTreeView*>(o);
             // Starting from the invisible root lets the top level nodes be handled like any other
             // children, with an empty path before them.
             AddNodes(out, c->invisibleRootItem(), QString(), c->Selected());
         }},
        {&TStatusBar::staticMetaObject,
         [](TControlLines& out, QObject* o) {
             TStatusPanels& panels = static_cast<TStatusBar*>(o)->Panels();
             QStringList texts;
             for (int i = 0; i < panels.Count(); ++i)
                 texts.append(panels[i]->Text());
             out.AddItems(QLatin1String("Panels"), texts);
         }},
        {&TImage::staticMetaObject, &AddNothing},
        {&TScrollBox::staticMetaObject, &AddNothing},
        {&TMenuItem::staticMetaObject,
         [](TControlLines& out, QObject* o) {
             auto* c = static_cast<TMenuItem*>(o);
             AddCheck<TMenuItem>(out, o);
             // Written here because ControlsSnapshot adds its Enabled and Visible lines only for
             // widgets.
             out.Add(QLatin1String("Enabled"), c->Enabled());
             out.Add(QLatin1String("Visible"), c->Visible());
         }},
    };
    return dumpers;
}

// Climbs from the object's own class towards QObject and takes the first entry it meets, so the
// closest class wins. Returns null when no class on the way is listed.
TDump FindDumper(const QObject* o)
{
    const auto& dumpers = Dumpers();
    for (const QMetaObject* m = o->metaObject(); m; m = m->superClass())
        if (const auto it = dumpers.constFind(m); it != dumpers.cend())
            return it.value();
    return nullptr;
}

} // namespace

QStringList ControlsSnapshot(const TControlIndex& controls)
{
    QStringList lines;
    for (QObject* o : controls.Objects()) {
        const TDump dump = FindDumper(o);
        // Only the control layer's own classes: the inner parts of Qt's
        // widgets and the forms' plain containers hold no state of the window.
        if (!dump)
            continue;
        // Held in a local because TControlLines keeps only a reference to it.
        const QString name = o->objectName();
        TControlLines out(lines, name);
        dump(out, o);
        if (o->isWidgetType()) {
            const auto* w = static_cast<const QWidget*>(o);
            out.Add(QLatin1String("Visible"), VclOwnVisible(w));
            // This attribute marks a widget that was disabled itself. isEnabled() would also be
            // false under a disabled parent, and one disabled panel would then change the lines of
            // everything inside it.
            out.Add(QLatin1String("Enabled"), !w->testAttribute(Qt::WA_ForceDisabled));
        }
    }
    // Makes the result independent of the order in which the index lists the objects.
    lines.sort();
    return lines;
}

QStringList FormSnapshot(const TGpsConfForm& form)
{
    return ControlsSnapshot(form.Controls());
}

// Lines only in a come out with "- ", lines only in b with "+ ", and an empty result means both
// hold the same lines. If Edit1.Text goes from 1 to 2, the result is - Edit1.Text=1 and +
// Edit1.Text=2. Repeats count: a line twice in a and once in b is reported once.
QString SnapshotDiff(const QStringList& a, const QStringList& b)
{
    QStringList left = a, right = b;
    left.sort();
    right.sort();
    QStringList out;
    qsizetype i = 0, j = 0;
    // Walks both sorted lists together, always taking the smaller line; equal lines advance both.
    // The end tests come before the comparisons, so neither list is read past its end.
    while (i < left.size() || j < right.size()) {
        if (j == right.size() || (i < left.size() && left[i] < right[j]))
            out.append(QLatin1String("- ") + left[i++]);
        else if (i == left.size() || right[j] < left[i])
            out.append(QLatin1String("+ ") + right[j++]);
        else
            ++i, ++j;
    }
    return out.join(QLatin1Char('\n'));
}

// QSaveFile writes to a temporary file that replaces the target only on commit, so a failure
// leaves an existing file as it was. error may be null.
bool WriteSnapshotFile(const QString& path, const QStringList& lines, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';
    // commit is reached only after a complete write; returning without it discards the temporary
    // file.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// nullopt means the file couldn't be read or decoded, whereas an empty file gives an empty list.
std::optional<QStringList> ReadSnapshotFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // Stateless makes a character cut off at the end of the file count as an error instead of
    // being held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Storing the result as a QString runs the decoding here, which must happen before hasError()
    // is asked.
    const QString text = utf8(file.readAll());
    if (utf8.hasError()) {
        if (error)
            *error = QStringLiteral("%1 is not UTF-8 text").arg(path);
        return std::nullopt;
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    // The last line's own end leaves an empty piece behind it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
