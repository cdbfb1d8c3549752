// The full configuration save: the 216 entries of a .zqc full save, one row
// per entry in the file's order, walked by one engine.
#pragma once

class QIODevice;
class QString;
class TGpsConfForm;

// The one log line of a record left out of a save because its value would
// split it on reload (the full save and the CAN save alike).
void LogSplitValueNotSaved(TGpsConfForm& form, const QString& key);

// Writes every entry of the full save, in order, as record lines (after the
// header, which the caller writes). Some entries put defaults or normalised
// texts into the window while they are written.
void WriteFullSaveEntries(TGpsConfForm& form, QIODevice& file);
