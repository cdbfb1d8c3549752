// About page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

// Each row fills one handler slot, so a control needs a row per event: Label89 takes three. A
// second row for the same control and event would replace the first handler.
constexpr TEventBinding AboutRows[] = {
    {"Label89", TEventKind::MouseEnter, &TGpsConfForm::LinkMouseEnter},
    {"Label89", TEventKind::MouseLeave, &TGpsConfForm::LinkMouseLeave},
    {"Label90", TEventKind::MouseEnter, &TGpsConfForm::LinkMouseEnter},
    {"Label90", TEventKind::MouseLeave, &TGpsConfForm::LinkMouseLeave},
    {"Label89", TEventKind::Click,      &TGpsConfForm::LinkClick},
    {"Image1",  TEventKind::Click,      &TGpsConfForm::LinkClick},
    {"Label90", TEventKind::Click,      &TGpsConfForm::Label90Click},
};
// A view of the array above, whose static storage keeps it valid.
extern const TEventTable AboutEvents = AboutRows;
