// Roaming priorities ("roaming.txt" and the placing buttons), the control
// points' reset and key filters, and the SMS coordinate format presets.
#include "core/frame/gpsconfform.h"
#include "core/protection/keyfilters.h"
#include "core/services/programdir.h"
#include "frame/frame_fixture.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

#include <QTest>

namespace {

// Drives one configuration window by clicks and key events and reads the results back from its
// controls, its log memo and the files in the program folder. SetUp makes a new window for each
// test, with quiet settings and without roaming.txt, so the first UpdateOperatorsClick has no file
// to read and writes one. Pick only sets the text of the combo box; a placing button then parses
// that text, so the pick has to come before the click. The key filters are judged first as a plain
// function and then through real edits, which shows that the edits are wired to them.
class RoamingPoints : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WriteQuietSettings();
        // A list left by an earlier test would be read in place of the full one, and the counts
        // below (91 lines on the first run, 82 on the next) would no longer hold.
        QFile::remove(ProgramPath("roaming.txt"));
        form = std::make_unique<TGpsConfForm>();
        // Set before a test acts, because the tests compare fixed log wording such as "Codes: 250
        // 20" and "Illegal layout".
        form->FLanguage = 1;
    }
    QStringList Items() const { return form->OperatorsComboBox->Items().ToStringList(); }
    QString Log() const { return form->HistoryMemo->Lines().Text(); }
    void Pick(const QString& line) { form->OperatorsComboBox->SetText(line); }
    std::unique_ptr<TGpsConfForm> form;
};

TEST_F(RoamingPoints, ListFileWrittenThenRead)
{
    form->UpdateOperatorsClick(nullptr);
    // Fatal, because the next lines index into the list.
    ASSERT_EQ(Items().size(), 91);
    EXPECT_EQ(Items()[0], "Russian Federation - RU");
    EXPECT_EQ(Items()[1], "250    1       MTS");
    const QByteArray file = FileBytes(ProgramPath("roaming.txt"));
    // One CRLF per item, the last one included, so the empty separator lines are written to the
    // file too.
    EXPECT_EQ(file.count("\r\n"), 91);
    EXPECT_TRUE(file.endsWith("434    7       MTS\r\n"));

    // the next start reads the file: the empty lines are gone
    auto second = std::make_unique<TGpsConfForm>();
    second->UpdateOperatorsClick(nullptr);
    // 91 written lines less 9 empty ones. The file must also stay byte for byte as it was: reading
    // it back does not rewrite it without the empty lines.
    EXPECT_EQ(second->OperatorsComboBox->Items().Count(), 82);
    EXPECT_EQ(FileBytes(ProgramPath("roaming.txt")), file);

    // line ends of any kind; a long line in pieces of 255 characters
    const QByteArray longLine(300, 'x');
    for (const QByteArray& ends : {QByteArray("\n"), QByteArray("\r\n")}) {
        // The doubled line end after the long line makes an empty line, which must vanish: the
        // four items are the MTS line, 255 and 45 characters of the 300, and the 401 line.
        WriteFile("roaming.txt", "250    1       MTS" + ends + longLine + ends + ends + "401    77" + ends);
        second->UpdateOperatorsClick(nullptr);
        const QStringList items = second->OperatorsComboBox->Items().ToStringList();
        ASSERT_EQ(items.size(), 4) << items.join('|').toStdString();
        EXPECT_EQ(items[1].size(), 255);
        EXPECT_EQ(items[2].size(), 45);
        EXPECT_EQ(items[3], "401    77");
    }
}

TEST_F(RoamingPoints, PlacingCodes)
{
    form->UpdateOperatorsClick(nullptr);
    // Both lists are emptied so that the comparisons below can demand exactly one line.
    form->SIM1Operators->Lines().Clear();
    form->SIM2Operators->Lines().Clear();
    Pick("250    20      Tele2");
    form->Operator1Left->click();
    // The two leading numbers are joined without the blanks between them: "250    20" gives 25020.
    // The log keeps them apart, and the operator's name is dropped.
    EXPECT_EQ(form->SIM1Operators->Lines().ToStringList(), QStringList{"25020"});
    EXPECT_TRUE(Log().contains("Codes: 250 20"));
    Pick("401    77      Mobile Telecom Service");
    form->Operator2Left->click();
    EXPECT_EQ(form->SIM2Operators->Lines().ToStringList(), QStringList{"40177"});
    Pick("250 123");
    // setCurrentCell takes row, then column, while Cells takes column, then row, so (3, 2) here
    // and Cells(2, 3) below are the same cell. A single blank between the numbers is enough for
    // the parse.
    form->PriorityGrid->setCurrentCell(3, 2);
    form->Operator1Right->click();
    EXPECT_EQ(form->PriorityGrid->Cells(2, 3), "250123");

    // a heading, an empty line or a text without two numbers places nothing
    form->HistoryMemo->Lines().Clear();
    // In turn: no number, no text, one number, and two numbers that do not stand at the start.
    // Both kinds of target are tried with each line.
    for (const char* line : {"Russian Federation - RU", "", "250", "MTS 250 1"}) {
        Pick(line);
        form->Operator1Left->click();
        form->Operator1Right->click();
    }
    // The 25020 placed earlier is still the one entry, and the grid cell keeps its code. The log
    // was cleared before the loop, so a "Codes" line found now could come only from these clicks.
    EXPECT_EQ(form->SIM1Operators->Lines().Count(), 1);
    EXPECT_EQ(form->PriorityGrid->Cells(2, 3), "250123");
    EXPECT_FALSE(Log().contains("Codes"));
}

TEST_F(RoamingPoints, ControlPointFilters)
{
    // The keys 3, 22 and 8 are the control characters of Ctrl+C, Ctrl+V and Backspace. Coordinate
    // lets paste and Backspace through but not copy; CoordinateCopy lets copy through as well.
    struct Case {
        TKeyFilter filter;
        char16_t key;
        bool passes;
    } cases[] = {
        {TKeyFilter::Coordinate, u'7', true},      {TKeyFilter::Coordinate, u'.', false},
        {TKeyFilter::Coordinate, u'-', false},     {TKeyFilter::Coordinate, 3, false},
        {TKeyFilter::Coordinate, 22, true},        {TKeyFilter::Coordinate, 8, true},
        {TKeyFilter::CoordinateCopy, 3, true},     {TKeyFilter::CoordinateCopy, u'\u0430', false},
        {TKeyFilter::Phone, u'+', true},           {TKeyFilter::Phone, u' ', false},
        {TKeyFilter::Phone, u'\u0431', false},
        {TKeyFilter::Name, u'_', true},            {TKeyFilter::Name, u':', true},
        {TKeyFilter::Name, u'[', true},            {TKeyFilter::Name, u' ', true},
        {TKeyFilter::Name, u'!', false},           {TKeyFilter::Name, u'#', false},
        {TKeyFilter::Name, u'/', false},           {TKeyFilter::Name, u'{', false},
        {TKeyFilter::Address, u',', true},         {TKeyFilter::Address, u'F', true},
        {TKeyFilter::Address, u' ', false},        {TKeyFilter::Address, u'|', false},
    };
    // A false entry accepts whatever verdict is not Pass. The Cyrillic letter is therefore judged
    // again below for Name and Address, where the exact verdict matters.
    for (const Case& c : cases)
        EXPECT_EQ(JudgeKey(c.filter, c.key) == TKeyVerdict::Pass, c.passes) << int(c.filter) << " " << int(c.key);
    EXPECT_EQ(JudgeKey(TKeyFilter::Name, u'\u0430'), TKeyVerdict::IllegalLayout);
    EXPECT_EQ(JudgeKey(TKeyFilter::Address, u'\u0430'), TKeyVerdict::IllegalLayout);

    // on the page: digits only, a phone number key by key
    auto* latd = form->FindControl<TEdit>("Point1Latd");
    auto* tel = form->FindControl<TLabeledEdit>("Point2Tel");
    auto* name = form->FindControl<TEdit>("INALIAS3");
    ASSERT_TRUE(latd && tel && name);
    // The point and the minus are swallowed one key at a time and the digits around them stay, so
    // 7.-5 becomes 75.
    QTest::keyClicks(latd, "7.-5");
    EXPECT_EQ(latd->Text(), "75");
    QTest::keyClicks(tel->Edit(), "+7 900");
    EXPECT_EQ(tel->Text(), "+7900");
    name->SetText("");
    // keyClicks turns its characters into Latin-1, so a Cyrillic letter has to be sent as an event
    // that carries its own text. The field must end up with just the Latin a_1 typed after it.
    QTest::sendKeyEvent(QTest::Press, name, Qt::Key(0x0410), QString::fromUtf8("а"), Qt::NoModifier);
    QTest::keyClicks(name, "a_1");
    EXPECT_EQ(name->Text(), "a_1");
    EXPECT_TRUE(Log().contains("Illegal layout"));
}

TEST_F(RoamingPoints, PointsReset)
{
    // Reads a field by name whether it is a plain or a labelled edit. A name that fits neither is
    // reported as a failure, because the empty string returned for it would otherwise pass where
    // "" is expected.
    auto edit = [&](const QString& n) -> QString {
        QObject* c = form->FindControl(n);
        if (auto* e = qobject_cast<TEdit*>(c))
            return e->Text();
        if (auto* l = qobject_cast<TLabeledEdit*>(c))
            return l->Text();
        ADD_FAILURE() << n.toStdString();
        return {};
    };
    // These values differ from what the reset should leave (55 against empty, 900 against 50, X
    // against "Point 1"), so the checks after the click cannot pass on untouched controls.
    for (int n = 1; n <= 3; ++n) {
        form->FindControl<TEdit>(QStringLiteral("Point%1Latd").arg(n))->SetText("55");
        form->FindControl<TComboBox>(QStringLiteral("Point%1NS").arg(n))->SetItemIndex(1);
        form->FindControl<TLabeledEdit>(QStringLiteral("Point%1Rad").arg(n))->SetText("900");
        form->FindControl<TLabeledEdit>(QStringLiteral("Point%1Name").arg(n))->SetText("X");
        form->FindControl<TCheckBox>(QStringLiteral("Point%1InSMS").arg(n))->SetChecked(true);
        form->FindControl<TCheckBox>(QStringLiteral("DPointOutOut2%1").arg(n))->SetChecked(true);
        form->FindControl<TComboBox>(QStringLiteral("DPointset%1").arg(n))->SetItemIndex(5);
    }
    // This selection lies outside the reset: index 2 must survive the click.
    auto* virt = form->FindControl<TComboBox>("VirtInInCP1");
    ASSERT_NE(virt, nullptr);
    virt->SetItemIndex(2);
    form->PointsReset->click();
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(edit(QStringLiteral("Point%1Latd").arg(n)), "");
        EXPECT_EQ(form->FindControl<TComboBox>(QStringLiteral("Point%1NS").arg(n))->ItemIndex(), 0);
        EXPECT_EQ(edit(QStringLiteral("Point%1Rad").arg(n)), "50");
        EXPECT_EQ(edit(QStringLiteral("Point%1Name").arg(n)), QStringLiteral("Point %1").arg(n));
        EXPECT_EQ(edit(QStringLiteral("PointTime%1").arg(n)), "0");
        EXPECT_FALSE(form->FindControl<TCheckBox>(QStringLiteral("Point%1InSMS").arg(n))->Checked());
        EXPECT_FALSE(form->FindControl<TCheckBox>(QStringLiteral("DPointOutOut2%1").arg(n))->Checked());
        EXPECT_EQ(edit(QStringLiteral("DPointName%1").arg(n)), QStringLiteral("DPoint %1").arg(n));
        EXPECT_EQ(form->FindControl<TComboBox>(QStringLiteral("DPointset%1").arg(n))->ItemIndex(), 0);
    }
    EXPECT_EQ(virt->ItemIndex(), 2);
}

TEST_F(RoamingPoints, SmsFormatPresets)
{
    struct Case {
        TButton* button;
        QString text;
    } cases[] = {
        {form->Button29, "http://maps.yandex.ru/?text=%ZDLAT%,%ZDLON%&l=map"},
        {form->Button31, "http://maps.yandex.ru/?text=%ZDLAT%,%ZDLON%&l=sat"},
        {form->Button28, "http://maps.google.com/maps?q=%ZDLAT%+%ZDLON%&t=m"},
        {form->Button30, "http://maps.google.com/maps?q=%ZDLAT%+%ZDLON%&t=h"},
        {form->Button32, ""},
    };
    for (const Case& c : cases) {
        // Gives the empty preset something to erase and shows that a preset replaces the text
        // instead of adding to it.
        form->SMSFORMAT->SetText("typed by hand");
        c.button->click();
        EXPECT_EQ(form->SMSFORMAT->Text(), c.text) << c.button->Name().toStdString();
    }
    // the hosts are settings
    WriteQuietSettings();
    // The key is inserted right under the [MISC] heading, which must be in the settings for the
    // replacement to take effect. The window stays open, so the next click has to pick up the new
    // host; the path and the %ZDLAT% and %ZDLON% markers stay as they were.
    WriteFile(QFileInfo(SettingsFilePath()).fileName(),
              FileBytes(SettingsFilePath()).replace("[MISC]\r\n", "[MISC]\r\nSmsGoogleHost=maps.example.org\r\n"));
    form->Button28->click();
    EXPECT_EQ(form->SMSFORMAT->Text(), "http://maps.example.org/maps?q=%ZDLAT%+%ZDLON%&t=m");
}

}   // namespace
