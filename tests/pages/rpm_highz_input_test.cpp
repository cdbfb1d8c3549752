// The RPM and high-impedance input page: the eleven records its composer puts
// into the two lists, the defaults button, the clicks on the lists and the
// links of the inputs check, and a round trip of the lines through a fresh
// window. The process locale is Russian throughout.
#include "core/frame/gpsconfform.h"
#include "core/frame/snapshot_form.h"
#include "pages/page_fixture.h"
#include "vcl/clipbrd.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QRegularExpression>
#include <functional>

namespace {

// Checks that the page's controls, the two lists of configuration lines and the decoder agree with
// one another. Changing a control runs the composer, which rebuilds ListBoxVO (four lines) and
// ListBoxRPM (seven lines); the tests compare those lines as text. Handlers are also called
// directly where a test needs the lists built without changing a control. The last test sends the
// lines the other way, through ApplyConfigText into a second window, and compares both the
// controls and the rebuilt lists.
class RpmHighzInput : public ComposerPageTest {
protected:
    static QStringList Lines(TListBox* list) { return list->Items().ToStringList(); }
    // The page's settings as snapshot lines.
    static QStringList PageLines(const TGpsConfForm& f)
    {
        // Keeps the controls that the eleven records carry: events 5, 7 and 8, the input mode and
        // its period, and the frequency settings. Event 6 is left out because its settings are in
        // neither list.
        return FormSnapshot(f).filter(QRegularExpression(QStringLiteral(
            "^(EVENT_\\w+[578]|SEND_\\w+[578]|WRITE_POINT[578]|VO[ACF]|VOPERIOD|FreqPorog\\d|Out\\dPorog\\d|Coeff|"
            "AdaptivePorog|FreqUsr|FreqPeriod)\\.(Text|Checked)=")));
    }
};

TEST_F(RpmHighzInput, ListsFollowThePage)
{
    // Act works on a fresh window; Vo and Rpm are the complete lists expected afterwards, so a
    // change that leaks into another line is caught too.
    struct TCase {
        const char* Name;
        std::function<void(TGpsConfForm&)> Act;
        QStringList Vo;
        QStringList Rpm;
    };
    // The lists of a new window once counter mode is chosen, which is why the cases expecting
    // these lines check VOC first. VOCONF holds the mode letter and the period.
    const QStringList initialVo{"EVENTFLAGS5=0,0,0,0,0,0,0,0,0,0;", "EVENTTELNUM5=;", "EVENTALIAS5=VO;",
                                "VOCONF=C,0;"};
    const QStringList initialRpm{"EVENTFLAGS7=0,0,0,0,0,0,0,0,0,0;",
                                 "EVENTFLAGS8=0,0,0,0,0,0,0,0,0,0;",
                                 "EVENTTELNUM7=;",
                                 "EVENTTELNUM8=;",
                                 "EVENTALIAS7=RPM1;",
                                 "EVENTALIAS8=RPM2;",
                                 "FREQCONF=0,1,1,100,9000,0,0,9000,0,0;"};
    // Takes the list by value, so initialRpm stays intact for the other cases. FREQCONF is the
    // last line, the one replaced.
    const auto withLast = [](QStringList lines, const char* last) {
        lines.last() = QLatin1String(last);
        return lines;
    };
    const TCase cases[] = {
        {"counter mode", [](TGpsConfForm& f) { f.VOC->SetChecked(true); }, initialVo, initialRpm},
        {"coefficient: the scan stops at a comma",
         [](TGpsConfForm& f) {
             f.VOC->SetChecked(true);
             // The expected coefficient is 1, as in a new window. The decimal comma of the Russian
             // locale must not reach the record, where a comma separates fields.
             f.Coeff->SetText(QStringLiteral("1,5"));
         },
         initialVo, initialRpm},
        {"coefficient not a number",
         [](TGpsConfForm& f) {
             f.VOC->SetChecked(true);
             f.Coeff->SetText(QStringLiteral("abc"));
         },
         initialVo, initialRpm},
        {"coefficient and numbers",
         [](TGpsConfForm& f) {
             f.VOC->SetChecked(true);
             f.Coeff->SetText(QStringLiteral("2.5"));
             f.FreqPeriod->SetText(QStringLiteral("60"));
             // Text that is no number falls back to 1 here, and the emptied FreqPorog1 below falls
             // back to 500, not to the 9000 of a new window. The field order is FreqPeriod,
             // FreqUsr, Coeff, AdaptivePorog, then threshold and two outputs twice: 60,1,2.5,250
             // then 500,0,1 then 3000,1,0.
             f.FreqUsr->SetText(QStringLiteral("x"));
             f.AdaptivePorog->SetText(QStringLiteral("250"));
             f.FreqPorog1->SetText(QString());
             f.FreqPorog2->SetText(QStringLiteral("3000"));
             f.Out2Porog1->SetChecked(true);
             f.Out1Porog2->SetChecked(true);
         },
         initialVo, withLast(initialRpm, "FREQCONF=60,1,2.5,250,500,0,1,3000,1,0;")},
        {"frequency mode, period, event 5",
         [](TGpsConfForm& f) {
             f.VOF->SetChecked(true);
             f.VOPERIOD->SetText(QStringLiteral("30"));
             // The flags begin with PLUS, MINUS, GPRS, SMS, GOLOS and WRITE_POINT, so MINUS and
             // SMS give 0,1,0,1.
             f.EVENT_MINUS5->SetChecked(true);
             f.SEND_SMS5->SetChecked(true);
             f.EVENT_TELNUM5->SetText(QStringLiteral("+79001234567"));
             f.EVENT_ALIAS5->SetText(QStringLiteral("Pump"));
         },
         {"EVENTFLAGS5=0,1,0,1,0,0,0,0,0,0;", "EVENTTELNUM5=+79001234567;", "EVENTALIAS5=Pump;", "VOCONF=F,30;"},
         initialRpm},
        {"events 7 and 8",
         [](TGpsConfForm& f) {
             // Two events are set differently so that a mix-up between them would show:
             // 1,0,1,0,0,1 for event 7 and 0,1,0,0,1,0 for event 8.
             f.VOC->SetChecked(true);
             f.EVENT_PLUS7->SetChecked(true);
             f.SEND_GPRS7->SetChecked(true);
             f.WRITE_POINT7->SetChecked(true);
             f.EVENT_MINUS8->SetChecked(true);
             f.SEND_GOLOS8->SetChecked(true);
             f.EVENT_TELNUM8->SetText(QStringLiteral("112"));
             f.EVENT_ALIAS7->SetText(QStringLiteral("Hi"));
         },
         initialVo,
         {"EVENTFLAGS7=1,0,1,0,0,1,0,0,0,0;", "EVENTFLAGS8=0,1,0,0,1,0,0,0,0,0;", "EVENTTELNUM7=;",
          "EVENTTELNUM8=112;", "EVENTALIAS7=Hi;", "EVENTALIAS8=RPM2;", "FREQCONF=0,1,1,100,9000,0,0,9000,0,0;"}},
    };
    for (const TCase& c : cases) {
        // A new window per case keeps the settings of one case out of the next.
        auto f = NewWindow();
        c.Act(*f);
        EXPECT_EQ(Lines(f->ListBoxVO), c.Vo) << c.Name;
        EXPECT_EQ(Lines(f->ListBoxRPM), c.Rpm) << c.Name;
    }
}

TEST_F(RpmHighzInput, ModeLabelShowsTheChosenMode)
{
    form->VOF->SetChecked(true);
    EXPECT_EQ(form->InModeVO->Caption(), form->VOF->Caption());
    form->VOC->SetChecked(true);
    EXPECT_EQ(form->InModeVO->Caption(), form->VOC->Caption());

    // No mode chosen at all: the simple input.
    for (TRadioButton* mode : {form->VOA, form->VOC, form->VOF}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted first to reach the state with no mode.
        mode->setAutoExclusive(false);
        mode->setChecked(false);
    }
    // Run by hand to rebuild the lists after the unchecking. This handler of event 7 also builds
    // the VO list, whose VOCONF line then falls back to A.
    form->EVENT_PLUS7Click(nullptr);
    EXPECT_EQ(form->InModeVO->Caption(), form->VOA->Caption());
    EXPECT_EQ(Lines(form->ListBoxVO).last(), QStringLiteral("VOCONF=A,0;"));
}

TEST_F(RpmHighzInput, DefaultsButton)
{
    // Moves settings on both lists, and on event 6, away from their defaults so that the button
    // has something to undo.
    form->VOF->SetChecked(true);
    form->EVENT_PLUS5->SetChecked(true);
    form->EVENT_ALIAS5->SetText(QStringLiteral("X"));
    form->SEND_SMS6->SetChecked(true);
    form->EVENT_TELNUM6->SetText(QStringLiteral("1"));
    form->WRITE_POINT8->SetChecked(true);
    form->Out2Porog2->SetChecked(true);
    form->Coeff->SetText(QStringLiteral("3"));

    form->Button79->Click();
    EXPECT_EQ(Lines(form->ListBoxVO), QStringList({"EVENTFLAGS5=0,0,0,0,0,0,0,0,0,0;", "EVENTTELNUM5=;",
                                                   "EVENTALIAS5=VO;", "VOCONF=A,0;"}));
    // The button's thresholds are 500 and 1000, unlike the 9000 and 9000 a new window starts with.
    EXPECT_EQ(Lines(form->ListBoxRPM).last(), QStringLiteral("FREQCONF=0,1,1,100,500,0,0,1000,0,0;"));
    EXPECT_EQ(Lines(form->ListBoxRPM)[1], QStringLiteral("EVENTFLAGS8=0,0,0,0,0,0,0,0,0,0;"));
    // Event 6 appears in neither list, so its controls are read directly.
    EXPECT_EQ(form->EVENT_ALIAS6->Text(), QStringLiteral("Reserved"));
    EXPECT_EQ(form->EVENT_TELNUM6->Text(), QString());
    EXPECT_FALSE(form->SEND_SMS6->Checked());
    EXPECT_EQ(form->Coeff->Text(), QStringLiteral("1"));
}

// A click shows the line; a double-click also copies it.
TEST_F(RpmHighzInput, ListClicksShowAndCopyALine)
{
    const TScopedClipboard clipboard;
    // Fills the lists; until then there may be no rows to select.
    form->EVENT_PLUS7Click(nullptr);
    form->ListBoxVO->setCurrentRow(3);   // as the user's click
    EXPECT_EQ(form->VOCOMMAND->Text(), Lines(form->ListBoxVO)[3]);
    // Selecting a row fills VOCOMMAND but must leave the clipboard empty.
    EXPECT_EQ(clipboard.AsText(), QString());

    form->ListBoxRPM->setCurrentRow(4);
    // The signal is emitted by hand, after the row has been made current as a real double-click
    // would do. Row 4 follows the two flag lines and the two phone lines.
    emit form->ListBoxRPM->itemDoubleClicked(form->ListBoxRPM->item(4));
    EXPECT_EQ(form->VOCOMMAND->Text(), QStringLiteral("EVENTALIAS7=RPM1;"));
    EXPECT_EQ(clipboard.AsText(), QStringLiteral("EVENTALIAS7=RPM1;"));
}

TEST_F(RpmHighzInput, InputsCheckLeadsToThePage)
{
    form->PageControl1->setCurrentIndex(0);
    // Makes sure another page is in front, or the final check would hold without the link doing
    // anything.
    ASSERT_NE(form->PageControl1->currentWidget(), form->TabSheet51);
    // The handler is called directly below, so it has to be assigned.
    ASSERT_TRUE(form->Label611->OnClick);
    form->Label611->OnClick(form->Label611);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet51);
}

// Every line of both lists decoded into a fresh window sets the same page.
TEST_F(RpmHighzInput, LinesRoundTripThroughAFreshWindow)
{
    // A precondition of the round trip: without the decoder for one of these keys the test stops
    // here, naming the key, and not later with a difference in the controls.
    for (const char* key : {"EVENTFLAGS5=", "EVENTFLAGS7=", "EVENTFLAGS8=", "EVENTTELNUM5=", "EVENTALIAS5=",
                            "FREQCONF=", "VOCONF="})
        ASSERT_TRUE(DecoderKeyBuilt(key)) << key;
    // The values are chosen to differ from a new window's, so a line that is not decoded leaves a
    // visible difference. The FREQCONF line becomes 120,10,0.5,150,2500,1,0,4000,0,0 and VOCONF
    // becomes F,15.
    form->VOF->SetChecked(true);
    form->VOPERIOD->SetText(QStringLiteral("15"));
    form->EVENT_PLUS5->SetChecked(true);
    form->SEND_GOLOS5->SetChecked(true);
    form->EVENT_TELNUM7->SetText(QStringLiteral("+7900"));
    form->EVENT_ALIAS8->SetText(QStringLiteral("Over"));
    form->EVENT_MINUS8->SetChecked(true);
    form->Out1Porog1->SetChecked(true);
    form->FreqPorog1->SetText(QStringLiteral("2500"));
    form->FreqPorog2->SetText(QStringLiteral("4000"));
    form->Coeff->SetText(QStringLiteral("0.5"));
    form->AdaptivePorog->SetText(QStringLiteral("150"));
    form->FreqUsr->SetText(QStringLiteral("10"));
    form->FreqPeriod->SetText(QStringLiteral("120"));

    auto fresh = NewWindow();
    const QString text = (Lines(form->ListBoxVO) + Lines(form->ListBoxRPM)).join(QLatin1Char('\n'));
    EXPECT_TRUE(fresh->ApplyConfigText(text.toStdString()));
    // An empty difference means equal settings. The lists are compared as well, since the fresh
    // window's composer must arrive at the same lines from the decoded controls.
    EXPECT_EQ(SnapshotDiff(PageLines(*form), PageLines(*fresh)), QString());
    EXPECT_EQ(Lines(fresh->ListBoxVO), Lines(form->ListBoxVO));
    EXPECT_EQ(Lines(fresh->ListBoxRPM), Lines(form->ListBoxRPM));
}

} // namespace
