// Security page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

// Each row ties a control, by its name, to one event kind and one member handler; qwbnmzpk alone
// reports Change instead of Click.
constexpr TEventBinding SecurityRows[] = {
    {"SetSuper",    TEventKind::Click,  &TGpsConfForm::SetSuperClick},
    {"ClearSuper",  TEventKind::Click,  &TGpsConfForm::ClearSuperClick},
    {"qwbnmzpk",    TEventKind::Change, &TGpsConfForm::qwbnmzpkChange},
    {"Button18",    TEventKind::Click,  &TGpsConfForm::Button18Click},
    {"Button19",    TEventKind::Click,  &TGpsConfForm::Button19Click},
    {"AutoSecure1", TEventKind::Click,  &TGpsConfForm::AutoSecure1Click},
    {"PassHide",    TEventKind::Click,  &TGpsConfForm::PassHideClick},
};
// Without extern a const at namespace scope would stay private to this source.
extern const TEventTable SecurityEvents = SecurityRows;
