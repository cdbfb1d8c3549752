#include "program_start.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Started as "zdparamix telit", the program turns to the modem reprogramming
// mode at start-up and says so in its log; started without it, it does not.
TEST(Program, TelitArgumentShowsTheReprogrammingPanel)
{
    for (const bool telit : {true, false}) {
        SCOPED_TRACE(telit ? "telit" : "no argument");
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZD_HOME", home.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QFile ini(home.path() + "/zdparamix.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[MISC]\r\nCheckUpdate=0\r\nCheckFirmware=0\r\nAutoCheckUpdates=0\r\n");
        ini.close();
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(ZDPARAMIX_EXE, telit ? QStringList{"telit"} : QStringList{});
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(WaitForStartUp(program, home.path())) << program.readAllStandardError().constData();
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(20000));
        QFile log(home.path() + "/dialog.txt");
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(log.readAll().contains("Telit reprogram on"), telit);
    }
}
