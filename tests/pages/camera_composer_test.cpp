// The camera page: CAMERACONFIG from the cameras in use, the panels that
// keep the used cameras an unbroken run from camera 1, decode and copy; and
// pictures of the camera and CAN composer pages with a composed preview.
#include "common/pageshot.h"
#include "pages/composer_page.h"
#include "vcl/clipbrd.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <cmath>

namespace {

// The event items of the Part's examples: "Вход 1", "Обороты CAN", "Вход в
// КТ1", "Вход в ДКТ1" (mask 01010101) and "Вход 2", "Остановка", "Выход из
// КТ1", "Выход из ДКТ1" (mask 08088002).
const std::vector<int> FirstEvents = {0, 8, 16, 24};
// Item i of the list sets bit i of the mask: items 1, 15, 19 and 27 give 2 + 8000 + 80000 +
// 8000000 in hexadecimal, which is 08088002.
const std::vector<int> SecondEvents = {1, 15, 19, 27};

// The helpers take the window as an argument instead of using the fixture's form, so they serve
// the fresh window of a table case as well.
class CameraComposer : public ComposerPage {
protected:
    // Joins prefix and number into the control's name, so "Camera" and 2 find Camera2. The pair
    // must name an existing control of type T, because callers use the pointer unchecked.
    template <class T>
    static T* Cam(const TGpsConfForm& f, const char* prefix, int n)
    {
        return Control<T>(f, QLatin1String(prefix) + QString::number(n));
    }
    // Changing the tick is enough to bring the preview up to date; the tests call no compose step
    // after it.
    static void Use(const TGpsConfForm& f, int n, bool on = true) { Cam<TCheckBox>(f, "Camera", n)->SetChecked(on); }
    // Adds ticks to those already set; it clears none, so a list that must hold just these items
    // has to start empty.
    static void Events(const TGpsConfForm& f, int n, const std::vector<int>& items)
    {
        for (int i : items)
            Tick(f, QStringLiteral("CheckListBoxCam%1").arg(n), i);
    }
    static std::string Preview(const TGpsConfForm& f) { return f.CAMERACONFIG->Text().toStdString(); }
};

TEST_F(CameraComposer, RecordFollowsTheCamerasInUse)
{
    // Act edits a fresh window whose firmware number is already set; Record is the whole preview
    // expected afterwards.
    struct TCase {
        const char* Name;
        int Firmware;
        std::function<void(TGpsConfForm&)> Act;
        std::string Record;
    };
    // A camera's element is period, send flag and event mask as eight hexadecimal digits, with the
    // event period as a fourth field on firmware above 1234. Elements are joined by ":" and the
    // record ends with ";". The first case calls the handler itself, since it makes no edit that
    // would compose the preview.
    const TCase cases[] = {
        {"no camera, run at first showing", 1250, [](TGpsConfForm& f) { f.CheckListBoxCam1Click(nullptr); },
         "CAMERACONFIG=;"},
        {"four events, event period", 1250,
         [](TGpsConfForm& f) {
             Use(f, 1);
             Events(f, 1, FirstEvents);
         },
         "CAMERACONFIG=120,0,01010101,120;"},
        {"four events, older firmware", 1200,
         [](TGpsConfForm& f) {
             Use(f, 1);
             Events(f, 1, FirstEvents);
         },
         "CAMERACONFIG=120,0,01010101;"},
        {"1234 has no event period", 1234, [](TGpsConfForm& f) { Use(f, 1); }, "CAMERACONFIG=120,0,00000000;"},
        {"two cameras", 1200,
         [](TGpsConfForm& f) {
             Use(f, 1);
             Use(f, 2);
             Events(f, 2, SecondEvents);
             // The send tick turns the second field of camera 2 into 1, while camera 1 keeps 0 and
             // an empty mask.
             Cam<TCheckBox>(f, "Camerasend", 2)->SetChecked(true);
         },
         "CAMERACONFIG=120,0,00000000:120,1,08088002;"},
        {"event period empty falls back on the period", 1250,
         [](TGpsConfForm& f) {
             Use(f, 1);
             Events(f, 1, FirstEvents);
             // 300 differs from the initial 120, so the fourth field shows that the fallback takes
             // the camera's period and not the event period's initial value.
             Cam<TLabeledEdit>(f, "Cameraperiod", 1)->SetText(QStringLiteral("300"));
             Cam<TLabeledEdit>(f, "CameraEventperiod", 1)->SetText(QString());
         },
         "CAMERACONFIG=300,0,01010101,300;"},
        {"periods that do not read", 1250,
         [](TGpsConfForm& f) {
             Use(f, 1);
             // "1,5" is not cut down to 1: the whole text fails to read and gives 0. The event
             // period is read on its own and keeps its 60.
             Cam<TLabeledEdit>(f, "Cameraperiod", 1)->SetText(QStringLiteral("1,5"));
             Cam<TLabeledEdit>(f, "CameraEventperiod", 1)->SetText(QStringLiteral("60"));
         },
         "CAMERACONFIG=0,0,00000000,60;"},
        {"every event", 1200,
         [](TGpsConfForm& f) {
             Use(f, 1);
             // With item 31 ticked the top bit is set too, so the mask has to be printed as an
             // unsigned 32-bit number.
             for (int i = 0; i < 32; ++i)
                 Tick(f, QStringLiteral("CheckListBoxCam1"), i);
         },
         "CAMERACONFIG=120,0,FFFFFFFF;"},
    };
    for (const TCase& c : cases) {
        auto f = NewWindow();
        // Set ahead of Act, because the edits compose the record as they happen and the firmware
        // decides whether it has a fourth field.
        f->SetFirmwareNumber(c.Firmware);
        c.Act(*f);
        EXPECT_EQ(Preview(*f), c.Record) << c.Name;
    }
}

// Unticking a camera unticks every camera after it and hides their panels.
TEST_F(CameraComposer, PanelsKeepTheUsedCamerasInARun)
{
    form->SetFirmwareNumber(1200);
    form->CheckListBoxCam1Click(nullptr);
    // Panel 1 shows even with no camera in use, since the run has to start there; its fields stay
    // disabled until the camera is ticked.
    EXPECT_TRUE(Cam<TPanel>(*form, "PanelCamera", 1)->Visible());
    EXPECT_FALSE(Cam<TPanel>(*form, "PanelCamera", 2)->Visible());
    EXPECT_FALSE(Cam<TLabeledEdit>(*form, "Cameraperiod", 1)->isEnabled());

    for (int n = 1; n <= 3; ++n)
        Use(*form, n);
    EXPECT_EQ(Preview(*form), "CAMERACONFIG=120,0,00000000:120,0,00000000:120,0,00000000;");
    // The visible panels are those of the used cameras plus the next free one: with 1 to 3 in use,
    // panel 4 is offered and panel 5 is not.
    for (int n = 2; n <= 4; ++n)
        EXPECT_TRUE(Cam<TPanel>(*form, "PanelCamera", n)->Visible()) << n;
    EXPECT_FALSE(Cam<TPanel>(*form, "PanelCamera", 5)->Visible());
    EXPECT_TRUE(Cam<TLabeledEdit>(*form, "Cameraperiod", 3)->isEnabled());
    EXPECT_TRUE(Cam<TButton>(*form, "Setupcamera", 3)->isEnabled());

    Use(*form, 1, false);
    EXPECT_EQ(Preview(*form), "CAMERACONFIG=;");
    for (int n = 2; n <= 3; ++n)
        EXPECT_FALSE(Cam<TCheckBox>(*form, "Camera", n)->Checked()) << n;
    // Panel 4 was never used; it showed just as the free one after camera 3, so it has to go with
    // the rest.
    for (int n = 2; n <= 4; ++n)
        EXPECT_FALSE(Cam<TPanel>(*form, "PanelCamera", n)->Visible()) << n;
    EXPECT_FALSE(Cam<TButton>(*form, "Eventexpand", 1)->isEnabled());
}

// A ticked event opens the camera's list; on firmware with the event period
// the panel grows to 3.5 box heights, else it stays at two.
TEST_F(CameraComposer, EventsOpenTheListAndGrowThePanel)
{
    // One number on each side of 1234, the last firmware without the event period.
    for (int firmware : {1250, 1200}) {
        auto f = NewWindow();
        f->SetFirmwareNumber(firmware);
        Use(*f, 1);
        auto* list = Cam<TCheckListBox>(*f, "CheckListBoxCam", 1);
        EXPECT_FALSE(list->Visible());
        Events(*f, 1, {5});
        EXPECT_TRUE(list->Visible()) << firmware;
        // The expected height is derived from the box's own size hint, so it follows the font and
        // style in use. A box of 17 pixels gives 3.5 * 17 = 59.5, rounded to 60, or 34 on the
        // older firmware.
        const int box = Cam<TCheckBox>(*f, "Camera", 1)->sizeHint().height();
        EXPECT_EQ(Cam<TPanel>(*f, "PanelCamera", 1)->minimumHeight(),
                  int(std::lround((firmware > 1234 ? 3.5 : 2.0) * box)))
            << firmware;
        // Item 5 is still ticked when the camera is switched off, so hiding the list must not wait
        // for its events to be cleared.
        Use(*f, 1, false);
        EXPECT_FALSE(list->Visible());
        EXPECT_FALSE(list->isEnabled());
    }
}

TEST_F(CameraComposer, CopyAndDecode)
{
    form->SetFirmwareNumber(1250);
    Use(*form, 1);
    Use(*form, 2);
    Events(*form, 1, FirstEvents);
    Events(*form, 2, SecondEvents);
    // Just camera 2 gets its own event period, so the copied record must carry 120 for the first
    // camera and 15 for the second.
    Cam<TLabeledEdit>(*form, "CameraEventperiod", 2)->SetText(QStringLiteral("15"));
    const TScopedClipboard clipboard;
    form->Button55->Click();
    EXPECT_EQ(clipboard.AsText().toStdString(), "CAMERACONFIG=120,0,01010101,120:120,0,08088002,15;");

    // Everything below needs the decoder to apply this key, so the test stops here if it does not.
    ASSERT_TRUE(KeyDecoded("CAMERACONFIG="));
    auto fresh = NewWindow();
    // Both windows need the same firmware number, or the fourth field would not be treated alike
    // on the two sides.
    fresh->SetFirmwareNumber(1250);
    fresh->CAMERACONFIG->SetText(form->CAMERACONFIG->Text());
    fresh->Button53->Click();
    // The number and the dot after it end the control's name, so "Camera" does not also match
    // names that merely begin with it.
    const QString cameras = QStringLiteral("^(Camera|Cameraperiod|CameraEventperiod|Camerasend|CheckListBoxCam)\\d+\\.");
    EXPECT_EQ(SnapshotDiff(Lines(*form, cameras), Lines(*fresh, cameras)), QString());
    EXPECT_EQ(fresh->CAMERACONFIG->Text(), form->CAMERACONFIG->Text());
}

// The camera page and the two CAN composer pages with a composed preview.
TEST_F(CameraComposer, ComposerPagesScreenshots)
{
    const QString folder = PageShotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "no folder for page pictures";
    form->LanguageBoxChange(form.get());
    form->SetFirmwareNumber(1250);
    Use(*form, 1);
    Use(*form, 2);
    Events(*form, 1, FirstEvents);
    Events(*form, 2, SecondEvents);
    Control<TLabeledEdit>(*form, QStringLiteral("CANAID_3"))->SetText(QStringLiteral("18FEF1"));
    Control<TLabeledEdit>(*form, QStringLiteral("CANABIT_3"))->SetText(QStringLiteral("70"));
    // Columns 1 to 5 take list elements 0 to 4; column 0 holds the row names and is left alone.
    for (int c = 1; c <= 5; ++c)
        form->CANEXTGRID->SetCells(c, 3, QStringList{"18FEF100", "FF", "8", "1", "2"}[c - 1]);
    // Filling the cells does not compose the CANEXT preview, so the grid's click handler is run
    // before the pictures are taken.
    form->CANEXTGRIDClick(nullptr);
    form->resize(1280, 700);
    form->show();
    for (const char* sheet : {"TabSheet37", "TabSheet55", "TabSheet66"}) {
        const QString name = QLatin1String(sheet);
        ShowLanguage(*form, 0);
        EXPECT_TRUE(SavePageShot(*form, name, folder, name + QStringLiteral("_composed_ru")));
        ShowLanguage(*form, 1);
        EXPECT_TRUE(SavePageShot(*form, name, folder, name + QStringLiteral("_composed_en")));
    }
}

}   // namespace
