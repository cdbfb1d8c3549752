// The accelerometer check against the simulated terminal: pictures, bars,
// magnitude, its log file and its restart.
#include "diag_fixture.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

class AccelCheck : public DiagTest {
protected:
    void SetUp() override
    {
        DiagTest::SetUp();
        QFile::remove(ProgramPath("ACCEL"));
        QDir(ProgramPath("ACCEL")).removeRecursively();
        TermSim::Profile p;
        p.serial = "0250004";
        p.bench.accelSamples = {{7, -33, 6}, {0, 0, 127}, {-6, 40, -7}};
        Attach(p);
    }
    // Handles of this process open on the file.
    static int OpenHandles(const QString& path)
    {
        int n = 0;
        const QString target = QFileInfo(path).canonicalFilePath();
        for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
            n += fd.symLinkTarget() == target ? 1 : 0;
        return n;
    }
    QStringList LogFiles() { return QDir(ProgramPath("ACCEL")).entryList(QDir::Files, QDir::Name); }
    QList<QByteArray> Lines(const QString& name)
    {
        QList<QByteArray> lines = FileBytes(ProgramPath("ACCEL") + "/" + name).split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }
    // The lit pictures, by name.
    QStringList Lit()
    {
        QStringList lit;
        for (TImage* i : {form->ImageBack, form->ImageFront, form->ImageLeft, form->ImageRight, form->ImageUp,
                          form->ImageDown, form->RedBack, form->RedFront, form->RedLeft, form->RedRight, form->RedUp,
                          form->RedDown})
            if (!i->isHidden())
                lit << i->objectName();
        return lit;
    }
};

} // namespace

TEST_F(AccelCheck, ReadingsPicturesAndLog)
{
    form->WriteAccelLog->SetChecked(true);
    form->ButtonStartAxelClick(nullptr);
    EXPECT_TRUE(form->TimerAccel->Enabled());
    EXPECT_EQ(form->ButtonStartAxel->Caption(), form->TranslateText(QStringLiteral("Остановить проверку")));
    ASSERT_EQ(LogFiles().size(), 1);
    const QString file = LogFiles().first();
    EXPECT_TRUE(QRegularExpression("^0250004-\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d-\\d\\d-\\d\\d\\.txt$").match(file).hasMatch()) << file.toStdString();

    form->TimerAccelTimer(nullptr);
    EXPECT_EQ(terminal.Sent().back(), "GACCELERATE$");
    // x = 7 passes the small threshold only; y = -33 both; z = 6 neither
    EXPECT_EQ(Lit(), (QStringList{"ImageFront", "ImageLeft", "RedLeft"}));
    EXPECT_EQ(form->LabelA1->Caption(), "7");
    EXPECT_EQ(form->LabelA2->Caption(), "-33");
    EXPECT_EQ(form->ProgressBarY->Position(), 33);
    EXPECT_EQ(form->AProgressBar->Position(), 34); // sqrt(49 + 1089 + 36)
    EXPECT_EQ(form->LabelA4->Caption(), "0.54 g");
    const QColor first = form->Panel239->Color();

    form->TimerAccelTimer(nullptr);
    EXPECT_EQ(Lit(), (QStringList{"ImageDown", "RedDown"}));
    EXPECT_EQ(form->LabelA4->Caption(), "2.00 g");
    EXPECT_EQ(form->AProgressBar->Position(), 127);
    EXPECT_NE(form->Panel239->Color(), first);

    // a garbled answer shows nothing and writes no line; the run goes on
    terminal.Terminal().SetOverride("GACCELERATE$", "ACCELERATE=1,2;", 1);
    form->TimerAccelTimer(nullptr);
    EXPECT_EQ(form->LabelA4->Caption(), "2.00 g");
    EXPECT_TRUE(form->TimerAccel->Enabled());

    const QList<QByteArray> lines = Lines(file);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d: x=   7, y= -33, z=   6, mod= 1174 \\(0.54 g\\)\r$")
                    .match(QString::fromLatin1(lines[0]))
                    .hasMatch())
        << lines[0].constData();
    EXPECT_TRUE(lines[1].endsWith("mod= 16129 (2.00 g)\r"));

    form->ButtonStartAxelClick(nullptr);
    EXPECT_FALSE(form->TimerAccel->Enabled());
    EXPECT_EQ(form->ButtonStartAxel->Caption(), form->TranslateText(QStringLiteral("Начать проверку")));
    // stopped: the pictures keep their last state
    EXPECT_EQ(Lit(), (QStringList{"ImageDown", "RedDown"}));

    // a magnitude beyond the bar's range shows as its end, not as the last one
    terminal.Terminal().SetOverride("GACCELERATE$", "ACCELERATE=100,100,100,30000;", 1);
    form->TimerAccelTimer(nullptr);
    EXPECT_EQ(form->AProgressBar->Position(), form->AProgressBar->Max());
    EXPECT_EQ(form->ProgressBarX->Position(), 100);
}

// A page change stops the check at once but leaves its log open, every line
// of it on disk, until the next start closes it.
TEST_F(AccelCheck, PageChangeKeepsTheLogOpenUntilTheNextStart)
{
    form->WriteAccelLog->SetChecked(true);
    form->ButtonStartAxelClick(nullptr);
    form->TimerAccelTimer(nullptr);
    ASSERT_EQ(LogFiles().size(), 1);
    const QString path = ProgramPath("ACCEL") + "/" + LogFiles().first();
    EXPECT_EQ(OpenHandles(path), 1);

    form->PageControl1->SetActivePage(form->TabSheet4);
    form->PageControl1Change(form->PageControl1);
    EXPECT_FALSE(form->TimerAccel->Enabled());
    EXPECT_EQ(form->ButtonStartAxel->Caption(), form->TranslateText(QStringLiteral("Начать проверку")));
    EXPECT_EQ(OpenHandles(path), 1);
    EXPECT_EQ(Lines(LogFiles().first()).size(), 1);

    form->WriteAccelLog->SetChecked(false);
    form->ButtonStartAxelClick(nullptr);
    EXPECT_TRUE(form->TimerAccel->Enabled());
    EXPECT_EQ(OpenHandles(path), 0);
}

TEST_F(AccelCheck, LogBoxRestartsTheRun)
{
    form->ButtonStartAxelClick(nullptr);
    form->TimerAccelTimer(nullptr);
    EXPECT_TRUE(LogFiles().isEmpty());
    // ticking the box while running opens a log at once
    form->WriteAccelLog->SetChecked(true);
    EXPECT_TRUE(form->TimerAccel->Enabled());
    ASSERT_EQ(LogFiles().size(), 1);
    form->TimerAccelTimer(nullptr);
    // unticking closes it; the check keeps running without a log
    form->WriteAccelLog->SetChecked(false);
    EXPECT_TRUE(form->TimerAccel->Enabled());
    form->TimerAccelTimer(nullptr);
    EXPECT_EQ(Lines(LogFiles().first()).size(), 1);
}

TEST_F(AccelCheck, LostTerminalEndsTheRun)
{
    form->WriteAccelLog->SetChecked(true);
    form->ButtonStartAxelClick(nullptr);
    form->TimerAccelTimer(nullptr);
    form->CloseDevice(form->FCurrentDevice);
    terminal.Link().Unplug();
    form->TimerAccelTimer(nullptr);
    EXPECT_FALSE(form->TimerAccel->Enabled());
    EXPECT_EQ(form->ButtonStartAxel->Caption(), form->TranslateText(QStringLiteral("Начать проверку")));
    EXPECT_TRUE(Log().startsWith("Device is not connected"));
    // the log was closed whole: its one line is on disk
    EXPECT_EQ(Lines(LogFiles().first()).size(), 1);
}

TEST_F(AccelCheck, UnopenableLogRunsWithout)
{
    // a file where the folder should be: no log can be opened there
    WriteFile("ACCEL", "not a folder");
    form->WriteAccelLog->SetChecked(true);
    form->ButtonStartAxelClick(nullptr);
    EXPECT_TRUE(form->TimerAccel->Enabled());
    EXPECT_TRUE(Log().startsWith("Unable to open file " + ProgramPath("ACCEL") + "/0250004-"));
    form->TimerAccelTimer(nullptr);
    EXPECT_EQ(form->LabelA1->Caption(), "7");
}
