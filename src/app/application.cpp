#include "app/application.h"

#include "app/headlessdialogs.h"

#include "core/frame/gpsconfform.h"
#include "core/services/messagelog.h"
#include "server/commanddialog_form.h"
#include "server/serverwindow_form.h"
#include "server/serverwindows_form.h"
#include "server/updates.h"
#include "vcl/dialogs.h"

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The application object: an exception that escapes an event handler is shown
// to the user and the message loop goes on.
class TApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            ShowEscapedException(std::current_exception());
        }
        return false;
    }
};

// The main window has no close query: its closing ends the message loop,
// whatever other windows are open, so shut-down runs at once.
class TEndLoopOnClose : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return false;
    }
};

// A session that ends (logout, kill) closes the main window as the user would,
// so the settings file and the log are written.
int TerminatePipe[2] = {-1, -1};

void OnTerminateSignal(int)
{
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(TerminatePipe[1], &c, 1);
}

void CatchTerminateSignals()
{
    if (::pipe2(TerminatePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction sa {};
    sa.sa_handler = OnTerminateSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

} // namespace

void ShowEscapedException(std::exception_ptr escaped)
{
    QString message;
    try {
        std::rethrow_exception(escaped);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        // a thrown object that is no exception has no message
    }
    Dialogs()->MessageBox(message, QCoreApplication::applicationName(), MB_OK | MB_ICONERROR);
}

void EndProgramWhenClosed(QWidget& mainWindow)
{
    mainWindow.installEventFilter(new TEndLoopOnClose(&mainWindow));
}

int RunApplication(int argc, char** argv)
{
    CatchTerminateSignals();
    InstallLogFlushOnCrash();
    TApplication app(argc, argv);
    if (DisplayIsHeadless())
        SetDialogService(std::make_unique<THeadlessDialogs>());
    try {
        // The windows, in this order; they live until the program ends.
        TGpsConfForm form;
        TLoadFromServerWindow loadFromServer;
        TSendCommandDialog sendCommandForm;
        TWaitForm waitForm;
        LoadFromServer = &loadFromServer;
        loadFromServer.SetMainForm(&form);
        SendCommandForm = &sendCommandForm;
        WaitForm = &waitForm;
        // Cleared on every way out, before the windows they point at go.
        struct TWindowPointers {
            ~TWindowPointers()
            {
                LoadFromServer = nullptr;
                SendCommandForm = nullptr;
                WaitForm = nullptr;
            }
        } clearPointers;
        QApplication::setApplicationName("ZD.Paramix 3.4");
        app.setProperty("HelpFile", QStringLiteral("ZD.Paramix.hlp"));
        QSocketNotifier terminate(TerminatePipe[0], QSocketNotifier::Read);
        QObject::connect(&terminate, &QSocketNotifier::activated, &form, [&form] { form.close(); });
        EndProgramWhenClosed(form);
        form.show();
        app.exec();
        // The update server's waits are 30 s at most.
        FinishUpdateThreads(35000);
    } catch (...) {
        FlushLogBuffer();
        ShowEscapedException(std::current_exception());
    }
    return 0;
}
