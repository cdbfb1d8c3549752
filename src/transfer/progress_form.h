// What the window shows while a read or a write holds it. The operation runs
// on the window's thread and takes no input, and nothing else may run inside
// it: no timer, no search pass, no live check, no result of a worker thread.
// So the event loop is not entered at all; instead the log pane and the
// status bar are painted at once whenever a line is logged or a block
// starts, and the status bar's first panel tells the block being read or
// written out of the blocks the table's gates will send, with the time spent.
#pragma once

#include <QString>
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
    // A line was logged: the log pane and the status bar are painted now.
    void LineLogged();

    // The operation that holds form's thread now, or null: only one can.
    static TTransferProgress* Of(const TGpsConfForm& form);

    // The first panel's text: the operation, the block and the whole seconds.
    static QString StatusText(TKind kind, int language, int block, int total, int64_t elapsedMs);

private:
    void ShowStatus();
    void Paint(bool logPane);

    TGpsConfForm& F;
    TKind FKind;
    TTransferProgress* FOuter;
    int64_t FStartMs;
    int FBlock = 0;
    int FTotal = 0;
    QString FSavedText;
    int FSavedWidth = 0;
};
