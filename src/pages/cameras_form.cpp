// "Фотокамеры": up to sixteen cameras on the second RS-485 port. The composer
// builds CAMERACONFIG from the cameras in use and lays the page out: a
// camera's panel shows only while the camera before it is used, so the used
// cameras are always cameras 1 to k.
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "pages/bindings_form.h"
#include "pages/composer.h"
#include "pages/composer_form.h"
#include "vcl/checklst.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <cmath>

namespace {

// Turns the sixteen camera rows into one record text and, in the same pass, shows, enables and
// sizes those rows. Events from a row's inputs all run a single composer, which reads the rows
// afresh and keeps nothing between runs, so the controls are the only state. The two buttons work
// on the finished text instead, one decoding it and one copying it. The count is tied to the form:
// one more camera would need its eight controls, named as Camera() expects, and six more rows in
// CamerasRows; without the controls the composer would return before setting the record.
constexpr int CameraCount = 16;
// The event period is a field of firmware above this number only.
constexpr int EventPeriodFirmware = 1234;

// The controls of one camera, found by name and not owned here. Camera() fills the members by
// position, and Used and Send, Period and EventPeriod, Expand and Setup are pairs of one type, so
// a changed order here would still compile and quietly exchange two controls.
struct TCameraControls {
    TPanel* Panel = nullptr;
    TCheckBox* Used = nullptr;
    TLabeledEdit* Period = nullptr;
    TLabeledEdit* EventPeriod = nullptr;
    TCheckBox* Send = nullptr;
    TButton* Expand = nullptr;
    TButton* Setup = nullptr;
    TCheckListBox* Events = nullptr;

    // One missing control is enough to give false, so after this test the composer uses all eight
    // pointers without further checks.
    bool Made() const { return Panel && Used && Period && EventPeriod && Send && Expand && Setup && Events; }
};

// Collects the controls of camera n, counted from 1. The form is searched again on each call, so a
// result reflects the controls that exist at that moment.
TCameraControls Camera(const TGpsConfForm& form, int n)
{
    // The number is joined on without padding: "Cameraperiod" and 3 give "Cameraperiod3", and 12
    // gives "Cameraperiod12". The control names in CamerasRows follow the same pattern and have to
    // change together with these prefixes.
    const auto named = [&](const char* prefix) { return QLatin1String(prefix) + QString::number(n); };
    return {form.FindControl<TPanel>(named("PanelCamera")),
            form.FindControl<TCheckBox>(named("Camera")),
            form.FindControl<TLabeledEdit>(named("Cameraperiod")),
            form.FindControl<TLabeledEdit>(named("CameraEventperiod")),
            form.FindControl<TCheckBox>(named("Camerasend")),
            form.FindControl<TButton>(named("Eventexpand")),
            form.FindControl<TButton>(named("Setupcamera")),
            form.FindControl<TCheckListBox>(named("CheckListBoxCam"))};
}

// period,send,mask[,event period]: the event period falls back on the period.
std::string CameraEntry(const TCameraControls& c, uint32_t mask, bool withEventPeriod)
{
    // A period that does not read as a number goes into the record as 0, and with an event period
    // that does not read either, both fields are 0.
    const int period = IntField(c.Period->Text(), 0);
    const int send = c.Send->Checked() ? 1 : 0;
    // The mask always takes at least eight hex digits, padded with zeros: period 30, sending
    // ticked and mask 5 give "30,1,00000005".
    if (!withEventPeriod)
        return Format("%d,%d,%08X", period, send, mask);
    // With the same values and an event period of 10 the entry is "30,1,00000005,10"; with an
    // event period that does not read it is "30,1,00000005,30".
    return Format("%d,%d,%08X,%d", period, send, mask, IntField(c.EventPeriod->Text(), period));
}

}   // namespace

// Unticking a camera unticks the next one, whose click runs this again; each
// run builds the whole record, and the outermost run sets it last.
void TGpsConfForm::CheckListBoxCam1Click(TObject*)
{
    // Strictly above: firmware 1234 still gets entries of three fields, 1235 gets four. The answer
    // is taken once, so all entries of a record have the same number of fields.
    const bool withEventPeriod = FFirmwareNumber > EventPeriodFirmware;
    std::string record = "CAMERACONFIG=";
    for (int n = 1; n <= CameraCount; ++n) {
        // Looked up and read inside the loop, not before it: an earlier turn may have unticked
        // this camera through a nested run, and the box must be read after that.
        const TCameraControls c = Camera(*this, n);
        if (!c.Made())
            return;   // the camera rows are not made yet
        // Read before the list can be hidden below. The mask decides whether the list is opened
        // and also goes into the entry; for an unused camera it is not used.
        const uint32_t mask = CheckedMask(*c.Events);
        if (c.Used->Checked()) {
            // Testing the number is enough to place the separator, because a used camera n above 1
            // means that camera n-1 has already been written. If gaps were ever allowed, the
            // record would start with a stray colon whenever camera 1 was unused.
            if (n > 1)
                record += ':';
            // Ticked events must not be hidden from the user, so a nonzero mask opens the list. A
            // zero mask does not close it: a list that is already open stays open while its last
            // tick is removed.
            if (mask != 0)
                c.Events->SetVisible(true);
            // The panel's height in check boxes: room for the event period
            // beside an open event list on firmware that has it.
            const double boxes = c.Events->Visible() && withEventPeriod ? 3.5 : 2.0;
            // Must come after the list may have been opened, since its visibility picks the
            // factor. The height is measured in check boxes so that it follows the font and style:
            // for a check box 17 pixels high, 3.5 boxes are 59.5, rounded to 60, and 2 boxes are
            // 34.
            c.Panel->setMinimumHeight(int(std::lround(boxes * c.Used->sizeHint().height())));
            record += CameraEntry(c, mask, withEventPeriod);
            // The list type names the common base QWidget because the controls are of different
            // classes. EventPeriod is left out, as it depends on the firmware as well as on the
            // tick.
            for (QWidget* w : std::initializer_list<QWidget*>{c.Period, c.Send, c.Expand, c.Setup, c.Events})
                w->setEnabled(true);
            // On firmware without this field, nothing in the composer enables the edit, while the
            // branch for an unused camera still disables it.
            if (withEventPeriod)
                c.EventPeriod->SetEnabled(true);
        } else {
            // The Used box is not in this list: it has to stay enabled, or the camera could not be
            // ticked again.
            for (QWidget* w : std::initializer_list<QWidget*>{c.Period, c.EventPeriod, c.Send, c.Expand, c.Setup})
                w->setEnabled(false);
            // An unused camera's list is closed even when it has ticks. The ticks themselves are
            // not cleared here, so using the camera again finds a nonzero mask and reopens the
            // list.
            c.Events->SetEnabled(false);
            c.Events->SetVisible(false);
            // Passes the unticking down the chain. With cameras 1 to 3 used and camera 1 unticked,
            // this run unticks camera 2, the nested run unticks camera 3, and the innermost run
            // finds none used; each outer run then goes on with the boxes already clear and sets
            // the same text. The chain can end only if clearing a box that is already clear raises
            // no click. Camera 16 has no next one.
            if (n < CameraCount)
                if (TCheckBox* next = Camera(*this, n + 1).Used)
                    next->SetChecked(false);
        }
        // Done after the unticking above, so a panel is hidden only once its own box is clear.
        // Ticking camera n reveals the panel of camera n+1, which is how the page grows by one row
        // at a time.
        if (n < CameraCount)
            if (TPanel* next = Camera(*this, n + 1).Panel)
                next->SetVisible(c.Used->Checked());
    }
    // With no camera used, the loop has added nothing and the record is "CAMERACONFIG=;".
    record += ';';
    CAMERACONFIG->SetText(FromAnsi(record));
}

// Works from the text standing in the record field, not from the controls, and does not run the
// composer first.
void TGpsConfForm::Button53Click(TObject*)
{
    DecodePreview(*this, *CAMERACONFIG);
}

// Relies on the composer having kept the field up to date, since nothing is composed here before
// copying.
void TGpsConfForm::Button55Click(TObject*)
{
    CopyPreview(*CAMERACONFIG);
}

// A tick in an event list runs the composer whether it comes with a
// selection change or not.
constexpr TEventBinding CamerasRows[] = {
    {"Camera1",             TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"Camerasend1",         TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam1",    TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam1",    TEventKind::ClickCheck, &TGpsConfForm::CheckListBoxCam1Click},
    {"Cameraperiod1",       TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"CameraEventperiod1",  TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"Camera2",             TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"Camerasend2",         TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam2",    TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam2",    TEventKind::ClickCheck, &TGpsConfForm::CheckListBoxCam1Click},
    {"Cameraperiod2",       TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"CameraEventperiod2",  TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"Camera3",             TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"Camerasend3",         TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam3",    TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam3",    TEventKind::ClickCheck, &TGpsConfForm::CheckListBoxCam1Click},
    {"Cameraperiod3",       TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"CameraEventperiod3",  TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"Camera4",             TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"Camerasend4",         TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam4",    TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam4",    TEventKind::ClickCheck, &TGpsConfForm::CheckListBoxCam1Click},
    {"Cameraperiod4",       TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"CameraEventperiod4",  TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"Camera5",             TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"Camerasend5",         TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam5",    TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam5",    TEventKind::ClickCheck, &TGpsConfForm::CheckListBoxCam1Click},
    {"Cameraperiod5",       TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"CameraEventperiod5",  TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"Camera6",             TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"Camerasend6",         TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam6",    TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam6",    TEventKind::ClickCheck, &TGpsConfForm::CheckListBoxCam1Click},
    {"Cameraperiod6",       TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"CameraEventperiod6",  TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"Camera7",             TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"Camerasend7",         TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam7",    TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam7",    TEventKind::ClickCheck, &TGpsConfForm::CheckListBoxCam1Click},
    {"Cameraperiod7",       TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"CameraEventperiod7",  TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"Camera8",             TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"Camerasend8",         TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam8",    TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam8",    TEventKind::ClickCheck, &TGpsConfForm::CheckListBoxCam1Click},
    {"Cameraperiod8",       TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"CameraEventperiod8",  TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"Camera9",             TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"Camerasend9",         TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam9",    TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam9",    TEventKind::ClickCheck, &TGpsConfForm::CheckListBoxCam1Click},
    {"Cameraperiod9",       TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"CameraEventperiod9",  TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"Camera10",            TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"Camerasend10",        TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam10",   TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam10",   TEventKind::ClickCheck, &TGpsConfForm::CheckListBoxCam1Click},
    {"Cameraperiod10",      TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"CameraEventperiod10", TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"Camera11",            TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"Camerasend11",        TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam11",   TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam11",   TEventKind::ClickCheck, &TGpsConfForm::CheckListBoxCam1Click},
    {"Cameraperiod11",      TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"CameraEventperiod11", TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"Camera12",            TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"Camerasend12",        TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam12",   TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam12",   TEventKind::ClickCheck, &TGpsConfForm::CheckListBoxCam1Click},
    {"Cameraperiod12",      TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"CameraEventperiod12", TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"Camera13",            TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"Camerasend13",        TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam13",   TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam13",   TEventKind::ClickCheck, &TGpsConfForm::CheckListBoxCam1Click},
    {"Cameraperiod13",      TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"CameraEventperiod13", TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"Camera14",            TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"Camerasend14",        TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam14",   TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam14",   TEventKind::ClickCheck, &TGpsConfForm::CheckListBoxCam1Click},
    {"Cameraperiod14",      TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"CameraEventperiod14", TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"Camera15",            TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"Camerasend15",        TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam15",   TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam15",   TEventKind::ClickCheck, &TGpsConfForm::CheckListBoxCam1Click},
    {"Cameraperiod15",      TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"CameraEventperiod15", TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"Camera16",            TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"Camerasend16",        TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam16",   TEventKind::Click,      &TGpsConfForm::CheckListBoxCam1Click},
    {"CheckListBoxCam16",   TEventKind::ClickCheck, &TGpsConfForm::CheckListBoxCam1Click},
    {"Cameraperiod16",      TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"CameraEventperiod16", TEventKind::Change,     &TGpsConfForm::CheckListBoxCam1Click},
    {"Button53",            TEventKind::Click,      &TGpsConfForm::Button53Click},
    {"Button55",            TEventKind::Click,      &TGpsConfForm::Button55Click},
};
// A const object at namespace scope is local to its source file in C++, so extern is what lets
// other source files link to this table. The row array needs no such name outside and stays local.
extern const TEventTable CamerasEvents = CamerasRows;
