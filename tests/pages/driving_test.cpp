// The driving-quality page: the record DRIVING= its composer builds and the
// normalised texts it leaves in the edits, the presets, copy, the decode of a
// pasted record and a round trip, and the calibration reset against the
// simulated terminal. The process locale is Russian throughout.
#include "core/frame/gpsconfform.h"
#include "core/frame/snapshot_form.h"
#include "pages/page_fixture.h"
#include "vcl/clipbrd.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QRegularExpression>
#include <functional>

namespace {

// Six pairs of threshold and duration, in the order ACCEL, BRK, EXTR, RIGHT, LEFT, HOLE, and then
// the two outputs as 0 or 1.
constexpr const char* Initial = "DRIVING=10,700:10,700:15,700:5,700:5,700:20,100:0,0;";

class Driving : public ComposerPageTest {
protected:
    static std::string Preview(const TGpsConfForm& f) { return f.DRIVING->Text().toStdString(); }
    // Lists the thresholds in the order of the record, so a result can be compared with the first
    // numbers of its pairs.
    static QStringList Thresholds(const TGpsConfForm& f)
    {
        return {f.DRVACCELPOROG->Text(), f.DRVBRKPOROG->Text(), f.DRVEXTRPOROG->Text(),
                f.DRVRIGHTPOROG->Text(), f.DRVLEFTPOROG->Text(), f.DRVHOLEPOROG->Text()};
    }
    // The page's settings as snapshot lines: the twelve edits and two outputs.
    static QStringList PageLines(const TGpsConfForm& f)
    {
        // The pattern needs a name starting with DRV, which leaves out the DRIVING preview and the
        // event controls; a round trip is judged by the settings alone.
        return FormSnapshot(f).filter(QRegularExpression(QStringLiteral("^DRV\\w+\\.(Text|Checked)=")));
    }
};

TEST_F(Driving, RecordFollowsThePage)
{
    struct TCase {
        const char* Name;
        std::function<void(TGpsConfForm&)> Act;
        std::string Record;
    };
    const TCase cases[] = {
        {"initial page, run by the writer", [](TGpsConfForm& f) { f.DRVACCELPOROGChange(nullptr); }, Initial},
        {"the scan stops at a comma",
         [](TGpsConfForm& f) { f.DRVBRKPOROG->SetText(QStringLiteral("7,5")); },
         "DRIVING=10,700:7,700:15,700:5,700:5,700:20,100:0,0;"},
        {"trailing zeros dropped, negative passed on",
         [](TGpsConfForm& f) {
             // The edit's text is read as a number and written back in its shortest form, so 2.50
             // becomes 2.5. No lower limit applies, and -3 reaches the record.
             f.DRVACCELPOROG->SetText(QStringLiteral("2.50"));
             f.DRVHOLEPOROG->SetText(QStringLiteral("-3"));
         },
         "DRIVING=2.5,700:10,700:15,700:5,700:5,700:-3,100:0,0;"},
        {"threshold and duration not numbers",
         [](TGpsConfForm& f) {
             // An unreadable threshold becomes 80 and an unreadable duration 15000, the same
             // values that the Off preset puts in all six pairs.
             f.DRVEXTRPOROG->SetText(QStringLiteral("abc"));
             f.DRVHOLETIME->SetText(QStringLiteral("abc"));
         },
         "DRIVING=10,700:10,700:80,700:5,700:5,700:20,15000:0,0;"},
        {"outputs", [](TGpsConfForm& f) { f.DRVOUT1->SetChecked(true); },
         "DRIVING=10,700:10,700:15,700:5,700:5,700:20,100:1,0;"},
        {"Sport, then output 2",
         [](TGpsConfForm& f) {
             // The preset comes first and the tick second, so the record shows that a later change
             // keeps the preset's numbers and alters only the last pair.
             f.Button90->Click();
             f.DRVOUT2->SetChecked(true);
         },
         "DRIVING=10,1500:10,1500:20,1500:10,1500:10,1500:20,100:0,1;"},
        {"Truck", [](TGpsConfForm& f) { f.Button88->Click(); },
         "DRIVING=2.5,700:2.5,300:5,100:2.5,700:2.5,700:10,100:0,0;"},
        {"Car", [](TGpsConfForm& f) { f.Button89->Click(); },
         "DRIVING=5,700:5,300:15,100:5,700:5,700:10,100:0,0;"},
        {"Off, after outputs were ticked",
         [](TGpsConfForm& f) {
             // Ticked beforehand because a new window has both outputs off, and the final 0,0
             // would then prove nothing about the preset.
             f.DRVOUT1->SetChecked(true);
             f.DRVOUT2->SetChecked(true);
             f.Button91->Click();
         },
         "DRIVING=80,15000:80,15000:80,15000:80,15000:80,15000:80,15000:0,0;"},
    };
    for (const TCase& c : cases) {
        // A new window for each case, so that each expected record starts from the initial values
        // and not from what the previous case left.
        auto f = NewWindow();
        c.Act(*f);
        EXPECT_EQ(Preview(*f), c.Record) << c.Name;
    }
}

// Each text a preset sets runs the composer at once, which rewrites it.
TEST_F(Driving, EditsShowTheNormalisedTexts)
{
    form->Button88->Click();
    EXPECT_EQ(Thresholds(*form), QStringList({"2.5", "2.5", "5", "2.5", "2.5", "10"}));
    // Shows the fallback reaching the edit as well as the record: the unreadable x is replaced by
    // 15000 in the control itself.
    form->DRVLEFTTIME->SetText(QStringLiteral("x"));
    EXPECT_EQ(form->DRVLEFTTIME->Text(), QStringLiteral("15000"));
    // The leading space is skipped and the scan ends at the comma, so 7 is left in the edit even
    // though the locale writes decimals with a comma.
    form->DRVRIGHTPOROG->SetText(QStringLiteral(" 7,5"));
    EXPECT_EQ(form->DRVRIGHTPOROG->Text(), QStringLiteral("7"));
}

// "Off" also clears the driving-quality event; the other presets leave it.
TEST_F(Driving, OffPresetClearsTheEvent)
{
    TCheckBox* const boxes[] = {form->EVENT_PLUS6, form->EVENT_MINUS6, form->SEND_SMS6,
                                form->SEND_GPRS6,  form->WRITE_POINT6, form->SEND_GOLOS6};
    for (TCheckBox* box : boxes)
        box->SetChecked(true);
    form->EVENT_ALIAS6->SetText(QStringLiteral("Harsh"));
    form->EVENT_TELNUM6->SetText(QStringLiteral("+79001234567"));

    // Sport runs first on the filled event, so the checks after Off show a change made by that
    // preset alone.
    form->Button90->Click();
    EXPECT_TRUE(form->SEND_SMS6->Checked());
    EXPECT_EQ(form->EVENT_ALIAS6->Text(), QStringLiteral("Harsh"));

    form->Button91->Click();
    for (TCheckBox* box : boxes)
        EXPECT_FALSE(box->Checked()) << box->objectName().toStdString();
    // The alias returns to a default text, while the telephone number is simply emptied.
    EXPECT_EQ(form->EVENT_ALIAS6->Text(), QStringLiteral("Driving"));
    EXPECT_EQ(form->EVENT_TELNUM6->Text(), QString());
}

// The event's controls run the composer, yet are not part of the record.
TEST_F(Driving, EventControlsRerunTheComposer)
{
    // A marker text in the preview makes the composer's run visible, because the record it builds
    // equals the initial one. It is typed again before the second change, or that check would pass
    // on the first one's result.
    form->DRIVING->SetText(QStringLiteral("typed"));
    form->EVENT_PLUS6->SetChecked(true);
    EXPECT_EQ(Preview(*form), Initial);
    form->DRIVING->SetText(QStringLiteral("typed"));
    form->EVENT_ALIAS6->SetText(QStringLiteral("Other"));
    EXPECT_EQ(Preview(*form), Initial);
}

TEST_F(Driving, CopyPutsThePreviewOnTheClipboard)
{
    const TScopedClipboard clipboard;
    form->Button89->Click();
    form->Button87->Click();
    EXPECT_EQ(clipboard.AsText().toStdString(), "DRIVING=5,700:5,300:15,100:5,700:5,700:10,100:0,0;");
}

TEST_F(Driving, PastedRecordDecodesOntoThePageAndRoundTrips)
{
    ASSERT_TRUE(DecoderKeyBuilt("DRIVING="));
    // The thresholds all differ from one another, and so do the durations, so two fields swapped
    // by the decoder would show.
    const std::string pasted = "DRIVING=3.5,500:4,600:12.25,50:1,900:2,800:30,200:1,1;";
    form->DRIVING->SetText(QString::fromStdString(pasted));
    form->Button84->Click();
    EXPECT_EQ(Thresholds(*form), QStringList({"3.5", "4", "12.25", "1", "2", "30"}));
    EXPECT_EQ(form->DRVHOLETIME->Text(), QStringLiteral("200"));
    EXPECT_TRUE(form->DRVOUT1->Checked());
    EXPECT_TRUE(form->DRVOUT2->Checked());
    // Until the composer runs, the preview only echoes the pasted text. Composing again compares
    // the whole page with the record, including the five durations not checked one by one.
    form->DRVACCELPOROGChange(nullptr);
    EXPECT_EQ(Preview(*form), pasted);

    // Controls -> record -> a fresh window -> the same controls.
    form->Button90->Click();
    // Moves the page off the plain preset, whose duration here is 1500, so the fresh window has to
    // take this value from the record.
    form->DRVEXTRTIME->SetText(QStringLiteral("1234"));
    form->DRVOUT1->SetChecked(false);
    auto fresh = NewWindow();
    fresh->DRIVING->SetText(form->DRIVING->Text());
    fresh->Button84->Click();
    EXPECT_EQ(SnapshotDiff(PageLines(*form), PageLines(*fresh)), QString());
}

// The calibration reset: one command, the answer logged as it came.
TEST_F(Driving, CalibrationResetAgainstTheTerminal)
{
    struct TCase {
        const char* Name;
        std::function<void(TPageTerminal&)> Fault;
        const char* Logged;
        bool TimerStopped;
    };
    const TCase cases[] = {
        {"answer", [](TPageTerminal&) {}, "<< RECALIBRATION=OK;", false},
        {"error answer", [](TPageTerminal& t) { t.Sim().UpdateProfile([](TermSim::Profile& p) { p.modemError = true; }); },
         "<< ERROR;", false},
        {"silence", [](TPageTerminal& t) { t.Sim().SetSilence(true); }, "No answer from the device", true},
    };
    for (const TCase& c : cases) {
        // The window is shared by all cases: the log is emptied so that an earlier answer cannot
        // match, and the timer is switched on again so that a stop can be seen.
        form->HistoryMemo->Lines().Clear();
        form->TimerFlood->SetEnabled(true);
        // Lives for one pass of the loop, so each case starts with a new simulated terminal and a
        // fault does not carry over.
        TPageTerminal terminal(*form, TermSim::Profile());
        c.Fault(terminal);
        form->Button92->Click();
        // The whole list is compared, so even silence must not lead to a second sending of the
        // command.
        EXPECT_EQ(terminal.Sent(), std::vector<std::string>({"RECALIBRATION$"})) << c.Name;
        EXPECT_TRUE(LogOf(*form).contains(QLatin1String(c.Logged))) << c.Name << ": " << LogOf(*form).toStdString();
        EXPECT_EQ(form->TimerFlood->Enabled(), !c.TimerStopped) << c.Name;
    }

    // The last terminal went out of scope with the loop, so this click finds no connection. It
    // stops the timer as silence does, whereas an error answer leaves it running.
    form->HistoryMemo->Lines().Clear();
    form->TimerFlood->SetEnabled(true);
    form->Button92->Click();
    EXPECT_TRUE(LogOf(*form).contains(QLatin1String("Device is not connected")));
    EXPECT_FALSE(form->TimerFlood->Enabled());
}

} // namespace
