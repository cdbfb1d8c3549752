// "RS232" and its neighbours: the external NMEA receiver on the RS-232 port
// (chosen on the GLONASS page) and the clear buttons that put the second
// RS-485 port back to its first mode.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

// The receiver is either on RS-232 or on RS-485, and NMEA 0183 is 8-N-1.
void TGpsConfForm::OUT232GPSClick(TObject*)
{
    GLONASS485->SetChecked(false);
    if (OUT232GPS->Checked() && RS232MODE->ItemIndex() != 2)
        RS232MODE->SetItemIndex(2);
    RS232FORMAT->SetItemIndex(0);
}

void TGpsConfForm::Button40Click(TObject*)
{
    RS485MODE2->SetItemIndex(0);
}

constexpr TEventBinding Rs232Rows[] = {
    {"OUT232GPS",   TEventKind::Click,     &TGpsConfForm::OUT232GPSClick},
    {"Button40",    TEventKind::Click,     &TGpsConfForm::Button40Click},
    {"Button121",   TEventKind::Click,     &TGpsConfForm::Button40Click},
};
extern const TEventTable Rs232Events = Rs232Rows;
