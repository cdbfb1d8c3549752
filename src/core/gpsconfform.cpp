/*
 * Builds the main window and ties its settings and log to its life: the constructor lays out the
 * controls, the first show event runs FormShow, and the destructor runs FormDestroy. FShown and
 * FDestroyed keep these steps to one run each. Two helpers look up and remove device entries by
 * serial number.
 */
#include "core/gpsconfform.h"

#include "core/messagelog.h"
#include "core/programdir.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"

#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

TGpsConfForm::TGpsConfForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("GpsConfForm");
    setWindowTitle("ZD.Paramix 3.4");
    FIniPath = SettingsFilePath();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Vertical, central);
    split->setObjectName("Splitter3");
    split->addWidget(new QWidget(split));
    HistoryMemo = new TMemo(split);
    HistoryMemo->setObjectName("HistoryMemo");
    HistoryMemo->setReadOnly(true);
    split->addWidget(HistoryMemo);
    layout->addWidget(split);
    setCentralWidget(central);

    StatusBar = new TStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->Panels().Add()->SetText("Ready");
    StatusBar->Panels().Add();
    StatusBar->Panels().Add();
    setStatusBar(StatusBar);

    // The settings file is read only at the first show, so this size comes from the values
    // FSettings starts with.
    resize(FSettings.ClientWidth, FSettings.ClientHeight);
}

TGpsConfForm::~TGpsConfForm()
{
    // Runs here because the child controls still exist; Qt deletes them later, in the base class
    // destructor.
    FormDestroy();
}

void TGpsConfForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!FShown) {
        // Set before FormShow, so a show event arriving during it does not start it again.
        FShown = true;
        FormShow();
    }
}

void TGpsConfForm::FormShow()
{
    LogTextPlain("%s", windowTitle());
    ClearLogBuffer();
    ReadSettingsFileAtStart();
}

void TGpsConfForm::FormDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    if (FShown) // settings never read must not overwrite the file with defaults
        WriteSettingsFileAtExit();
    FlushLog();
}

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
            // Erasing invalidates the iterator, so the loop must end here; a later duplicate
            // stays.
            list.erase(it);
            return;
        }
}
