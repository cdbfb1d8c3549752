// GSM check pages: which handler each of their controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

// Each row ties a control, given by its name as text, to one kind of event and one member function
// of TGpsConfForm. The compiler checks the handler but cannot check the name, so a control renamed
// on the form must be renamed here too. Most rows are clicks; SIMComboBox reacts to a change of
// choice and TimerGSM to a timer tick.
constexpr TEventBinding CheckGsmRows[] = {
    {"Button111",           TEventKind::Click,  &TGpsConfForm::Button111Click},
    // The SIM chosen here brings its PIN and access point onto the page.
    {"SIMComboBox",         TEventKind::Change, &TGpsConfForm::SIMComboBoxChange},
    {"GSMOff",              TEventKind::Click,  &TGpsConfForm::GSMOffClick},
    {"GSMOn",               TEventKind::Click,  &TGpsConfForm::GSMOnClick},
    {"GSMCheckPin",         TEventKind::Click,  &TGpsConfForm::GSMCheckPinClick},
    {"GSMEnterPin",         TEventKind::Click,  &TGpsConfForm::GSMEnterPinClick},
    {"GSMEnterConfig",      TEventKind::Click,  &TGpsConfForm::GSMEnterConfigClick},
    {"GSMCheckRegister",    TEventKind::Click,  &TGpsConfForm::GSMCheckRegisterClick},
    {"GSMCheckGPRS",        TEventKind::Click,  &TGpsConfForm::GSMCheckGPRSClick},
    {"GSMConnectGPRS",      TEventKind::Click,  &TGpsConfForm::GSMConnectGPRSClick},
    {"GSMConnectServer",    TEventKind::Click,  &TGpsConfForm::GSMConnectServerClick},
    {"GSMDisconnectServer", TEventKind::Click,  &TGpsConfForm::GSMDisconnectServerClick},
    {"GSMCallNumber",       TEventKind::Click,  &TGpsConfForm::GSMCallNumberClick},
    // GSM ONLINE
    {"StartStopGSM",        TEventKind::Click,  &TGpsConfForm::StartStopGSMClick},
    {"TimerGSM",            TEventKind::Timer,  &TGpsConfForm::TimerGSMTimer},
    {"ForceGSM",            TEventKind::Click,  &TGpsConfForm::ForceGSMClick},
};
// A const object at namespace scope is private to its source file by default; extern gives this
// table a name other files can link to.
extern const TEventTable CheckGsmEvents = CheckGsmRows;
