#pragma once
// Update check of the tool and firmware downloads, as the main window starts them.
#include <QString>

class TGpsConfForm;

// The update check of the tool (CheckConfVersion): runs on its own and frees
// itself; nothing waits for it.
void StartCheckConfVersion(TGpsConfForm* form);
// One firmware-update thread (TUpdateFirmware), started at once: mode 4
// updates the connected terminal, 10 downloads a family's newest firmware,
// 11 fetches the maker's loader program.
void StartUpdateFirmware(TGpsConfForm* form, int port, int mode, const QString& familyName, int requestId);
