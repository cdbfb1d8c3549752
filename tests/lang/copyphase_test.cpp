// The compiled-in duplicate-control copy phase on sample windows that hold the
// controls of the steps under test.
#include "lang/captionapplier_form.h"
#include "sample_form.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

namespace {

// Applies sections of the copy phase to a sample window and records the handlers they call. Google
// Test builds a new fixture for every test, so the controls, the recorded calls and voa start
// afresh each time.
class CopyPhase : public ::testing::Test {
protected:
    void SetUp() override
    {
        target.root = f.window.get();
        target.sender = f.window.get();
        // Handler names are recorded in call order instead of being run, and the sender passed
        // along must be the one set in the target.
        target.call = [this](const QString& name, QObject* sender) {
            EXPECT_EQ(sender, target.sender);
            calls << name;
            // The caption is taken at the moment of the call, because a check after the run could
            // not tell whether the copy came before or after the handler. Tests that don't add the
            // control leave voa null, hence the guard.
            if (name == "EVENT_PLUS7Click" && voa)
                voaAtCall = voa->Caption();
            return true;
        };
    }

    // Language 0 gives the Russian texts and 1 the English ones. An empty section list runs the
    // whole phase.
    QList<CaptionProblem> Run(int language, const QStringList& sections)
    {
        return ApplyCaptionRows(CaptionCatalogue::CopyPhase(), language, target, sections);
    }

    static QStringList Texts(TComboBox* c) { return c->Items().ToStringList(); }

    SampleForm f;
    CaptionTarget target;
    QStringList calls;
    TRadioButton* voa = nullptr;
    QString voaAtCall;
};

TEST_F(CopyPhase, TransportListsAreTranslatedAndCopiedKeepingChoiceAndEnabledState)
{
    // The firmware rules have cut the main and parallel lists to two items and
    // disabled the main one; the second modem's list keeps five.
    auto* main = f.AddCombo("MAINTRANSPORT", {"Недоступно", "Only GPRS"}, 1);
    main->SetEnabled(false);
    auto* parallel = f.AddCombo("PARALLELTRANSPORT", {"p0", "p1"}, 0);
    auto* modem2 = f.AddCombo("MODEM2TRANSPORT", {"m0", "m1", "m2", "m3", "m4"}, 3);

    EXPECT_TRUE(Run(1, {"transport"}).isEmpty());
    EXPECT_EQ(Texts(main), QStringList({"Not avaiable", "Only GPRS"}));
    EXPECT_EQ(Texts(parallel), QStringList({"Not avaiable", "Only GPRS"}));
    // Only the first two items are replaced. The list is neither cut to the length of the others
    // nor are its items 2 to 4 touched.
    EXPECT_EQ(Texts(modem2), QStringList({"Not avaiable", "Only GPRS", "m2", "m3", "m4"}));
    EXPECT_FALSE(main->Enabled());
    EXPECT_TRUE(parallel->Enabled());
    EXPECT_EQ(main->ItemIndex(), 1);
    EXPECT_EQ(parallel->ItemIndex(), 0);
    EXPECT_EQ(modem2->ItemIndex(), 3);

    // After the English run no list in the window holds the Russian text any more, so going back
    // works only if the rows supply it themselves.
    EXPECT_TRUE(Run(0, {"transport"}).isEmpty());
    EXPECT_EQ(Texts(modem2), QStringList({"Недоступно", "Only GPRS", "m2", "m3", "m4"}));
}

TEST_F(CopyPhase, DuplicateListsFollowTheirSourcesInBothLanguages)
{
    // Thirteen points are more than the nine items of the stop and alarm lists below, so the test
    // also shows what happens when a source is longer than its target.
    const QStringList points = SampleForm::Numbered("точка ", 13);
    f.AddCombo("WriteMethod1", {"По времени", "По расстоянию"});
    auto* writeMethod = f.AddCombo("WriteMethod", {"w0", "w1"}, 1);
    writeMethod->SetEnabled(false);
    f.AddCombo("InputBox1", {"Разомкнут или -", "Замкнут на +"});
    f.AddCombo("InputBox5", {"Разомкнут или +", "Замкнут на -"});
    // These lists start with placeholder items, so any text from InputBox1 or InputBox5 found in
    // them later must have been copied. Lists 2 to 4 follow the first source and 6 to 8 the
    // second; the last of each group is checked.
    for (const char* n : {"InputBox2", "InputBox3", "InputBox4", "InputBox6", "InputBox7", "InputBox8"})
        f.AddCombo(n, {"i0", "i1"});
    f.AddCombo("DPointset1", points);
    for (const char* n : {"DPointset2", "DPointset3", "DPointclr1", "DPointclr2", "DPointclr3"})
        f.AddCombo(n, SampleForm::Numbered("d", 13), 4);
    auto* stopDetect = f.AddCombo("StopDetectBox", SampleForm::Numbered("s", 9), 2);
    auto* alarmIn = f.AddCombo("ALARMIN", SampleForm::Numbered("a", 9));
    f.AddCombo("NOSMSLEVEL", {"Низкий", "Высокий"});
    auto* stopInput = f.AddCombo("StopInputComboBox", {"x", "y"});
    auto* alarmState = f.AddCombo("ALARMSTATE", {"x", "y"});

    EXPECT_TRUE(Run(0, {"duplicate-lists"}).isEmpty());
    EXPECT_EQ(Texts(writeMethod), QStringList({"По времени", "По расстоянию"}));
    EXPECT_FALSE(writeMethod->Enabled());
    EXPECT_EQ(writeMethod->ItemIndex(), 1);
    EXPECT_EQ(Texts(f.window->findChild<TComboBox*>("InputBox4")), QStringList({"Разомкнут или -", "Замкнут на +"}));
    EXPECT_EQ(Texts(f.window->findChild<TComboBox*>("InputBox8")), QStringList({"Разомкнут или +", "Замкнут на -"}));
    EXPECT_EQ(Texts(f.window->findChild<TComboBox*>("DPointclr3")), points);
    EXPECT_EQ(stopDetect->Items()[0], "0 - нет");
    // Item 0 has a text of its own, and items 1 to 8 take the source items with the same index.
    // The comparison covers everything after item 0, so it also proves that the list stays at nine
    // items and doesn't grow to thirteen.
    EXPECT_EQ(Texts(stopDetect).mid(1), points.mid(1, 8));
    EXPECT_EQ(stopDetect->ItemIndex(), 2);
    EXPECT_EQ(alarmIn->Items()[0], "0 - нет");
    EXPECT_EQ(Texts(stopInput), QStringList({"Низкий", "Высокий"}));
    EXPECT_EQ(Texts(alarmState), QStringList({"Низкий", "Высокий"}));

    EXPECT_TRUE(Run(1, {"duplicate-lists"}).isEmpty());
    EXPECT_EQ(stopDetect->Items()[0], "0 - none");
    EXPECT_EQ(alarmIn->Items()[0], "0 - none");
    // Only item 0 changes with the language here. The other items repeat whatever the source list
    // holds, which is still Russian because this section leaves the source as it is.
    EXPECT_EQ(stopDetect->Items()[8], points[8]);
}

TEST_F(CopyPhase, IridiumReportListsGrowToTheSourceOnceAndKeepTheirTicks)
{
    const QStringList periods = SampleForm::Numbered("период ", 17);
    f.AddCheckList("IRIDTransferPeriod", periods);
    auto* parking = f.AddCheckList("IRIDParking", SampleForm::Numbered("p", 6));
    // Ticks are set on the first and last of the six original items, the places where a list
    // rebuilt while growing would most easily lose them.
    parking->SetChecked(0, true);
    parking->SetChecked(5, true);
    for (const char* n : {"IRIDFixTimeReport", "IRIDControlPoints", "IRIDInputsTrigger"})
        f.AddCheckList(n, SampleForm::Numbered("r", 12));

    EXPECT_TRUE(Run(0, {"iridium-reports"}).isEmpty());
    // The second run finds the list already at 17 items and must not append the missing ones
    // again.
    EXPECT_TRUE(Run(0, {"iridium-reports"}).isEmpty());
    EXPECT_EQ(parking->Items().ToStringList(), periods);
    EXPECT_TRUE(parking->Checked(0));
    EXPECT_TRUE(parking->Checked(5));
    // Items 6 to 16 are added by the run and start unticked; the first and last of them are
    // checked.
    EXPECT_FALSE(parking->Checked(6));
    EXPECT_FALSE(parking->Checked(16));
    EXPECT_EQ(f.window->findChild<TCheckListBox*>("IRIDInputsTrigger")->Items().ToStringList(), periods);
}

TEST_F(CopyPhase, CardReaderItemOnlyWhenTheListHoldsIt)
{
    auto* modes = f.AddRadioGroup("RS232MODE", SampleForm::Numbered("m", 6), 5);
    // With six items the highest index is 5, so there is no item 6 to translate. The row is
    // skipped without a problem being reported and without adding an item.
    EXPECT_TRUE(Run(1, {"card-reader"}).isEmpty());
    EXPECT_EQ(modes->ItemList(), SampleForm::Numbered("m", 6));

    // A seventh item gets index 6, which is the one the row looks for. The selection stays on 5
    // while its neighbour's text changes.
    modes->Items().Add("6 - Считыватель магнитных карт");
    EXPECT_TRUE(Run(1, {"card-reader"}).isEmpty());
    EXPECT_EQ(modes->Items()[6], "6 - Magnetic Card Reader");
    EXPECT_EQ(modes->ItemIndex(), 5);
}

// The whole copy phase on a window that holds only some of its controls: the
// rest are reported, the rows that can run do, handlers run in their place.
TEST_F(CopyPhase, WholePhaseRunsCopiesDictionaryAndHandlersInOrder)
{
    f.Add<TRadioButton>("RadioButton1")->SetCaption("Аналоговый");
    voa = f.Add<TRadioButton>("VOA");
    f.Add<TButton>("Button17")->SetCaption("Начать проверку");
    // The question marks stand for captions that must be overwritten, so a row that silently did
    // nothing would leave one visible.
    f.Add<TButton>("Button20")->SetCaption("?");
    f.Add<TButton>("Button81")->SetCaption("Остановить проверку");
    f.Add<TButton>("Button48");
    f.Add<TImage>("Image26");
    f.AddCombo("InputBox5", {"Разомкнут или +", "Замкнут на -"});
    f.Add<TCheckBox>("EVENT_PLUS5");
    f.Add<TCheckBox>("EVENT_MINUS5");
    f.Add<TCheckBox>("CheckUpdate")->SetCaption("Проверять обновления");
    TMenuItem* help = f.AddMenuItem(nullptr, "Help1", "Справка");
    TMenuItem* n7 = f.AddMenuItem(help, "N7", "?");
    f.Add<TButton>("ChangeDefaultPassword1")->SetCaption("Сменить пароль");
    for (const char* n : {"ChangeDefaultPassword2", "ChangeDefaultPassword3"})
        f.Add<TButton>(n);
    TMenuItem* n4 = f.AddMenuItem(help, "ChangeDefaultPassword4", "?");
    // Most controls of the phase are absent from this window, so warnings of this logging category
    // are switched off for the run. Filter rules apply to the whole process, which is why they are
    // replaced again straight after it.
    const QByteArray rules = "zd.lang.warning=false";
    QLoggingCategory::setFilterRules(QString::fromLatin1(rules));

    const QList<CaptionProblem> problems = Run(1, {});
    QLoggingCategory::setFilterRules(QString());
    // Missing controls are expected here, but a problem of any other kind fails the test and
    // prints its text.
    for (const CaptionProblem& p : problems)
        EXPECT_TRUE(p.message.startsWith("no such control") || p.message.startsWith("no such source control"))
            << p.ToString().toStdString();

    EXPECT_EQ(voaAtCall, "Аналоговый");  // the mode label handler sees the copied caption
    QStringList expectedCalls = {"EVENT_PLUS7Click"};
    // The list is compared as a whole, so the eight change handlers must each run once, in
    // ascending order and after EVENT_PLUS7Click.
    for (int i = 1; i <= 8; ++i)
        expectedCalls << QString("ComboBoxFA%1Change").arg(i);
    EXPECT_EQ(calls, expectedCalls);
    EXPECT_EQ(f.window->findChild<TButton*>("Button17")->Caption(), "Start");
    EXPECT_EQ(f.window->findChild<TButton*>("Button20")->Caption(), "Start");
    EXPECT_EQ(f.window->findChild<TButton*>("Button81")->Caption(), "Stop");
    EXPECT_EQ(f.window->findChild<TButton*>("Button48")->Caption(), "WiFi control");
    EXPECT_EQ(f.window->findChild<TImage*>("Image26")->Hint(), "WiFi settings");
    // The two captions come from InputBox5 crosswise: the plus box takes item 1 and the minus box
    // item 0. They stay Russian in the English run because the source list does.
    EXPECT_EQ(f.window->findChild<TCheckBox*>("EVENT_PLUS5")->Caption(), "Замкнут на -");
    EXPECT_EQ(f.window->findChild<TCheckBox*>("EVENT_MINUS5")->Caption(), "Разомкнут или +");
    EXPECT_EQ(n7->Caption(), "Проверять обновления");
    EXPECT_EQ(n4->Caption(), "Сменить пароль");
    EXPECT_EQ(f.window->findChild<TButton*>("ChangeDefaultPassword3")->Caption(), "Сменить пароль");

    // A second run changes nothing.
    QLoggingCategory::setFilterRules(QString::fromLatin1(rules));
    // The problems are the same missing controls as before and are not checked again. What matters
    // is that captions already copied or translated, such as "Start", are left as they are when
    // they pass through the rows once more.
    Run(1, {});
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(f.window->findChild<TButton*>("Button20")->Caption(), "Start");
    EXPECT_EQ(voa->Caption(), "Аналоговый");
}

}  // namespace
