#include "server/updates.h"

// The update server's client comes with the server subsystem; this keeps the
// place where the main window starts it.
void StartUpdateFirmware(int, int, const QString&, int) {}
