#pragma once
// Dialogs for a session without an interactive display (the offscreen or
// minimal platform): nobody can answer, so nothing waits. Messages go to the
// error stream; a box takes its default button, a file or folder choice and a
// question are cancelled.
#include "vcl/dialogs.h"

class THeadlessDialogs : public TDialogService {
public:
    int MessageBox(const QString& text, const QString& caption, int flags) override;
    void ShowMessage(const QString& text) override;
    QString OpenFile(const QString& title, const QString& filter, const QString& initialDir,
                     const QString& fileName = {}) override;
    QString OpenOrCreateFile(const QString& title, const QString& filter, const QString& initialDir) override;
    QString SaveFile(const QString& title, const QString& filter, const QString& initialDir,
                     const QString& fileName = {}, const QString& defaultExt = {}) override;
    QString ChooseFolder(const QString& title, const QString& initialDir) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& text) override;
};

// True when the platform shows no window anybody could answer.
bool DisplayIsHeadless();
