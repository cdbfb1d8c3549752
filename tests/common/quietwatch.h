#pragma once
// A window's device watch made deaf to the machine: no udev events (another
// test's pseudo-terminal coming or going) and no timed look at the libraries,
// so only what the test does by hand (ticks, notices, looks) happens. The
// firmware check of a connected terminal is off: it would ask the update
// server from a thread of its own.
#include "core/discovery/devicenotice.h"
#include "core/frame/gpsconfform.h"

#include <QSocketNotifier>
#include <QTimer>

inline void QuietDeviceWatch(TGpsConfForm& form)
{
    form.CheckFirmware->SetChecked(false);
    if (!form.FDeviceNotice)
        return;
    for (QSocketNotifier* n : form.FDeviceNotice->findChildren<QSocketNotifier*>())
        n->setEnabled(false);
    for (QTimer* t : form.FDeviceNotice->findChildren<QTimer*>())
        t->stop();
}
