// The accelerometer check: a reading every 100 ms, the direction pictures, the
// magnitude, and a log file kept open for the whole run when asked for.
#include "core/frame/gpsconfform.h"
#include "core/services/programdir.h"
#include "diag/canlive_form.h"
#include "diag/iochecks.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QDir>
#include <QFile>
#include <QTime>

#include <cstdlib>
#include <memory>

namespace {

// The log of the current run; program-wide, so that a run a page change
// stopped keeps it until the next start or the program's end.
std::unique_ptr<QFile> AccelLogFile;

// Destroying the QFile closes it; with no log open this does nothing.
void CloseAccelLog() { AccelLogFile.reset(); }

// Appends, so a file already there under the same name is continued. When the open fails, the run
// goes on without a log.
void OpenAccelLog(TGpsConfForm& form)
{
    const QString dir = ProgramPath(QStringLiteral("ACCEL"));
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + AccelLogName(form.SerNum->Caption(), QDateTime::currentDateTime());
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append)) {
        form.LogText(1, "Unable to open file %s", path);
        return;
    }
    // Handed over only after a successful open, so a non-null AccelLogFile means a file ready for
    // writing.
    AccelLogFile = std::move(file);
}

} // namespace

// Starts or stops the run; the timer's enabled state is the only record of which it is.
void TGpsConfForm::ButtonStartAxelClick(TObject*)
{
    if (TimerAccel->Enabled()) {
        TimerAccel->SetEnabled(false);
        ButtonStartAxel->SetCaption(StartCaption(*this));
        CloseAccelLog();
        return;
    }
    // A log left by an earlier run must go first, or a run started without the tick would write on
    // into it.
    CloseAccelLog();
    TimerAccel->SetEnabled(true);
    ButtonStartAxel->SetCaption(StopCaption(*this));
    if (WriteAccelLog->Checked())
        OpenAccelLog(*this);
}

// Takes one reading per tick, opening and closing the terminal within the tick. A failed open ends
// the run just as a stop click does, while an unreadable answer only skips this tick.
void TGpsConfForm::TimerAccelTimer(TObject*)
{
    if (!OpenCurrentDevice()) {
        TimerAccel->SetEnabled(false);
        ButtonStartAxel->SetCaption(StartCaption(*this));
        LogBilingual("Устройство не подключено", "Device is not connected");
        CloseAccelLog();
        return;
    }
    SendTextCommand("GACCELERATE$");
    char answer[1001] = {};
    ReadAnswer(0, answer, 1000);
    int x = 0, y = 0, z = 0, mod = 0;
    // All four numbers must convert; otherwise the pictures, bars and labels keep the previous
    // reading.
    if (ScanC(answer, "ACCELERATE=%d,%d,%d,%d;", &x, &y, &z, &mod) != 4) {
        CloseDevice(FCurrentDevice);
        return;
    }
    // The panel swaps yellow and blue on each good reading, a sign that answers keep coming.
    Panel239->SetColor(Panel239->Color() == QColor(255, 255, 0) ? QColor(0, 0, 255) : QColor(255, 255, 0));
    const struct {
        TImage* picture;
        int value;
        int sign;
        int limit;
    } lamps[] = {
        {ImageBack, x, -1, 6}, {ImageFront, x, 1, 6}, {ImageLeft, y, -1, 6}, {ImageRight, y, 1, 6},
        {ImageUp, z, -1, 6},   {ImageDown, z, 1, 6},  {RedBack, x, -1, 32},  {RedFront, x, 1, 32},
        {RedLeft, y, -1, 32},  {RedRight, y, 1, 32},  {RedUp, z, -1, 32},    {RedDown, z, 1, 32},
    };
    // Each axis has a pair of pictures per direction with limits 6 and 32. For x = -10 ImageBack
    // sees 10 > 6 and shows, while RedBack stays hidden; x = -40 shows both, and x = 6 shows none.
    for (const auto& l : lamps)
        l.picture->setVisible(l.sign * l.value > l.limit);
    AProgressBar->SetPosition(AccelMagnitude(mod));
    LabelA1->SetCaption(QString::number(x));
    // The bar takes the size alone; the sign is seen in the label.
    ProgressBarX->SetPosition(std::abs(x));
    LabelA2->SetCaption(QString::number(y));
    ProgressBarY->SetPosition(std::abs(y));
    LabelA3->SetCaption(QString::number(z));
    ProgressBarZ->SetPosition(std::abs(z));
    LabelA4->SetCaption(AccelGText(mod));
    // The open file decides, not the tick box, which is read only at the start of a run.
    if (AccelLogFile) {
        AccelLogFile->write(QByteArray::fromStdString(Format("%s: x=% 4d, y=% 4d, z=% 4d, mod=% 4d (%s)\r\n",
                                                             QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
                                                             x, y, z, mod, LabelA4->Caption())));
        AccelLogFile->flush(); // every line whole on disk, the file stays open
    }
    CloseDevice(FCurrentDevice);
}
