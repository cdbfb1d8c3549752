// The guard of a write after a read that did not come to its end: the
// settings that read did not reach hold defaults (or what the window held
// before), and a write would send them to the terminal, so it asks first.
#pragma once

class TGpsConfForm;

enum class TReadEnd { Ended, Skipped, NotEnded };

// How the read command ended. A read skipped by option ("do not read")
// leaves the fields, and so the guard, as they were.
void NoteReadEnd(TGpsConfForm& form, TReadEnd end);
// A configuration file or database record was loaded into the fields, or the
// user edited them: the write then sends what the user chose.
void NoteFieldsTaken(TGpsConfForm& form);
// True while the last read did not come to its end.
bool UnfinishedRead(const TGpsConfForm& form);
// Asks before a write while the last read did not come to its end; false
// when the user says No (the line logged).
bool ConfirmWriteAfterUnfinishedRead(TGpsConfForm& form);
