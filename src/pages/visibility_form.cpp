// The engine of the visibility rules: one walk of a table of steps.
#include "pages/visibility_form.h"

#include "core/frame/gpsconfform.h"
#include "vcl/vcl.h"

#include <QApplication>

namespace {

// The pointer leads to the control's own list, so edits made through it show in the control. Null
// means the control has no list, and the list actions then skip it.
TStrings* ItemsOf(QObject* o)
{
    if (auto* c = qobject_cast<TComboBox*>(o))
        return &c->Items();
    if (auto* g = qobject_cast<TRadioGroup*>(o))
        return &g->Items();
    if (auto* l = qobject_cast<TListBox*>(o))
        return &l->Items();
    return nullptr;
}

// A shape takes the colour as its brush whichever way the flag is set, so for shapes the colour
// and font colour actions do the same. Controls of other kinds are left alone.
void SetColourOf(QObject* o, const QColor& c, bool font)
{
    if (auto* s = qobject_cast<TShape*>(o))
        s->SetBrushColor(c);
    else if (auto* p = qobject_cast<TPanel*>(o))
        font ? p->SetFontColor(c) : p->SetColor(c);
    else if (auto* l = qobject_cast<TLabel*>(o))
        font ? l->SetFontColor(c) : l->SetColor(c);
}

// Buttons and group boxes are matched by their Qt base classes, so check boxes and radio buttons
// derived from QAbstractButton are covered too. A control of another kind keeps its text.
void SetCaptionOf(QObject* o, const QString& text)
{
    if (auto* p = qobject_cast<TPanel*>(o))
        p->SetCaption(text);
    else if (auto* l = qobject_cast<TLabel*>(o))
        l->SetCaption(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(text);
}

// A control without a list answers -1, the same as a list with nothing chosen, so callers can't
// tell the two apart here.
int ItemIndexOf(QObject* o)
{
    if (auto* c = qobject_cast<TComboBox*>(o))
        return c->ItemIndex();
    if (auto* g = qobject_cast<TRadioGroup*>(o))
        return g->ItemIndex();
    if (auto* l = qobject_cast<TListBox*>(o))
        return l->ItemIndex();
    return -1;
}

// An index of -1 clears the choice, which the list cutting in RunAction relies on.
void SetItemIndexOf(QObject* o, int index)
{
    if (auto* c = qobject_cast<TComboBox*>(o))
        c->SetItemIndex(index);
    else if (auto* g = qobject_cast<TRadioGroup*>(o))
        g->SetItemIndex(index);
    else if (auto* l = qobject_cast<TListBox*>(o))
        l->SetItemIndex(index);
}

// Item n of both data-protocol lists becomes the text; their choices and
// enabled states are held while the items change.
void SetProtocolItem(TGpsConfForm& f, int n, const QString& text)
{
    // Each choice is read before the first item changes, because editing the items can move the
    // selection. The saved numbers are put back once both lists are done.
    const int main = f.MAINTRANSPORT->ItemIndex();
    f.MAINTRANSPORT->SetEnabled(false);
    const int parallel = f.PARALLELTRANSPORT->ItemIndex();
    f.PARALLELTRANSPORT->SetEnabled(false);
    for (TComboBox* list : {f.MAINTRANSPORT, f.PARALLELTRANSPORT}) {
        // With 5 items, n = 5 appends a sixth, n = 3 replaces the fourth, and n = 7 changes
        // nothing, so the list never gets a gap.
        if (list->Items().Count() == n)
            list->Items().Add(text);
        else if (list->Items().Count() > n)
            list->Items().SetStrings(n, text);
    }
    f.PARALLELTRANSPORT->SetItemIndex(parallel);
    // Both lists come out of this enabled, so a rule that wants one disabled has to say so in a
    // later action.
    f.PARALLELTRANSPORT->SetEnabled(true);
    f.MAINTRANSPORT->SetItemIndex(main);
    f.MAINTRANSPORT->SetEnabled(true);
}

// RunAction and RunActions call each other for nested conditions, so one of them has to be
// declared ahead.
void RunActions(TGpsConfForm& f, const TVisActions& actions, TObject* sender);

// The work is split in two. Kinds that act on pages or on the window as a whole finish in the
// first switch and return; the others leave it by its default and are applied to each named
// control in the loop below.
void RunAction(TGpsConfForm& f, const TVisAction& a, TObject* sender)
{
    // Translation waits until the action runs, because the functions that build the table have no
    // window to ask for it.
    const QString text = a.Translate ? f.TranslateText(a.Text) : a.Text;
    switch (a.Kind) {
    case TVisAction::kShowPage:
        for (const QString& caption : a.Targets)
            f.EnablePanel(caption);
        return;
    case TVisAction::kHidePage:
        for (const QString& caption : a.Targets)
            f.DisablePanel(caption);
        return;
    case TVisAction::kEnablePage:
        // Only a page whose tab is shown: an enabled page with a hidden tab
        // could never be shown again, since showing acts on disabled pages.
        for (const QString& caption : a.Targets)
            if (TTabSheet* page = f.FindPage(f.TranslateText(caption)); page && page->TabVisible())
                page->SetEnabled(true);
        return;
    case TVisAction::kProtocol:
        SetProtocolItem(f, a.N, text);
        return;
    case TVisAction::kLog:
        // The UTF-8 buffers are temporaries that last only until this call returns.
        f.LogBilingual(a.Text.toUtf8().constData(), a.Text2.toUtf8().constData());
        return;
    case TVisAction::kRun:
        (f.*a.Handler)(sender);
        return;
    // The handler receives null here, so only one that does not dereference its sender may be used
    // this way.
    case TVisAction::kRunAlone:
        (f.*a.Handler)(nullptr);
        return;
    case TVisAction::kCall:
        a.Function(f);
        return;
    // The condition is asked at this moment, after the earlier actions of the list have taken
    // effect, so moving an action across it can change the branch. An empty branch does nothing.
    case TVisAction::kWhen:
        RunActions(f, a.Condition(f) ? a.Then : a.Else, sender);
        return;
    default:
        break;
    }
    for (const QString& name : a.Targets) {
        QObject* o = f.FindControl(name);
        auto* w = qobject_cast<QWidget*>(o);
        // A name that is missing, or that belongs to something other than a widget, is passed over
        // silently; UnresolvedVisibilityTargets is the way to find such names.
        if (!w)
            continue;
        switch (a.Kind) {
        case TVisAction::kShow: w->setVisible(true); break;
        case TVisAction::kHide: w->setVisible(false); break;
        case TVisAction::kEnable: w->setEnabled(true); break;
        case TVisAction::kDisable: w->setEnabled(false); break;
        // The cast comes first, so a target that is not a TCheckBox stays as it is.
        case TVisAction::kUntick:
            if (auto* box = qobject_cast<TCheckBox*>(o))
                box->SetChecked(false);
            break;
        case TVisAction::kCaption: SetCaptionOf(o, text); break;
        case TVisAction::kText:
            if (auto* e = qobject_cast<TEdit*>(o))
                e->SetText(text);
            else if (auto* l = qobject_cast<TLabeledEdit*>(o))
                l->SetText(text);
            break;
        case TVisAction::kColor: SetColourOf(o, a.Colour, false); break;
        case TVisAction::kFontColor: SetColourOf(o, a.Colour, true); break;
        case TVisAction::kItemIndex: SetItemIndexOf(o, a.N); break;
        // With N = 4, a choice of 5 is cleared before anything is deleted, while a choice of 2
        // stays.
        case TVisAction::kCutList:
            if (TStrings* items = ItemsOf(o)) {
                // A choice cut away leaves no choice, rather than another
                // item that the modes beside it do not agree with.
                if (ItemIndexOf(o) >= a.N)
                    SetItemIndexOf(o, -1);
                // Each deletion moves the later items down by one, so cutting 7 items to 4 deletes
                // index 4 three times.
                while (items->Count() > a.N)
                    items->Delete(a.N);
            }
            break;
        // The exact count makes the action repeatable: with N = 5 the first run brings the list to
        // 6 items, and a second run no longer matches. A shorter list is left alone too, so the
        // text can't land at a wrong index.
        case TVisAction::kAddItem:
            if (TStrings* items = ItemsOf(o); items && items->Count() == a.N)
                items->Add(text);
            break;
        // Only an existing item is replaced; the list never grows here.
        case TVisAction::kSetItem:
            if (TStrings* items = ItemsOf(o); items && items->Count() > a.N)
                items->SetStrings(a.N, text);
            break;
        default: break;
        }
    }
}

// The order is part of the rule: when two actions set the same property of one control, the later
// one wins.
void RunActions(TGpsConfForm& f, const TVisActions& actions, TObject* sender)
{
    for (const TVisAction& a : actions)
        RunAction(f, a, sender);
}

// A dry run over the same actions that changes nothing in the window. Both branches of a condition
// are entered without asking it, so names on a path not taken at present are checked as well.
void CollectUnresolved(const TGpsConfForm& f, const TVisActions& actions, QStringList& out)
{
    for (const TVisAction& a : actions) {
        switch (a.Kind) {
        case TVisAction::kShowPage:
        case TVisAction::kHidePage:
        case TVisAction::kEnablePage:
            for (const QString& caption : a.Targets) {
                // The caption is tried as written and then translated, so a page is found under
                // either form.
                if (f.FindPage(caption) || f.FindPage(f.TranslateText(caption)))
                    continue;
                // A caption may name a group node of the tree alone.
                bool node = false;
                for (TTreeNode* n = f.TreeView1->Items().GetFirstNode(); n && !node; n = n->GetNext())
                    node = n->Text() == caption || n->Text() == f.TranslateText(caption);
                if (!node)
                    out << QStringLiteral("page \"%1\"").arg(caption);
            }
            break;
        case TVisAction::kWhen:
            CollectUnresolved(f, a.Then, out);
            CollectUnresolved(f, a.Else, out);
            break;
        // Kinds without targets, such as log lines and handler calls, have an empty list and so
        // report nothing.
        default:
            for (const QString& name : a.Targets)
                if (!qobject_cast<QWidget*>(f.FindControl(name)))
                    out << name;
        }
    }
}

// Fields not set here keep their defaults, so each builder below fills in only what its kind
// reads.
TVisAction Make(TVisAction::TKind kind, const QStringList& targets)
{
    TVisAction a{};
    a.Kind = kind;
    a.Targets = targets;
    return a;
}

// The literals are decoded as UTF-8, so captions may hold Cyrillic letters.
QStringList Names(TNames names)
{
    QStringList list;
    for (const char* n : names)
        list << QString::fromUtf8(n);
    return list;
}

} // namespace

// Each gate is asked when its step is reached, not all of them in advance, so it sees the profile
// as the earlier steps have left it.
void RunVisibilitySteps(TGpsConfForm& form, const TVisTable& steps, TObject* sender)
{
    for (const TVisStep& step : steps)
        RunActions(form, step.Gate(form.FProfile) ? step.Then : step.Else, sender);
}

QStringList UnresolvedVisibilityTargets(const TGpsConfForm& form, const TVisTable& steps)
{
    QStringList out;
    for (const TVisStep& step : steps) {
        CollectUnresolved(form, step.Then, out);
        CollectUnresolved(form, step.Else, out);
    }
    // One control often appears in several steps and in both branches; only its first mention
    // stays, in table order.
    out.removeDuplicates();
    return out;
}

// Both ends are included and the numbers are not padded: stem "A", 9 to 10, suffix "B" gives A9B
// and A10B. A first number above the last gives an empty list.
QStringList NumberedNames(const char* stem, int first, int last, const char* suffix)
{
    QStringList list;
    for (int i = first; i <= last; ++i)
        list << QString::fromUtf8(stem) + QString::number(i) + QString::fromUtf8(suffix);
    return list;
}

// These builders only describe an action; the window changes when the engine runs it. The
// overloads taking a QStringList let the result of NumberedNames be passed straight in.
TVisAction ShowPages(TNames captions) { return Make(TVisAction::kShowPage, Names(captions)); }
TVisAction HidePages(TNames captions) { return Make(TVisAction::kHidePage, Names(captions)); }
TVisAction EnablePageOnly(const char* caption) { return Make(TVisAction::kEnablePage, Names({caption})); }
TVisAction Show(TNames names) { return Make(TVisAction::kShow, Names(names)); }
TVisAction Show(const QStringList& names) { return Make(TVisAction::kShow, names); }
TVisAction Hide(TNames names) { return Make(TVisAction::kHide, Names(names)); }
TVisAction Hide(const QStringList& names) { return Make(TVisAction::kHide, names); }
TVisAction Enable(TNames names) { return Make(TVisAction::kEnable, Names(names)); }
TVisAction Enable(const QStringList& names) { return Make(TVisAction::kEnable, names); }
TVisAction Disable(TNames names) { return Make(TVisAction::kDisable, Names(names)); }
TVisAction Disable(const QStringList& names) { return Make(TVisAction::kDisable, names); }
TVisAction Untick(TNames names) { return Make(TVisAction::kUntick, Names(names)); }
TVisAction Untick(const QStringList& names) { return Make(TVisAction::kUntick, names); }

// Without the translate flag the caption is shown exactly as written, whatever the language.
TVisAction SetCaption(const char* name, const char* text, bool translate)
{
    TVisAction a = Make(TVisAction::kCaption, Names({name}));
    a.Text = QString::fromUtf8(text);
    a.Translate = translate;
    return a;
}

// There is no translate option, so the text goes into the edits unchanged.
TVisAction SetText(TNames names, const char* text)
{
    TVisAction a = Make(TVisAction::kText, Names(names));
    a.Text = QString::fromUtf8(text);
    return a;
}

TVisAction SetColour(TNames names, const QColor& colour)
{
    TVisAction a = Make(TVisAction::kColor, Names(names));
    a.Colour = colour;
    return a;
}

TVisAction SetFontColour(TNames names, const QColor& colour)
{
    TVisAction a = Make(TVisAction::kFontColor, Names(names));
    a.Colour = colour;
    return a;
}

TVisAction ChooseItem(TNames names, int index)
{
    TVisAction a = Make(TVisAction::kItemIndex, Names(names));
    a.N = index;
    return a;
}

// The count is the number of items that remain, so 0 empties the list.
TVisAction CutList(const QStringList& names, int count)
{
    TVisAction a = Make(TVisAction::kCutList, names);
    a.N = count;
    return a;
}

TVisAction CutList(TNames names, int count) { return CutList(Names(names), count); }

// The count is also the index the new item will get: a count of 3 adds the fourth item, at index
// 3.
TVisAction AddItem(const QStringList& names, int count, const char* text, bool translate)
{
    TVisAction a = Make(TVisAction::kAddItem, names);
    a.N = count;
    a.Text = QString::fromUtf8(text);
    a.Translate = translate;
    return a;
}

TVisAction AddItem(TNames names, int count, const char* text, bool translate)
{
    return AddItem(Names(names), count, text, translate);
}

TVisAction SetItem(const QStringList& names, int index, const char* text, bool translate)
{
    TVisAction a = Make(TVisAction::kSetItem, names);
    a.N = index;
    a.Text = QString::fromUtf8(text);
    a.Translate = translate;
    return a;
}

// The two target names serve only the check for unresolved names; when the action runs,
// SetProtocolItem reaches both lists through the window's members.
TVisAction ProtocolItem(int index, const char* text)
{
    TVisAction a = Make(TVisAction::kProtocol, {QStringLiteral("MAINTRANSPORT"), QStringLiteral("PARALLELTRANSPORT")});
    a.N = index;
    a.Text = QString::fromUtf8(text);
    return a;
}

TVisAction LogLine(const char* russian, const char* english)
{
    TVisAction a = Make(TVisAction::kLog, {});
    a.Text = QString::fromUtf8(russian);
    a.Text2 = QString::fromUtf8(english);
    return a;
}

// The member pointer carries no window; it is bound to the form that the engine is given at each
// run.
TVisAction Run(void (TGpsConfForm::*handler)(TObject*))
{
    TVisAction a = Make(TVisAction::kRun, {});
    a.Handler = handler;
    return a;
}

TVisAction RunAlone(void (TGpsConfForm::*handler)(TObject*))
{
    TVisAction a = Make(TVisAction::kRunAlone, {});
    a.Handler = handler;
    return a;
}

// The function must not be empty, since calling an empty std::function throws.
TVisAction Call(std::function<void(TGpsConfForm&)> function)
{
    TVisAction a = Make(TVisAction::kCall, {});
    a.Function = std::move(function);
    return a;
}

// The condition must not be empty either. Both action lists are moved into the action, which then
// owns them, so conditions can be nested to any depth.
TVisAction When(std::function<bool(const TGpsConfForm&)> condition, TVisActions then, TVisActions otherwise)
{
    TVisAction a = Make(TVisAction::kWhen, {});
    a.Condition = std::move(condition);
    a.Then = std::move(then);
    a.Else = std::move(otherwise);
    return a;
}

// The gate is kept inside the lambda and asked when the action runs, so a profile changed by an
// earlier action counts.
TVisAction When(TGate gate, TVisActions then, TVisActions otherwise)
{
    return When([gate = std::move(gate)](const TGpsConfForm& f) { return gate(f.FProfile); }, std::move(then),
                std::move(otherwise));
}
