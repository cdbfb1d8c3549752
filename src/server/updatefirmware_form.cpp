// The firmware update threads as the main window starts them: every call of a
// thread into the window runs on the user-interface thread and waits there,
// and does nothing once the window or the application object is gone.
#include "core/frame/gpsconfform.h"
#include "core/services/appthread.h"
#include "server/updates.h"
#include "server/updatethread.h"
#include "vcl/dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include <atomic>

namespace {

// Set while the program ends: the threads then leave the window alone.
std::atomic<bool> ProgramEnding{false};

// Holds the window through a QPointer, which turns null when the form is destroyed, so an update
// thread may outlive the window it was started from. Methods with a result set a fallback before
// OnForm and return it when the action did not run.
class TFormUpdateHost : public TUpdateHost {
public:
    explicit TFormUpdateHost(TGpsConfForm* form) : FForm(form) {}

    void ShowStatus(const QString& russian) override
    {
        OnForm([&](TGpsConfForm& f) { f.LogLine(f.TranslateText(russian).toStdString()); });
    }
    void Log(const QString& russian, const QString& english) override
    {
        OnForm([&](TGpsConfForm& f) { f.LogLine((f.FLanguage.load() != 0 ? english : russian).toStdString()); });
    }
    int32_t FirmwareNumber() override
    {
        // Stays 9999 when the window cannot be asked. ServerIsNewer splits that into 99 and 99, so
        // a server version such as 2.16 does not count as newer and no loader is started.
        int32_t number = 9999;
        OnForm([&](TGpsConfForm& f) { number = f.FFirmwareNumber; });
        return number;
    }
    void EnableUpdateButtons() override
    {
        OnForm([](TGpsConfForm& f) {
            for (const char* name : {"btDownloadFW", "btCheckFW"})
                if (auto* button = f.FindControl<QWidget>(QLatin1String(name)))
                    button->setEnabled(true);
        });
    }
    bool ConfirmLoaderStart() override
    {
        bool start = false;
        OnForm([&](TGpsConfForm& f) {
            const QString caption = f.TranslateText(QStringLiteral("Обновление прошивки"));
            const QString question =
                f.TranslateText(QStringLiteral("Версия прошивки в приборе устарела.\nОбновить на более новую?"));
            if (Dialogs()->MessageBox(question, caption, MB_YESNO | MB_ICONWARNING) != IDYES)
                return;
            // With any caption but "0" the method ends with start still false, so the user has to
            // lift the protection and begin the update again.
            if (f.SuperLevel->Caption() != QLatin1String("0")) {
                f.SwitchToPanel(QStringLiteral("Безопасность"));
                Dialogs()->MessageBox(
                    f.TranslateText(QStringLiteral(
                        "Внимание! На приборе установлена защита\r\nПеред обновлением прошивки прибора снимите "
                        "защиту на вкладке \"Безопасность\"!\r\nНе забудьте установить защиту после обновления "
                        "прошивки!")),
                    caption, MB_OK | MB_ICONWARNING);
                return;
            }
            start = true;
        });
        return start;
    }
    void SetLoaderRunning(bool running) override
    {
        OnForm([&](TGpsConfForm& f) { f.FLoaderRunning = running; });
    }

private:
    template <class F>
    void OnForm(F&& action)
    {
        if (ProgramEnding)
            return;
        // Both conditions are tested again inside the call, because the form may go or the flag
        // may be set while the call waits for its turn. Capturing action by reference relies on
        // that wait.
        RunOnAppThread([this, &action] {
            if (FForm && !ProgramEnding)
                action(*FForm);
        });
    }

    QPointer<TGpsConfForm> FForm;
};

} // namespace

void StartUpdateFirmware(TGpsConfForm* form, int port, int mode, const QString& familyName, int requestId)
{
    OpenAppThreadGate();
    // No pointer is kept, since the object deletes itself after its thread has finished. The
    // settings are read here, before the start, so later edits of the file do not reach this
    // update.
    new TUpdateFirmware(false, uint16_t(port), uint8_t(mode), familyName, uint32_t(requestId),
                        std::make_shared<TFormUpdateHost>(form), ReadUpdateSettings());
}

bool WaitForUpdateThreads(int maxMs)
{
    QElapsedTimer waited;
    waited.start();
    const auto running = [] { return TUpdateFirmware::Running() + ConfVersionChecksRunning(); };
    while (running() > 0 && waited.elapsed() < maxMs) {
        // A thread may wait for the window's thread on its last call.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    // processEvents does not deliver deferred deletions, so those already posted for ended threads
    // are carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return running() == 0;
}

bool FinishUpdateThreads(int maxMs)
{
    // Set before the wait, so that a call already queued skips its action instead of opening a
    // question that could outlast maxMs.
    ProgramEnding = true;
    const bool none = WaitForUpdateThreads(maxMs);
    // After a timeout the flag stays set, because the remaining threads may still call into the
    // window.
    if (none)
        ProgramEnding = false;
    return none;
}
