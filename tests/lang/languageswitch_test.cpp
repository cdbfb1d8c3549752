// The language switch on the real main window: captions, menus, navigation,
// tree, the choice kept across a restart, and states a switch must not touch.
#include "core/frame/gpsconfform.h"
#include "core/services/programdir.h"
#include "frame/frame_fixture.h"
#include "lang/captioncatalogue.h"
#include "lang/dictionary.h"
#include "lang/language_form.h"

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <map>

namespace {

class LanguageSwitch : public FrameTest {
protected:
    // A shown window with the quiet settings, Language=language in [FORM].
    std::unique_ptr<TGpsConfForm> Start(const QByteArray& language = "0")
    {
        WriteQuietSettings("Language=" + language + "\r\n");
        auto form = std::make_unique<TGpsConfForm>();
        form->show();
        Settle();
        return form;
    }

    static QStringList TopMenus(TGpsConfForm& f)
    {
        QStringList l;
        for (int i = 0; i < f.MainMenu1->Items()->Count(); ++i)
            l << f.MainMenu1->Items()->Items(i)->Caption();
        return l;
    }
};

// Everything a user could have chosen or that other rules enabled or disabled.
QStringList States(QWidget* root)
{
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty())
            continue;
        QString s;
        if (auto* c = qobject_cast<QComboBox*>(w))
            s = QString::number(c->currentIndex()) + '/' + QString::number(c->count());
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            s = b->isChecked() ? "x" : "-";
        else if (auto* l = qobject_cast<QListWidget*>(w))
            s = QString::number(l->currentRow()) + '/' + QString::number(l->count());
        else
            continue;
        out << w->objectName() + '=' + s + (w->isEnabled() ? "" : " disabled");
    }
    return out;
}

TEST_F(LanguageSwitch, EnglishAndBackFollowTheTables)
{
    auto form = Start();
    TGpsConfForm& f = *form;
    const QStringList russianMenus = TopMenus(f);
    auto* kinds = f.findChild<TListBox*>("ListBox1");
    ASSERT_TRUE(kinds);
    if (kinds->Items().Count() == 0)
        kinds->Items().Assign({QStringLiteral("61 Запись давления в шинах"), QStringLiteral("62 MODBUS STRUNA+")});
    kinds->SetItemIndex(0);
    const QStringList russianKinds = kinds->Items().ToStringList();
    EXPECT_EQ(russianMenus, QStringList({"Файл", "Навигация", "Устройство", "Настройки программы", "Язык/Language",
                                         "Справка"}));

    f.English1->Click();
    EXPECT_EQ(f.FLanguage.load(), 1);
    EXPECT_EQ(f.LanguageBox->ItemIndex(), 1);
    EXPECT_TRUE(f.English1->Checked());
    EXPECT_FALSE(f.N5->Checked());
    // Caption rows outside the pages.
    EXPECT_EQ(f.Button5->Caption(), "Setup");
    EXPECT_EQ(f.UnReadBox->Caption(), "Don't read");
    EXPECT_EQ(f.N3->Caption(), "Read configuration");
    EXPECT_EQ(f.N23->Caption(), "Quarmel on the Web");
    EXPECT_EQ(f.AutoCheckUpdates->Caption(), "Automatically download all known release firmware updates");
    // The copy phase carried the menu item's caption to its box.
    EXPECT_EQ(f.AutoCheckUpdatesCheckbox->Caption(), f.AutoCheckUpdates->Caption());
    // Menu items that mirror controls, menus, pages, navigation, tree, help items, log toggle.
    if (f.findChild<QWidget*>("Button11")) {
        EXPECT_EQ(f.N19->Caption(), "Clear fields (in program)");
    }
    EXPECT_EQ(f.N14->Caption(), f.UnReadBox1->Caption());
    EXPECT_EQ(TopMenus(f), QStringList({"File", "Navigation", "Device", "Program configuration", "Язык/Language",
                                        "Help"}));
    EXPECT_EQ(f.TabSheet10->Caption(), "Simple view");
    EXPECT_EQ(f.TabSheet27->Caption(), "CAN J1939"); // no pair: unchanged
    EXPECT_EQ(f.TabSheet51->Caption(), "RPM and high-impedance input");
    ASSERT_EQ(f.MainMenu1->Items()->Items(1), f.NavigationMenu);
    ASSERT_EQ(f.NavigationMenu->Count(), f.PageControl1->PageCount());
    EXPECT_EQ(f.NavigationMenu->Items(0)->Caption(), "Simple view");
    EXPECT_EQ(f.NavigationMenu->Items(62)->Caption(), "About");
    EXPECT_EQ(f.TreeView1->Items().GetFirstNode()->Text(), "Simple view");
    EXPECT_EQ(f.TreeView1->Items().Item(1)->Text(), "Complex view");
    EXPECT_EQ(f.N21->Caption(), "About");
    EXPECT_EQ(f.N22->Caption(), "About device");
    EXPECT_EQ(f.MemoShow->Caption(), "Expand log");
    // Record kinds keep their positions and the chosen one.
    for (int i = 0; i < russianKinds.size(); ++i)
        EXPECT_EQ(kinds->Items().Strings(i), TranslateText(russianKinds.at(i), 1));
    EXPECT_EQ(kinds->ItemIndex(), 0);
    if (russianKinds.contains(QStringLiteral("61 Запись давления в шинах"))) {
        EXPECT_TRUE(kinds->Items().ToStringList().contains("61 Tyre pressure"));
    }

    // A navigation item still opens its page under the English caption.
    f.NavigationMenu->Items(5)->Click();
    EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet4);

    f.N5->Click();
    EXPECT_EQ(f.FLanguage.load(), 0);
    EXPECT_TRUE(f.N5->Checked());
    EXPECT_FALSE(f.English1->Checked());
    EXPECT_EQ(f.Button5->Caption(), QStringLiteral("Установить"));
    if (f.findChild<QWidget*>("Button11")) {
        EXPECT_EQ(f.N19->Caption(), QStringLiteral("Очистить настройки (в программе)"));
    }
    EXPECT_EQ(TopMenus(f), russianMenus);
    EXPECT_EQ(f.TabSheet10->Caption(), QStringLiteral("Простой вид"));
    EXPECT_EQ(f.NavigationMenu->Items(0)->Caption(), QStringLiteral("Простой вид"));
    EXPECT_EQ(f.NavigationMenu->Count(), f.PageControl1->PageCount());
    EXPECT_EQ(f.TreeView1->Items().Item(1)->Text(), QStringLiteral("Расширенный вид"));
    EXPECT_EQ(f.N22->Caption(), QStringLiteral("Об устройстве"));
    EXPECT_EQ(f.MemoShow->Caption(), QStringLiteral("Развернуть лог"));
    EXPECT_EQ(f.MainMenu1->Items()->Count(), 6);
    EXPECT_EQ(kinds->Items().ToStringList(), russianKinds);
}

TEST_F(LanguageSwitch, HiddenPageGetsAHiddenNavigationItem)
{
    auto form = Start();
    // Start-up withdraws the complex-events page after its switch; the next
    // full switch shows that in the navigation menu.
    const int index = form->TabSheet19->PageIndex();
    ASSERT_GE(index, 0);
    form->N5->Click();
    EXPECT_FALSE(form->NavigationMenu->Items(index)->Visible());
    EXPECT_TRUE(form->NavigationMenu->Items(0)->Visible());
}

TEST_F(LanguageSwitch, SwitchWithoutSenderSetsCaptionsOnly)
{
    auto form = Start();
    TGpsConfForm& f = *form;
    TMenuItem* navigation = f.NavigationMenu;
    f.LanguageBox->SetItemIndex(1);
    f.FLanguage = 1;
    f.LanguageBoxChange(nullptr);
    EXPECT_EQ(f.Button5->Caption(), "Setup");
    EXPECT_EQ(f.NavigationMenu, navigation);
    EXPECT_EQ(f.NavigationMenu->Caption(), QStringLiteral("Навигация"));
    EXPECT_EQ(f.TabSheet10->Caption(), QStringLiteral("Простой вид"));
    EXPECT_EQ(f.TreeView1->Items().GetFirstNode()->Text(), QStringLiteral("Простой вид"));
    // The start-up switch copied the Russian hint of Button11; this one leaves it.
    EXPECT_EQ(f.N19->Caption(), QStringLiteral("Очистить настройки (в программе)"));
    EXPECT_EQ(f.Button11->Hint(), QStringLiteral("Clear fields (in program)"));
}

TEST_F(LanguageSwitch, TwoSwitchesLeaveChoicesAndEnabledStatesAlone)
{
    auto form = Start();
    TGpsConfForm& f = *form;
    // Lists that other rules disabled stay disabled; chosen items stay chosen.
    for (QComboBox* c : f.findChildren<QComboBox*>()) {
        if (c == f.LanguageBox)
            continue;
        if (c->count() > 1)
            c->setCurrentIndex(c->count() - 1);
        if (c->objectName().endsWith("TRANSPORT") || c->objectName() == "NOSMSLEVEL" || c->objectName() == "WriteMethod1")
            c->setEnabled(false);
    }
    const QStringList before = States(&f);
    f.English1->Click();
    f.N5->Click();
    EXPECT_EQ(States(&f), before);
}

TEST_F(LanguageSwitch, ChoiceSurvivesRestart)
{
    {
        auto form = Start();
        form->English1->Click();
    }
    EXPECT_TRUE(FileBytes(SettingsFilePath()).contains("Language=1"));
    TGpsConfForm again;
    again.show();
    Settle();
    EXPECT_EQ(again.FLanguage.load(), 1);
    EXPECT_EQ(again.LanguageBox->ItemIndex(), 1);
    EXPECT_TRUE(again.English1->Checked());
    EXPECT_FALSE(again.N5->Checked());
    EXPECT_EQ(again.Button5->Caption(), "Setup");
    EXPECT_EQ(again.NavigationMenu->Caption(), "Navigation");
}

// The record-period labels follow the write method as soon as it changes,
// also when code changes it (a loaded file, a read), not only at a switch.
TEST_F(LanguageSwitch, WriteMethodChangeRenamesRecordPeriodLabelsAtOnce)
{
    auto form = Start("1");
    TGpsConfForm& f = *form;
    auto* label256 = f.findChild<QLabel*>("Label256");
    auto* label17 = f.findChild<QLabel*>("Label17");
    if (!label256 || !label17 || f.WriteMethod->Items().Count() < 2)
        GTEST_SKIP() << "the recording pages are not built yet";
    f.WriteMethod->SetItemIndex(0);
    EXPECT_EQ(label256->text(), "Record period (s)");
    EXPECT_EQ(label17->text(), "Record period (s)");
    f.WriteMethod->SetItemIndex(1);
    EXPECT_EQ(label256->text(), "Record interval (m)");
    EXPECT_EQ(label17->text(), "Record interval (m)");
    // Nothing else is re-applied.
    f.Button5->SetCaption("x");
    f.WriteMethod->SetItemIndex(0);
    EXPECT_EQ(f.Button5->Caption(), "x");
}

// A hand-edited value other than 0 or 1 is kept as the settings file gives it
// (a decision for this case): no caption set runs, the full switch still puts
// pages, tree and menus into English, and a choice in the menu repairs it.
TEST_F(LanguageSwitch, NeitherLanguageRunsNoCaptionSet)
{
    auto form = Start("7");
    TGpsConfForm& f = *form;
    // The box offers no item 7: it shows none, and the language choice is the box's.
    EXPECT_EQ(f.LanguageBox->ItemIndex(), -1);
    EXPECT_EQ(f.FLanguage.load(), -1);
    EXPECT_FALSE(f.N5->Checked() || f.English1->Checked());
    EXPECT_EQ(f.Button5->Caption(), QStringLiteral("Установить"));
    EXPECT_EQ(f.TabSheet10->Caption(), "Simple view");
    EXPECT_EQ(f.NavigationMenu->Caption(), "Navigation");
    f.N5->Click();
    EXPECT_EQ(f.TabSheet10->Caption(), QStringLiteral("Простой вид"));
    EXPECT_TRUE(f.N5->Checked());
}

// Both caption sets on the frame's own sections find every control they name.
TEST_F(LanguageSwitch, FrameSectionsApplyWithoutProblems)
{
    TGpsConfForm f;
    for (int language : {1, 0}) {
        const auto problems = ApplyCaptionRows(CaptionCatalogue::Captions(), language, LanguageTarget(f, &f),
                                               {"menu", "around-pages"});
        for (const CaptionProblem& p : problems)
            ADD_FAILURE() << qPrintable(p.ToString());
    }
    EXPECT_EQ(f.CheckBox12->Caption(), QStringLiteral("Защищать"));
    EXPECT_EQ(f.Delete->Caption(), QStringLiteral("Удалить из ZDB"));
}

TEST_F(LanguageSwitch, WholeCatalogueNamesExistingControls)
{
    EXPECT_TRUE(CaptionCatalogue::BuiltinErrors().isEmpty()) << qPrintable(CaptionCatalogue::BuiltinErrors().join('\n'));
    TGpsConfForm f;
    for (int language : {0, 1}) {
        const CaptionTarget target = LanguageTarget(f, &f);
        for (const CaptionCatalogue* cat :
             {&CaptionCatalogue::Captions(), &CaptionCatalogue::CopyPhase(), &CaptionCatalogue::LanguageSwitch()})
            for (const CaptionProblem& p : ApplyCaptionRows(*cat, language, target))
                ADD_FAILURE() << qPrintable(p.ToString());
    }
}

} // namespace
