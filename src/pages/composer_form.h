// What every command composer page shares: the channel lists whose ticks are
// the bits of a mask, and the decode and copy buttons beside the preview.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

class TCheckListBox;
class TEdit;
class TGpsConfForm;

// Bit i set for each ticked item i (the first 32 items).
uint32_t CheckedMask(const TCheckListBox& list);
// Ticks item i exactly when bit i is set (the first 32 items); runs no handler.
void SetCheckedMask(TCheckListBox& list, uint32_t mask);

// The preview's text, as 8-bit text, through the decoder; the controls of every
// record found take its values.
void DecodePreview(TGpsConfForm& form, const TEdit& preview);
// The whole preview text to the clipboard.
void CopyPreview(TEdit& preview);

// The live queries of the pages: opens the current terminal, sends command,
// reads one answer of at most size bytes (attempt 0) and closes it again.
// False when the terminal could not be opened (nothing sent); answer is the
// text that came, empty for a silent terminal.
bool AskCurrentTerminal(TGpsConfForm& form, const char* command, uint32_t size, std::string& answer);

// The control made in code under prefix and number ("STRUNAA" 3 is STRUNAA3).
template <class T>
T* Numbered(const TGpsConfForm& form, const char* prefix, int n);
