#pragma once
// A fresh settings file per test and a scripted dialog service, so start-up
// never waits on a window; and the "quiet" settings file that switches off
// every network check and names a device database.
#include "core/services/programdir.h"
#include "vcl/dialogs_fake.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile f(ProgramPath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The "quiet" settings file: [MISC] switches the firmware download and the
// update check off; [FILE] names a database so no open dialog is shown.
// extraForm goes to [FORM].
inline void WriteQuietSettingsFile(const QByteArray& extraForm = {})
{
    // The database lies in the test's program folder: opening it creates it there.
    WriteFile(QFileInfo(SettingsFilePath()).fileName(),
              "[FILE]\r\nLastVornDB=" + QFile::encodeName(ProgramPath("quiet.zdb")) +
                  "\r\n[MISC]\r\nCheckUpdate=0\r\nCheckFirmware=0\r\n"
                  "AutoCheckUpdates=0\r\n[FORM]\r\n" + extraForm);
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(SettingsFilePath()); }

    void WriteQuietSettings(const QByteArray& extraForm = {}) { WriteQuietSettingsFile(extraForm); }

    // Lets posted layout and resize events and short timers run.
    static void Settle(int ms = 0)
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (ms > 0)
            QTest::qWait(ms);
    }

    TScopedDialogs dialogs;
};
