#include "core/services/programdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets ZD_HOME for one test and puts the process's own value back afterwards.
class ProgramDirTest : public ::testing::Test {
protected:
    void SetUp() override { FSaved = qgetenv("ZD_HOME"); }
    void TearDown() override { qputenv("ZD_HOME", FSaved); }
    QTemporaryDir Dir;

private:
    QByteArray FSaved;
};

}   // namespace

TEST_F(ProgramDirTest, FollowsZdHomeAndCreatesIt)
{
    const QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // A dot in a folder name must not be taken for the extension.
    const QString home = Dir.filePath("my.home/zd");
    qputenv("ZD_HOME", (home + "/").toLocal8Bit());

    EXPECT_EQ(ProgramDir(), home);
    EXPECT_TRUE(QFileInfo(home).isDir());
    EXPECT_EQ(ProgramPath("dialog.txt"), home + "/dialog.txt");
    EXPECT_EQ(ProgramFileName(), home + "/" + exeName);
    EXPECT_EQ(SettingsFilePath(), home + "/" + exeName + ".ini");

    const QString other = Dir.filePath("other");
    qputenv("ZD_HOME", other.toLocal8Bit());
    EXPECT_EQ(ProgramDir(), other);   // not cached
}

TEST_F(ProgramDirTest, WithoutZdHomeIsTheProgramsFolderWhenWritable)
{
    qunsetenv("ZD_HOME");
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (!QFileInfo(exeDir).isWritable())
        GTEST_SKIP() << "the test program's folder is read-only";
    EXPECT_EQ(ProgramDir(), exeDir);
    EXPECT_EQ(ProgramFileName(), QCoreApplication::applicationFilePath());
}
