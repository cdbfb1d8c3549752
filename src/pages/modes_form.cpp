// Interface modes: the CAN mode with its four mode boxes, the RS-232 and the
// second RS-485 port modes, the tachograph source and the source of the
// satellite receiver. Each handler shows the pages of its mode and keeps the
// choices that belong together in step. They rely on a change made from code
// running the same click as the user's (a list's choice runs nothing), so a
// chain of them comes to rest with every choice in agreement.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"
#include "pages/modepages_form.h"

#include <bitset>

namespace {

using namespace ModePages;
using TCanPageSet = std::bitset<CanPageCount>;

bool Between(int fw, int from, int below) { return fw >= from && fw < below; }

// Firmware that knows the CAN mode at all; the 11.x line before 1200 had the
// passenger-car profiles and the states page early.
bool TuneAllowed(int fw) { return fw >= 1033; }
bool CarsAllowed(int fw) { return Between(fw, 1180, 1200) || fw >= 1231; }
bool IrmaAllowed(int fw) { return fw >= 1042; }

void ShowCanPages(TGpsConfForm& form, TCanPageSet shown)
{
    for (int page = 0; page < CanPageCount; ++page) {
        const QString& caption = CanCaptions()[size_t(page)];
        if (shown[size_t(page)])
            form.EnablePanel(caption);
        else
            form.DisablePanel(caption);
    }
}

void ShowCanSpeed(TGpsConfForm& form, bool shown)
{
    form.CANSPEED->SetVisible(shown);
    form.Panel147->SetVisible(shown);
}

void ShowPage(TGpsConfForm& form, const QString& caption, bool shown)
{
    if (shown)
        form.EnablePanel(caption);
    else
        form.DisablePanel(caption);
}

} // namespace

// A mode the firmware lacks falls back to the simple J1939 mode; choosing
// item 0 runs this handler again for it.
void TGpsConfForm::CANMODEClick(TObject*)
{
    if (!TabSheetCAN->TabVisible()) {
        ShowCanPages(*this, {});
        return;
    }
    const int fw = FFirmwareNumber;
    TCanPageSet shown;
    switch (CANMODE->ItemIndex()) {
    case 1:
        if (!TuneAllowed(fw))
            break;
        CanTuneCheck->SetChecked(true);
        shown.set(Main).set(Common).set(Discrete).set(Other);
        shown[Custom] = fw >= 1273;
        shown[States] = Between(fw, 1180, 1200) || fw >= 1230;
        ShowCanPages(*this, shown);
        ShowCanSpeed(*this, true);
        return;
    case 2:
        if (!CarsAllowed(fw))
            break;
        CANCAREnable->SetChecked(true);
        ShowCanPages(*this, shown.set(Cars));
        return;
    case 3:
        if (!IrmaAllowed(fw))
            break;
        CanIrmaCheck->SetChecked(true);
        ShowCanPages(*this, shown.set(Irma));
        return;
    default: {
        CanSimpleCheck->SetChecked(true);
        const bool early = Between(fw, 1194, 1200);
        ShowCanSpeed(*this, fw >= 1276 || early);
        shown.set(J1939).set(Ext);
        shown[Custom] = fw >= 1273;
        shown[Other] = fw >= 1273 || early;
        ShowCanPages(*this, shown);
        return;
    }
    }
    CANMODE->SetItemIndex(0);
}

// The mode boxes: ticking one unticks the others (each runs its own handler)
// and moves CANMODE to its mode; a box is never left by unticking it by hand.
void TGpsConfForm::CanSimpleCheckClick(TObject*)
{
    PanelCanSimple->SetVisible(false);
    if (!CanSimpleCheck->Checked())
        return;
    CanTuneCheck->SetChecked(false);
    CanIrmaCheck->SetChecked(false);
    CANCAREnable->SetChecked(false);
    CANMODE->SetItemIndex(0);
}

void TGpsConfForm::CanTuneCheckClick(TObject*)
{
    PanelCanTune->SetVisible(false);
    if (!CanTuneCheck->Checked()) {
        ScrollBox3->SetVisible(false);
        return;
    }
    CanSimpleCheck->SetChecked(false);
    CanIrmaCheck->SetChecked(false);
    ScrollBox3->SetVisible(true);
    CANCAREnable->SetChecked(false);
    CANMODE->SetItemIndex(1);
}

// Once ticked the box is disabled, so the passenger-car mode is left only by
// choosing another mode, which unticks and enables it again.
void TGpsConfForm::CANCAREnableClick(TObject*)
{
    if (!CANCAREnable->Checked()) {
        CANCAREnable->SetEnabled(true);
        CANCAR->SetEnabled(false);
        return;
    }
    CanIrmaCheck->SetChecked(false);
    CanTuneCheck->SetChecked(false);
    CanSimpleCheck->SetChecked(false);
    CANCAREnable->SetEnabled(false);
    CANCAR->SetEnabled(true);
    CANMODE->SetItemIndex(2);
}

// The cover panel of the IRMA page stays over it while the mode is off.
void TGpsConfForm::CanIrmaCheckClick(TObject*)
{
    if (!CanIrmaCheck->Checked()) {
        PanelCANIRMA->SetVisible(true);
        return;
    }
    PanelCANIRMA->SetVisible(false);
    CanTuneCheck->SetChecked(false);
    CanSimpleCheck->SetChecked(false);
    CANCAREnable->SetChecked(false);
    CANMODE->SetItemIndex(3);
}

// RS-232 mode 2 is the external NMEA receiver and mode 4 the VDO tachograph,
// so the receiver source and the tachograph source follow the port.
void TGpsConfForm::RS232MODEClick(TObject*)
{
    const int mode = RS232MODE->ItemIndex();
    if (mode == 2) {
        if (!OUT232GPS->Checked())
            OUT232GPS->SetChecked(true);
    } else if (OUT232GPS->Checked()) {
        INNERGPS->SetChecked(true);
    }
    if (mode == 4) {
        if (TACHOMODE->ItemIndex() != 3)
            TACHOMODE->SetItemIndex(3);
    } else if (TACHOMODE->ItemIndex() == 3) {
        TACHOMODE->SetItemIndex(0);
    }
    if (mode == 5) {
        RS232SPEED->SetText(QStringLiteral("9600"));
        RS232FORMAT->SetItemIndex(0);
    }
    ShowPage(*this, Igla(), mode == 5);
    if (mode == 7) {
        RS232SPEED->SetText(QStringLiteral("19200"));
        RS232FORMAT->SetItemIndex(0);
    }
    ShowPage(*this, Iridium(), mode == 7);
    GroupBox65->SetVisible(mode == 8);
}

// Mode 1 of the second RS-485 port is the tachograph of source 2.
void TGpsConfForm::RS485MODE2Click(TObject*)
{
    const int mode = RS485MODE2->ItemIndex();
    ShowPage(*this, Cameras(), mode != 1 && mode != 2);
    if (mode == 1)
        TACHOMODE->SetItemIndex(2);
    else if (TACHOMODE->ItemIndex() == 2)
        TACHOMODE->SetItemIndex(0);
    GroupBoxGonets->SetVisible(mode == 2);
}

// The other side of the agreement: the port modes follow the tachograph
// source, and their handlers bring the rest in line.
void TGpsConfForm::TACHOMODEChange(TObject*)
{
    const int source = TACHOMODE->ItemIndex();
    if (source == 3) {
        if (RS232MODE->ItemIndex() != 4)
            RS232MODE->SetItemIndex(4);
    } else if (RS232MODE->ItemIndex() == 4) {
        RS232MODE->SetItemIndex(0);
    }
    if (source == 2) {
        if (RS485MODE2->ItemIndex() != 1)
            RS485MODE2->SetItemIndex(1);
    } else if (RS485MODE2->ItemIndex() == 1) {
        RS485MODE2->SetItemIndex(0);
    }
}

// Receiver source. The mode panel is usable only with a GLONASS-capable
// receiver: an internal one, or an external one on RS-485.
void TGpsConfForm::INNERGPSClick(TObject*)
{
    GLONASS485->SetChecked(false);
    if (FInternalGlonass == 1)
        Panel17->SetEnabled(true);
    else if (INNERGPS->Checked())
        Panel17->SetEnabled(false);
    if (INNERGPS->Checked() && RS232MODE->ItemIndex() == 2)
        RS232MODE->SetItemIndex(0);
}

void TGpsConfForm::OUT485GPSClick(TObject*)
{
    if (!OUT485GPS->Checked()) {
        GLONASS485->SetChecked(false);
        return;
    }
    GLONASS485->SetChecked(true);
    Panel17->SetEnabled(true);
    if (RS232MODE->ItemIndex() == 2)
        RS232MODE->SetItemIndex(0);
}

void TGpsConfForm::GLONASS485Click(TObject*)
{
    if (GLONASS485->Checked())
        OUT485GPS->SetChecked(true);
    else if (OUT485GPS->Checked())
        INNERGPS->SetChecked(true);
}

constexpr TEventBinding ModesRows[] = {
    {"CANMODE",        TEventKind::Click,  &TGpsConfForm::CANMODEClick},
    {"CanSimpleCheck", TEventKind::Click,  &TGpsConfForm::CanSimpleCheckClick},
    {"CanTuneCheck",   TEventKind::Click,  &TGpsConfForm::CanTuneCheckClick},
    {"CANCAREnable",   TEventKind::Click,  &TGpsConfForm::CANCAREnableClick},
    {"CanIrmaCheck",   TEventKind::Click,  &TGpsConfForm::CanIrmaCheckClick},
    {"RS232MODE",      TEventKind::Click,  &TGpsConfForm::RS232MODEClick},
    {"RS485MODE2",     TEventKind::Click,  &TGpsConfForm::RS485MODE2Click},
    {"TACHOMODE",      TEventKind::Change, &TGpsConfForm::TACHOMODEChange},
    {"INNERGPS",       TEventKind::Click,  &TGpsConfForm::INNERGPSClick},
    {"OUT485GPS",      TEventKind::Click,  &TGpsConfForm::OUT485GPSClick},
    {"GLONASS485",     TEventKind::Click,  &TGpsConfForm::GLONASS485Click},
};
extern const TEventTable ModesEvents = ModesRows;
