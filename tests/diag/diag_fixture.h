#pragma once
// A main window wired to a simulated terminal on the virtual clock, for the
// live checks.
#include "common/simwindow.h"
#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "core/services/programdir.h"
#include "frame/frame_fixture.h"

#include <QDir>
#include <memory>

class DiagTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WriteQuietSettings();
        FReal = SetClock(&clock);
        form = std::make_unique<TGpsConfForm>();
        // start-up, as when the window is shown (the grids get their titles)
        form->FormShow();
        form->FLanguage = 1;
        // Boxes of the start-up (no driver library beside the test program)
        // are not the checks' own.
        dialogs->Calls.clear();
        QDir(ProgramPath("CAN")).removeRecursively();
    }
    void TearDown() override
    {
        terminal.Detach();
        form.reset();
        SetClock(FReal);
    }
    void Attach(const TermSim::Profile& p)
    {
        terminal.Attach(*form, p);
        form->SerNum->SetCaption(QString::fromStdString(p.serial));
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

    TVirtualClock clock;
    std::unique_ptr<TGpsConfForm> form;
    TSimWindow terminal;

private:
    TClock* FReal = nullptr;
};
