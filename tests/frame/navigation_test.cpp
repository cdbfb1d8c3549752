// Pages by caption, the section tree and the menu, the keyboard, and what a
// change of page stops and moves.
#include "core/frame/framelayout.h"
#include "core/frame/gpsconfform.h"
#include "core/frame/keyboard.h"
#include "frame_fixture.h"

#include <QKeyEvent>
#include <QSplitter>

namespace {

class Navigation : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WriteQuietSettings();
        form = std::make_unique<TGpsConfForm>();
        form->show();
        Settle();
    }
    void TearDown() override { form.reset(); }

    // Sends a key to a control as the user's key press; true when the control received it.
    bool Press(QWidget* target, int key, Qt::KeyboardModifiers mods)
    {
        bool reached = false;
        auto* edit = qobject_cast<TEdit*>(target);
        if (edit)
            edit->OnKeyDown = [&](TObject*, int&, Qt::KeyboardModifiers) { reached = true; };
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(target, &press);
        if (edit)
            edit->OnKeyDown = nullptr;
        return reached;
    }

    void SelectNode(const QString& text)
    {
        for (TTreeNode* n = form->TreeView1->Items().GetFirstNode(); n; n = n->GetNext())
            if (n->Text() == text) {
                form->TreeView1->SetSelected(n);
                return;
            }
        FAIL() << "no node " << text.toStdString();
    }

    TTreeNode* Node(const QString& text)
    {
        for (TTreeNode* n = form->TreeView1->Items().GetFirstNode(); n; n = n->GetNext())
            if (n->Text() == text)
                return n;
        return nullptr;
    }

    std::unique_ptr<TGpsConfForm> form;
};

} // namespace

TEST(Shortcuts, TableOfKeys)
{
    const auto ctrl = Qt::ControlModifier, alt = Qt::AltModifier, none = Qt::NoModifier;
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        bool writeEnabled;
        TShortcut expected;
    } cases[] = {
        {Qt::Key_F5, none, false, TShortcut::Read},
        {Qt::Key_F5, Qt::ShiftModifier, false, TShortcut::Read},
        {Qt::Key_Left, ctrl, false, TShortcut::PreviousPage},
        {Qt::Key_Up, alt, false, TShortcut::PreviousPage},
        {Qt::Key_Right, ctrl | Qt::ShiftModifier, false, TShortcut::NextPage},
        {Qt::Key_Down, alt, false, TShortcut::NextPage},
        {Qt::Key_Right, none, false, TShortcut::None},
        {Qt::Key_Return, ctrl, true, TShortcut::Write},
        {Qt::Key_Enter, alt, true, TShortcut::Write},
        {Qt::Key_Return, ctrl, false, TShortcut::Swallow},
        {Qt::Key_Return, none, true, TShortcut::None},
        {Qt::Key_R, ctrl, false, TShortcut::Read},
        {Qt::Key_O, alt, false, TShortcut::Open},
        {Qt::Key_L, ctrl, false, TShortcut::LoadZqc},
        {Qt::Key_S, alt, false, TShortcut::SaveAs},
        {Qt::Key_Delete, ctrl, false, TShortcut::Erase},
        {Qt::Key_Delete, none, false, TShortcut::None},
        {Qt::Key_S, Qt::ShiftModifier, false, TShortcut::None},
        {Qt::Key_A, ctrl, false, TShortcut::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortcutFor(c.key, c.mods, c.writeEnabled), c.expected) << "key " << std::hex << c.key;
}

TEST_F(Navigation, PageKeysWrapAndSkipWithdrawnPagesAndShortcutsAreConsumed)
{
    TPageControl* pc = form->PageControl1;
    TEdit* focus = form->Edit1;
    pc->SetActivePage(form->TabSheet16); // the last page
    EXPECT_FALSE(Press(focus, Qt::Key_Right, Qt::ControlModifier));
    EXPECT_EQ(pc->ActivePage(), form->TabSheet10);
    EXPECT_FALSE(Press(focus, Qt::Key_Up, Qt::AltModifier));
    EXPECT_EQ(pc->ActivePage(), form->TabSheet16);

    form->DisablePanel(QStringLiteral("Настройки GSM (SIM1)"));
    pc->SetActivePage(form->TabSheet10);
    Press(focus, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(pc->ActivePage(), form->TabSheet2);
    Press(focus, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(pc->ActivePage(), form->TabSheet10);

    // The key change is the user's: the page change handler runs (the tree follows).
    Press(focus, Qt::Key_Right, Qt::AltModifier);
    Settle(80);
    EXPECT_EQ(form->TreeView1->Selected()->Text(), QStringLiteral("Настройки GSM (SIM2)"));

    // Enter with the write button disabled does nothing and is still consumed.
    ASSERT_FALSE(form->Button5->Enabled());
    EXPECT_FALSE(Press(focus, Qt::Key_Return, Qt::ControlModifier));
    EXPECT_TRUE(Press(focus, Qt::Key_Return, Qt::NoModifier));
    EXPECT_TRUE(Press(focus, Qt::Key_Right, Qt::NoModifier));
    EXPECT_EQ(pc->ActivePage(), form->TabSheet2);
    EXPECT_FALSE(Press(focus, Qt::Key_F5, Qt::NoModifier));
}

TEST_F(Navigation, WithdrawnAndOfferedPagesAndTheirNodes)
{
    const QString security = QStringLiteral("Безопасность");
    TTreeNode* node = Node(security);
    form->DisablePanel(security);
    EXPECT_FALSE(form->TabSheet14->Enabled());
    EXPECT_FALSE(form->TabSheet14->TabVisible());
    EXPECT_FALSE(node->Enabled());
    EXPECT_EQ(node->ImageIndex(), 2);
    EXPECT_EQ(node->SelectedIndex(), 2);

    // Opening by caption works whether or not the page is offered, and runs the change handler.
    form->WorkBox->SetChecked(true);
    form->SwitchToPanel(security);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet14);
    EXPECT_FALSE(form->WorkBox->Checked());

    // A text that is no caption changes nothing.
    form->WorkBox->SetChecked(true);
    form->SwitchToPanel(QStringLiteral("Нет такой страницы"));
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet14);
    EXPECT_TRUE(form->WorkBox->Checked());

    // A greyed node opens nothing and does not even expand.
    form->DisablePanel(QStringLiteral("CAN"));
    TTreeNode* can = Node(QStringLiteral("CAN"));
    EXPECT_EQ(can->ImageIndex(), 10);
    form->PageControl1->SetActivePage(form->TabSheet10);
    SelectNode(QStringLiteral("CAN"));
    Settle(80);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet10);
    EXPECT_FALSE(can->Expanded());

    // Offering again restores page and node; a second offer changes nothing.
    form->EnablePanel(security);
    EXPECT_TRUE(form->TabSheet14->Enabled() && form->TabSheet14->TabVisible() && node->Enabled());
    EXPECT_EQ(node->ImageIndex(), 0);
    form->EnablePanel(QStringLiteral("CAN"));
    EXPECT_EQ(can->ImageIndex(), 3);
    EXPECT_EQ(can->ExpandedImageIndex(), 4);

    // Withdrawing a page already withdrawn greys the first enabled node of that text.
    form->DisablePanel(security);
    form->EnablePanel(security); // the page comes back...
    form->TabSheet14->SetEnabled(false);
    form->TabSheet14->SetTabVisible(false);
    form->DisablePanel(security); // ...page left as it is, node greyed
    EXPECT_FALSE(node->Enabled());
    EXPECT_FALSE(form->TabSheet14->TabVisible());
}

TEST_F(Navigation, TreeOpensPagesAfterTheSelectionSettles)
{
    form->PageControl1->SetActivePage(form->TabSheet10);
    SelectNode(QStringLiteral("Настройки сервера"));
    SelectNode(QStringLiteral("ГЛОНАСС"));
    Settle(); // the posted events only: the delay has not run out
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet10); // not yet
    Settle(80);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet9);

    // Group nodes: "Входы" opens "Входы 1-4" above firmware 20 (9999: nothing read yet).
    SelectNode(QStringLiteral("Входы"));
    Settle(80);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet17);
    EXPECT_TRUE(Node(QStringLiteral("Входы"))->Expanded());
    form->FFirmwareNumber = 20;
    form->PageControl1->SetActivePage(form->TabSheet10);
    SelectNode(QStringLiteral("Входы"));
    Settle(80);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet10);
    form->FFirmwareNumber = 50;
    SelectNode(QStringLiteral("1-Wire"));
    Settle(80);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet15);

    // "Контроль" has no page: it only expands.
    form->PageControl1->SetActivePage(form->TabSheet10);
    SelectNode(QStringLiteral("Контроль"));
    Settle(80);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet10);
    EXPECT_TRUE(Node(QStringLiteral("Контроль"))->Expanded());
}

TEST_F(Navigation, LeavingAPageStopsItsCheckExceptBluetoothByTree)
{
    form->SwitchToPanel(QStringLiteral("Bluetooth"));
    form->TimerBLE->SetEnabled(true);
    SelectNode(QStringLiteral("Фотокамеры"));
    Settle(80);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet37);
    EXPECT_TRUE(form->TimerBLE->Enabled()); // the tree leaves the Bluetooth check running

    form->SwitchToPanel(QStringLiteral("Bluetooth"));
    form->TimerBLE->SetEnabled(true);
    form->PageControl1->SelectNextPage(true); // as a tab click
    EXPECT_FALSE(form->TimerBLE->Enabled());
    EXPECT_EQ(form->Button81->Caption(), QStringLiteral("Начать проверку"));

    // The accelerometer and fuel-level checks stop whichever way the page is left.
    form->SwitchToPanel(QStringLiteral("Акселерометр"));
    form->ButtonStartAxelClick(form->ButtonStartAxel);
    ASSERT_TRUE(form->TimerAccel->Enabled());
    form->SwitchToPanel(QStringLiteral("RS485"));
    form->Timer2->SetEnabled(true);
    EXPECT_FALSE(form->TimerAccel->Enabled());
    SelectNode(QStringLiteral("RS485 (2)"));
    Settle(80);
    EXPECT_FALSE(form->Timer2->Enabled());
}

TEST_F(Navigation, CanSetupPagesShareTheirSpeedBoxAndSaveButton)
{
    form->SwitchToPanel(QStringLiteral("Настройка протокола CAN - прочее"));
    EXPECT_EQ(form->CANSPEED->parentWidget(), form->TabSheet30);
    EXPECT_EQ(form->Panel147->parentWidget(), form->TabSheet30);
    EXPECT_EQ(form->ButtonSaveCAN->parentWidget(), form->TabSheet30);
    const QPoint where = form->CANSPEED->pos();
    form->SwitchToPanel(QStringLiteral("Настройка протокола CAN - состояния"));
    EXPECT_EQ(form->CANSPEED->parentWidget(), form->TabSheet30); // not on the states page
    form->SwitchToPanel(QStringLiteral("Настройка протокола CAN - общее"));
    EXPECT_EQ(form->CANSPEED->parentWidget(), form->TabSheet31);
    EXPECT_EQ(form->CANSPEED->pos(), where);
    EXPECT_TRUE(form->CANSPEED->Visible());
    EXPECT_EQ(form->ButtonSaveCAN->parentWidget(), form->TabSheet30);
}

TEST_F(Navigation, MenuItemsAndJumpLinksOpenTheirPages)
{
    TMenuItem* nav = form->NavigationMenu;
    ASSERT_EQ(nav->Count(), 63);
    EXPECT_EQ(nav->Items(8)->Caption(), QStringLiteral("Настройки сервера"));
    nav->Items(8)->Click();
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet3);
    form->N22->Click();
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet11);

    struct Link {
        std::function<void()> click;
        TTabSheet* opens;
    } links[] = {
        {[&] { form->Label426->OnClick(form->Label426); }, form->TabSheet17},
        {[&] { form->Panel223->OnClick(form->Panel223); }, form->TabSheet13},
        {[&] { form->Label422->OnClick(form->Label422); }, form->TabSheet7},
        {[&] { form->Button80->Click(); }, form->TabSheet39},
    };
    for (Link& l : links) {
        form->PageControl1->SetActivePage(form->TabSheet10);
        l.click();
        EXPECT_EQ(form->PageControl1->ActivePage(), l.opens);
    }
}

TEST_F(Navigation, LayoutRules)
{
    // The button row of the database browser.
    const int widths[][2] = {{200, 194}, {269, 263}, {270, 129}, {405, 197}, {406, 130}, {541, 175},
                             {542, 130}, {623, 150}, {624, 150}, {900, 150}};
    for (const auto& w : widths)
        EXPECT_EQ(FlowButtonWidth(w[0]), w[1]) << w[0];

    // The log toggle twice gives back the standard page height, not the one before.
    const int standard = form->LabelFix->y();
    EXPECT_EQ(standard, 518);
    form->SetParameterBoxHeight(400);
    Settle();
    form->MemoShow->Click();
    Settle();
    EXPECT_EQ(form->ParameterBox->height(), 1);
    EXPECT_EQ(form->MemoShow->Caption(), QStringLiteral("Свернуть лог"));
    form->MemoShow->Click();
    Settle();
    EXPECT_EQ(form->ParameterBox->height(), standard);
    EXPECT_EQ(form->MemoShow->Caption(), QStringLiteral("Развернуть лог"));

    // Moving the splitter while the tree is hidden shows the tree again.
    form->N17->Click();
    EXPECT_FALSE(form->Panel30->Visible());
    EXPECT_EQ(form->minimumWidth(), 760);
    form->Splitter2Moved(form->Splitter2);
    EXPECT_TRUE(form->Panel30->Visible());
    EXPECT_FALSE(form->HideTree->Checked());
    EXPECT_FALSE(form->N17->Checked());
    Settle();
    EXPECT_EQ(form->minimumWidth(), form->Splitter2->sizes().value(0) + 759);
}
