// Recording and sending page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

// Edit1, Alias and ADAPTIVESENS share Edit1Change. The operator lists and the form reset also call
// that method directly, with a null sender in the lists' case, so it cannot count on being given
// the edited control.
constexpr TEventBinding RecordingRows[] = {
    {"Button110",    TEventKind::Click,  &TGpsConfForm::Button110Click},
    {"P285",         TEventKind::Click,  &TGpsConfForm::P285Click},
    {"WriteMethod",  TEventKind::Change, &TGpsConfForm::WriteMethodChange},
    {"Button3",      TEventKind::Click,  &TGpsConfForm::Button3Click},
    {"Button4",      TEventKind::Click,  &TGpsConfForm::Button4Click},
    {"Edit1",        TEventKind::Change, &TGpsConfForm::Edit1Change},
    {"Alias",        TEventKind::Change, &TGpsConfForm::Edit1Change},
    {"ADAPTIVESENS", TEventKind::Change, &TGpsConfForm::Edit1Change},
    {"Button25",     TEventKind::Click,  &TGpsConfForm::Button25Click}, // hidden: the command console's flood
};
extern const TEventTable RecordingEvents = RecordingRows;
