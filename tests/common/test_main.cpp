// Test entry: an offscreen application object, and a fresh program folder and
// user configuration folder per test process, so parallel tests never share files.
#ifdef ZD_TEST_PLAIN
#include <QCoreApplication>
using TTestApplication = QCoreApplication;
#else
#include <QApplication>
using TTestApplication = QApplication;
#endif
#include "core/services/programdir.h"
#ifndef ZD_TEST_PLAIN
#include "server/updates.h"
#endif

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A window that was shown saves the program's own command file when it is
// destroyed, and the next window restores it at start: every test begins
// without one, so no test inherits another's settings.
class TFreshProgramConfig : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { QFile::remove(ProgramFileName() + ".zqc"); }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home(QDir::tempPath() + "/zdtest-XXXXXX");
    qputenv("ZD_HOME", home.path().toLocal8Bit());
    QDir(home.path()).mkpath("config");
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());

    TTestApplication app(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TFreshProgramConfig);
    const int result = RUN_ALL_TESTS();
#ifndef ZD_TEST_PLAIN
    // Threads a window started (the firmware downloads and the update check of
    // its start-up) end before the application object, as at the program's end.
    FinishUpdateThreads(35000);
#endif
    return result;
}
