#include "program_start.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The program starts, shows its window and, when the session ends it, closes
// cleanly: exit code 0 and the settings file written.
TEST(Program, StartsAndEndsCleanly)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZD_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(ZDPARAMIX_EXE, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(WaitForStartUp(program, home.path())) << program.readAllStandardError().constData();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(home.path() + "/zdparamix.ini"));
}
