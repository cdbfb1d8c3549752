// The event rules the pages rely on: which handler runs, and when, for a change
// made by code and for the same change made by the user.
#include "vcl/vcl.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A shown window to put the control under test in, so mouse and keys reach it.
class Host {
public:
    // The window is sized, laid out, shown and activated before a control is added. The result of
    // the exposure wait is dropped, so a platform that does not report exposure only costs the
    // timeout.
    Host()
    {
        m_window.resize(420, 320);
        new QVBoxLayout(&m_window);
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        (void)QTest::qWaitForWindowExposed(&m_window);
    }

    // Creates the control as a child of the window, which therefore owns it; the returned pointer
    // is good until the Host goes. Pending events are processed before returning, so layout is
    // applied and positions a case computes from height() or a tab rectangle refer to real
    // geometry.
    template <class T>
    T* Add()
    {
        auto* c = new T(&m_window);
        m_window.layout()->addWidget(c);
        c->show();
        QApplication::processEvents();
        return c;
    }

private:
    QWidget m_window;
};

// Collects what the handlers report during one case. A case fills in expected; the test loop
// compares the rest afterwards.
struct Probe {
    int calls = 0;
    // Holds the sender of the latest call only, as each call overwrites it.
    TObject* sender = nullptr;
    // Stays null in the cases that expect no call, and the loop then skips the sender check.
    TObject* expected = nullptr;

    // The returned handler writes into this Probe through a captured pointer, so the Probe must
    // stay alive and in place while a control can call it. Asking twice gives two handlers that
    // add to the same count, which the rebinding cases rely on.
    TNotifyEvent Handler()
    {
        return [this](TObject* s) {
            ++calls;
            sender = s;
        };
    }
};

// One row of the table. run builds its control, binds the handler and makes the change;
// expectedCalls is the total over the whole run, counted from the moment of binding.
struct EventCase {
    const char* name;
    int expectedCalls;
    std::function<void(Host&, Probe&)> run;
};

// Takes the common Qt button base, so check boxes, radio buttons and the buttons inside a radio
// group are clicked the same way.
void ClickCheckBox(QAbstractButton* b)
{
    // The indicator at the left edge is inside the clickable area whatever the caption.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

// Leaves item 0, "100", selected. Callers bind OnChange after this returns, so the setup cannot
// add to their count.
TComboBox* MakeCombo(Host& h, TComboBoxStyle style)
{
    auto* c = h.Add<TComboBox>();
    c->SetStyle(style);
    c->Items().Assign({"100", "125", "250", "500"});
    c->SetItemIndex(0);
    return c;
}

// Where a case needs a starting state, it is set before the handler is bound; moving the binding
// up could let setup calls into the count. Rows share no controls, since each gets its own Host
// and Probe.
const EventCase kCases[] = {
    // Edits: code and typing both run OnChange; an unchanged text runs nothing.
    {"edit: text set by code", 1,
     [](Host& h, Probe& p) {
         auto* e = h.Add<TEdit>();
         p.expected = e;
         e->OnChange = p.Handler();
         e->SetText("abc");
     }},
    {"edit: the same text set again", 0,
     [](Host& h, Probe& p) {
         auto* e = h.Add<TEdit>();
         e->SetText("abc");
         // Bound after the first SetText, so only the repeated "abc" could be counted.
         e->OnChange = p.Handler();
         e->SetText("abc");
     }},
    {"edit: typing", 2,
     [](Host& h, Probe& p) {
         auto* e = h.Add<TEdit>();
         p.expected = e;
         e->OnChange = p.Handler();
         // Each character is a change of its own: "a", then "ab", hence two calls.
         QTest::keyClicks(e, "ab");
         EXPECT_EQ(e->Text(), "ab");
     }},
    {"labelled edit: text set by code, sender is the labelled edit", 1,
     [](Host& h, Probe& p) {
         auto* e = h.Add<TLabeledEdit>();
         p.expected = e;
         e->OnChange = p.Handler();
         e->SetText("x");
     }},
    {"memo: text set by code", 1,
     [](Host& h, Probe& p) {
         auto* m = h.Add<TMemo>();
         p.expected = m;
         m->OnChange = p.Handler();
         m->SetText("line 1\nline 2");
     }},
    {"memo: typing", 2,
     [](Host& h, Probe& p) {
         auto* m = h.Add<TMemo>();
         p.expected = m;
         m->OnChange = p.Handler();
         QTest::keyClicks(m, "ab");
         EXPECT_EQ(m->Text(), "ab");
     }},

    // MaxLength binds typing and pasting, never code.
    {"edit: code text beyond MaxLength stays whole", 1,
     [](Host& h, Probe& p) {
         auto* e = h.Add<TEdit>();
         p.expected = e;
         e->SetMaxLength(3);
         e->OnChange = p.Handler();
         e->SetText("123456");
         EXPECT_EQ(e->Text(), "123456");
     }},
    {"edit: typing stops at MaxLength", 3,
     [](Host& h, Probe& p) {
         auto* e = h.Add<TEdit>();
         p.expected = e;
         e->SetMaxLength(3);
         e->OnChange = p.Handler();
         // The first three keys change the text and run the handler; "4", "5" and "6" leave "123"
         // as it is and run nothing.
         QTest::keyClicks(e, "123456");
         EXPECT_EQ(e->Text(), "123");
     }},
    {"edit: typing into code text over the limit is refused, deleting is not", 1,
     [](Host& h, Probe& p) {
         auto* e = h.Add<TEdit>();
         p.expected = e;
         e->SetText("123456");
         // The limit comes after the text and must not shorten it: the six characters have to
         // survive for the result below to be "12345".
         e->SetMaxLength(3);
         e->OnChange = p.Handler();
         // Refused because six characters already exceed the limit of three, so it adds no call.
         // The Backspace that follows makes the one counted change, although the text is still
         // over the limit.
         QTest::keyClick(e, Qt::Key_7);
         QTest::keyClick(e, Qt::Key_Backspace);
         EXPECT_EQ(e->Text(), "12345");
     }},
    {"edit: a paste is cut to what fits", 1,
     [](Host& h, Probe& p) {
         auto* e = h.Add<TEdit>();
         p.expected = e;
         e->SetText("ab");
         e->SetMaxLength(4);
         e->OnChange = p.Handler();
         // This replaces the clipboard of the whole application, not just of this case.
         QApplication::clipboard()->setText("123456");
         // "ab" leaves room for 4 - 2 = 2 characters, so "12" goes in at the end and the rest is
         // lost. The paste counts as one change, not one per character.
         QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
         EXPECT_EQ(e->Text(), "ab12");
     }},
    {"labelled edit: typing stops at MaxLength", 2,
     [](Host& h, Probe& p) {
         auto* e = h.Add<TLabeledEdit>();
         p.expected = e;
         e->SetMaxLength(2);
         e->OnChange = p.Handler();
         // Keys go to the inner editor that Edit() returns, while the sender and the text are
         // checked on the outer control. "a" and "b" give two calls; "c" is refused.
         QTest::keyClicks(e->Edit(), "abc");
         EXPECT_EQ(e->Text(), "ab");
     }},
    {"combo box: typing stops at MaxLength, code text stays whole", 2,
     [](Host& h, Probe& p) {
         auto* c = MakeCombo(h, csDropDown);
         p.expected = c;
         c->SetMaxLength(2);
         // Removes the "100" that MakeCombo selected; three characters would already exceed the
         // limit of two and leave no room for typing.
         c->SetText("");
         c->OnChange = p.Handler();
         // "x" and "xy" are the two counted changes and "z" is refused. The later SetText is
         // longer than the limit, stays whole and adds no call.
         QTest::keyClicks(c, "xyz");
         EXPECT_EQ(c->Text(), "xy");
         c->SetText("long text");
         EXPECT_EQ(c->Text(), "long text");
     }},

    // Keys: OnKeyDown first, then OnKeyPress, then the control.
    {"edit: OnKeyPress drops letters", 2,
     [](Host& h, Probe& p) {
         auto* e = h.Add<TEdit>();
         p.expected = e;
         e->OnChange = p.Handler();
         // The key is passed by reference, and setting it to a null QChar drops the character. Of
         // "a1b2" only "1" and "2" reach the text, so OnChange runs twice.
         e->OnKeyPress = [](TObject*, QChar& key) {
             if (key.isLetter())
                 key = QChar();
         };
         QTest::keyClicks(e, "a1b2");
         EXPECT_EQ(e->Text(), "12");
     }},
    {"edit: OnKeyPress replaces a character", 1,
     [](Host& h, Probe& p) {
         auto* e = h.Add<TEdit>();
         p.expected = e;
         e->OnChange = p.Handler();
         // The replacement happens before the character is inserted, so the text goes straight
         // from empty to "Q" in one change.
         e->OnKeyPress = [](TObject*, QChar& key) { key = key.toUpper(); };
         QTest::keyClicks(e, "q");
         EXPECT_EQ(e->Text(), "Q");
     }},
    {"edit: OnKeyDown consumes a key", 1,
     [](Host& h, Probe& p) {
         auto* e = h.Add<TEdit>();
         p.expected = e;
         e->OnChange = p.Handler();
         bool pressSawA = false;
         // Setting the key to 0 ends its handling here: neither OnKeyPress nor the edit gets the
         // "a", and only "b" changes the text.
         e->OnKeyDown = [](TObject*, int& key, Qt::KeyboardModifiers) {
             if (key == Qt::Key_A)
                 key = 0;
         };
         // Accumulates with |= so that the later "b" cannot wipe out an earlier sighting of "a".
         e->OnKeyPress = [&](TObject*, QChar& key) { pressSawA |= key == QLatin1Char('a'); };
         QTest::keyClicks(e, "ab");
         EXPECT_EQ(e->Text(), "b");
         EXPECT_FALSE(pressSawA);
     }},

    // Check boxes and radio buttons: code and clicks alike, on a change of state.
    {"check box: ticked by code", 1,
     [](Host& h, Probe& p) {
         auto* c = h.Add<TCheckBox>();
         p.expected = c;
         c->OnClick = p.Handler();
         c->SetChecked(true);
     }},
    {"check box: ticked by code when already ticked", 0,
     [](Host& h, Probe& p) {
         auto* c = h.Add<TCheckBox>();
         c->SetChecked(true);
         c->OnClick = p.Handler();
         c->SetChecked(true);
     }},
    {"check box: clicked by the user", 1,
     [](Host& h, Probe& p) {
         auto* c = h.Add<TCheckBox>();
         p.expected = c;
         c->OnClick = p.Handler();
         ClickCheckBox(c);
         EXPECT_TRUE(c->Checked());
     }},
    {"radio button: selected by code", 1,
     [](Host& h, Probe& p) {
         // Another button is selected first, so selecting the second one also has to unselect a
         // neighbour. Only the second has a handler, and it must run once.
         h.Add<TRadioButton>()->SetChecked(true);
         auto* r = h.Add<TRadioButton>();
         p.expected = r;
         r->OnClick = p.Handler();
         r->SetChecked(true);
     }},
    {"radio button: unselected by its neighbour runs nothing", 0,
     [](Host& h, Probe& p) {
         auto* r = h.Add<TRadioButton>();
         r->SetChecked(true);
         // Both buttons have the Host window as parent, which makes them one exclusive set:
         // selecting this one clears the first, whose OnClick must stay silent.
         auto* other = h.Add<TRadioButton>();
         r->OnClick = p.Handler();
         other->SetChecked(true);
         EXPECT_FALSE(r->Checked());
     }},
    {"radio button: clicked by the user", 1,
     [](Host& h, Probe& p) {
         h.Add<TRadioButton>()->SetChecked(true);
         auto* r = h.Add<TRadioButton>();
         p.expected = r;
         r->OnClick = p.Handler();
         ClickCheckBox(r);
         EXPECT_TRUE(r->Checked());
     }},
    {"radio group: ItemIndex set by code", 1,
     [](Host& h, Probe& p) {
         auto* g = h.Add<TRadioGroup>();
         g->Items().Assign({"a", "b", "c"});
         // The group itself is the expected sender, not the button inside it that becomes checked.
         p.expected = g;
         g->OnClick = p.Handler();
         g->SetItemIndex(1);
         EXPECT_TRUE(g->Buttons(1)->isChecked());
     }},
    {"radio group: the same ItemIndex set again", 0,
     [](Host& h, Probe& p) {
         auto* g = h.Add<TRadioGroup>();
         g->Items().Assign({"a", "b", "c"});
         g->SetItemIndex(1);
         g->OnClick = p.Handler();
         g->SetItemIndex(1);
     }},
    {"radio group: a button clicked by the user", 1,
     [](Host& h, Probe& p) {
         auto* g = h.Add<TRadioGroup>();
         g->Items().Assign({"a", "b", "c"});
         g->SetItemIndex(0);
         p.expected = g;
         g->OnClick = p.Handler();
         // Button 0 was selected beforehand, so the click moves the selection from 0 to 2. That
         // unchecks one button and checks another, yet the group reports a single call.
         ClickCheckBox(g->Buttons(2));
         EXPECT_EQ(g->ItemIndex(), 2);
     }},

    // Lists: code runs nothing, the user's choice runs the handler.
    {"combo box: ItemIndex, Text and items set by code", 0,
     [](Host& h, Probe& p) {
         auto* c = MakeCombo(h, csDropDownList);
         c->OnChange = p.Handler();
         c->SetItemIndex(2);
         // Setting the text to that of an existing item selects the item, so the index goes from 2
         // to 3. Renaming item 0 and appending "2000" do not shift it, which is why 3 is expected
         // at the end.
         c->SetText("500");
         c->Items().SetStrings(0, "1000");
         c->Items().Add("2000");
         EXPECT_EQ(c->ItemIndex(), 3);
     }},
    {"editable combo box: Text set by code", 0,
     [](Host& h, Probe& p) {
         auto* c = MakeCombo(h, csDropDown);
         c->OnChange = p.Handler();
         c->SetText("free text");
         c->SetItemIndex(1);
     }},
    {"combo box: chosen by the user", 1,
     [](Host& h, Probe& p) {
         auto* c = MakeCombo(h, csDropDownList);
         p.expected = c;
         c->OnChange = p.Handler();
         // MakeCombo left index 0 selected, so one Down moves to index 1.
         QTest::keyClick(c, Qt::Key_Down);
         EXPECT_EQ(c->ItemIndex(), 1);
     }},
    {"editable combo box: typed by the user", 2,
     [](Host& h, Probe& p) {
         auto* c = MakeCombo(h, csDropDown);
         p.expected = c;
         c->OnChange = p.Handler();
         // Two characters, two calls. The field still holds "100" from MakeCombo, so only the
         // count is checked, not the resulting text.
         QTest::keyClicks(c, "12");
     }},
    {"list box: ItemIndex set by code", 0,
     [](Host& h, Probe& p) {
         auto* l = h.Add<TListBox>();
         l->Items().Assign({"a", "b", "c"});
         l->OnClick = p.Handler();
         l->SetItemIndex(1);
         // The selection follows its item: "b" was at 1 and moves to 2 when "z" is put in front.
         // The changed index still runs no OnClick.
         l->Items().Insert(0, "z");
         EXPECT_EQ(l->ItemIndex(), 2);
     }},
    {"list box: item clicked by the user", 1,
     [](Host& h, Probe& p) {
         auto* l = h.Add<TListBox>();
         l->Items().Assign({"a", "b", "c"});
         p.expected = l;
         l->OnClick = p.Handler();
         // A Qt item view takes mouse events on its viewport, and visualItemRect gives viewport
         // coordinates, so the click must be sent there and not to the list box.
         QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(1)).center());
         EXPECT_EQ(l->ItemIndex(), 1);
     }},
    {"check-list box: ticked by code", 0,
     [](Host& h, Probe& p) {
         auto* l = h.Add<TCheckListBox>();
         l->Items().Assign({"a", "b"});
         l->OnClickCheck = p.Handler();
         l->SetChecked(1, true);
         // Renaming an item must keep its tick, and neither the tick nor the rename may run
         // OnClickCheck.
         l->Items().SetStrings(1, "B");
         EXPECT_TRUE(l->Checked(1));
     }},
    {"check-list box: ticked by the user", 1,
     [](Host& h, Probe& p) {
         auto* l = h.Add<TCheckListBox>();
         l->Items().Assign({"a", "b"});
         // Space toggles the current item, so item 1 has to be made current first.
         l->SetItemIndex(1);
         p.expected = l;
         l->OnClickCheck = p.Handler();
         QTest::keyClick(l, Qt::Key_Space);
         EXPECT_TRUE(l->Checked(1));
     }},
    {"grid: cell set by code", 0,
     [](Host& h, Probe& p) {
         auto* g = h.Add<TStringGrid>();
         // This event has more parameters than TNotifyEvent, so Probe::Handler does not fit and
         // the lambda counts by itself.
         g->OnSetEditText = [&p](TObject*, int, int, const QString&) { ++p.calls; };
         g->SetCells(2, 1, "x");
         g->SetRowCount(7);
     }},
    {"grid: cell edited by the user", 1,
     [](Host& h, Probe& p) {
         auto* g = h.Add<TStringGrid>();
         g->SetEditing(true);
         p.expected = g;
         g->OnSetEditText = [&p](TObject* s, int col, int row, const QString& v) {
             ++p.calls;
             p.sender = s;
             EXPECT_EQ(col, 2);
             EXPECT_EQ(row, 1);
             EXPECT_EQ(v, "42");
         };
         // Qt takes row, then column, here and in index(); Cells, SetCells and the handler take
         // column, then row. The cell at row 1, column 2 is therefore Cells(2, 1).
         g->setCurrentCell(1, 2);
         g->edit(g->model()->index(1, 2));
         // The open editor is a child of the viewport and is found by its type. If there is none,
         // the ASSERT leaves only this lambda, and the loop goes on with its own checks.
         auto* editor = g->viewport()->findChild<QLineEdit*>();
         ASSERT_NE(editor, nullptr);
         // Typing alone does not report to the grid's handler; the single call comes with the
         // commit after Return and carries the whole "42".
         QTest::keyClicks(editor, "42");
         QTest::keyClick(editor, Qt::Key_Return);
         QApplication::processEvents();  // the delegate commits through a queued call
         EXPECT_EQ(g->Cells(2, 1), "42");
     }},

    // Spin edit: the value stays in range; each change runs OnChange.
    {"spin edit: SetValue beyond the range clamps", 1,
     [](Host& h, Probe& p) {
         auto* s = h.Add<TSpinEdit>();
         s->SetMinValue(1);
         s->SetMaxValue(10);
         s->SetValue(5);
         p.expected = s;
         s->OnChange = p.Handler();
         // The value goes from 5 to 10, the upper bound, in one reported change; 50 itself is not
         // kept.
         s->SetValue(50);
         EXPECT_EQ(s->Value(), 10);
     }},
    {"spin edit: SetValue below the range clamps", 1,
     [](Host& h, Probe& p) {
         auto* s = h.Add<TSpinEdit>();
         s->SetMinValue(1);
         s->SetMaxValue(10);
         s->SetValue(5);
         p.expected = s;
         s->OnChange = p.Handler();
         s->SetValue(-3);
         EXPECT_EQ(s->Value(), 1);
     }},
    {"spin edit: the same value set again", 0,
     [](Host& h, Probe& p) {
         auto* s = h.Add<TSpinEdit>();
         s->SetMaxValue(10);
         s->SetValue(5);
         s->OnChange = p.Handler();
         s->SetValue(5);
     }},
    {"spin edit: a narrower range clamps the value", 1,
     [](Host& h, Probe& p) {
         auto* s = h.Add<TSpinEdit>();
         s->SetMaxValue(10);
         s->SetValue(8);
         p.expected = s;
         s->OnChange = p.Handler();
         // Lowering the maximum below the current 8 pulls the value down to 6. OnChange runs for
         // that too, though no value was set directly.
         s->SetMaxValue(6);
         EXPECT_EQ(s->Value(), 6);
     }},

    {"spin edit: each key typed runs OnChange", 2,
     [](Host& h, Probe& p) {
         auto* s = h.Add<TSpinEdit>();
         s->SetMaxValue(100);
         s->SetValue(5);
         // Selects the "5" so the first key replaces it. The text then goes "4", "42", which makes
         // two calls and the value 42.
         s->selectAll();
         p.expected = s;
         s->OnChange = p.Handler();
         QTest::keyClicks(s, "42");
         EXPECT_EQ(s->Value(), 42);
     }},
    {"spin edit: text emptied by the user reads as MinValue", 1,
     [](Host& h, Probe& p) {
         auto* s = h.Add<TSpinEdit>();
         s->SetMinValue(3);
         s->SetMaxValue(10);
         s->SetValue(7);
         s->selectAll();
         p.expected = s;
         s->OnChange = p.Handler();
         // Deletes the selected "7" in one change. The text stays empty instead of being refilled,
         // while Value() reports the minimum 3 and not the earlier 7.
         QTest::keyClick(s, Qt::Key_Backspace);
         EXPECT_EQ(s->Text(), "");
         EXPECT_EQ(s->Value(), 3);
     }},

    // Handlers come and go at run time.
    {"edit: handler detached, then bound again", 1,
     [](Host& h, Probe& p) {
         auto* e = h.Add<TEdit>();
         p.expected = e;
         e->OnChange = p.Handler();
         // An empty handler means no call: both the text set by code and the typed "b" pass
         // unreported. Only the "c" set after rebinding is counted.
         e->OnChange = nullptr;
         e->SetText("a");
         QTest::keyClicks(e, "b");
         e->OnChange = p.Handler();
         e->SetText("c");
     }},
    {"check box: handler detached, then bound again", 1,
     [](Host& h, Probe& p) {
         auto* c = h.Add<TCheckBox>();
         p.expected = c;
         c->OnClick = p.Handler();
         c->OnClick = {};
         // The tick still takes effect with no handler bound, so the SetChecked(false) below is a
         // real change and gives the one counted call.
         c->SetChecked(true);
         c->OnClick = p.Handler();
         c->SetChecked(false);
     }},

    // Pages: code switches silently, the user's switch runs the handlers.
    {"page control: active page set by code", 0,
     [](Host& h, Probe& p) {
         auto* pc = h.Add<TPageControl>();
         auto* a = new TTabSheet;
         auto* b = new TTabSheet;
         pc->addTab(a, "A");
         pc->addTab(b, "B");
         pc->OnChange = p.Handler();
         // Counts into the same total as OnChange, so a call of either event would fail the case.
         pc->OnChanging = [&p](TObject*, bool&) { ++p.calls; };
         // Adding the tabs left "A" active, so this and the next line are two real switches, to
         // "B" and back.
         pc->SetActivePage(b);
         pc->SetActivePageIndex(0);
         EXPECT_EQ(pc->ActivePage(), a);
     }},
    {"page control: tab clicked by the user", 2,
     [](Host& h, Probe& p) {
         auto* pc = h.Add<TPageControl>();
         auto* a = new TTabSheet;
         auto* b = new TTabSheet;
         pc->addTab(a, "A");
         pc->addTab(b, "B");
         p.expected = pc;
         TTabSheet* pageWhileChanging = nullptr;
         // Runs before the switch, so ActivePage() still gives the old page; the value is stored
         // and checked after the click. One OnChanging and one OnChange make the expected two
         // calls.
         pc->OnChanging = [&](TObject* s, bool&) {
             ++p.calls;
             p.sender = s;
             pageWhileChanging = pc->ActivePage();
         };
         pc->OnChange = p.Handler();
         QTest::mouseClick(pc->tabBar(), Qt::LeftButton, {}, pc->tabBar()->tabRect(1).center());
         EXPECT_EQ(pageWhileChanging, a);
         EXPECT_EQ(pc->ActivePage(), b);
     }},
    {"page control: the user's change refused by OnChanging", 0,
     [](Host& h, Probe& p) {
         auto* pc = h.Add<TPageControl>();
         auto* a = new TTabSheet;
         pc->addTab(a, "A");
         pc->addTab(new TTabSheet, "B");
         // Setting allow to false stops the switch, and OnChange must not run. The tab bar is
         // checked as well as the page, since the two must not drift apart.
         pc->OnChanging = [](TObject*, bool& allow) { allow = false; };
         pc->OnChange = p.Handler();
         QTest::mouseClick(pc->tabBar(), Qt::LeftButton, {}, pc->tabBar()->tabRect(1).center());
         EXPECT_EQ(pc->ActivePage(), a);
         EXPECT_EQ(pc->tabBar()->currentIndex(), 0);
     }},
    {"page control: SelectNextPage skips hidden tabs and wraps", 2,
     [](Host& h, Probe& p) {
         auto* pc = h.Add<TPageControl>();
         auto* a = new TTabSheet;
         auto* b = new TTabSheet;
         auto* c = new TTabSheet;
         pc->addTab(a, "A");
         pc->addTab(b, "B");
         pc->addTab(c, "C");
         b->SetTabVisible(false);
         p.expected = pc;
         pc->OnChange = p.Handler();
         // From "A" the step forward passes the hidden "B" and lands on "C"; the next one runs
         // past the end and wraps to "A". Unlike SetActivePage, both steps run OnChange.
         pc->SelectNextPage(true);
         EXPECT_EQ(pc->ActivePage(), c);
         pc->SelectNextPage(true);
         EXPECT_EQ(pc->ActivePage(), a);
     }},

    // The tree reports every change of the selected node, code included.
    {"tree view: node selected by code", 1,
     [](Host& h, Probe& p) {
         auto* t = h.Add<TTreeView>();
         TTreeNode* first = t->Items().Add(nullptr, "a");
         TTreeNode* second = t->Items().Add(first, "b");
         // Selected before binding, so the counted change starts from a known node and the handler
         // should be given only the second one.
         t->SetSelected(first);
         p.expected = t;
         t->OnChange = [&](TObject* s, TTreeNode* node) {
             ++p.calls;
             p.sender = s;
             EXPECT_EQ(node, second);
         };
         t->SetSelected(second);
     }},
};

// Runs the rows in table order. The checks here do not abort, so a failing row is reported under
// its name and the later ones still run.
TEST(VclEventRules, CodeAndUserChanges)
{
    for (const EventCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new window for each row keeps one case's controls, focus and radio button sets away
        // from the next.
        Host host;
        Probe probe;
        c.run(host, probe);
        EXPECT_EQ(probe.calls, c.expectedCalls);
        if (probe.calls > 0 && probe.expected) {
            EXPECT_EQ(probe.sender, probe.expected);
        }
    }
}

// Checks which keys reach OnKeyPress and as which characters, by recording them and then
// withholding them from the edit.
TEST(VclEventRules, KeyPressSeesTheClassLibraryCharacters)
{
    Host host;
    auto* e = host.Add<TEdit>();
    QString seen;
    e->OnKeyPress = [&](TObject* sender, QChar& key) {
        EXPECT_EQ(sender, e);
        // Recorded before the next statement clears the key, otherwise only null characters would
        // be collected.
        seen += key;
        key = QChar();  // the control gets none of them
    };
    QTest::keyClick(e, Qt::Key_X);
    // Ctrl with a letter arrives as the control character of the letter's place in the alphabet: V
    // is the 22nd, 0x16, and C the 3rd, 0x03. As the handler clears it, nothing is pasted,
    // whatever the clipboard holds.
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_Return);
    QTest::keyClick(e, Qt::Key_Left);
    QTest::keyClick(e, Qt::Key_Delete);
    // Backspace gives 0x08 and Return 0x0d. Left and Delete have no character, so seven key clicks
    // leave five entries.
    EXPECT_EQ(seen, QString::fromUtf16(u"x\x16\x03\x08\x0d"));
    EXPECT_EQ(e->Text(), "");
}

// Takes one timer through its states: enabled by default, disabled, running, stopped, and enabled
// with a zero interval.
TEST(VclEventRules, TimerRunsOnTheEventLoop)
{
    TTimer timer;
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    int ticks = 0;
    timer.OnTimer = [&](TObject* s) {
        EXPECT_EQ(s, &timer);
        ++ticks;
    };
    // Disabled before the interval is shortened, to show that SetInterval does not start a
    // disabled timer. The 30 ms wait spans six intervals of 5 ms and must bring no tick.
    timer.SetEnabled(false);
    timer.SetInterval(5);
    EXPECT_FALSE(timer.isActive());
    QTest::qWait(30);
    EXPECT_EQ(ticks, 0);

    timer.SetEnabled(true);
    EXPECT_EQ(ticks, 0);  // never from SetEnabled itself
    // The wait runs the event loop, which the ticks need, and ends as soon as two have come; 5000
    // ms is only the upper limit. Asking for two shows that the timer repeats.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));

    timer.SetEnabled(false);
    // The number of ticks so far depends on timing, so it is noted after stopping and compared
    // with itself, not with a fixed figure.
    const int stopped = ticks;
    QTest::qWait(30);
    EXPECT_EQ(ticks, stopped);

    timer.SetInterval(0);
    timer.SetEnabled(true);
    EXPECT_FALSE(timer.isActive());  // no interval, no ticks
}

}  // namespace
