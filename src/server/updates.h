#pragma once
// Update check of the tool and firmware downloads, as the main window starts them.
#include <QString>

class TGpsConfForm;

// The update check of the tool (CheckConfVersion): runs on its own and frees
// itself; only the end of the program waits for it.
void StartCheckConfVersion(TGpsConfForm* form);
int ConfVersionChecksRunning();
// One firmware-update thread (TUpdateFirmware), started at once: mode 4
// updates the connected terminal, 10 downloads a family's newest firmware,
// 11 fetches the maker's loader program.
void StartUpdateFirmware(TGpsConfForm* form, int port, int mode, const QString& familyName, int requestId);
// Runs the window's events, through which update threads (firmware updates
// and the tool's update check) reach it, until every thread has ended or
// maxMs has passed. True when none is left.
bool WaitForUpdateThreads(int maxMs);
// At the end of the program, while the main window still stands: update
// threads still running no longer reach the window (no line, no question),
// and the program waits, events running, until they have ended or maxMs has
// passed. True when none is left.
bool FinishUpdateThreads(int maxMs);
