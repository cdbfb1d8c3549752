#pragma once
// The program started as a user starts it, and the moment its window's
// start-up is under way: it has made the CAN profile folder in its program
// folder. A terminate signal from then on is served by its message loop once
// the start-up has run to its end.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

inline bool WaitForStartUp(QProcess& program, const QString& home, int maxMs = 20000)
{
    QElapsedTimer waited;
    waited.start();
    while (!QDir(home + "/CANCAR").exists()) {
        if (program.state() != QProcess::Running || waited.elapsed() > maxMs)
            return false;
        QThread::msleep(10);
    }
    return true;
}
