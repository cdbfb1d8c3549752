// A scripted dialog service for tests: records every call, answers from queues
// (or defaults when a queue is empty) and never opens a window.
#pragma once

#include "vcl/dialogs.h"

#include <QList>
#include <QStringList>
#include <utility>

struct TDialogCall {
    enum Kind { Message, ShowMessage, OpenFile, OpenOrCreateFile, SaveFile, Folder, Input };
    Kind kind;
    QString caption;  // box caption or dialog title
    QString text;     // message text, prompt, or the filter of a file dialog
    int flags = 0;    // message box flags
};

class TScriptedDialogs : public TDialogService {
public:
    QList<TDialogCall> Calls;

    // Answers, taken from the front.
    QList<int> MessageAnswers;
    QStringList OpenAnswers; // for OpenFile and OpenOrCreateFile
    QStringList SaveAnswers;
    QStringList FolderAnswers;
    QList<std::pair<bool, QString>> InputAnswers;

    // Used when the queue is empty. A DefaultMessageAnswer of 0 means the box's
    // default button (MB_DEFBUTTONn, the first button when none is named).
    int DefaultMessageAnswer = 0;
    QString DefaultOpenAnswer;
    QString DefaultSaveAnswer;
    QString DefaultFolderAnswer;
    bool DefaultInputAnswer = false;

    int Count(TDialogCall::Kind kind) const;
    const TDialogCall* Last(TDialogCall::Kind kind) const;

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

// Installs a fresh TScriptedDialogs for its lifetime and puts the previous service back.
class TScopedDialogs {
public:
    TScopedDialogs();
    ~TScopedDialogs();
    TScopedDialogs(const TScopedDialogs&) = delete;
    TScopedDialogs& operator=(const TScopedDialogs&) = delete;

    TScriptedDialogs& operator*() const { return *m_fake; }
    TScriptedDialogs* operator->() const { return m_fake; }

private:
    TScriptedDialogs* m_fake;
    std::unique_ptr<TDialogService> m_previous;
};
