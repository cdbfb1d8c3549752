/*
 * Applies the rows of a caption catalogue to live controls for one language: texts, hints, list
 * items, grid cells, widths, pictures, flags and calls of named handlers. The functions at the end
 * choose rows and hand them to RunRows, which puts copies behind the rows that set their source.
 * One Walk then takes each row, finds its controls through Resolver, checks them with Supports,
 * builds the text from a literal, a source or the control itself, and writes it. Names and
 * properties that do not fit are logged and collected as problems, and the walk goes on with the
 * next row.
 */
#include "lang/captionapplier_form.h"
#include "lang/dictionary.h"
#include "lang/langlog.h"
#include "vcl/vcl.h"

#include <QAction>
#include <QMetaProperty>
#include <QSet>
#include <functional>
#include <optional>

QString CaptionProblem::ToString() const
{
    // The three strings go into one arg call, so a "%1" inside a control name or message is not
    // taken for a placeholder.
    return QStringLiteral("section %1 row %2: %3 %4: %5").arg(section).arg(row).arg(control, property, message);
}

namespace {

// --- item lists -------------------------------------------------------------------

// The item texts of a list control, whatever its kind.
class ItemList {
public:
    // Gives nullopt for other kinds of control and, because qobject_cast passes null through, for
    // a null object. In a list it returns exactly one of m_strings and m_tree is set; the methods
    // below rely on that and take a null m_strings to mean a tree. The pointers are borrowed, so
    // the list must not outlive its control.
    static std::optional<ItemList> Of(QObject* o)
    {
        ItemList l;
        if (auto* c = qobject_cast<TComboBox*>(o)) {
            l.m_strings = &c->Items();
            l.m_combo = c;
        } else if (auto* g = qobject_cast<TRadioGroup*>(o)) {
            l.m_strings = &g->Items();
        } else if (auto* b = qobject_cast<TListBox*>(o)) {
            l.m_strings = &b->Items();
        } else if (auto* t = qobject_cast<TTreeView*>(o)) {
            l.m_tree = t;
        } else {
            return std::nullopt;
        }
        return l;
    }

    int Count() const { return m_strings ? m_strings->Count() : m_tree->Items().Count(); }
    // The index is not checked here or in Set; ReadText and SetItems compare it with Count first.
    QString Get(int i) const { return m_strings ? m_strings->Strings(i) : m_tree->Items().Item(i)->Text(); }
    void Set(int i, const QString& s)
    {
        if (m_strings)
            m_strings->SetStrings(i, s);
        else
            m_tree->Items().Item(i)->SetText(s);
    }
    // Must be asked before Append, which uses m_strings without a check and has none for a tree.
    bool CanAppend() const { return m_strings != nullptr; }
    void Append(const QString& s) { m_strings->Add(s); }
    TComboBox* Combo() const { return m_combo; }

private:
    TStrings* m_strings = nullptr;
    TTreeView* m_tree = nullptr;
    TComboBox* m_combo = nullptr;
};

// The refill rule of combo boxes: whatever happens to the items, the chosen
// item stays chosen and the box keeps the enabled state it had.
class RefillGuard {
public:
    // A null box is allowed and makes the guard do nothing, so SetItems can create one for
    // whatever kind of list it fills.
    explicit RefillGuard(TComboBox* box) : m_box(box)
    {
        if (!m_box)
            return;
        m_index = m_box->ItemIndex();
        m_enabled = m_box->Enabled();
        m_box->SetEnabled(false);
    }
    // Runs however the scope is left, also when a refill breaks off at a problem. The selection is
    // put back while the box is still disabled, and the enabled state follows last.
    ~RefillGuard()
    {
        if (!m_box)
            return;
        m_box->SetItemIndex(m_index);
        m_box->SetEnabled(m_enabled);
    }
    // A copy would restore the box a second time, at the end of its own life, and could undo a
    // selection made in between.
    RefillGuard(const RefillGuard&) = delete;
    RefillGuard& operator=(const RefillGuard&) = delete;

private:
    TComboBox* m_box;
    int m_index = -1;
    bool m_enabled = true;
};

// --- single properties ------------------------------------------------------------

// The text of a text-valued property at index (item index or grid row); nullopt
// when the object has no such property.
std::optional<QString> ReadText(QObject* o, const CaptionProp& p, int index)
{
    switch (p.kind) {
    case CaptionProp::Caption: {
        // A control of ours may publish its caption as a property (TPanel does).
        if (o->metaObject()->indexOfProperty("Caption") >= 0)
            return o->property("Caption").toString();
        if (auto* m = qobject_cast<TMenuItem*>(o))
            return m->Caption();
        if (auto* a = qobject_cast<QAction*>(o))
            return a->text();
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            return std::nullopt;
        // A window's caption is its title whatever class it derives from, so this test stands
        // before the class tests.
        if (w->isWindow())
            return w->windowTitle();
        if (auto* t = qobject_cast<TTabSheet*>(w))
            return t->Caption();
        if (auto* g = qobject_cast<QGroupBox*>(w))
            return g->title();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return b->text();
        // An image is a label underneath, but it has no caption.
        if (auto* l = qobject_cast<QLabel*>(w); l && !qobject_cast<TImage*>(w))
            return l->text();
        return std::nullopt;
    }
    case CaptionProp::Text:
        if (auto* c = qobject_cast<TComboBox*>(o))
            return c->Text();
        return std::nullopt;
    case CaptionProp::EditLabelCaption:
        if (auto* e = qobject_cast<TLabeledEdit*>(o))
            return e->EditLabel()->Caption();
        return std::nullopt;
    case CaptionProp::Hint:
        if (auto* m = qobject_cast<TMenuItem*>(o))
            return m->Hint();
        if (auto* a = qobject_cast<QAction*>(o))
            return a->toolTip();
        if (auto* w = qobject_cast<QWidget*>(o))
            return w->toolTip();
        return std::nullopt;
    case CaptionProp::Items:
        // An index outside the list gives nullopt and not an empty text. Walk::Text needs the
        // difference to report a missing source item.
        if (auto l = ItemList::Of(o); l && index >= 0 && index < l->Count())
            return l->Get(index);
        return std::nullopt;
    case CaptionProp::Cells:
        // For cells p.first is the column and index the row. When a row addresses a single cell,
        // Walk passes p.last as that index.
        if (auto* g = qobject_cast<TStringGrid*>(o))
            return g->Cells(p.first, index);
        return std::nullopt;
    case CaptionProp::Width:
        // The width a control takes for its text, as an auto-sized label has it.
        if (auto* w = qobject_cast<QWidget*>(o))
            return QString::number(w->sizeHint().width());
        return std::nullopt;
    // These properties hold no text. Supports tests them by class instead of through this
    // function.
    case CaptionProp::Picture:
    case CaptionProp::Visible:
    case CaptionProp::Checked:
        return std::nullopt;
    }
    return std::nullopt;
}

// Sets a text-valued property (not Items, which the caller handles).
void WriteText(QObject* o, const CaptionProp& p, int index, const QString& s)
{
    // The casts below are used without a null check because Walk::Row passes only controls that
    // Supports has accepted. Calling this for an unchecked control could dereference null.
    switch (p.kind) {
    case CaptionProp::Caption: {
        // The order of the branches has to match ReadText. Otherwise a caption would be read from
        // one place and written to another, and translating a control's own text would go wrong.
        if (o->metaObject()->indexOfProperty("Caption") >= 0) {
            o->setProperty("Caption", s);
        } else if (auto* m = qobject_cast<TMenuItem*>(o)) {
            m->SetCaption(s);
        } else if (auto* a = qobject_cast<QAction*>(o)) {
            a->setText(s);
        } else if (auto* w = qobject_cast<QWidget*>(o)) {
            // An image would pass the label test at the end of this chain, but Supports has
            // already turned it away for captions.
            if (w->isWindow())
                w->setWindowTitle(s);
            else if (auto* t = qobject_cast<TTabSheet*>(w))
                t->SetCaption(s);
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                g->setTitle(s);
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                b->setText(s);
            else if (auto* l = qobject_cast<QLabel*>(w))
                l->setText(s);
        }
        break;
    }
    case CaptionProp::Text:
        qobject_cast<TComboBox*>(o)->SetText(s);
        break;
    case CaptionProp::EditLabelCaption:
        qobject_cast<TLabeledEdit*>(o)->EditLabel()->SetCaption(s);
        break;
    case CaptionProp::Hint:
        if (auto* m = qobject_cast<TMenuItem*>(o))
            m->SetHint(s);
        else if (auto* a = qobject_cast<QAction*>(o))
            a->setToolTip(s);
        else
            qobject_cast<QWidget*>(o)->setToolTip(s);
        break;
    case CaptionProp::Cells:
        qobject_cast<TStringGrid*>(o)->SetCells(p.first, index, s);
        break;
    case CaptionProp::Width:
        // ReadText measures the size hint and not the present width, so a margin added by the row
        // does not pile up from one walk to the next.
        qobject_cast<QWidget*>(o)->setFixedWidth(s.toInt());
        break;
    // Pictures and flags are written by their own branches in Walk::Row and do not come through
    // here.
    default:
        break;
    }
}

// Text properties are tested by reading them at index 0, where an empty text still counts as
// supported and only nullopt means no.
bool Supports(QObject* o, const CaptionProp& p)
{
    switch (p.kind) {
    // Items cannot be tested by reading: an empty list has no item 0 and would be refused,
    // although a row may be about to append to it.
    case CaptionProp::Items:
        return ItemList::Of(o).has_value();
    case CaptionProp::Picture:
        return qobject_cast<TImage*>(o) != nullptr;
    case CaptionProp::Visible:
        return qobject_cast<QWidget*>(o) || qobject_cast<TMenuItem*>(o) || qobject_cast<QAction*>(o);
    case CaptionProp::Checked:
        // Widgets are refused here even if they can be checked. SetFlag depends on this, as its
        // widget branch only sets visibility.
        return qobject_cast<TMenuItem*>(o) || qobject_cast<QAction*>(o);
    default:
        return ReadText(o, p, 0).has_value();
    }
}

// --- names ---------------------------------------------------------------------------

// Finds controls by their stored names: the main window through its own
// index, any other window through an index made once per walk.
class Resolver {
public:
    // Keeps a reference to the target, which therefore has to outlive the resolver and the walk
    // that owns it.
    explicit Resolver(const CaptionTarget& t) : m_target(t) {}

    QObject* Find(const QString& name)
    {
        // The first dot splits window from control: "Setup.Label1" looks for Label1 in the window
        // Setup. An unknown window gives null and does not fall back to the main window. A dot at
        // the very start does not split.
        const int dot = name.indexOf(QLatin1Char('.'));
        if (dot > 0) {
            QWidget* window = m_target.windows.value(name.left(dot));
            return window ? IndexOf(window).Find(name.mid(dot + 1)) : nullptr;
        }
        // A window's name wins over a control of the same name in the main window.
        if (QWidget* window = m_target.windows.value(name))
            return window;
        // The index supplied with the target is preferred; without one the main window is indexed
        // here like any other window.
        if (m_target.root && m_target.index)
            return m_target.index->Find(name);
        return m_target.root ? IndexOf(m_target.root).Find(name) : nullptr;
    }

private:
    // Builds the index at the first request for a window. The returned reference points into the
    // hash, so use it before another window is added, which may move the entries.
    const TControlIndex& IndexOf(QWidget* window)
    {
        auto it = m_indexes.find(window);
        if (it == m_indexes.end()) {
            it = m_indexes.insert(window, TControlIndex());
            it.value().Build(window);
        }
        return it.value();
    }

    const CaptionTarget& m_target;
    QHash<QWidget*, TControlIndex> m_indexes;
};

// --- one walk --------------------------------------------------------------------------

class Walk {
public:
    Walk(int language, const CaptionTarget& target) : m_language(language), m_target(target), m_names(target) {}

    // Checks come first and writing last. A missing or unsuitable control drops out alone and the
    // row goes on with the others, but a bad source or twin ends the row before anything is
    // written.
    void Row(const CaptionRow& row)
    {
        // A row with calls does nothing else: its controls and value are not looked at. An unset
        // callback and one that returns false are reported alike.
        if (!row.calls.isEmpty()) {
            for (const QString& name : row.calls)
                if (!m_target.call || !m_target.call(name, m_target.sender))
                    Problem(row, name, QStringLiteral("call"), QStringLiteral("no such handler"));
            return;
        }
        const CaptionValue& value = row.Value(m_language);

        // Every name the row holds is checked, whatever this language does with it.
        QList<QObject*> targets;
        for (const QString& name : row.controls) {
            QObject* o = m_names.Find(name);
            if (!o) {
                Problem(row, name, row.prop.ToString(), QStringLiteral("no such control"));
                continue;
            }
            if (!Supports(o, row.prop)) {
                Problem(row, name, row.prop.ToString(),
                        QStringLiteral("a %1 has no such property").arg(QLatin1String(o->metaObject()->className())));
                continue;
            }
            targets << o;
        }
        QObject* source = nullptr;
        // The source is read through the row's own property unless the value names another, which
        // lets a hint, for example, be copied from a caption.
        CaptionProp sourceProp = value.hasFromProp ? value.fromProp : row.prop;
        if (value.kind == CaptionValue::Set && !value.from.isEmpty()) {
            source = m_names.Find(value.from);
            if (!source) {
                Problem(row, value.from, sourceProp.ToString(), QStringLiteral("no such source control"));
                return;
            }
            if (!Supports(source, sourceProp)) {
                Problem(row, value.from, sourceProp.ToString(), QStringLiteral("source has no such property"));
                return;
            }
        }
        TImage* twin = nullptr;
        // For a picture the value's text is not shown; it names a second image whose pixmap is
        // copied. A name that finds nothing and one that finds another kind of control both leave
        // twin null.
        if (value.kind == CaptionValue::Set && row.prop.kind == CaptionProp::Picture) {
            twin = qobject_cast<TImage*>(m_names.Find(value.text));
            if (!twin) {
                Problem(row, value.text, row.prop.ToString(), QStringLiteral("no such twin image"));
                return;
            }
        }
        if (value.kind == CaptionValue::Unchanged || targets.isEmpty())
            return;
        // Tested only now, so it sees the item counts and selections that earlier rows of this
        // walk have left. A condition that cannot be read is reported by Holds and also skips the
        // row.
        if (row.hasCondition && !Holds(row))
            return;

        for (QObject* o : std::as_const(targets)) {
            switch (row.prop.kind) {
            case CaptionProp::Items: SetItems(row, value, o, source, sourceProp); break;
            case CaptionProp::Picture: qobject_cast<TImage*>(o)->Picture().Assign(twin->Picture().Pixmap()); break;
            case CaptionProp::Visible: SetFlag(o, value.flag, true); break;
            case CaptionProp::Checked: SetFlag(o, value.flag, false); break;
            case CaptionProp::Cells:
                if (row.prop.all) {
                    auto* grid = qobject_cast<TStringGrid*>(o);
                    // Starts at 1, so grid row 0 keeps its text. The grid row is also the index
                    // given to Text, which can append it as a number.
                    for (int r = 1; r < grid->RowCount(); ++r)
                        if (auto s = Text(row, value, o, r, source, sourceProp))
                            WriteText(o, row.prop, r, *s);
                } else if (auto s = Text(row, value, o, row.prop.last, source, sourceProp)) {
                    WriteText(o, row.prop, row.prop.last, *s);
                }
                break;
            default:
                // -1 means no position. The target properties handled here ignore it, but a list
                // used as source must then name a fixed item, since item -1 is reported as
                // missing.
                if (auto s = Text(row, value, o, -1, source, sourceProp))
                    WriteText(o, row.prop, -1, *s);
                break;
            }
        }
    }

    QList<CaptionProblem> Problems() const { return m_problems; }

private:
    // The text a row gives one position (item index or grid row) of a control.
    std::optional<QString> Text(const CaptionRow& row, const CaptionValue& v, QObject* o, int index,
                                QObject* source, const CaptionProp& sourceProp)
    {
        // A literal goes before a source, and a source before the control's own present text. A
        // row that only translates thus works on whatever the control shows at that moment.
        QString s;
        if (v.hasLiteral) {
            s = v.text;
        } else if (source) {
            // A list copied into a list keeps positions; a fixed source item is that item.
            int at = index;
            // A source property naming one position overrides the running index: with source item
            // 2, targets 0, 1 and 2 all read item 2. With the whole list as source, target 1 reads
            // item 1. For cells the row is in last, because first is the column.
            if ((sourceProp.kind == CaptionProp::Items || sourceProp.kind == CaptionProp::Cells) && v.hasFromProp
                && !sourceProp.all)
                at = sourceProp.kind == CaptionProp::Items ? sourceProp.first : sourceProp.last;
            const std::optional<QString> read = ReadText(source, sourceProp, at);
            if (!read) {
                Problem(row, source->objectName(), sourceProp.ToString(),
                        QStringLiteral("source has no item %1").arg(at));
                return std::nullopt;
            }
            s = *read;
        } else {
            // A position that does not exist yet, such as an item about to be appended, reads as
            // empty.
            s = ReadText(o, row.prop, index).value_or(QString());
        }
        if (v.translate)
            s = TranslateText(s, m_language);
        // The number or window title is added after the translation, so the dictionary lookup sees
        // the bare text. "Input " at index 3 becomes "Input 3".
        if (row.form == CaptionRow::RowNumber)
            s += QString::number(index);
        else if (row.form == CaptionRow::WindowCaption && m_target.root)
            s += m_target.root->windowTitle();
        // The width travels as text: "84" with an addition of 6 becomes "90". Text that is not a
        // number counts as 0.
        if (row.prop.kind == CaptionProp::Width)
            s = QString::number(s.toInt() + v.add);
        return s;
    }

    void SetItems(const CaptionRow& row, const CaptionValue& v, QObject* o, QObject* source, const CaptionProp& sourceProp)
    {
        // Dereferenced without a check because Supports has already found a list in this control.
        ItemList list = *ItemList::Of(o);
        int first = row.prop.first;
        int last = row.prop.last;
        // The whole list replaces the row's own first and last. Copying 5 source items into a list
        // of 3 runs from 0 to 4, so items 3 and 4 are appended or reported. Copying 2 into a list
        // of 5 sets items 0 and 1 and leaves the other three.
        if (row.prop.all) {
            first = 0;
            // A list copied from a list takes as many items as the source has.
            if (source && sourceProp.kind == CaptionProp::Items && sourceProp.all)
                last = ItemList::Of(source)->Count() - 1;
            else
                last = list.Count() - 1;
        }
        // Stands outside the loop so that the selection is restored once, after the last item.
        // Combo gives null for the other kinds of list.
        RefillGuard guard(list.Combo());
        for (int i = first; i <= last; ++i) {
            const std::optional<QString> s = Text(row, v, o, i, source, sourceProp);
            if (!s)
                break;
            // Count is asked anew for each item because Append makes the list longer; several
            // items in a row can be appended this way.
            if (i < list.Count()) {
                list.Set(i, *s);
            } else if (row.append && list.CanAppend()) {
                list.Append(*s);
            } else {
                // Stops at the first item that does not fit, so a short list yields one problem
                // and not one for each remaining position.
                Problem(row, o->objectName(), row.prop.ToString(),
                        QStringLiteral("item %1 beyond the list's %2 items").arg(i).arg(list.Count()));
                break;
            }
        }
    }

    // The last argument chooses the property: true sets visibility, false sets the check mark.
    void SetFlag(QObject* o, bool on, bool visible)
    {
        if (auto* m = qobject_cast<TMenuItem*>(o))
            visible ? m->SetVisible(on) : m->SetChecked(on);
        else if (auto* a = qobject_cast<QAction*>(o))
            visible ? a->setVisible(on) : a->setChecked(on);
        else if (auto* w = qobject_cast<QWidget*>(o))
            w->setVisible(on);
    }

    // The left side is a named number from the target or a number read from a control: its item
    // count, its row count or, for any other attribute, its selected index. If it cannot be read
    // the condition counts as not met.
    bool Holds(const CaptionRow& row)
    {
        const CaptionCondition& c = row.condition;
        int left = 0;
        if (c.control.isEmpty()) {
            // Asked before reading, since value() returns 0 for an unknown name and a test such as
            // "equals 0" would then hold by accident.
            if (!m_target.values.contains(c.value)) {
                Problem(row, c.value, QStringLiteral("if"), QStringLiteral("no such value for \"%1\"").arg(c.text));
                return false;
            }
            left = m_target.values.value(c.value);
        } else {
            QObject* o = m_names.Find(c.control);
            std::optional<int> v;
            if (c.attribute == QLatin1String("Count")) {
                if (auto l = o ? ItemList::Of(o) : std::nullopt)
                    v = l->Count();
            } else if (c.attribute == QLatin1String("RowCount")) {
                if (auto* g = qobject_cast<TStringGrid*>(o))
                    v = g->RowCount();
            } else if (auto* cb = qobject_cast<TComboBox*>(o)) {
                v = cb->ItemIndex();
            } else if (auto* rg = qobject_cast<TRadioGroup*>(o)) {
                v = rg->ItemIndex();
            } else if (auto* lb = qobject_cast<TListBox*>(o)) {
                v = lb->ItemIndex();
            }
            // Reached with no value when the control is missing or its class does not suit the
            // attribute; both give the same message.
            if (!v) {
                Problem(row, c.control, QStringLiteral("if"),
                        QStringLiteral("no control with %1 for \"%2\"").arg(c.attribute, c.text));
                return false;
            }
            left = *v;
        }
        switch (c.op) {
        case CaptionCondition::Eq: return left == c.number;
        case CaptionCondition::Ne: return left != c.number;
        case CaptionCondition::Lt: return left < c.number;
        case CaptionCondition::Le: return left <= c.number;
        case CaptionCondition::Gt: return left > c.number;
        case CaptionCondition::Ge: return left >= c.number;
        }
        return false;
    }

    // Logs and collects but stops nothing; the caller decides whether to skip a control, an item
    // or the whole row.
    void Problem(const CaptionRow& row, const QString& control, const QString& property, const QString& message)
    {
        CaptionProblem p{row.section, row.number, control, property, message};
        qCWarning(lcLang, "Captions: %s", qUtf8Printable(p.ToString()));
        m_problems.append(p);
    }

    int m_language;
    const CaptionTarget& m_target;
    Resolver m_names;
    QList<CaptionProblem> m_problems;
};

// Runs rows in their order, except that a copy runs after every row among
// them that sets its source: the copy takes the text this walk gives the
// source, wherever those rows stand (the page files may be read in any order).
QList<CaptionProblem> RunRows(const QList<const CaptionRow*>& rows, int language, const CaptionTarget& target)
{
    // Maps a control name to the rows that set it in this language. Names are compared as written,
    // so a copy finds its setter only if both rows spell the control alike.
    QHash<QString, QList<qsizetype>> setters;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i]->calls.isEmpty() && rows[i]->Value(language).kind == CaptionValue::Set)
            for (const QString& name : rows[i]->controls)
                setters[name] << i;
    // Running is what ends a circle. If row 0 copies from a control that row 1 sets, and row 1
    // copies from one that row 0 sets, row 1 finds row 0 Running and goes ahead with the text
    // present then.
    enum State : char { NotRun, Running, Done };
    QList<State> state(rows.size(), NotRun);
    Walk walk(language, target);
    // A std::function because the lambda calls itself. If row 0 copies Label2 and row 5 sets it,
    // run(0) first runs row 5, and the loop below later passes over row 5 as Done.
    std::function<void(qsizetype)> run = [&](qsizetype i) {
        if (state[i] != NotRun)
            return;
        state[i] = Running;
        const CaptionValue& value = rows[i]->Value(language);
        if (value.kind == CaptionValue::Set && !value.from.isEmpty())
            for (qsizetype j : setters.value(value.from))
                run(j);
        walk.Row(*rows[i]);
        state[i] = Done;
    };
    for (qsizetype i = 0; i < rows.size(); ++i)
        run(i);
    return walk.Problems();
}

}  // namespace

// An empty section list means all sections. A section tied to a window that the target does not
// have is passed over silently, which avoids a problem for each of its controls. The rows are
// gathered as pointers, so they must stay in place until RunRows returns.
QList<CaptionProblem> ApplyCaptionRows(const CaptionCatalogue& catalogue, int language, const CaptionTarget& target,
                                       const QStringList& sections)
{
    QList<const CaptionRow*> rows;
    for (const CaptionSection& section : catalogue.Sections()) {
        if (!sections.isEmpty() && !sections.contains(section.id))
            continue;
        if (!section.window.isEmpty() && !target.windows.contains(section.window))
            continue;
        for (const CaptionRow& row : section.rows)
            rows << &row;
    }
    return RunRows(rows, language, target);
}

QList<CaptionProblem> ApplyDependentRows(const CaptionCatalogue& catalogue, int language, const CaptionTarget& target,
                                         const QStringList& operands)
{
    QList<const CaptionRow*> all;
    for (const CaptionSection& section : catalogue.Sections())
        for (const CaptionRow& row : section.rows)
            all << &row;
    // The rows that read an operand, then, until nothing is added, the rows
    // that copy a control the chosen rows set, wherever they stand.
    QList<bool> chosen(all.size(), false);
    QSet<QString> touched;
    // Repeats until a pass adds nothing. If row 7 reads the operand and sets Label1, and row 3
    // copies Label1, the first pass takes row 7, the second row 3, and the third ends the loop. A
    // row is chosen at most once, so the loop must end.
    for (bool added = true; added;) {
        added = false;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (chosen[i])
                continue;
            const CaptionCondition& c = all[i]->condition;
            const bool reads = all[i]->hasCondition && (operands.contains(c.value) || operands.contains(c.control));
            const QString& from = all[i]->Value(language).from;
            if (!reads && (from.isEmpty() || !touched.contains(from)))
                continue;
            chosen[i] = added = true;
            for (const QString& name : all[i]->controls)
                touched.insert(name);
        }
    }
    // Gathers the chosen rows in catalogue order, not in the order they were found; RunRows then
    // moves copies behind their setters.
    QList<const CaptionRow*> rows;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (chosen[i])
            rows << all[i];
    return RunRows(rows, language, target);
}

// The order of the two calls matters. RunRows sorts copies only within the list it is given, so
// the copy phase has to come second to read the texts the first call has set. Problems of both are
// returned in that order.
QList<CaptionProblem> ApplyCaptionSet(int language, const CaptionTarget& target)
{
    QList<CaptionProblem> problems = ApplyCaptionRows(CaptionCatalogue::Captions(), language, target);
    problems += ApplyCaptionRows(CaptionCatalogue::CopyPhase(), language, target);
    return problems;
}
