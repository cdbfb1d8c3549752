// What the window shows while a read or a write holds it. The operation runs
// on the window's thread and takes no input, and nothing else may run inside
// it: no timer, no search pass, no live check, no result of a worker thread.
// So the event loop is not entered at all; instead the log pane and the
// status bar are painted directly (QWidget::repaint, as a splash screen
// shows its messages), and the status bar's first panel tells the block being
// read or written out of the blocks the table's gates will send, with the
// time spent. A paint costs far more than the line it shows, so the window
// is painted at most ten times a second: when a line is logged or a block
// starts and the last paint is a frame old, and while the engine waits on
// the terminal (it asks the clock then), so a line is on screen within a
// tenth of a second of being written however slow the terminal.
#pragma once

#include <QString>
#include <chrono>
#include <cstdint>

class TGpsConfForm;

class TTransferProgress {
public:
    enum class TKind { Read, Write };
    // Shows the operation in the status bar until the object goes.
    TTransferProgress(TGpsConfForm& form, TKind kind);
    ~TTransferProgress();
    TTransferProgress(const TTransferProgress&) = delete;
    TTransferProgress& operator=(const TTransferProgress&) = delete;

    // The blocks the table's gates will send; the count starts again.
    void SetTotal(int blocks);
    // The next of those blocks starts.
    void NextBlock();
    // A line was logged.
    void LineLogged();

    // The operation that holds form's thread now, or null: only one can.
    static TTransferProgress* Of(const TGpsConfForm& form);

    // The first panel's text: the operation, the block and the whole seconds.
    static QString StatusText(TKind kind, int language, int block, int total, int64_t elapsedMs);

    // Real time between two paints.
    static constexpr std::chrono::milliseconds FrameTime{100};
    // A pause at least this long shows what changed before it starts.
    static constexpr int PauseMs = 50;

    // The clock of the operation tells, on the window's thread, that the
    // engine asked the time (now) or pauses (ms): what changed is painted.
    void ClockAsked(int64_t now);
    void Pausing(int ms);

private:
    void ShowStatus();
    // Paints what changed when the last paint is a frame old (or now).
    void PaintIfDue(bool now = false);

    TGpsConfForm& F;
    TKind FKind;
    TTransferProgress* FOuter;
    int64_t FStartMs;
    int FBlock = 0;
    int FTotal = 0;
    bool FChanged = false;
    int64_t FShownSeconds = 0;
    std::chrono::steady_clock::time_point FLastPaint;
    QString FSavedText;
    int FSavedWidth = 0;
};
