#include "server/updates.h"

// The update server's client comes with the server subsystem; these keep the
// places where the main window starts it.
void StartCheckConfVersion(TGpsConfForm*) {}
