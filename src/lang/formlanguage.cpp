// The main window's side of the language: translation of a run-time text and
// the language switch.
#include "core/gpsconfform.h"
#include "lang/dictionary.h"

// Any thread may call it: the language choice is read as a plain shared value.
QString TGpsConfForm::TranslateText(const QString& text) const
{
    return ::TranslateText(text, FLanguage.load(std::memory_order_relaxed));
}

void TGpsConfForm::LanguageBoxChange(TObject*) {}
