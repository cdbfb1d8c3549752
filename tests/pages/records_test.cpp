// The data grouping page and its record options, and the IRMA door matrix.
// Changes are made as the user makes them (a box ticked, a list's change
// event, a button's click), so the handlers' chains run for real.
#include "common/window_fixture.h"
#include "core/frame/gpsconfform.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/spin.h"
#include "vcl/stdctrls.h"

#include <algorithm>

namespace {

class RecordPages : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form->show();
        // Run with a sender, as from the real control: the record-kind lists follow a language
        // switch that carries one.
        form->LanguageBoxChange(form.get());
    }

    // The kind numbers of a list, in its order.
    static std::vector<int> Kinds(TListBox* list)
    {
        std::vector<int> kinds;
        // An item such as " 1 Analog records" is trimmed and cut at the first space, giving 1.
        // Without the trim, the padding of one-digit numbers would leave an empty first part and
        // the kind would read as 0.
        for (int i = 0; i < list->Items().Count(); ++i)
            kinds.push_back(list->Items()[i].trimmed().section(QLatin1Char(' '), 0, 0).toInt());
        return kinds;
    }

    // Leaves exactly the given kinds selected, whatever was selected before. A kind that is not in
    // the list selects nothing and raises no error, so a mistake shows only in the lists compared
    // afterwards.
    static void Select(TListBox* list, std::initializer_list<int> kinds)
    {
        for (int i = 0; i < list->Items().Count(); ++i)
            list->SetSelected(i, false);
        for (int kind : kinds)
            for (int i = 0; i < list->Items().Count(); ++i)
                if (list->Items()[i].trimmed().section(QLatin1Char(' '), 0, 0).toInt() == kind)
                    list->SetSelected(i, true);
    }

    QString Count() const { return form->NumberSelected->Caption(); }

    // The door number is appended to the prefix: "ComboBoxFA" and 2 name the input list
    // ComboBoxFA2, "ComboBoxFAi" and 2 the state list ComboBoxFAi2.
    TComboBox* Box(const char* prefix, int door) const
    {
        return form->FindControl<TComboBox>(QLatin1String(prefix) + QString::number(door));
    }
    TButton* DoorButton(int door) const { return form->FindControl<TButton>(QStringLiteral("ButtonFA%1").arg(door)); }

    // Chooses a door's input as the user does: the choice, then its change event.
    void ChooseInput(int door, int item) const
    {
        Box("ComboBoxFA", door)->SetItemIndex(item);
        // Called after the index is set, so the handler sees the new choice.
        Box("ComboBoxFA", door)->OnChange(Box("ComboBoxFA", door));
    }

    QStringList States(int door) const { return Box("ComboBoxFAi", door)->Items().ToStringList(); }
};

// Kept in ascending order, because the lists are compared with it item by item. The numbers have
// gaps; 12, for one, is not offered, and a test below relies on that.
const std::vector<int> AllKinds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 36, 38, 39, 40, 42, 43, 45, 57, 58, 59, 61, 62, 63};

TEST_F(RecordPages, KindsMoveBetweenTheListsKeepingThemSortedAndCounted)
{
    EXPECT_EQ(Kinds(form->ListBox1), AllKinds);
    EXPECT_TRUE(form->ListBox2->Items().ToStringList().isEmpty());
    // The count shows "-" until kinds are first moved; after a clear it shows "0" instead.
    EXPECT_EQ(Count(), "-");

    // Named in falling order on purpose: they must still arrive as 2, 36.
    Select(form->ListBox1, {36, 2});
    form->RecordsRight->Click();
    EXPECT_EQ(Kinds(form->ListBox2), (std::vector<int>{2, 36}));
    EXPECT_EQ(Count(), "2");

    // A double click moves the selection as the buttons do, in both directions.
    Select(form->ListBox1, {63, 1, 9});
    form->ListBox1->OnDblClick(form->ListBox1);
    EXPECT_EQ(Kinds(form->ListBox2), (std::vector<int>{1, 2, 9, 36, 63}));
    Select(form->ListBox2, {9, 36});
    form->ListBox2->OnDblClick(form->ListBox2);
    EXPECT_EQ(Kinds(form->ListBox2), (std::vector<int>{1, 2, 63}));
    Select(form->ListBox2, {63});
    form->RecordsLeft->Click();
    EXPECT_EQ(Kinds(form->ListBox2), (std::vector<int>{1, 2}));
    EXPECT_EQ(Count(), "2");

    // Every kind is in exactly one list, and both stay sorted.
    std::vector<int> both = Kinds(form->ListBox1);
    const std::vector<int> chosen = Kinds(form->ListBox2);
    EXPECT_TRUE(std::is_sorted(both.begin(), both.end()));
    both.insert(both.end(), chosen.begin(), chosen.end());
    std::sort(both.begin(), both.end());
    // Joined and sorted, the two lists must give the full set again; a kind lost in a move or
    // present in both lists would make them differ.
    EXPECT_EQ(both, AllKinds);

    form->RecordsClean->Click();
    EXPECT_EQ(Kinds(form->ListBox1), AllKinds);
    EXPECT_EQ(Count(), "0");
    // Clearing an already empty choice must change nothing, and the count must not fall back to
    // "-".
    form->RecordsClean->Click();
    EXPECT_EQ(Count(), "0");
}

TEST_F(RecordPages, ADropIsTakenOnlyFromTheOtherList)
{
    TListBox* left = form->ListBox1;
    TListBox* right = form->ListBox2;
    struct Case {
        TListBox* target;
        QObject* source;
        bool accept;
    } cases[] = {
        {right, left, true}, {left, right, true}, {left, left, false}, {right, right, false},
        {right, form->RecordsRight, false}, {left, nullptr, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a handler that leaves the flag
        // untouched fails in every case.
        bool accept = !c.accept;
        c.target->OnDragOver(c.target, c.source, 5, 5, accept);
        EXPECT_EQ(accept, c.accept) << c.target->objectName().toStdString();
    }

    Select(left, {4, 5});
    right->OnDragDrop(right, left, 5, 5);
    EXPECT_EQ(Kinds(right), (std::vector<int>{4, 5}));
    // Dropped onto the list they came from, the selected items stay where they are.
    Select(right, {4, 5});
    right->OnDragDrop(right, right, 5, 5);
    EXPECT_EQ(Kinds(right), (std::vector<int>{4, 5}));
    // The way back to the left list must restore the full sorted set.
    left->OnDragDrop(left, right, 5, 5);
    EXPECT_TRUE(Kinds(right).empty());
    EXPECT_EQ(Kinds(left), AllKinds);
}

TEST_F(RecordPages, TheTransNavigationOptionChoosesItsFourKinds)
{
    // Kind 10 is chosen beforehand, so the option has only 1, 8 and 42 left to add; a count of 4
    // shows that 10 was not added twice.
    Select(form->ListBox1, {10});
    form->RecordsRight->Click();
    form->CheckBoxTN1->SetChecked(true);
    EXPECT_EQ(Kinds(form->ListBox2), (std::vector<int>{1, 8, 10, 42}));
    EXPECT_EQ(Count(), "4");
    // The option also ticks the wide record format box and its own twin on the other view.
    EXPECT_TRUE(form->WideWrite->Checked());
    EXPECT_TRUE(form->CheckBoxTN->Checked());

    // Unticking moves nothing back.
    form->CheckBoxTN1->SetChecked(false);
    EXPECT_FALSE(form->CheckBoxTN->Checked());
    EXPECT_EQ(Kinds(form->ListBox2), (std::vector<int>{1, 8, 10, 42}));

    // The simple view's box does the same through its twin; a click of
    // DISTANCE brings back a kind taken out while the option is on.
    form->RecordsClean->Click();
    // Unticked by hand, so that the check below proves the twin's handler ticks it anew and does
    // not just find it left over.
    form->WideWrite->SetChecked(false);
    form->CheckBoxTN->SetChecked(true);
    EXPECT_TRUE(form->CheckBoxTN1->Checked());
    EXPECT_TRUE(form->WideWrite->Checked());
    EXPECT_EQ(Kinds(form->ListBox2), (std::vector<int>{1, 8, 10, 42}));
    Select(form->ListBox2, {8});
    // Kind 8 goes back to the left list while the option stays ticked; the tick of DISTANCE must
    // then fetch it again.
    form->RecordsLeft->Click();
    form->WideWrite->SetChecked(false);
    form->DISTANCE->SetChecked(true);
    EXPECT_EQ(Kinds(form->ListBox2), (std::vector<int>{1, 8, 10, 42}));
    EXPECT_TRUE(form->WideWrite->Checked());

    // A kind that is not offered, or already chosen, is left alone.
    form->MoveRecordKind(12);
    form->MoveRecordKind(10);
    EXPECT_EQ(Kinds(form->ListBox2), (std::vector<int>{1, 8, 10, 42}));
}

TEST_F(RecordPages, KindNumbersDoNotChangeWithTheLanguage)
{
    form->English1Click(form.get());
    EXPECT_EQ(form->ListBox1->Items()[0].toStdString(), " 1 Analog records");
    EXPECT_EQ(Kinds(form->ListBox1), AllKinds);
    form->CheckBoxTN1->SetChecked(true);
    // The whole texts are compared, including the space before one-digit numbers that lines them
    // up with the two-digit ones.
    EXPECT_EQ(form->ListBox2->Items().ToStringList().join(QLatin1Char('|')).toStdString(),
              " 1 Analog records| 8 LLS 1-4 records|10 CAN records|42 Passenger traffic (via RS485)");
}

TEST_F(RecordPages, FullOnlineIsKeptOnlyWhenTheQuestionIsAnsweredYes)
{
    struct Case {
        int language;
        int answer;
        bool kept;
        const char* firstLine;
    } cases[] = {
        {0, IDYES, true, "Включение режима \"Полный онлайн\" значительно увеличивает передаваемый прибором GPRS траффик!"},
        {0, IDNO, false, "Включение режима \"Полный онлайн\" значительно увеличивает передаваемый прибором GPRS траффик!"},
        {1, IDNO, false, "\"Full online\" mode significantly increases GPRS traffic."},
    };
    for (const Case& c : cases) {
        c.language == 0 ? form->N5Click(nullptr) : form->English1Click(nullptr);
        // Starts unticked, so that the tick below is a real change and runs the handler.
        form->FullOnline->SetChecked(false);
        // The calls pile up over the cases, so each case compares with the count it began with.
        const int asked = dialogs->Count(TDialogCall::Message);
        // The answer has to be ready before the box is ticked, because the question is asked while
        // SetChecked runs.
        dialogs->MessageAnswers = {c.answer};
        form->FullOnline->SetChecked(true);
        EXPECT_EQ(form->FullOnline->Checked(), c.kept);
        ASSERT_EQ(dialogs->Count(TDialogCall::Message), asked + 1);
        const TDialogCall* call = dialogs->Last(TDialogCall::Message);
        EXPECT_EQ(call->caption, "ZD.Paramix");
        EXPECT_EQ(call->flags, MB_YESNO | MB_ICONWARNING);
        // Only the first line of the message is compared; the lines after it are free to differ.
        EXPECT_EQ(call->text.split(QStringLiteral("\r\n")).value(0), QString::fromUtf8(c.firstLine));
        // Unticking asks nothing.
        form->FullOnline->SetChecked(false);
        EXPECT_EQ(dialogs->Count(TDialogCall::Message), asked + 1);
    }
}

TEST_F(RecordPages, StopDetectionFollowsTheInputAndBack)
{
    // Any item but 0 ticks the event box and item 0 unticks it; the chosen item itself must
    // survive the handlers that call each other.
    struct Case {
        int item;
        bool ticked;
        int itemAfter;
    } cases[] = {{3, true, 3}, {0, false, 0}, {8, true, 8}, {1, true, 1}};
    for (const Case& c : cases) {
        form->StopDetectBox->SetItemIndex(c.item);
        form->StopDetectBox->OnChange(form->StopDetectBox);
        EXPECT_EQ(form->StopDetectEvent->Checked(), c.ticked) << c.item;
        EXPECT_EQ(form->StopDetectBox->ItemIndex(), c.itemAfter) << c.item;
    }
    // A text that is no item chooses "0 - нет" and leaves the box as it was.
    form->StopDetectBox->SetText(QStringLiteral("12"));
    form->StopDetectBox->OnChange(form->StopDetectBox);
    EXPECT_EQ(form->StopDetectBox->ItemIndex(), 0);
    // Still ticked from the last case, item 1: the unknown text resets the list but not the box.
    EXPECT_TRUE(form->StopDetectEvent->Checked());
    // Unticking chooses no input; ticking again chooses none either.
    form->StopDetectBox->SetItemIndex(3);
    // The index was set without its change event and the box is still ticked, so this is a real
    // change, and the list must drop from 3 to 0.
    form->StopDetectEvent->SetChecked(false);
    EXPECT_EQ(form->StopDetectBox->ItemIndex(), 0);
    form->StopDetectEvent->SetChecked(true);
    EXPECT_EQ(form->StopDetectBox->ItemIndex(), 0);
}

TEST_F(RecordPages, TheStopMultiplierIsOneValueOnTwoPages)
{
    // Each field is changed once, to a different value, so the copy is proved in both directions,
    // zero included.
    form->StopSendMult->SetValue(7);
    EXPECT_EQ(form->StopSendMult1->Value(), 7);
    form->StopSendMult1->SetValue(0);
    EXPECT_EQ(form->StopSendMult->Value(), 0);
    // The level multiplier has no twin; its change copies the send multiplier.
    form->StopLLSMult->SetValue(9);
    // The 9 must reach neither field of the send multiplier; both keep the 0 set above.
    EXPECT_EQ(form->StopSendMult->Value(), 0);
    EXPECT_EQ(form->StopSendMult1->Value(), 0);
}

TEST_F(RecordPages, DoorStateTextsFollowTheInputGroup)
{
    // The state texts depend on the group the input belongs to: items 1 and 3 give the pair that
    // starts with the contact to minus, items 4, 5 and 6 the pair that ends with the contact to
    // plus.
    ChooseInput(2, 5);
    EXPECT_EQ(DoorButton(2)->ImageIndex(), 5);
    EXPECT_EQ(States(2), QStringList({"Разомкнут или -", "Замкнут на +"}));
    // The second state is chosen before the input changes, to show that refilling the list with
    // other texts keeps the index at 1.
    Box("ComboBoxFAi", 2)->SetItemIndex(1);
    ChooseInput(2, 1);
    EXPECT_EQ(States(2), QStringList({"Замкнут на -", "Разомкнут или +"}));
    EXPECT_EQ(Box("ComboBoxFAi", 2)->ItemIndex(), 1);
    EXPECT_TRUE(Box("ComboBoxFAi", 2)->Enabled());

    form->English1Click(nullptr);
    // Items 3 and 4 lie on either side of the border between the two groups.
    ChooseInput(3, 3);
    EXPECT_EQ(States(3), QStringList({"Connected to -", "Open or +"}));
    ChooseInput(3, 4);
    EXPECT_EQ(States(3), QStringList({"Open or -", "Connected to +"}));
    // The language switch brings every door's texts into the new language.
    form->N5Click(nullptr);
    // Door 3 was left on input 4 and door 2 on input 1, so each must get back the pair of its own
    // group, not one common pair.
    EXPECT_EQ(States(3), QStringList({"Разомкнут или -", "Замкнут на +"}));
    EXPECT_EQ(States(2), QStringList({"Замкнут на -", "Разомкнут или +"}));

    // A typed text that is no item changes no state text.
    Box("ComboBoxFA", 3)->SetText(QStringLiteral("вход 9"));
    Box("ComboBoxFA", 3)->OnChange(Box("ComboBoxFA", 3));
    EXPECT_EQ(States(3), QStringList({"Разомкнут или -", "Замкнут на +"}));
}

TEST_F(RecordPages, ADoorButtonOpensThePageOfItsInput)
{
    struct Case {
        int input;
        const char* page;
    } cases[] = {{3, "TabSheet17"}, {4, "TabSheet13"}, {0, "TabSheet17"}, {7, "TabSheet13"}};
    for (const Case& c : cases) {
        ChooseInput(1, c.input);
        DoorButton(1)->Click();
        EXPECT_EQ(form->PageControl1->ActivePage()->objectName(), c.page) << c.input;
    }
}

TEST_F(RecordPages, OnFirmwareWithTheMovingItemADoorNeedsNoState)
{
    form->SetFirmwareNumber(1218);
    // Setting the number is followed by this handler, which brings the lists in line with it; the
    // item with index 8 is chosen only once the list is known to have nine.
    form->UpdateVersionPanelsClick(nullptr);
    ASSERT_EQ(Box("ComboBoxFA", 4)->Items().Count(), 9);
    ChooseInput(4, 8);
    EXPECT_FALSE(Box("ComboBoxFAi", 4)->Visible());
    EXPECT_FALSE(DoorButton(4)->Visible());
    EXPECT_FALSE(form->FindControl<TLabel>(QStringLiteral("Label381"))->Visible());
    // An ordinary input must undo the hiding and fill in the state texts of its group.
    ChooseInput(4, 6);
    EXPECT_TRUE(Box("ComboBoxFAi", 4)->Visible());
    EXPECT_TRUE(DoorButton(4)->Visible());
    EXPECT_TRUE(form->FindControl<TLabel>(QStringLiteral("Label381"))->Visible());
    EXPECT_EQ(States(4), QStringList({"Разомкнут или -", "Замкнут на +"}));
}

TEST_F(RecordPages, TheRs485IrmaSystemHidesWhatCannotShareItsLine)
{
    // Ticked before its group is hidden, so the last check can show that hiding keeps the setting.
    form->FindControl<TCheckBox>(QStringLiteral("LLS3"))->SetChecked(true);
    form->CheckBoxIRMA->SetChecked(true);
    for (QWidget* group : {static_cast<QWidget*>(form->GroupBox12), static_cast<QWidget*>(form->GroupBox13),
                           static_cast<QWidget*>(form->GroupBox7)})
        EXPECT_FALSE(VclOwnVisible(group)) << group->objectName().toStdString();
    form->CheckBoxIRMA->SetChecked(false);
    for (QWidget* group : {static_cast<QWidget*>(form->GroupBox12), static_cast<QWidget*>(form->GroupBox13),
                           static_cast<QWidget*>(form->GroupBox7)})
        EXPECT_TRUE(VclOwnVisible(group)) << group->objectName().toStdString();
    EXPECT_TRUE(form->FindControl<TCheckBox>(QStringLiteral("LLS3"))->Checked());
}

TEST_F(RecordPages, ThePollingPeriodIsOneValueOnTwoPages)
{
    form->PeriodWritePP1->SetText(QStringLiteral("15"));
    EXPECT_EQ(form->PeriodWritePP->Text(), "15");
    // A different value for the way back, so that the check cannot pass on what the first copy
    // left.
    form->PeriodWritePP->SetText(QStringLiteral("120"));
    EXPECT_EQ(form->PeriodWritePP1->Text(), "120");
}

TEST_F(RecordPages, TheIrmaModeBoxLiesOnTheCoverOfItsPage)
{
    EXPECT_EQ(form->CanIrmaCheck->parentWidget(), form->PanelCANIRMA);
    EXPECT_EQ(form->PanelCANIRMA->parentWidget(), form->TabSheet33);
    form->PageControl1->setCurrentWidget(form->TabSheet33);
    // The geometry is compared only after the page was opened and the window has settled. The
    // panel's geometry is in its sheet's coordinates, so equality with the sheet's rect means that
    // it covers the page from corner to corner.
    Settle();
    EXPECT_EQ(form->PanelCANIRMA->geometry(), form->TabSheet33->rect());
}

} // namespace
