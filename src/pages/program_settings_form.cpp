// Program settings page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

// Each row ties a control's name and event to a form method. The first four boxes share one
// handler, so a change to it affects them all. Control and method names need not agree:
// ChangeDefaultPassword3 runs ChangeDefaultPassword2Click.
constexpr TEventBinding ProgramSettingsRows[] = {
    {"UnReadBox1",               TEventKind::Click,  &TGpsConfForm::UnReadBox1Click},
    {"ClearWhileRead",           TEventKind::Click,  &TGpsConfForm::UnReadBox1Click},
    {"NotAsk1",                  TEventKind::Click,  &TGpsConfForm::UnReadBox1Click},
    {"DeleteRecordsNotAsk",      TEventKind::Click,  &TGpsConfForm::UnReadBox1Click},
    {"AutoSecure",               TEventKind::Click,  &TGpsConfForm::AutoSecureClick},
    {"HideTree",                 TEventKind::Click,  &TGpsConfForm::HideTreeClick},
    {"CheckUpdate",              TEventKind::Click,  &TGpsConfForm::CheckUpdateClick},
    {"CheckFirmware",            TEventKind::Click,  &TGpsConfForm::CheckFirmwareClick},
    {"AutoCheckUpdatesCheckbox", TEventKind::Click,  &TGpsConfForm::AutoCheckUpdatesCheckboxClick},
    {"ChangeDefaultPassword3",   TEventKind::Click,  &TGpsConfForm::ChangeDefaultPassword2Click},
    {"Dump",                     TEventKind::Click,  &TGpsConfForm::DumpClick},
    {"CheckUpdateButton",        TEventKind::Click,  &TGpsConfForm::CheckUpdateButtonClick},
    {"LanguageBox",              TEventKind::Change, &TGpsConfForm::LanguageBoxChange},
};
// The keyword extern gives the const table external linkage; a const at namespace scope is
// otherwise local to its source file unless already declared extern.
extern const TEventTable ProgramSettingsEvents = ProgramSettingsRows;
