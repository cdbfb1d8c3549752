// Start and stop of the live checks that page changes reach. The checks
// themselves come with the live diagnostics.
#include "core/frame/gpsconfform.h"

void TGpsConfForm::WorkBoxClick(TObject*)
{
    LogBilingual("Проверка входов и выходов пока не выполняется", "The input and output check is not built yet");
}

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
