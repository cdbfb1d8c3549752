// Program options in all their views, and the page presets.
#include "core/frame/gpsconfform.h"
#include "frame_fixture.h"

namespace {

// Gives each test a shown form that started from the quiet settings. Several controls show the
// same option, and the tests change one of these views and read the others.
class Options : public FrameTest {
protected:
    void SetUp() override
    {
        // The settings must be on disk before the form is made, because it takes its options from
        // them while it starts.
        FrameTest::SetUp();
        WriteQuietSettings();
        form = std::make_unique<TGpsConfForm>();
        form->show();
    }
    // Resetting an empty pointer does nothing, so a test may drop the form itself, as the
    // stored-protection test does.
    void TearDown() override { form.reset(); }
    std::unique_ptr<TGpsConfForm> form;
};

} // namespace

TEST_F(Options, ViewsOfAnOptionStayAlike)
{
    TGpsConfForm& f = *form;
    f.UnReadBox->SetChecked(true);
    EXPECT_TRUE(f.UnReadBox1->Checked() && f.N14->Checked());
    // A click toggles, so after the box was set to true this one turns all three views off; the
    // change has now travelled in both directions.
    f.N14->Click();
    EXPECT_FALSE(f.UnReadBox->Checked() || f.UnReadBox1->Checked() || f.N14->Checked());

    // The starting value is read, not assumed: one click must invert it and a second must bring it
    // back, whatever it was.
    const bool before = f.DeleteRecordsNotAsk->Checked();
    f.N15->Click();
    EXPECT_NE(f.DeleteRecordsNotAsk->Checked(), before);
    EXPECT_EQ(f.N15->Checked(), f.DeleteRecordsNotAsk->Checked());
    f.N15->Click();
    EXPECT_EQ(f.DeleteRecordsNotAsk->Checked(), before);
    EXPECT_EQ(f.N15->Checked(), before);

    f.zdb2->Click(); // the hidden twin follows the page box
    EXPECT_TRUE(f.NotAsk1->Checked() && f.NotAsk->Checked() && f.zdb2->Checked());

    // The option has to start on. From off, the click below would switch it on and every later
    // check would fail for the wrong reason.
    ASSERT_TRUE(f.ChangeDefaultPassword4->Checked());
    f.ChangeDefaultPassword4->Click();
    EXPECT_FALSE(f.ChangeDefaultPassword4->Checked());
    EXPECT_FALSE(f.ChangeDefaultPassword1->Checked() || f.ChangeDefaultPassword2->Checked() ||
                 f.ChangeDefaultPassword3->Checked());
    // Driven from another member this time, so the group is seen to follow both its fourth and its
    // second view.
    f.ChangeDefaultPassword2->SetChecked(true);
    EXPECT_TRUE(f.ChangeDefaultPassword1->Checked() && f.ChangeDefaultPassword3->Checked() &&
                f.ChangeDefaultPassword4->Checked());

    // Items with a mark of their own give it to their box.
    f.N7->Click();
    EXPECT_EQ(f.CheckUpdate->Checked(), f.N7->Checked());
    // One click must end in checked, which relies on the quiet settings having left this option
    // off.
    f.AutoCheckUpdates->Click();
    EXPECT_TRUE(f.AutoCheckUpdates->Checked() && f.AutoCheckUpdatesCheckbox->Checked());
    f.AutoCheckUpdatesCheckbox->SetChecked(false);
    EXPECT_FALSE(f.AutoCheckUpdates->Checked());
}

TEST_F(Options, SwitchingAutoProtectionOffIsConfirmed)
{
    TGpsConfForm& f = *form;
    ASSERT_TRUE(f.AutoSecure->Checked());
    // The answer is queued before the click, since the question is asked and answered inside
    // Click().
    dialogs->MessageAnswers << IDNO;
    f.N16->Click();
    // After No all four views must agree on "on" again, including the item that was clicked.
    EXPECT_TRUE(f.AutoSecure->Checked() && f.AutoSecure1->Checked() && f.N16->Checked() && f.CheckBox12->Checked());
    const TDialogCall* question = dialogs->Last(TDialogCall::Message);
    // Last() gives null when no message was shown, so this stops the test before the caption is
    // read through it.
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->caption, QStringLiteral("Защита"));

    dialogs->MessageAnswers << IDYES;
    f.CheckBox12->SetChecked(false); // as a click on the box under the pages
    EXPECT_FALSE(f.AutoSecure->Checked() || f.AutoSecure1->Checked() || f.N16->Checked() || f.CheckBox12->Checked());
    // Taken after both questions, so an equal count later means that switching on added none.
    const int asked = dialogs->Count(TDialogCall::Message);
    f.N16->Click(); // switching on asks nothing
    EXPECT_TRUE(f.AutoSecure->Checked() && f.CheckBox12->Checked());
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), asked);
}

// A stored "off" acts as the user's click: the question is asked, and its
// answer is what the next shut-down stores.
TEST_F(Options, StoredProtectionOffAsksTheQuestionAtStartUp)
{
    // The form from SetUp stores its settings when it shuts down. It has to be gone before the
    // loop writes the file, or it could overwrite the prepared values.
    form.reset();
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        WriteFile(QFileInfo(SettingsFilePath()).fileName(),
                  "[FILE]\r\nLastVornDB=" + QFile::encodeName(ProgramPath("q.zdb")) + "\r\n[MISC]\r\nAutoSecure=0\r\nCheckUpdate=0\r\nAutoCheckUpdates=0\r\n");
        // The second pass must count its own question only, not the one left from the first.
        dialogs->Calls.clear();
        dialogs->DefaultMessageAnswer = answer; // also for the driver box, which only has OK
        // Yes confirms the switch-off, so the stored 0 is kept and every view ends unchecked; No
        // turns the option back on and 1 is stored.
        const bool kept = answer == IDYES;
        {
            TGpsConfForm f;
            f.show();
            // Messages are picked by their caption, so the driver box doesn't count. Each
            // comparison adds 0 or 1.
            int questions = 0;
            for (const TDialogCall& c : dialogs->Calls)
                questions += c.caption == QStringLiteral("Защита");
            EXPECT_EQ(questions, 1);
            EXPECT_EQ(f.AutoSecure->Checked(), !kept);
            EXPECT_TRUE(f.AutoSecure1->Checked() == !kept && f.N16->Checked() == !kept && f.CheckBox12->Checked() == !kept);
        }
        // The inner scope has ended, so the file now holds what the form's shut-down wrote.
        EXPECT_TRUE(FileBytes(SettingsFilePath()).contains(kept ? "AutoSecure=0\r\n" : "AutoSecure=1\r\n"));
    }
}

TEST_F(Options, PagePresets)
{
    TGpsConfForm& f = *form;
    f.Button50->Click();
    // The second preset must overwrite the first: the field goes to 120 here and back to 60 with
    // the next Button50.
    f.Button51->Click();
    EXPECT_EQ(f.SIM2Edit2->Text(), "120");
    EXPECT_EQ(f.SIM2Edit3->Text(), "21600");
    EXPECT_TRUE(f.SIM2ROAMINGMODE->Checked());
    f.Button50->Click();
    EXPECT_EQ(f.SIM2Edit2->Text(), "60");

    int writeMethodChanges = 0;
    // Counts change events, so that the preset can be shown to set the list without running its
    // handler.
    f.WriteMethod->OnChange = [&](TObject*) { ++writeMethodChanges; };
    // Both controls are first put to values the preset must alter, otherwise the checks after the
    // click would prove nothing.
    f.WriteMethod->SetItemIndex(0);
    f.StaticBox->SetChecked(true);
    f.Button110->Click();
    EXPECT_EQ(f.WriteMethod->ItemIndex(), 1);
    EXPECT_FALSE(f.StaticBox->Checked());
    EXPECT_EQ(f.Edit1->Text(), "5");
    EXPECT_EQ(f.ADAPTIVESENS->Text(), "30");
    EXPECT_EQ(writeMethodChanges, 0);
    EXPECT_EQ(f.SIM2Edit2->Text(), "60"); // send periods untouched

    // The link works one way: checking P285 turns the other two on, but clearing it leaves them
    // on.
    f.P285->SetChecked(true);
    EXPECT_TRUE(f.WideWrite->Checked() && f.DISTANCE->Checked());
    f.P285->SetChecked(false);
    EXPECT_TRUE(f.WideWrite->Checked() && f.DISTANCE->Checked());

    f.EnableSim2->SetChecked(false);
    // The casts give the braced list a single element type, which a range-for over controls of
    // different classes needs.
    for (QWidget* w : {static_cast<QWidget*>(f.SIM2Edit21), static_cast<QWidget*>(f.SIM2TelNum_1),
                       static_cast<QWidget*>(f.SIM2PIN1), static_cast<QWidget*>(f.SIM2OperatorList1),
                       static_cast<QWidget*>(f.Label316), static_cast<QWidget*>(f.Label315)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    f.EnableSim2->SetChecked(true);
    EXPECT_TRUE(f.SIM2PIN1->isEnabled());

    // The log switch restarts a running accelerometer check and leaves a stopped one alone.
    f.WriteAccelLog->SetChecked(true);
    EXPECT_FALSE(f.TimerAccel->Enabled());
    f.ButtonStartAxel->Click();
    ASSERT_TRUE(f.TimerAccel->Enabled());
    // The check is running at this point, so the timer must be enabled again after the switch and
    // the button must still offer to stop it.
    f.WriteAccelLog->SetChecked(false);
    EXPECT_TRUE(f.TimerAccel->Enabled());
    EXPECT_EQ(f.ButtonStartAxel->Caption(), QStringLiteral("Остановить проверку"));
}
