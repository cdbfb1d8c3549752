// The run-time dictionary: message texts, questions, run-time captions, page
// captions, menu captions and record kinds, Russian and English.
#pragma once

#include <QString>
#include <span>

struct TranslationPair {
    const char16_t* russian;
    const char16_t* english;
};

// Every pair, in table order.
std::span<const TranslationPair> DictionaryPairs();

// The text in the chosen language: for language 0 (Russian) the Russian text of
// the pair whose English text equals `text`; for any other value (English, or -1
// when neither is chosen) the English text of the pair whose Russian text
// equals it. Equality is exact (case, blanks and line breaks count). A text
// without a pair comes back unchanged. No side effects; safe on any thread.
QString TranslateText(const QString& text, int language);
