// The window's face during a read or a write: painted directly, never by
// entering the event loop (see progress_form.h).
#include "transfer/progress_form.h"

#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"

#include <QLayout>
#include <algorithm>

namespace {

// Room for "Считывание: блок 246 из 246, 999 с".
constexpr int ProgressPanelWidth = 290;

TTransferProgress* Active = nullptr;

TStatusPanel* ProgressPanel(TGpsConfForm& form)
{
    return form.StatusBar && form.StatusBar->Panels().Count() > 0 ? form.StatusBar->Panels().Items(0) : nullptr;
}

} // namespace

TTransferProgress::TTransferProgress(TGpsConfForm& form, TKind kind)
    : F(form), FKind(kind), FOuter(Active), FStartMs(Clock().NowMs())
{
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
    Paint(false);
}

TTransferProgress::~TTransferProgress()
{
    Active = FOuter;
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
    ShowStatus();
    Paint(false);
}

void TTransferProgress::LineLogged()
{
    ShowStatus();
    Paint(true);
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
    if (TStatusPanel* panel = ProgressPanel(F))
        panel->SetText(StatusText(FKind, F.FLanguage.load(), FBlock, FTotal, Clock().NowMs() - FStartMs));
}

void TTransferProgress::Paint(bool logPane)
{
    // repaint() paints and shows at once; on a window that is not shown it
    // does nothing.
    if (logPane && F.HistoryMemo)
        F.HistoryMemo->viewport()->repaint();
    if (F.StatusBar)
        F.StatusBar->repaint();
}
