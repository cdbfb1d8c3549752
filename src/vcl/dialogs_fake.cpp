/*
 * Answers dialog requests from prepared queues and keeps a log of them, so code that asks
 * questions can run unattended. A request is first appended to Calls, then the front of the
 * matching queue is taken, or the default if that queue is empty. TScopedDialogs installs such a
 * service and later restores the one before it.
 */
#include "vcl/dialogs_fake.h"

#include <algorithm>

namespace {

template <class T>
T TakeOr(QList<T>& queue, const T& fallback)
{
    return queue.isEmpty() ? fallback : queue.takeFirst();
}

QString TakeOr(QStringList& queue, const QString& fallback)
{
    return queue.isEmpty() ? fallback : queue.takeFirst();
}

int DefaultButton(int flags)
{
    // Rows follow the MB_ type values, columns the default button number. Missing buttons repeat
    // the last one: MB_OKCANCEL with MB_DEFBUTTON3 gives IDCANCEL.
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},            {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},       {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    const int type = flags & MB_TYPEMASK;
    const int def = (flags & MB_DEFMASK) >> 8;
    if (type > MB_RETRYCANCEL || def > 2)
        return IDOK;
    return buttons[type][def];
}

}  // namespace

int TScriptedDialogs::Count(TDialogCall::Kind kind) const
{
    return int(std::count_if(Calls.begin(), Calls.end(), [kind](const TDialogCall& c) { return c.kind == kind; }));
}

const TDialogCall* TScriptedDialogs::Last(TDialogCall::Kind kind) const
{
    // Searches backwards for the newest match. The pointer leads into Calls, so use it before
    // another call is recorded.
    for (auto it = Calls.crbegin(); it != Calls.crend(); ++it)
        if (it->kind == kind)
            return &*it;
    return nullptr;
}

int TScriptedDialogs::MessageBox(const QString& text, const QString& caption, int flags)
{
    Calls.append({TDialogCall::Message, caption, text, flags});
    const int answer = TakeOr(MessageAnswers, DefaultMessageAnswer);
    // A queued 0 also picks the default button: MB_YESNO | MB_DEFBUTTON2 has type 4 and def 1,
    // hence IDNO.
    return answer ? answer : DefaultButton(flags);
}

void TScriptedDialogs::ShowMessage(const QString& text)
{
    Calls.append({TDialogCall::ShowMessage, QString(), text, 0});
}

QString TScriptedDialogs::OpenFile(const QString& title, const QString& filter, const QString&, const QString&)
{
    Calls.append({TDialogCall::OpenFile, title, filter, 0});
    return TakeOr(OpenAnswers, DefaultOpenAnswer);
}

QString TScriptedDialogs::OpenOrCreateFile(const QString& title, const QString& filter, const QString&)
{
    Calls.append({TDialogCall::OpenOrCreateFile, title, filter, 0});
    return TakeOr(OpenAnswers, DefaultOpenAnswer);
}

QString TScriptedDialogs::SaveFile(const QString& title, const QString& filter, const QString&, const QString&,
                                   const QString&)
{
    Calls.append({TDialogCall::SaveFile, title, filter, 0});
    return TakeOr(SaveAnswers, DefaultSaveAnswer);
}

QString TScriptedDialogs::ChooseFolder(const QString& title, const QString&)
{
    Calls.append({TDialogCall::Folder, title, QString(), 0});
    return TakeOr(FolderAnswers, DefaultFolderAnswer);
}

bool TScriptedDialogs::InputQuery(const QString& caption, const QString& prompt, QString& text)
{
    Calls.append({TDialogCall::Input, caption, prompt, 0});
    const auto answer = TakeOr(InputAnswers, std::make_pair(DefaultInputAnswer, text));
    // A refused query leaves the caller's text untouched.
    if (answer.first)
        text = answer.second;
    return answer.first;
}

TScopedDialogs::TScopedDialogs() : m_fake(new TScriptedDialogs)
{
    // The service owns the fake from here on; m_fake is just a view of it.
    m_previous = SetDialogService(std::unique_ptr<TDialogService>(m_fake));
}

TScopedDialogs::~TScopedDialogs()
{
    // Dropping the returned pointer destroys the fake. Nested scopes must end in reverse order.
    SetDialogService(std::move(m_previous));
}
