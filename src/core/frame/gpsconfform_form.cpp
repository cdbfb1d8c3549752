/*
 * Builds the main window, runs its startup and shutdown steps, and finds or removes devices by
 * serial in a caller's list.
 */
#include "core/frame/gpsconfform.h"

#include "core/services/messagelog.h"
#include "core/services/programdir.h"
#include "diag/sensorchecks.h"
#include "pages/reset_form.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"

#include <QShowEvent>

TGpsConfForm::TGpsConfForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("GpsConfForm");
    setWindowTitle("ZD.Paramix 3.4.3-r12");
    FIniPath = SettingsFilePath();
    BuildFrame();
    resize(FSettings.ClientWidth, FSettings.ClientHeight);
    FormCreate();
    // Taken last, so that values set by FormCreate are in the snapshot.
    FStoredValues = StoreSettingValues(*this);
}

TGpsConfForm::~TGpsConfForm()
{
    FormDestroy();
}

void TGpsConfForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Qt sends this event at each showing; FormShow must run once.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

// FormShow and FormDestroy: see startup.cpp.

TDevEntry* TGpsConfForm::FindDeviceBySerial(TDevList& list, int32_t serial)
{
    for (auto& e : list)
        if (e->Serial == serial)
            return e.get();
    return nullptr;
}

void TGpsConfForm::DeleteDeviceBySerial(TDevList& list, int32_t serial)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->Serial == serial) {
            // Erasing invalidates the iterator, so the loop stops here; a duplicate serial further
            // on stays.
            list.erase(it);
            return;
        }
}
