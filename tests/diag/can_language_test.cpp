// The CAN checks' captions across a language switch, and the labels of the
// CAN protocol pages that repeat the J1939 page in a window started in English.
#include "diag_fixture.h"
#include "vcl/extctrls.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

namespace {

class CanLanguage : public DiagTest {
protected:
    QString Caption(const char* name) const { return form->FindControl<TButton>(QLatin1String(name))->Caption(); }
};

// Running checks keep showing that they run whatever language is chosen (but
// Button20, which a switch gives the RS-485 scan button's caption), and a
// check stopped since shows its start caption in the new language.
TEST_F(CanLanguage, SwitchKeepsEachCheckCaption)
{
    TermSim::Profile p;
    p.serial = "0250004";
    Attach(p);
    form->Button8Click(nullptr);           // J1939, both buttons
    form->StartMainCanTestClick(nullptr);  // protocol setup
    form->Button99Click(nullptr);          // states
    form->Button102Click(nullptr);         // J1939 tables

    const struct {
        const char* Button;
        const char* Russian;
        const char* English;
    } running[] = {
        {"Button8", "Остановить проверку", "Stop"},
        {"Button20", "Начать проверку", "Start"}, // the switch copies Button17's caption onto it
        {"Button102", "Остановить проверку", "Stop"},
        {"StartMainCanTest", "Stop", "Stop"},
        {"Button99", "Stop", "Stop"},
        {"Button17", "Начать проверку", "Start"}, // the RS-485 scan does not run
    };
    form->N5Click(form->N5);
    for (const auto& r : running)
        EXPECT_EQ(Caption(r.Button), r.Russian) << r.Button;
    form->English1Click(form->English1);
    for (const auto& r : running)
        EXPECT_EQ(Caption(r.Button), r.English) << r.Button;

    form->Button20->Click();
    EXPECT_FALSE(form->Timer1->Enabled());
    form->N5Click(form->N5);
    EXPECT_EQ(Caption("Button8"), "Начать проверку");
    EXPECT_EQ(Caption("Button20"), "Начать проверку");
    EXPECT_EQ(Caption("Button102"), "Остановить проверку");
    for (TTimer* t : {form->Timer4, form->Timer9, form->TimerCC})
        t->SetEnabled(false);
}

class CanLanguageAtStart : public FrameTest {};

// A window whose settings choose English shows the mirrored labels of the
// protocol pages in English from the start, as after a switch by hand.
TEST_F(CanLanguageAtStart, MirroredLabelsFollowTheStartLanguage)
{
    WriteQuietSettings("Language=1\r\n");
    TGpsConfForm form;
    form.FormShow();
    const struct {
        const char* From;
        const char* To;
        const char* English;
    } mirrors[] = {
        {"Label272", "Label322", "Total fuel used, l"},
        {"Label268", "Label355", "Accelerator pedal position, %"},
        {"Cruise", "Label327", "Cruise control"},
    };
    for (const auto& m : mirrors)
        EXPECT_EQ(form.FindControl<TLabel>(QLatin1String(m.To))->Caption(), m.English) << m.From << " -> " << m.To;
}

} // namespace
