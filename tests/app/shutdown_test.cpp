// How the program ends: closing the main window ends it whatever other
// windows are open, and what escapes a handler or the loop is shown in the
// exception box.
#include "app/application.h"
#include "core/frame/gpsconfform.h"
#include "core/services/messagelog.h"
#include "frame/frame_fixture.h"
#include "server/serverwindow_form.h"

#include <QTimer>
#include <stdexcept>

TEST_F(FrameTest, ClosingTheMainWindowEndsTheProgramWithTheServerWindowOpen)
{
    WriteQuietSettings();
    QFile::remove(LogFilePath());
    {
        TGpsConfForm form;
        TLoadFromServerWindow server;
        LoadFromServer = &server;
        EndProgramWhenClosed(form);
        form.show();
        form.N6->Click(); // "Настройка через сервер"
        ASSERT_TRUE(server.isVisible());
        form.LogTextPlain("Last line");

        QTimer::singleShot(0, &form, &QWidget::close);
        // Without the fix the loop would wait for the server window; end the
        // test instead of hanging.
        QTimer failsafe;
        failsafe.setSingleShot(true);
        QObject::connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        failsafe.start(10000);
        EXPECT_EQ(QCoreApplication::exec(), 0);
        EXPECT_TRUE(server.isVisible());
        LoadFromServer = nullptr;
    }
    // Shut-down ran: the settings file and the log are written.
    EXPECT_TRUE(FileBytes(SettingsFilePath()).contains("[SECURE]"));
    EXPECT_TRUE(FileBytes(LogFilePath()).contains("Last line"));
}

TEST_F(FrameTest, EscapedExceptionsAreShownInTheExceptionBox)
{
    struct Case {
        const char* Name;
        std::exception_ptr Escaped;
        QString Text;
    } cases[] = {
        {"exception", std::make_exception_ptr(std::runtime_error("Disk full")), "Disk full"},
        {"not an exception", std::make_exception_ptr(42), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ShowEscapedException(c.Escaped);
        const TDialogCall* box = dialogs->Last(TDialogCall::Message);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, c.Text);
        EXPECT_EQ(box->flags & MB_ICONMASK, MB_ICONERROR);
    }
}
