#pragma once
// A main window wired to a simulated terminal on the virtual clock, for the
// live checks.
#include "common/window_fixture.h"
#include "core/services/programdir.h"

#include <QDir>

class DiagTest : public SimWindowTest {
protected:
    void SetUp() override
    {
        SimWindowTest::SetUp();
        // start-up, as when the window is shown (the grids get their titles)
        form->FormShow();
        form->FLanguage = 1;
        // Boxes of the start-up (no driver library beside the test program)
        // are not the checks' own.
        dialogs->Calls.clear();
        QDir(ProgramPath("CAN")).removeRecursively();
    }
    // The message log, newest line first.
    QString Log() const { return form->HistoryMemo->Lines().Text(); }
    int LogCount(const QString& text) const { return Log().count(text); }
    // The parts after " | " of each line of a check log.
    static QStringList LogTexts(const QString& path)
    {
        QStringList texts;
        for (const QByteArray& line : FileBytes(path).split('\n'))
            if (!line.isEmpty())
                texts << QString::fromLatin1(line.mid(line.indexOf(" | ") + 3)).chopped(1);
        return texts;
    }
};
