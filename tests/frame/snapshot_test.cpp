// The window's state as text lines: what each kind of control shows, that a
// change of one control shows as exactly its own lines, and golden files.
#include "core/frame/controlindex.h"
#include "core/frame/gpsconfform.h"
#include "core/frame/snapshot_form.h"
#include "frame_fixture.h"
#include "vcl/vcl.h"

#include <QTemporaryDir>
#include <functional>

namespace {

// Every kind of control that shows more than its flags, with texts that need
// escaping, and what is left out: unnamed controls, plain containers, the
// inner parts of Qt's widgets.
TEST(Snapshot, ShowsEachKindOfControlOneLineEachAndLeavesOutWhatIsNotAControl)
{
    // The root stands on the stack and owns the controls made with it as parent, so they go when
    // the test ends.
    QWidget root;
    const auto named = [](QWidget* w, const char* name) {
        w->setObjectName(name);
        return w;
    };
    static_cast<TMemo*>(named(new TMemo(&root), "Memo1"))->SetText("one\ntwo|2\\\r");
    auto* combo = static_cast<TComboBox*>(named(new TComboBox(&root), "Combo1"));
    // A bar separates items in the output, so the one inside "x|y" must be escaped; the list then
    // reads x\|y|z and still splits into two items.
    combo->Items().Assign({"x|y", "z"});
    combo->SetItemIndex(1);
    auto* checks = static_cast<TCheckListBox*>(named(new TCheckListBox(&root), "Checks1"));
    checks->Items().Assign({"p", "q"});
    checks->SetChecked(1, true);
    auto* panel = static_cast<TPanel*>(named(new TPanel(&root), "Panel1"));
    panel->SetCaption("Cap");
    // Box1 sits in this hidden panel and yet shows Visible=1: a control reports its own flag, not
    // whether it can be seen on the screen.
    panel->SetVisible(false);
    panel->SetColor(QColor(255, 0, 0));
    panel->SetFontColor(QColor(0, 0, 255));
    auto* box = static_cast<TCheckBox*>(named(new TCheckBox(panel), "Box1"));
    box->SetChecked(true);
    box->SetEnabled(false);
    auto* pages = static_cast<TPageControl*>(named(new TPageControl(&root), "Pages"));
    auto* tab1 = static_cast<TTabSheet*>(named(new TTabSheet, "Tab1"));
    auto* tab2 = static_cast<TTabSheet*>(named(new TTabSheet, "Tab2"));
    auto* tab3 = static_cast<TTabSheet*>(named(new TTabSheet, "Tab3"));
    tab1->SetPageControl(pages);
    tab2->SetPageControl(pages);
    tab3->SetPageControl(pages);
    // Tab2 loses its tab and Tab3 has its tab disabled, which are different states: Tab3 is still
    // "shown" but has Enabled=0. Index 2 reaches Tab3 because the hidden Tab2 keeps its place.
    tab2->SetTabVisible(false);
    pages->setTabEnabled(2, false);
    auto* tree = static_cast<TTreeView*>(named(new TTreeView(&root), "Tree"));
    TTreeNode* top = tree->Items().Add(nullptr, "Main");
    // Two siblings with the same text need different paths. The first is Main|GSM and the second,
    // which is disabled, becomes Main|GSM#1.
    tree->Items().AddChild(top, "GSM");
    tree->Items().AddChild(top, "GSM")->SetEnabled(false);
    // The bar also separates the levels of a node's path, so one inside a node's text is escaped
    // to keep a\|b a single level.
    tree->Items().AddChild(top, "a|b")->SetImageIndex(3);
    tree->SetSelected(top);
    auto* grid = static_cast<TStringGrid*>(named(new TStringGrid(&root), "Grid"));
    grid->SetColCount(2);
    grid->SetRowCount(2);
    // Of the four cells only this one is filled, and only this one gets a line; empty cells are
    // left out.
    grid->SetCells(1, 1, "v");
    new TEdit(&root); // unnamed
    named(new QWidget(&root), "Plain");

    TControlIndex index;
    // The index is built after the last control was added, and the snapshot is taken from it.
    index.Build(&root);
    // Pages behind the active one are hidden by their page control: their own
    // Visible is false, as the control layer reports it.
    const QStringList expected = {
        "Box1.Caption=",
        "Box1.Checked=1",
        "Box1.Enabled=0",
        "Box1.Visible=1",
        "Checks1.Checked=0|1",
        "Checks1.Enabled=1",
        "Checks1.ItemIndex=-1",
        "Checks1.Items=p|q",
        "Checks1.Visible=1",
        "Combo1.Enabled=1",
        "Combo1.ItemIndex=1",
        "Combo1.Items=x\\|y|z",
        "Combo1.Text=z",
        "Combo1.Visible=1",
        "Grid.Cells[1,1]=v",
        "Grid.ColCount=2",
        "Grid.Enabled=1",
        "Grid.RowCount=2",
        "Grid.Visible=1",
        "Memo1.Enabled=1",
        "Memo1.Text=one\\ntwo\\|2\\\\\\n",
        "Memo1.Visible=1",
        "Pages.ActivePage=Tab1",
        "Pages.Enabled=1",
        "Pages.Visible=1",
        "Panel1.Caption=Cap",
        "Panel1.Color=#ffff0000",
        "Panel1.Enabled=1",
        "Panel1.FontColor=#ff0000ff",
        "Panel1.Visible=0",
        "Tab1.Caption=",
        "Tab1.Enabled=1",
        "Tab1.Tab=shown",
        "Tab1.Visible=1",
        "Tab2.Caption=",
        "Tab2.Enabled=1",
        "Tab2.Tab=hidden",
        "Tab2.Visible=0",
        "Tab3.Caption=",
        "Tab3.Enabled=0",
        "Tab3.Tab=shown",
        "Tab3.Visible=0",
        "Tree.Enabled=1",
        "Tree.Node[Main].Enabled=1",
        "Tree.Node[Main].ImageIndex=-1",
        "Tree.Node[Main|GSM#1].Enabled=0",
        "Tree.Node[Main|GSM#1].ImageIndex=-1",
        "Tree.Node[Main|GSM].Enabled=1",
        "Tree.Node[Main|GSM].ImageIndex=-1",
        "Tree.Node[Main|a\\|b].Enabled=1",
        "Tree.Node[Main|a\\|b].ImageIndex=3",
        "Tree.Selected=Main",
        "Tree.Visible=1",
    };
    const QStringList lines = ControlsSnapshot(index);
    EXPECT_EQ(SnapshotDiff(expected, lines).toStdString(), "");
    // Checks the order as well as the content. Lines sort by character code, so Main|GSM#1 comes
    // before Main|GSM] because # is lower than the closing bracket.
    EXPECT_TRUE(lines == expected) << "not sorted";
}

// Runs the snapshot on the real main window, with the settings and scripted dialogs of the frame
// fixture.
class WindowSnapshot : public FrameTest {};

TEST_F(WindowSnapshot, FreshWindowsAgreeAndEachChangeShowsAsItsOwnLines)
{
    WriteQuietSettings();
    TGpsConfForm first;
    const QStringList fresh = FormSnapshot(first);
    // A lower bound guards against an index that misses most of the window; two such short
    // snapshots would still agree with each other.
    EXPECT_GT(fresh.size(), 10000);
    EXPECT_TRUE(fresh.contains("TabSheet8.Tab=shown"));
    // Taking a snapshot must not change the form, so a second one of the same window is identical.
    EXPECT_EQ(fresh, FormSnapshot(first));

    TGpsConfForm form;
    QStringList before = FormSnapshot(form);
    // Two windows started from the same settings must match, or the differences below could not be
    // put down to the change made. An assertion, since the cases depend on it.
    ASSERT_EQ(SnapshotDiff(fresh, before).toStdString(), "");

    // In a diff, "-" marks a line only in the old state and "+" one only in the new. Both are
    // sorted together by the line's text, not by the sign: ItemIndex=1 stands before ItemIndex=3,
    // so there the new line comes first, while Checked=0 before Checked=1 puts the old one first.
    const struct {
        const char* what;
        std::function<void()> change;
        QString diff;
    } cases[] = {
        // A field no other control follows.
        {"edit text", [&] { form.FindControl<TEdit>("SMSFORMAT")->SetText("a|b\nc"); },
         "- SMSFORMAT.Text=\n+ SMSFORMAT.Text=a\\|b\\nc"},
        // Choosing the counter mode also names it on the inputs-and-outputs page.
        {"check", [&] { form.FindControl<TRadioButton>("CheckBox1")->SetChecked(true); },
         "- CheckBox1.Checked=0\n+ CheckBox1.Checked=1\n- InMode1.Caption=Простой\n+ InMode1.Caption=Счётчик"},
        // A drop-down list chosen from code runs no handler.
        {"item index", [&] { form.FindControl<TComboBox>("MODBUSFORMAT")->SetItemIndex(1); },
         "+ MODBUSFORMAT.ItemIndex=1\n- MODBUSFORMAT.ItemIndex=3\n+ MODBUSFORMAT.Text=1:  8-N-2\n"
         "- MODBUSFORMAT.Text=3:  8-E-1"},
        {"visibility", [&] { form.FindControl<TPanel>("Panel280")->SetVisible(false); },
         "+ Panel280.Visible=0\n- Panel280.Visible=1"},
        {"page tab", [&] { form.FindControl<TTabSheet>("TabSheet8")->SetTabVisible(false); },
         "+ TabSheet8.Tab=hidden\n- TabSheet8.Tab=shown"},
    };
    // The changes pile up on one form, so each case is compared with the state the previous one
    // left, not with the fresh window.
    for (const auto& c : cases) {
        c.change();
        const QStringList after = FormSnapshot(form);
        EXPECT_EQ(SnapshotDiff(before, after).toStdString(), c.diff.toStdString()) << c.what;
        before = after;
    }
}

TEST(SnapshotFile, KeepsEveryLineAndRefusesWhatItCannotRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("golden.txt");
    const QStringList lines = {"Label1.Caption=Скорость", "Memo1.Text=a\\nb", "Panel1.Caption="};
    QString error;
    ASSERT_TRUE(WriteSnapshotFile(path, lines, &error)) << error.toStdString();
    // The file is UTF-8 with a line feed after every line, the last included. Escapes are written
    // as they stand, and a line with an empty value is kept.
    EXPECT_EQ(FileBytes(path), QByteArray("Label1.Caption=Скорость\nMemo1.Text=a\\nb\nPanel1.Caption=\n"));
    // The result equals the lines on success and tests as false on failure, with the reason in the
    // error text.
    EXPECT_EQ(ReadSnapshotFile(path, &error), lines);

    // A missing folder is not created: writing fails and the message names the path.
    EXPECT_FALSE(WriteSnapshotFile(dir.filePath("missing/golden.txt"), lines, &error));
    EXPECT_TRUE(error.contains("missing/golden.txt")) << error.toStdString();
    EXPECT_FALSE(ReadSnapshotFile(dir.filePath("none.txt"), &error));
    EXPECT_TRUE(error.contains("none.txt")) << error.toStdString();
    QFile bad(dir.filePath("bad.txt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The bytes FF and FE never occur in UTF-8, so the whole file is refused instead of being read
    // with replacement characters.
    bad.write("A.Text=\xff\xfe\n");
    // Closing flushes the bytes to disk before the file is read by name.
    bad.close();
    EXPECT_FALSE(ReadSnapshotFile(bad.fileName(), &error));
    EXPECT_TRUE(error.contains("UTF-8")) << error.toStdString();
}

} // namespace
