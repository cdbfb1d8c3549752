// The window's face during a read or a write: painted directly, never by
// entering the event loop, at most once a frame (see progress_form.h).
#include "transfer/progress_form.h"

#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"

#include <QLayout>
#include <QThread>
#include <algorithm>
#include <atomic>

namespace {

// Room for "Считывание: блок 246 из 246, 999 с".
constexpr int ProgressPanelWidth = 290;

TTransferProgress* Active = nullptr;

// The clock while an operation runs: the one it replaced, asked through it,
// so the window is painted while the engine waits. It outlives every
// operation, since a worker thread may still be inside it when one ends.
class TPacedClock : public TClock {
public:
    int64_t NowMs() override
    {
        const int64_t now = Inner.load()->NowMs();
        if (QThread::currentThread() == Painter.load() && Active)
            Active->ClockAsked(now);
        return now;
    }
    void SleepMs(int ms) override
    {
        if (QThread::currentThread() == Painter.load() && Active)
            Active->Pausing(ms);
        Inner.load()->SleepMs(ms);
    }

    std::atomic<TClock*> Inner{nullptr};
    std::atomic<QThread*> Painter{nullptr};
};

TPacedClock PacedClock;

TStatusPanel* ProgressPanel(TGpsConfForm& form)
{
    return form.StatusBar && form.StatusBar->Panels().Count() > 0 ? form.StatusBar->Panels().Items(0) : nullptr;
}

} // namespace

TTransferProgress::TTransferProgress(TGpsConfForm& form, TKind kind)
    : F(form), FKind(kind), FOuter(Active), FStartMs(Clock().NowMs())
{
    if (!FOuter) {
        PacedClock.Painter = F.thread();
        PacedClock.Inner = SetClock(&PacedClock);
    }
    Active = this;
    if (TStatusPanel* panel = ProgressPanel(F)) {
        FSavedText = panel->Text();
        FSavedWidth = panel->Width();
        panel->SetWidth(std::max(FSavedWidth, ProgressPanelWidth));
        // The panel's new width is laid out now, not by the event loop.
        if (QLayout* layout = F.StatusBar->layout())
            layout->activate();
    }
    ShowStatus();
    PaintIfDue(true);
}

TTransferProgress::~TTransferProgress()
{
    // The operation's last state stays on screen until the event loop paints.
    ShowStatus();
    if (FChanged)
        PaintIfDue(true);
    Active = FOuter;
    if (!FOuter)
        SetClock(PacedClock.Inner);
    if (TStatusPanel* panel = ProgressPanel(F)) {
        panel->SetText(FSavedText);
        if (panel->Width() != FSavedWidth)
            panel->SetWidth(FSavedWidth);
    }
}

TTransferProgress* TTransferProgress::Of(const TGpsConfForm& form)
{
    return Active && &Active->F == &form ? Active : nullptr;
}

void TTransferProgress::SetTotal(int blocks)
{
    FTotal = blocks;
    FBlock = 0;
}

void TTransferProgress::NextBlock()
{
    ++FBlock;
    FChanged = true;
    PaintIfDue();
}

void TTransferProgress::LineLogged()
{
    FChanged = true;
    PaintIfDue();
}

QString TTransferProgress::StatusText(TKind kind, int language, int block, int total, int64_t elapsedMs)
{
    const bool ru = language == 0;
    const bool read = kind == TKind::Read;
    const QString what = ru ? (read ? QString::fromUtf8("Считывание") : QString::fromUtf8("Запись"))
                            : (read ? QStringLiteral("Reading") : QStringLiteral("Writing"));
    const qint64 seconds = elapsedMs / 1000;
    if (total <= 0 || block <= 0)
        return ru ? QString::fromUtf8("%1: %2 с").arg(what).arg(seconds)
                  : QStringLiteral("%1: %2 s").arg(what).arg(seconds);
    return ru ? QString::fromUtf8("%1: блок %2 из %3, %4 с").arg(what).arg(block).arg(total).arg(seconds)
              : QStringLiteral("%1: block %2 of %3, %4 s").arg(what).arg(block).arg(total).arg(seconds);
}

void TTransferProgress::ShowStatus()
{
    const int64_t elapsed = PacedClock.Inner.load()->NowMs() - FStartMs;
    FShownSeconds = elapsed / 1000;
    if (TStatusPanel* panel = ProgressPanel(F))
        panel->SetText(StatusText(FKind, F.FLanguage.load(), FBlock, FTotal, elapsed));
}

void TTransferProgress::PaintIfDue(bool now)
{
    const auto time = std::chrono::steady_clock::now();
    if (!now && time - FLastPaint < FrameTime)
        return;
    FLastPaint = time;
    FChanged = false;
    ShowStatus();
    // repaint() paints and shows at once, the rest of the window's changes
    // with it; on a window that is not shown it does nothing.
    if (F.HistoryMemo)
        F.HistoryMemo->viewport()->repaint();
    if (F.StatusBar)
        F.StatusBar->repaint();
}

void TTransferProgress::ClockAsked(int64_t now)
{
    if ((now - FStartMs) / 1000 != FShownSeconds)
        FChanged = true; // the time shown is a second behind
    if (FChanged)
        PaintIfDue();
}

void TTransferProgress::Pausing(int ms)
{
    // Before a pause of its own the engine's changes are shown at once.
    if (FChanged)
        PaintIfDue(ms >= PauseMs);
}
