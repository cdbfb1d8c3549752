// Input and output test page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

// Controls share handlers by group: four panels and four labels run Panel216Click, another four
// and four run Panel218Click, and two labels run Label423Click. Changing one of these handlers
// therefore changes the click of its whole group, and a control moves to another group by its row
// alone.
constexpr TEventBinding CheckIoRows[] = {
    {"Panel216", TEventKind::Click, &TGpsConfForm::Panel216Click},
    {"Panel214", TEventKind::Click, &TGpsConfForm::Panel216Click},
    {"Panel211", TEventKind::Click, &TGpsConfForm::Panel216Click},
    {"Panel209", TEventKind::Click, &TGpsConfForm::Panel216Click},
    {"Label428", TEventKind::Click, &TGpsConfForm::Panel216Click},
    {"Label427", TEventKind::Click, &TGpsConfForm::Panel216Click},
    {"Label426", TEventKind::Click, &TGpsConfForm::Panel216Click},
    {"Label425", TEventKind::Click, &TGpsConfForm::Panel216Click},
    {"Panel218", TEventKind::Click, &TGpsConfForm::Panel218Click},
    {"Panel220", TEventKind::Click, &TGpsConfForm::Panel218Click},
    {"Panel221", TEventKind::Click, &TGpsConfForm::Panel218Click},
    {"Panel223", TEventKind::Click, &TGpsConfForm::Panel218Click},
    {"Label429", TEventKind::Click, &TGpsConfForm::Panel218Click},
    {"Label430", TEventKind::Click, &TGpsConfForm::Panel218Click},
    {"Label431", TEventKind::Click, &TGpsConfForm::Panel218Click},
    {"Label432", TEventKind::Click, &TGpsConfForm::Panel218Click},
    {"Label423", TEventKind::Click, &TGpsConfForm::Label423Click},
    {"Label422", TEventKind::Click, &TGpsConfForm::Label423Click},
    {"WorkBox",  TEventKind::Click, &TGpsConfForm::WorkBoxClick},
};
// Without extern the const table would have internal linkage and other source files could not
// refer to it; the rows themselves stay private.
extern const TEventTable CheckIoEvents = CheckIoRows;
