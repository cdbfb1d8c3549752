// Start and stop of the live checks that page changes reach. The checks
// themselves come with the live diagnostics.
#include "core/frame/gpsconfform.h"

void TGpsConfForm::WorkBoxClick(TObject*) {}
void TGpsConfForm::Button81Click(TObject*) {}
void TGpsConfForm::Button17Click(TObject*) {}
void TGpsConfForm::Button54Click(TObject*) {}
void TGpsConfForm::ReadSBINClick(TObject*) {}

// The accelerometer check: its timer and button; the check's log file is
// opened and closed here once the check is built.
void TGpsConfForm::ButtonStartAxelClick(TObject*)
{
    if (TimerAccel->Enabled()) {
        TimerAccel->SetEnabled(false);
        ButtonStartAxel->SetCaption(TranslateText(QStringLiteral("Начать проверку")));
    } else {
        TimerAccel->SetEnabled(true);
        ButtonStartAxel->SetCaption(TranslateText(QStringLiteral("Остановить проверку")));
    }
}
