// The second modem's page: twelve records, one a line, rebuilt on every
// change; the reserve switch, the period presets, copy and clear.
#include "pages/composer_page.h"
#include "vcl/clipbrd.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QTest>

namespace {

// Fills the second modem's page and compares the twelve records it produces, as a whole list or by
// line number. Text fields and check boxes rebuild the list when they are set, whereas setting the
// transport's index from code does not, so a test has to follow it with another change or call the
// handler. The language handler must run on each new window first, because it supplies the
// transport items that Fill selects from. Cases that change the page work on windows of their own,
// and the last test feeds the records of one window into another.
class Modem2Composer : public ComposerPage {
protected:
    void SetUp() override
    {
        ComposerPage::SetUp();
        form->LanguageBoxChange(form.get());   // the transport list's items
    }
    static QStringList List(const TGpsConfForm& f) { return f.ListBox2Modem->Items().ToStringList(); }
    // A page filled the way an engineer would.
    static void Fill(TGpsConfForm& f)
    {
        f.MODEM2TELNUM->SetText(QStringLiteral("+79001234567"));
        f.MODEM2PIN->SetText(QStringLiteral("1234"));
        f.MODEM2PERIODSEND->SetText(QStringLiteral("30"));
        f.MODEM2APNAPN->SetText(QStringLiteral("internet.mts.ru"));
        f.MODEM2APNUSER->SetText(QStringLiteral("mts"));
        f.MODEM2APNPASS->SetText(QStringLiteral("mts"));
        f.MODEM2IP->SetText(QStringLiteral("10.20.30.40"));
        f.MODEM2PORT->SetText(QStringLiteral("20225"));
        f.MODEM2MAINDOMAIN->SetText(QStringLiteral("main.example.org"));
        // Setting this index does not rebuild the list by itself. The fields set after it do, and
        // that is how transport 3 gets into the record.
        f.MODEM2TRANSPORT->SetItemIndex(3);
        // Switches the reserve server on; while it is off, the reserve records hold fixed values
        // whatever is typed into the fields.
        f.CheckBox14->SetChecked(true);
        f.MODEM2RESIP->SetText(QStringLiteral("10.20.30.41"));
        f.MODEM2RESPORT->SetText(QStringLiteral("20226"));
        f.MODEM2RESDOMAIN->SetText(QStringLiteral("reserve.example.org"));
        f.MODEM2DIAL->SetText(QStringLiteral("+79007654321"));
    }
};

TEST_F(Modem2Composer, ListFollowsThePage)
{
    Fill(*form);
    // The order is fixed and the cases below rely on it, since they pick a record by its line
    // number.
    EXPECT_EQ(List(*form), (QStringList{
                               "MODEM2TELNUM=+79001234567;",
                               "MODEM2PERIODSEND=30;",
                               "MODEM2PIN=1234;",
                               "MODEM2APN=\"internet.mts.ru\",\"mts\",\"mts\";",
                               "MODEM2IP=10.20.30.40;",
                               "MODEM2PORT=20225;",
                               "MODEM2MAINDOMAIN=main.example.org;",
                               "MODEM2TRANSPORT=3;",
                               "MODEM2RESIP=10.20.30.41;",
                               "MODEM2RESPORT=20226;",
                               "MODEM2RESDOMAIN=reserve.example.org;",
                               "MODEM2DIAL=+79007654321;",
                           }));
    EXPECT_TRUE(form->ListBox2Modem->isEnabled());

    // Act makes one change to a filled page, and Line is the zero-based number of the record
    // expected to show it.
    struct TCase {
        const char* Name;
        std::function<void(TGpsConfForm&)> Act;
        int Line;
        const char* Text;
    };
    // Addresses are read octet by octet, and an octet that is missing or not a number becomes 255:
    // "10.1" gives 10.1.255.255. Numbers are not checked for range, so "300.-1.x" gives
    // 300.-1.255.255. A period or port that is not a number becomes 0.
    const TCase cases[] = {
        {"reserve off, whatever its fields hold", [](TGpsConfForm& f) { f.CheckBox14->SetChecked(false); }, 8,
         "MODEM2RESIP=255.255.255.255;"},
        {"reserve port off", [](TGpsConfForm& f) { f.CheckBox14->SetChecked(false); }, 9, "MODEM2RESPORT=-1;"},
        {"reserve domain off", [](TGpsConfForm& f) { f.CheckBox14->SetChecked(false); }, 10, "MODEM2RESDOMAIN=;"},
        {"partial address", [](TGpsConfForm& f) { f.MODEM2IP->SetText(QStringLiteral("10.1")); }, 4,
         "MODEM2IP=10.1.255.255;"},
        {"empty address", [](TGpsConfForm& f) { f.MODEM2IP->SetText(QString()); }, 4, "MODEM2IP=255.255.255.255;"},
        {"octets passed on as read", [](TGpsConfForm& f) { f.MODEM2RESIP->SetText(QStringLiteral("300.-1.x")); }, 8,
         "MODEM2RESIP=300.-1.255.255;"},
        {"empty user and password",
         [](TGpsConfForm& f) {
             f.MODEM2APNUSER->SetText(QString());
             f.MODEM2APNPASS->SetText(QString());
         },
         3, "MODEM2APN=\"internet.mts.ru\",\"\",\"\";"},
        {"period not a number", [](TGpsConfForm& f) { f.MODEM2PERIODSEND->SetText(QStringLiteral("1m")); }, 1,
         "MODEM2PERIODSEND=0;"},
        {"port empty", [](TGpsConfForm& f) { f.MODEM2PORT->SetText(QString()); }, 5, "MODEM2PORT=0;"},
        {"no transport chosen",
         [](TGpsConfForm& f) {
             // With no transport chosen the record says 1. The change handler is called next,
             // because setting the index alone would leave the old line in place.
             f.MODEM2TRANSPORT->SetItemIndex(-1);
             f.MODEM2TELNUMChange(nullptr);
         },
         7, "MODEM2TRANSPORT=1;"},
        {"transport chosen by the user",
         [](TGpsConfForm& f) {
             // Qt sends activated only for a user's choice, not for an index set by code, so the
             // test sends it itself to act as the user.
             f.MODEM2TRANSPORT->setCurrentIndex(4);
             emit f.MODEM2TRANSPORT->activated(4);
         },
         7, "MODEM2TRANSPORT=4;"},
        {"preset Город", [](TGpsConfForm& f) { f.Button113->Click(); }, 1, "MODEM2PERIODSEND=60;"},
        {"preset Трасса", [](TGpsConfForm& f) { f.Button114->Click(); }, 1, "MODEM2PERIODSEND=120;"},
    };
    for (const TCase& c : cases) {
        // A new window for each case keeps one change from showing up in the next.
        auto f = NewWindow();
        f->LanguageBoxChange(f.get());
        Fill(*f);
        c.Act(*f);
        const QStringList list = List(*f);
        // Fatal, because the next line picks a record by its number.
        ASSERT_EQ(list.size(), 12) << c.Name;
        EXPECT_EQ(list[c.Line], QString::fromUtf8(c.Text)) << c.Name;
    }
    // The cases ran on their own windows, so the fixture's form still has the transport that Fill
    // chose.
    EXPECT_EQ(form->MODEM2TRANSPORT->ItemIndex(), 3);
}

TEST_F(Modem2Composer, ReserveSwitchEnablesItsFields)
{
    Fill(*form);
    // Fill has ticked the switch, so this is a real change, and ticking it again below checks the
    // way back.
    form->CheckBox14->SetChecked(false);
    for (TLabeledEdit* e : {form->MODEM2RESIP, form->MODEM2RESPORT, form->MODEM2RESDOMAIN})
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
    form->CheckBox14->SetChecked(true);
    for (TLabeledEdit* e : {form->MODEM2RESIP, form->MODEM2RESPORT, form->MODEM2RESDOMAIN})
        EXPECT_TRUE(e->isEnabled()) << e->objectName().toStdString();
}

// The PIN the clear button puts in comes from the settings file; the APN
// fields keep their texts.
TEST_F(Modem2Composer, ClearPutsTheSettingsPin)
{
    for (const QString& pin : {QStringLiteral("0752"), QStringLiteral("4321")}) {
        auto f = NewWindow();
        f->LanguageBoxChange(f.get());
        // The first PIN is the default and is left unset here, which checks the default itself;
        // only the second one is written to the settings.
        if (pin != QLatin1String("0752"))
            f->FSettings.Modem2ClearPin = pin;
        Fill(*f);
        // Ticked by hand because Fill does not touch it; the clear has to take this tick away too.
        f->CheckBox13->SetChecked(true);
        f->Button116->Click();
        EXPECT_EQ(List(*f), (QStringList{
                                "MODEM2TELNUM=;",
                                "MODEM2PERIODSEND=60;",
                                "MODEM2PIN=" + pin + ";",
                                "MODEM2APN=\"internet.mts.ru\",\"mts\",\"mts\";",
                                "MODEM2IP=255.255.255.255;",
                                "MODEM2PORT=0;",
                                "MODEM2MAINDOMAIN=;",
                                "MODEM2TRANSPORT=1;",
                                "MODEM2RESIP=255.255.255.255;",
                                "MODEM2RESPORT=-1;",
                                "MODEM2RESDOMAIN=;",
                                "MODEM2DIAL=;",
                            }));
        EXPECT_FALSE(f->CheckBox13->Checked());
        EXPECT_FALSE(f->CheckBox14->Checked());
        EXPECT_EQ(f->MODEM2RESIP->Text(), QString());
    }
}

TEST_F(Modem2Composer, CopyTakesTheSelectedLine)
{
    const TScopedClipboard clipboard;
    Fill(*form);
    form->Button115->Click();   // no line selected: nothing to copy
    EXPECT_EQ(clipboard.AsText(), QString());

    form->ListBox2Modem->SetItemIndex(3);
    form->Button115->Click();
    EXPECT_EQ(clipboard.AsText(), QStringLiteral("MODEM2APN=\"internet.mts.ru\",\"mts\",\"mts\";"));
    // The copied line is also shown in the edit field beside the list.
    EXPECT_EQ(form->Edit2modem->Text(), clipboard.AsText());

    // A mouse click needs a real position, so the window gets a size, is shown and is left to
    // settle before the line's rectangle is asked for.
    form->resize(1280, 700);
    form->show();
    Settle();
    auto* list = form->ListBox2Modem;
    const QRect line = list->visualItemRect(list->item(0));
    ASSERT_TRUE(line.isValid());
    // The rectangle is given in the viewport's coordinates, so the click goes to the viewport and
    // not to the list itself. A double click copies the line without the button.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line.center());
    EXPECT_EQ(clipboard.AsText(), QStringLiteral("MODEM2TELNUM=+79001234567;"));
}

TEST_F(Modem2Composer, ListRoundTripsThroughAFreshWindow)
{
    Fill(*form);
    // Checks first that these keys have a decoder; otherwise a difference at the end would be
    // harder to trace to its key.
    for (const char* key : {"MODEM2TELNUM=", "MODEM2PERIODSEND=", "MODEM2PIN=", "MODEM2APN=", "MODEM2PORT=",
                            "MODEM2MAINDOMAIN=", "MODEM2TRANSPORT=", "MODEM2RESIP=", "MODEM2RESPORT=",
                            "MODEM2RESDOMAIN=", "MODEM2DIAL="})
        ASSERT_TRUE(KeyDecoded(key)) << key;
    auto fresh = NewWindow();
    fresh->LanguageBoxChange(fresh.get());
    // The records are joined without a separator, as each one ends with its own semicolon.
    fresh->ApplyConfigText(List(*form).join(QString()).toStdString());
    // Rebuilds the list by hand after everything is applied, so it reflects the final state of all
    // fields, the transport included.
    fresh->MODEM2TELNUMChange(nullptr);
    EXPECT_EQ(List(*fresh), List(*form));
}

}   // namespace
