// Inputs pages: the modes and event flags of inputs 1-8, the analog inputs
// that share their pins with inputs 5 and 6, the threshold display, the
// defaults buttons and the numbers the voice page shares with inputs 1 and 2.
// Every change is made as the user makes it (a box ticked, a radio chosen, a
// field typed into), so the handlers' chains run for real.
#include "common/pageshot.h"
#include "common/russianlocale.h"
#include "common/window_fixture.h"
#include "core/frame/gpsconfform.h"
#include "vcl/comctrls.h"
#include "vcl/spin.h"

#include <array>

namespace {

class Inputs : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form->show(); // the first showing runs the start-up handlers
    }

    TCheckBox* Flag(const char* kind, int n) const
    {
        return form->FindControl<TCheckBox>(QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(n));
    }
    TRadioButton* Radio(const char* name, int n) const
    {
        return form->FindControl<TRadioButton>(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(n));
    }
    QString ModeShown(int n) const { return form->FindControl<TLabel>(QStringLiteral("InMode%1").arg(n))->Caption(); }
};

// Every mode other than "Простой" clears the three event flags and is named
// on the inputs-and-outputs page; every flag brings "Простой" back.
TEST_F(Inputs, EveryOtherModeClearsTheFlagsAndEveryFlagSelectsSimple)
{
    std::vector<std::pair<int, const char*>> modes;
    for (int n = 1; n <= 8; ++n) {
        modes.push_back({n, "CheckBox"});
        modes.push_back({n, "FREQ"});
    }
    for (int n : {1, 2, 3, 4})
        modes.push_back({n, "TempBox"});
    modes.push_back({5, "AnalogWrite"});
    modes.push_back({6, "AnalogWrite"});
    for (auto [n, mode] : modes) {
        SCOPED_TRACE(std::string(mode) + std::to_string(n));
        TRadioButton* chosen = Radio(mode, n);
        for (const char* kind : {"GPRS", "SMS", "Golos"}) {
            Flag(kind, n)->SetChecked(true);
            EXPECT_TRUE(Radio("RadioButton", n)->Checked());
        }
        EXPECT_EQ(ModeShown(n), Radio("RadioButton", n)->Caption());
        chosen->SetChecked(true);
        for (const char* kind : {"GPRS", "SMS", "Golos"})
            EXPECT_FALSE(Flag(kind, n)->Checked()) << kind;
        EXPECT_EQ(ModeShown(n), chosen->Caption());
        for (const char* kind : {"GPRS", "SMS", "Golos"}) {
            chosen->SetChecked(true);
            Flag(kind, n)->SetChecked(true);
            EXPECT_TRUE(Radio("RadioButton", n)->Checked()) << kind;
            EXPECT_EQ(ModeShown(n).toStdString(), "Простой");
            Flag(kind, n)->SetChecked(false);
        }
    }
}

TEST_F(Inputs, EngineHoursFromCanFollowTheCanFilter)
{
    TGpsConfForm& f = *form;
    f.GPRS3->SetChecked(true);
    f.SMS3->SetChecked(true);
    f.Can_input->SetChecked(true);
    EXPECT_TRUE(f.RPMFILTER->Checked());
    EXPECT_TRUE(f.GPRS3->Checked()); // engine hours keep the flags
    EXPECT_TRUE(f.SMS3->Checked());
    EXPECT_EQ(f.InMode3->Caption().toStdString(), "Моточасы CAN");

    f.RPMFILTER->SetChecked(false);
    EXPECT_TRUE(f.RadioButton3->Checked());
    EXPECT_EQ(f.InMode3->Caption().toStdString(), "Простой");

    f.RPMFILTER->SetChecked(true);
    EXPECT_TRUE(f.Can_input->Checked());
    f.CheckBox3->SetChecked(true); // a counter leaves the CAN filter
    EXPECT_FALSE(f.RPMFILTER->Checked());
    f.Can_input->SetChecked(true);
    f.RadioButton3->SetChecked(true);
    EXPECT_FALSE(f.RPMFILTER->Checked());
}

// The analog input k is recorded as a digital input exactly when input 4 + k
// is not in its analog-only mode; the digital use brings the short averaging
// and the threshold.
TEST_F(Inputs, AnalogInputsFollowInputsFiveAndSix)
{
    TGpsConfForm& f = *form;
    f.FFirmwareNumber = 60;
    struct Side {
        TRadioButton *counter, *frequency, *analogOnly, *simple;
        TCheckBox* write;
        TEdit* usr;
        TSpinEdit* porog;
        TTrackBar* track;
    };
    const std::array<Side, 2> sides{{
        {f.CheckBox5, f.FREQ5, f.AnalogWrite5, f.RadioButton5, f.AnalogWrite1, f.Usr1, f.Porog1, f.TrackBar1},
        {f.CheckBox6, f.FREQ6, f.AnalogWrite6, f.RadioButton6, f.AnalogWrite2, f.Usr2, f.Porog2, f.TrackBar2},
    }};
    for (const Side& s : sides) {
        SCOPED_TRACE(s.write->objectName().toStdString());
        s.analogOnly->SetChecked(true);
        s.usr->SetText("16");
        EXPECT_FALSE(s.write->Checked());
        EXPECT_FALSE(s.porog->isEnabled());

        s.counter->SetChecked(true);
        EXPECT_TRUE(s.write->Checked());
        EXPECT_EQ(s.usr->Text(), "1");
        EXPECT_TRUE(s.porog->isEnabled());
        EXPECT_TRUE(s.track->isEnabled());

        s.analogOnly->SetChecked(true);
        EXPECT_FALSE(s.write->Checked());
        EXPECT_EQ(s.usr->Text(), "16");
        EXPECT_FALSE(s.porog->isEnabled());

        s.frequency->SetChecked(true);
        EXPECT_TRUE(s.write->Checked());
        s.write->SetChecked(false); // back to analog only, from the analog page
        EXPECT_TRUE(s.analogOnly->Checked());
        s.write->SetChecked(true); // digital use: the pin becomes a simple input
        EXPECT_TRUE(s.simple->Checked());
        s.usr->SetText("30"); // a longer period is kept when the digital use goes
        s.write->SetChecked(false);
        EXPECT_EQ(s.usr->Text(), "30");
    }
    f.Usr1->SetText("x"); // not a number: taken as 16 when ticked
    f.AnalogWrite1->SetChecked(true);
    EXPECT_EQ(f.Usr1->Text(), "1");
    f.Usr1->SetText("x"); // and as 1 when unticked
    f.AnalogWrite1->SetChecked(false);
    EXPECT_EQ(f.Usr1->Text(), "16");
}

TEST_F(Inputs, SmsSuppressionNeedsTheDigitalUseOfAnalogInputTwo)
{
    TGpsConfForm& f = *form;
    f.FFirmwareNumber = 60;
    f.AnalogWrite6->SetChecked(true);
    f.NOSMS->SetChecked(true);
    EXPECT_TRUE(f.AnalogWrite2->Checked());
    EXPECT_TRUE(f.NOSMSLEVEL->isEnabled());
    f.AnalogWrite2->SetChecked(false);
    EXPECT_FALSE(f.NOSMS->Checked());
    EXPECT_FALSE(f.NOSMSLEVEL->isEnabled());
    EXPECT_TRUE(f.AnalogWrite6->Checked());
    EXPECT_EQ(f.InMode6->Caption().toStdString(), "Ан. вход 2");
}

// The volts are written with a point whatever the desktop's locale.
TEST_F(Inputs, ThresholdShownInVoltsOnTheSliderAndTheBar)
{
    TScopedRussianLocale russian;
    TGpsConfForm& f = *form;
    struct Case {
        TSpinEdit* porog;
        int value;
        TTrackBar* track;
        TLabel* volt;
        TProgressBar* bar;
        const char* shown;
    } cases[] = {
        {f.Porog1, 100, f.TrackBar1, f.Porog1Volt, f.PorogAin1, "1.0 V"},
        {f.Porog1, 1000, f.TrackBar1, f.Porog1Volt, f.PorogAin1, "9.8 V"},
        {f.Porog2, 1000, f.TrackBar2, f.Porog2Volt, f.PorogAin2, "23.5 V"},
        {f.Porog2, 50, f.TrackBar2, f.Porog2Volt, f.PorogAin2, "1.2 V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        c.porog->SetValue(c.value);
        EXPECT_EQ(c.track->Position(), c.value);
        EXPECT_EQ(c.bar->Position(), c.value);
        EXPECT_EQ(c.volt->Caption().toStdString(), c.shown);
    }
    f.TrackBar1->SetPosition(500);
    EXPECT_EQ(f.Porog1->Value(), 500);
    EXPECT_EQ(f.Porog1Volt->Caption().toStdString(), "4.9 V");
}

TEST_F(Inputs, AdaptiveRecordingAndItsMethodOnOlderFirmware)
{
    TGpsConfForm& f = *form;
    f.Ain1->SetText("1023");
    f.Adapt1->SetChecked(true);
    EXPECT_EQ(f.Ain1->Text(), "100");
    EXPECT_TRUE(f.Ain1->isEnabled());
    f.Ain1->SetText("1023"); // typing the off value switches adaptive recording off
    EXPECT_FALSE(f.Adapt1->Checked());
    EXPECT_FALSE(f.Ain1->isEnabled());
    f.Ain2->SetText("250"); // any other value switches it on
    EXPECT_TRUE(f.Adapt2->Checked());
    EXPECT_EQ(f.Ain2->Text(), "250");

    for (int fw : {900, 1000}) {
        SCOPED_TRACE(fw);
        f.FFirmwareNumber = fw;
        f.Adapt2->SetChecked(true);
        f.AnalogMethod->SetEnabled(true);
        f.AnalogMethod->SetItemIndex(0);
        f.Adapt2->SetChecked(false);
        EXPECT_EQ(f.AnalogMethod->ItemIndex(), fw < 950 ? 1 : 0);
        EXPECT_EQ(f.AnalogMethod->isEnabled(), fw >= 950);
        f.Adapt1->SetChecked(true);
        EXPECT_TRUE(f.AnalogMethod->isEnabled());
        f.Adapt1->SetChecked(false);
    }
}

TEST_F(Inputs, DefaultsOfEachPage)
{
    TGpsConfForm& f = *form;
    f.FFirmwareNumber = 60;
    for (int n = 1; n <= 8; ++n) {
        form->FindControl<TComboBox>(QStringLiteral("InputBox%1").arg(n))->SetItemIndex(1);
        form->FindControl<TEdit>(QStringLiteral("TelNum%1").arg(n))->SetText("+7900");
        form->FindControl<TEdit>(QStringLiteral("INALIAS%1").arg(n))->SetText("Door");
        Radio("CheckBox", n)->SetChecked(true);
        for (const char* kind : {"GPRS", "SMS", "Golos", "RS485_"})
            Flag(kind, n)->SetChecked(true);
    }
    f.CounterTime->SetText("10");
    f.CounterTime34->SetText("10");
    f.CounterTime56->SetText("10");
    f.CounterTime78->SetText("10");
    f.DigitDefault->Click();
    f.Button9->Click();
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(form->FindControl<TComboBox>(QStringLiteral("InputBox%1").arg(n))->ItemIndex(), 0);
        EXPECT_EQ(form->FindControl<TEdit>(QStringLiteral("TelNum%1").arg(n))->Text(), "");
        EXPECT_EQ(form->FindControl<TEdit>(QStringLiteral("INALIAS%1").arg(n))->Text(), QStringLiteral("Input %1").arg(n));
        for (const char* kind : {"GPRS", "SMS", "Golos"})
            EXPECT_FALSE(Flag(kind, n)->Checked()) << kind;
        EXPECT_TRUE(Flag("RS485_", n)->Checked());
        const QString mode = n == 5 ? "Ан. вход 1" : n == 6 ? "Ан. вход 2" : "Простой";
        EXPECT_EQ(ModeShown(n), mode);
    }
    EXPECT_EQ(f.TelNum11->Text(), ""); // the voice page's numbers follow
    EXPECT_EQ(f.CounterTime->Text(), "3600");
    EXPECT_EQ(f.CounterTime34->Text(), "0");
    EXPECT_EQ(f.CounterTime56->Text(), "0");
    EXPECT_EQ(f.CounterTime78->Text(), "0");

    f.RadioButton5->SetChecked(true);
    f.CheckBox6->SetChecked(true);
    f.Adapt1->SetChecked(true);
    f.Adapt2->SetChecked(true);
    f.Usr1->SetText("5");
    f.Porog1->SetValue(300);
    f.Porog2->SetValue(300);
    f.AnalogMethod->SetItemIndex(0);
    f.AnalogTime->SetText("60");
    f.AnalogDefault->Click();
    EXPECT_TRUE(f.AnalogWrite5->Checked());
    EXPECT_TRUE(f.AnalogWrite6->Checked());
    EXPECT_FALSE(f.AnalogWrite1->Checked());
    EXPECT_FALSE(f.AnalogWrite2->Checked());
    EXPECT_FALSE(f.Adapt1->Checked());
    EXPECT_FALSE(f.Adapt2->Checked());
    EXPECT_FALSE(f.Ain1->isEnabled());
    EXPECT_FALSE(f.Ain2->isEnabled());
    EXPECT_EQ(f.Usr1->Text(), "16");
    EXPECT_EQ(f.Usr2->Text(), "16");
    EXPECT_EQ(f.Porog1Volt->Caption().toStdString(), "7.2 V");
    EXPECT_EQ(f.Porog2Volt->Caption().toStdString(), "6.0 V");
    EXPECT_EQ(f.AnalogMethod->ItemIndex(), 1);
    EXPECT_EQ(f.AnalogTime->Text(), "3600");
}

TEST_F(Inputs, VoicePageSharesTheNumbersOfInputsOneAndTwo)
{
    TGpsConfForm& f = *form;
    f.TelNum11->SetText("+79001112233");
    EXPECT_EQ(f.TelNum1->Text(), "+79001112233");
    f.TelNum2->SetText("+79004445566");
    EXPECT_EQ(f.TelNum21->Text(), "+79004445566");
    EXPECT_EQ(f.TelNum11->Text(), "+79001112233");
    f.TelNum21->SetText("");
    EXPECT_EQ(f.TelNum2->Text(), "");
    EXPECT_EQ(f.TelNum1->Text(), "+79001112233");

    f.MicAmp->SetValue(3);
    EXPECT_EQ(f.TrackBar3->Position(), 3);
    f.TrackBar3->SetPosition(6);
    EXPECT_EQ(f.MicAmp->Value(), 6);
    f.DynAmp->SetValue(4);
    EXPECT_EQ(f.TrackBar4->Position(), 4);
    f.TrackBar4->SetPosition(12);
    EXPECT_EQ(f.DynAmp->Value(), 12);
}

// Inputs 1-4 with a counter, CAN engine hours and flags; inputs 5-8 with a
// frequency and the analog pin in digital use; the analog page with its
// threshold and adaptive step.
TEST_F(Inputs, InputsScreenshots)
{
    const QString folder = PageShotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "ZD_PAGE_SHOTS names no folder";
    TGpsConfForm& f = *form;
    f.resize(1280, 700);
    f.FFirmwareNumber = 60;
    f.CheckBox1->SetChecked(true);
    f.GPRS2->SetChecked(true);
    f.SMS2->SetChecked(true);
    f.TelNum2->SetText("+79001112233");
    f.Can_input->SetChecked(true);
    f.FREQ5->SetChecked(true);
    f.AnalogWrite6->SetChecked(true);
    f.Golos7->SetChecked(true);
    f.Adapt1->SetChecked(true);
    f.Porog1->SetValue(500);
    for (int language : {0, 1}) {
        ShowLanguage(f, language);
        const char* tag = language == 0 ? "ru" : "en";
        for (const char* sheet : {"TabSheet17", "TabSheet13", "TabSheet7", "TabSheet6"}) {
            const QString file = QStringLiteral("%1_modes_%2").arg(QLatin1String(sheet), QLatin1String(tag));
            EXPECT_TRUE(SavePageShot(f, sheet, folder, file)) << file.toStdString();
        }
    }
}

} // namespace
