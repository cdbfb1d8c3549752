// The simple view page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

constexpr TEventBinding SimpleViewRows[] = {
    {"ChangeDefaultPassword1", TEventKind::Click,  &TGpsConfForm::ChangeDefaultPassword2Click},
    {"EnableSim2",             TEventKind::Click,  &TGpsConfForm::EnableSim2Click},
    {"WriteMethod1",           TEventKind::Change, &TGpsConfForm::WriteMethod1Change},
};
extern const TEventTable SimpleViewEvents = SimpleViewRows;
