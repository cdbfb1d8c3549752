// One tick of the device search timer, and the search pass it started run to
// its end (the pass runs on its own thread and reports through the event loop).
#pragma once

#include "core/discovery/finddevice_form.h"
#include "core/frame/gpsconfform.h"

#include <QCoreApplication>
#include <QElapsedTimer>

inline void SearchTick(TGpsConfForm& form)
{
    form.FindDevTimerTimer(form.FindDevTimer);
    QElapsedTimer t;
    t.start();
    while (ReadVersionThread.load() && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
}
