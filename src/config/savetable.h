// The full configuration save: the 216 entries of a .zqc full save, one row
// per entry in the file's order, walked by one engine.
#pragma once

class QIODevice;
class TGpsConfForm;

// Writes every entry of the full save, in order, as record lines (after the
// header, which the caller writes). Some entries put defaults or normalised
// texts into the window while they are written.
void WriteFullSaveEntries(TGpsConfForm& form, QIODevice& file);
