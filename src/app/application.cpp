#include "app/application.h"

#include "app/headlessdialogs.h"

#include "core/frame/gpsconfform.h"
#include "core/services/messagelog.h"
#include "server/commanddialog_form.h"
#include "server/serverwindow_form.h"
#include "server/serverwindows_form.h"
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
        } catch (const std::exception& e) {
            Dialogs()->ShowMessage(QString::fromUtf8(e.what()));
        } catch (...) {
            Dialogs()->ShowMessage(QStringLiteral("Unknown error"));
        }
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
        SendCommandForm = &sendCommandForm;
        WaitForm = &waitForm;
        QApplication::setApplicationName("ZD.Paramix 3.4");
        app.setProperty("HelpFile", QStringLiteral("ZD.Paramix.hlp"));
        QSocketNotifier terminate(TerminatePipe[0], QSocketNotifier::Read);
        QObject::connect(&terminate, &QSocketNotifier::activated, &form, [&form] { form.close(); });
        form.show();
        return app.exec();
    } catch (const std::exception& e) {
        FlushLogBuffer();
        Dialogs()->ShowMessage(QString::fromUtf8(e.what()));
    } catch (...) {
        FlushLogBuffer();
        Dialogs()->ShowMessage(QStringLiteral("Unknown error"));
    }
    return 1;
}
