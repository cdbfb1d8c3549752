// Properties and item lists of the controls, a .ui file naming them, menus and
// the dialog service.
#include "vcl/dialogs_fake.h"
#include "vcl/vcl.h"

#include "ui_sample.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(VclMemo, LinesInsertedAtTheTopKeepTheirOrder)
{
    TMemo memo;
    TStrings& lines = memo.Lines();
    EXPECT_EQ(lines.Count(), 0);
    for (int i = 0; i < 50; ++i)
        lines.Insert(0, QString("line %1").arg(i));
    ASSERT_EQ(lines.Count(), 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(lines[i], QString("line %1").arg(49 - i));
    EXPECT_TRUE(memo.Text().startsWith("line 49\nline 48\n"));
}

TEST(VclMemo, LinesFollowTheClassLibrary)
{
    TMemo memo;
    TStrings& lines = memo.Lines();

    memo.SetText("a\nb");  // no final break
    EXPECT_EQ(lines.Count(), 2);
    // The text has no break after "b", so Add must supply one, or the two would run together as
    // "bc".
    lines.Add("c");
    EXPECT_EQ(memo.Text(), "a\nb\nc");

    memo.SetText("a\r\nb\n");  // a final break makes no extra line
    EXPECT_EQ(lines.Count(), 2);
    // The new line must follow "b" directly, with no empty line between them. The list compared
    // below also shows that "\r\n" counts as one break and leaves no "\r" on "a".
    lines.Add("c");
    EXPECT_EQ(lines.ToStringList(), QStringList({"a", "b", "c"}));

    lines.Delete(1);
    EXPECT_EQ(lines.ToStringList(), QStringList({"a", "c"}));
    // "c" moved from index 2 to index 1 when "b" went, so the same index now removes "c".
    lines.Delete(1);
    lines.Delete(0);
    EXPECT_EQ(lines.Count(), 0);

    lines.SetText("x\ny\n");
    lines.SetStrings(1, "Y");
    EXPECT_EQ(lines.Text(), "x\nY\n");
    // Index 7 is beyond the two lines. It is not cut back to an append, so the count stays 2, and
    // reading past the end gives an empty string.
    lines.Insert(7, "out of range");  // logged and ignored
    EXPECT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.Strings(5), "");
    lines.Clear();
    EXPECT_EQ(memo.Text(), "");
}

// The index is a position, not a link to a certain item. It survives a change of texts, falls to
// -1 when its position goes, and stays put when items shift under it.
TEST(VclItems, ComboKeepsItsIndexWhileValid)
{
    TComboBox box;
    box.Items().Assign({"100", "125", "250"});
    box.SetItemIndex(2);
    // Replaced in place, as the language switch does.
    for (int i = 0; i < box.Items().Count(); ++i)
        box.Items().SetStrings(i, QString("v%1").arg(i));
    EXPECT_EQ(box.ItemIndex(), 2);
    EXPECT_EQ(box.Text(), "v2");
    box.Items().Delete(0);
    EXPECT_EQ(box.ItemIndex(), -1);  // index 2 no longer exists
    // The items are now "v1" and "v2", so index 1 is "v2". After the insert at the top the index
    // is still 1, but that position now holds "v1".
    box.SetItemIndex(1);
    box.Items().Insert(0, "first");
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_EQ(box.Items().IndexOf("V2"), 2);  // letter case does not count
    box.Items().Clear();
    EXPECT_EQ(box.ItemIndex(), -1);
    box.SetItemIndex(5);  // logged and ignored
    EXPECT_EQ(box.ItemIndex(), -1);
}

// With an editable box the text leads and the index is looked up from it: "250" gives 1, while
// "300" matches no item and gives -1 but stays as the text.
TEST(VclItems, EditableComboIndexFollowsItsText)
{
    TComboBox box;
    box.SetStyle(csDropDown);
    box.Items().Assign({"100", "250"});
    box.SetText("250");
    EXPECT_EQ(box.ItemIndex(), 1);
    box.SetText("300");
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(box.Text(), "300");
    // "300" is held by the edit field alone, so a change to the item list must not overwrite it.
    box.Items().Add("500");
    EXPECT_EQ(box.Text(), "300");
}

TEST(VclItems, RadioGroupItemsReplacedInPlaceKeepTheSelection)
{
    TRadioGroup group;
    group.SetColumns(2);
    group.Items().Assign({"Простой", "Счётный", "Частотный"});
    group.SetItemIndex(1);
    // The handler is attached after the first selection, which is therefore not counted. The text
    // changes, the cut to one item and the clearing below add up to a single call.
    int clicks = 0;
    group.OnClick = [&](TObject*) { ++clicks; };
    group.Items().SetStrings(0, "Simple");
    group.Items().SetStrings(1, "Counter");
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_TRUE(group.Buttons(1)->isChecked());
    EXPECT_EQ(group.Buttons(1)->text(), "Counter");
    // Index 1 is past the only item left, so the selection moves to 0. The combo box differs here:
    // it drops to -1 when its index no longer exists.
    group.Items().Assign({"one"});  // index cut back to the last item
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_TRUE(group.Buttons(0)->isChecked());
    group.SetItemIndex(-1);
    EXPECT_FALSE(group.Buttons(0)->isChecked());
    EXPECT_EQ(clicks, 1);
}

TEST(VclItems, CheckListTicksSurviveTextChanges)
{
    TCheckListBox list;
    list.Items().Assign({"a", "b", "c"});
    list.SetChecked(2, true);
    // The tick belongs to the item, so replacing its text, as a change of language would, must not
    // clear it.
    list.Items().SetStrings(2, "C");
    EXPECT_TRUE(list.Checked(2));
    EXPECT_FALSE(list.Checked(0));
    EXPECT_TRUE(list.item(0)->flags() & Qt::ItemIsUserCheckable);
}

// In Qt isVisible() and isEnabled() also depend on the parents, while Visible() and Enabled()
// report what was set on the control itself. The pairs of checks below hold the two meanings
// apart.
TEST(VclVisibility, VisibleIsTheControlsOwnFlag)
{
    QWidget window;
    auto* pc = new TPageControl(&window);
    auto* first = new TTabSheet;
    auto* second = new TTabSheet;
    first->SetCaption("Первая");
    second->SetPageControl(pc);  // set up in code, not by a .ui file
    // Inserted at index 0, the first sheet goes ahead of the second, although the second was
    // attached earlier. That is why Pages(1) is the second sheet below.
    pc->insertTab(0, first, "Первая");
    second->SetCaption("Вторая");
    auto* onHidden = new TEdit(second);
    auto* hidden = new TEdit(first);
    hidden->SetVisible(false);
    // The window has to be shown, since in a hidden window isVisible() is false for every child
    // and the check on the inactive page would prove nothing.
    window.show();
    pc->SetActivePage(first);

    EXPECT_FALSE(onHidden->isVisible());  // not on screen...
    EXPECT_TRUE(onHidden->Visible());     // ...but its own flag is set
    EXPECT_FALSE(hidden->Visible());

    second->SetTabVisible(false);
    EXPECT_FALSE(second->TabVisible());
    EXPECT_EQ(pc->PageCount(), 2);  // a hidden tab stays among the pages
    EXPECT_EQ(pc->Pages(1), second);
    EXPECT_EQ(second->Caption(), "Вторая");
    pc->SetActivePage(second);  // and can still be shown by code
    EXPECT_EQ(pc->ActivePage(), second);
    second->SetTabVisible(true);
    EXPECT_TRUE(second->TabVisible());

    auto* disabled = new TEdit(first);
    first->SetEnabled(false);
    EXPECT_TRUE(disabled->Enabled());  // own flag, though its page is disabled
    EXPECT_FALSE(disabled->isEnabled());
}

TEST(VclUiFile, UicPlacesTheLayersControls)
{
    // The form is the parent that setupUi builds the controls under, so the pointers in ui are
    // good only while it lives. The counts and captions expected below come from the sample .ui
    // file and must change with it.
    QWidget form;
    Ui::VclSample ui;
    ui.setupUi(&form);

    ASSERT_EQ(ui.PageControl1->PageCount(), 2);
    EXPECT_EQ(ui.PageControl1->Pages(0), ui.TabSheet1);
    EXPECT_EQ(ui.TabSheet1->PageControl(), ui.PageControl1);
    EXPECT_EQ(ui.TabSheet2->Caption(), "Входы 1-4");
    // Caption and tab text are one value: setting it on the sheet must reach the page control's
    // tab.
    ui.TabSheet2->SetCaption("Inputs 1-4");
    EXPECT_EQ(ui.PageControl1->tabText(1), "Inputs 1-4");
    EXPECT_EQ(ui.TabSheet2->PageIndex(), 1);

    // The .ui file's maxLength binds typing only.
    EXPECT_EQ(ui.Edit1->MaxLength(), 3);
    ui.Edit1->SetText("123456");
    EXPECT_EQ(ui.Edit1->Text(), "123456");

    EXPECT_EQ(ui.CheckBox1->Caption(), "Роуминг");
    EXPECT_EQ(ui.ComboBox1->Items().ToStringList(), QStringList({"100", "250"}));
    EXPECT_EQ(ui.RadioGroup1->Items().Count(), 2);
    EXPECT_EQ(ui.RadioGroup1->Items().Strings(1), "Счётный");
    EXPECT_EQ(ui.StringGrid1->FixedRows(), 0);
    EXPECT_EQ(ui.StringGrid1->RowCount(), 2);
    EXPECT_EQ(ui.StringGrid1->ColCount(), 3);
    EXPECT_EQ(ui.SpinEdit1->MinValue(), 1);
    EXPECT_EQ(ui.SpinEdit1->MaxValue(), 10);
    // Unlike the edit's length limit, the range binds code too: 99 is cut to the maximum of 10.
    ui.SpinEdit1->SetValue(99);
    EXPECT_EQ(ui.SpinEdit1->Value(), 10);
}

TEST(VclGrid, FixedCellsAreAddressableButNotEditable)
{
    TStringGrid grid;  // 5 x 5, one fixed row and column, as the class library starts
    grid.SetColCount(4);
    grid.SetRowCount(3);
    // With two fixed columns and the one fixed row from the start, only columns 2 and 3 of rows 1
    // and 2 can be edited.
    grid.SetFixedCols(2);
    grid.SetCells(0, 0, "Серийный номер");
    grid.SetCells(3, 2, "x");
    EXPECT_EQ(grid.Cells(0, 0), "Серийный номер");
    EXPECT_EQ(grid.Cells(3, 2), "x");
    EXPECT_EQ(grid.item(2, 3)->text(), "x");  // column first, row second
    EXPECT_EQ(grid.Cells(2, 1), "");

    // Takes the column first, as Cells does, and swaps the two for Qt's model, which wants the row
    // first.
    const auto editable = [&](int col, int row) {
        return bool(grid.model()->flags(grid.model()->index(row, col)) & Qt::ItemIsEditable);
    };
    EXPECT_FALSE(editable(1, 2));  // fixed column
    EXPECT_FALSE(editable(3, 0));  // fixed row
    EXPECT_TRUE(editable(2, 1));
    grid.SetFixedRows(0);
    EXPECT_TRUE(editable(3, 0));

    grid.SetCells(9, 9, "nowhere");  // logged and ignored
    EXPECT_EQ(grid.Cells(9, 9), "");
    // This is Qt's own call, so the row comes first: row 1, column 2 is a free cell. Cell 0, 0
    // lies in a fixed column, so the second call leaves the current cell where it was.
    grid.setCurrentCell(1, 2);
    grid.setCurrentCell(0, 0);  // the current cell never lands on a fixed cell
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 2);
    grid.SetColWidths(1, 120);
    EXPECT_EQ(grid.ColWidths(1), 120);
}

// A position beyond the range shows as the range's nearer end, and a new
// range takes the position along.
TEST(VclProgressBar, PositionStaysWithinTheRange)
{
    // "before" is a position set first, "set" the one under test and "position" the result
    // expected, so a value that was ignored can be told from one cut to the range: 173 after 127
    // must give 128, not 127.
    struct Case {
        const char* name;
        int min, max, before, set;
        int position;
    } cases[] = {
        {"inside", 0, 128, 10, 127, 127},
        {"above the maximum", 0, 128, 127, 173, 128},
        {"below the minimum", 0, 1024, 640, -5, 0},
        {"far below a negative minimum", -50, 50, 20, -1000, -50},
        {"at the ends", 0, 1023, 5, 1023, 1023},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TProgressBar bar;
        // The range goes in ahead of the positions, or "before" could be cut to the range the bar
        // starts with.
        bar.SetMin(c.min);
        bar.SetMax(c.max);
        bar.SetPosition(c.before);
        bar.SetPosition(c.set);
        EXPECT_EQ(bar.Position(), c.position);
    }

    TProgressBar bar;
    bar.SetMax(4096);
    bar.SetPosition(3000);
    bar.SetMax(1024); // a smaller range takes the position to its end
    EXPECT_EQ(bar.Position(), 1024);
    // The maximum is 1024 here, so a minimum of 2000 lifts it to 2000. The range is then a single
    // value, and the position moves from 1024 to it.
    bar.SetMin(2000); // the maximum follows a minimum above it
    EXPECT_EQ(bar.Max(), 2000);
    EXPECT_EQ(bar.Position(), 2000);
    bar.SetMax(65536); // a larger range keeps it
    EXPECT_EQ(bar.Position(), 2000);
}

TEST(VclTree, NodesInTreeOrderWithImagesAndDelayedChange)
{
    TTreeView tree;
    QPixmap red(8, 8), green(8, 8);
    red.fill(Qt::red);
    green.fill(Qt::green);
    // Index 0 is red and index 1 green. The node below uses them as its normal and its selected
    // image, so one pixel tells which is shown.
    TImageList images(nullptr, 8, 8);
    images.Add(red);
    images.Add(green);
    tree.SetImages(&images);
    TTreeNodes& items = tree.Items();
    // Add puts the new node on the level of the node given, or at the top for null, while AddChild
    // puts it one level below. "О программе" is therefore a top-level node.
    TTreeNode* simple = items.Add(nullptr, "Простой вид");
    TTreeNode* extended = items.Add(simple, "Расширенный вид");
    TTreeNode* gsm = items.AddChild(extended, "Настройки GSM (SIM1)");
    TTreeNode* inputs = items.AddChild(extended, "Входы");
    TTreeNode* in14 = items.AddChild(inputs, "Входы 1-4");
    TTreeNode* about = items.Add(extended, "О программе");

    EXPECT_EQ(items.Count(), 6);
    QStringList order;
    for (TTreeNode* n = items.GetFirstNode(); n; n = n->GetNext())
        order << n->Text();
    EXPECT_EQ(order, QStringList({"Простой вид", "Расширенный вид", "Настройки GSM (SIM1)", "Входы", "Входы 1-4",
                                  "О программе"}));
    // The index counts nodes in the same order as GetNext, children included, so the fifth node is
    // at 4. Levels start at 0, which puts this one at 2.
    EXPECT_EQ(items[4], in14);
    EXPECT_EQ(in14->Parent(), inputs);
    EXPECT_EQ(in14->Level(), 2);
    EXPECT_EQ(gsm->GetNextSibling(), inputs);

    int data = 7;
    gsm->SetData(&data);
    EXPECT_EQ(gsm->Data(), &data);
    gsm->SetImageIndex(0);
    gsm->SetSelectedIndex(1);
    EXPECT_EQ(gsm->icon(0).pixmap(8, 8).toImage().pixel(1, 1), QColor(Qt::red).rgb());
    gsm->SetEnabled(false);
    EXPECT_FALSE(gsm->Enabled());

    QList<TTreeNode*> changes;
    tree.OnChange = [&](TObject*, TTreeNode* node) { changes << node; };
    // Both selections below fall within one delay of 20 ms, so the handler should hear of the last
    // one only. The images do not wait for the delay.
    tree.SetChangeDelay(20);
    tree.SetSelected(gsm);  // a disabled node can still be selected
    EXPECT_EQ(gsm->icon(0).pixmap(8, 8).toImage().pixel(1, 1), QColor(Qt::green).rgb());
    tree.SetSelected(about);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !changes.isEmpty(); }, 5000));
    // Waits twice the delay more, so that a second, late notification would show up in the list.
    QTest::qWait(40);
    EXPECT_EQ(changes, QList<TTreeNode*>{about});  // only where the selection stopped
    EXPECT_EQ(gsm->icon(0).pixmap(8, 8).toImage().pixel(1, 1), QColor(Qt::red).rgb());

    // A node cut short by a narrow tree shows its whole text as a tooltip.
    EXPECT_EQ(gsm->data(0, Qt::ToolTipRole).toString(), "Настройки GSM (SIM1)");
    gsm->SetText("GSM settings (SIM1)");
    EXPECT_EQ(gsm->data(0, Qt::ToolTipRole).toString(), "GSM settings (SIM1)");

    // The argument does not mean collapse: the node is open afterwards.
    inputs->Expand(false);
    EXPECT_TRUE(inputs->Expanded());
    items.Delete(in14);
    EXPECT_EQ(items.Count(), 5);
}

TEST(VclImage, PictureLoadsAndKeepsTheOldOneOnFailure)
{
    QTemporaryDir dir;
    // Width and height differ, so a mix-up of the two would show.
    QPixmap pm(12, 7);
    pm.fill(Qt::blue);
    const QString path = dir.filePath("lamp.png");
    ASSERT_TRUE(pm.save(path));

    TImage image;
    EXPECT_TRUE(image.Picture().Empty());
    EXPECT_TRUE(image.Picture().LoadFromFile(path));
    EXPECT_EQ(image.Picture().Width(), 12);
    // A failed load returns false and leaves the former picture in place, hence the height of 7
    // below.
    EXPECT_FALSE(image.Picture().LoadFromFile(dir.filePath("missing.png")));  // logged
    EXPECT_EQ(image.Picture().Height(), 7);
    image.SetStretch(true);
    EXPECT_TRUE(image.Stretch());

    TPanel panel;
    panel.SetCaption("Ver. JUNT-12.12;");
    EXPECT_EQ(panel.Caption(), "Ver. JUNT-12.12;");
    // The size hint must hold the whole caption, or a layout could cut the text short.
    EXPECT_GE(panel.sizeHint().width(), panel.fontMetrics().horizontalAdvance("Ver. JUNT-12.12;"));
    panel.SetBevelOuter(bvLowered);
    EXPECT_EQ(panel.frameShadow(), QFrame::Sunken);
}

TEST(VclStatusBar, PanelsHoldTheirTexts)
{
    TStatusBar bar;
    TStatusPanel* port = bar.Panels().Add();
    TStatusPanel* state = bar.Panels().Add();
    port->SetWidth(120);
    port->SetText("USB");
    state->SetText("Подключено");
    EXPECT_EQ(bar.Panels().Count(), 2);
    EXPECT_EQ(bar.Panels().Items(0)->Text(), "USB");
    EXPECT_EQ(port->Label()->width(), 120);
    EXPECT_EQ(bar.Panels()[1]->Text(), "Подключено");
    // The panels go with this call, so port and state must not be used after it.
    bar.Panels().Clear();
    EXPECT_EQ(bar.Panels().Count(), 0);
}

TEST(VclMenus, ChecksClicksAndRadioGroups)
{
    TMainMenu menu;
    auto* options = new TMenuItem;
    options->SetCaption("Настройки программы");
    menu.Items()->Add(options);
    auto* autoSecure = new TMenuItem;
    autoSecure->SetName("N16");
    autoSecure->SetAutoCheck(true);
    auto* plain = new TMenuItem;
    auto* ru = new TMenuItem;
    auto* en = new TMenuItem;
    // The radio items share group 1, so checking one clears the other. The plain item stays
    // outside the group and keeps its mark.
    for (TMenuItem* lang : {ru, en}) {
        lang->SetRadioItem(true);
        lang->SetGroupIndex(1);
        lang->SetAutoCheck(true);
    }
    options->Add(autoSecure);
    options->Add(plain);
    options->Add(ru);
    options->Add(en);
    EXPECT_EQ(options->Count(), 4);
    EXPECT_EQ(options->Items(2), ru);
    EXPECT_EQ(en->Parent(), options);
    EXPECT_EQ(menu.MenuBar()->actions().size(), 1);
    EXPECT_EQ(options->Menu()->actions().size(), 4);

    int clicks = 0;
    autoSecure->OnClick = [&](TObject* s) {
        EXPECT_EQ(s, autoSecure);
        ++clicks;
    };
    autoSecure->SetChecked(true);  // code runs no handler
    EXPECT_EQ(clicks, 0);
    // The item was checked by code just before, so AutoCheck turns the mark off and the handler
    // runs once. Click() then does the same in the other direction.
    autoSecure->Action()->trigger();  // as the user chooses it
    EXPECT_FALSE(autoSecure->Checked());
    EXPECT_EQ(clicks, 1);
    autoSecure->Click();
    EXPECT_TRUE(autoSecure->Checked());
    EXPECT_EQ(clicks, 2);

    plain->SetChecked(true);  // no AutoCheck: a click leaves the mark alone
    // A checkable QAction flips its own mark when triggered, so both the item and its action are
    // checked for the mark being kept.
    plain->Action()->trigger();
    EXPECT_TRUE(plain->Checked());
    EXPECT_TRUE(plain->Action()->isChecked());

    ru->SetChecked(true);
    en->Action()->trigger();
    EXPECT_TRUE(en->Checked());
    EXPECT_FALSE(ru->Checked());
    EXPECT_TRUE(plain->Checked());  // another group

    en->SetVisible(false);
    EXPECT_FALSE(en->Visible());
    // Index 3 is en, the last one added; its pointer is not used again.
    options->Delete(3);
    EXPECT_EQ(options->Count(), 3);
}

TEST(VclDialogs, ScriptedServiceRecordsAndAnswers)
{
    TScopedDialogs fake;
    // Each list holds one answer, taken by the first call of its kind. Later calls get the
    // fallback: the default button, an empty file name, or a refused input that leaves the text as
    // it was.
    fake->MessageAnswers << IDNO;
    fake->OpenAnswers << "/tmp/a.zdb";
    fake->InputAnswers.append({true, "12345678"});

    EXPECT_EQ(Dialogs()->MessageBox("Стереть?", "ZD.Paramix", MB_YESNO | MB_ICONWARNING), IDNO);
    EXPECT_EQ(Dialogs()->MessageBox("Стереть?", "ZD.Paramix", MB_YESNO | MB_ICONWARNING), IDYES);  // default button
    // MB_DEFBUTTON2 makes the second button the default, so the fallback is Cancel, not OK.
    EXPECT_EQ(Dialogs()->MessageBox("?", "t", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    Dialogs()->ShowMessage("Готово");
    EXPECT_EQ(Dialogs()->OpenFile("Открыть", "Базы (*.zdb)|*.zdb", "/tmp"), "/tmp/a.zdb");
    EXPECT_EQ(Dialogs()->OpenFile("Открыть", "", "/tmp"), "");
    QString text = "old";
    EXPECT_TRUE(Dialogs()->InputQuery("Пароль", "Введите пароль", text));
    EXPECT_EQ(text, "12345678");
    EXPECT_FALSE(Dialogs()->InputQuery("Пароль", "Введите пароль", text));
    EXPECT_EQ(text, "12345678");

    // Three message boxes, one ShowMessage, two file dialogs and two inputs make 8. ShowMessage
    // has a kind of its own, so the count of Message is 3.
    ASSERT_EQ(fake->Calls.size(), 8);
    EXPECT_EQ(fake->Count(TDialogCall::Message), 3);
    EXPECT_EQ(fake->Calls[0].caption, "ZD.Paramix");
    EXPECT_EQ(fake->Calls[0].text, "Стереть?");
    EXPECT_EQ(fake->Calls[0].flags, MB_YESNO | MB_ICONWARNING);
    EXPECT_EQ(fake->Last(TDialogCall::ShowMessage)->text, "Готово");
    // For an input the recorded text is the prompt, not the title or the value entered.
    EXPECT_EQ(fake->Last(TDialogCall::Input)->text, "Введите пароль");
}

TEST(VclDialogs, ServiceCanBeSwappedBack)
{
    TDialogService* real = Dialogs();
    {
        TScopedDialogs fake;
        EXPECT_EQ(Dialogs(), &*fake);
    }
    // The fake put the former service back when its scope ended, so one test's answers cannot
    // reach the next.
    EXPECT_EQ(Dialogs(), real);
    // The filter is read as pairs of description and pattern split by "|". A pattern already in
    // the description is not added twice, and "*.*" becomes "*". Text without "|" passes
    // unchanged.
    EXPECT_EQ(VclFilterToQt("Файлы настроек (*.zqc)|*.zqc|Все файлы|*.*"), "Файлы настроек (*.zqc);;Все файлы (*)");
    EXPECT_EQ(VclFilterToQt("Images (*.png *.jpg)"), "Images (*.png *.jpg)");
}

}  // namespace
