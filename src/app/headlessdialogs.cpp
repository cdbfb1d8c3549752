/*
 * Answers dialog requests at once when nobody can respond: the request's text goes to stderr
 * through Report and a fixed result comes back. Message boxes take theirs from DefaultButton,
 * while the file, folder and text questions return what a cancel would, an empty path or false.
 * RunApplication installs this service when DisplayIsHeadless recognises the Qt platform name.
 */
#include "app/headlessdialogs.h"

#include <QGuiApplication>
#include <cstdio>

namespace {

void Report(const QString& caption, const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
}

// The button a box gives when it is closed unanswered, as a user pressing Enter.
int DefaultButton(int flags)
{
    // The shift turns the flag field into a zero-based button index: 0 for the first button, 1 for
    // the second. MB_YESNO with the second button as default thus gives IDNO.
    const int def = (flags & MB_DEFMASK) >> 8;
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return def == 1 ? IDCANCEL : IDOK;
    case MB_ABORTRETRYIGNORE: return def == 1 ? IDRETRY : def == 2 ? IDIGNORE : IDABORT;
    case MB_YESNOCANCEL: return def == 1 ? IDNO : def == 2 ? IDCANCEL : IDYES;
    case MB_YESNO: return def == 1 ? IDNO : IDYES;
    case MB_RETRYCANCEL: return def == 1 ? IDCANCEL : IDRETRY;
    // A box with only an OK button, or of a type not listed, gives IDOK whatever default is set.
    default: return IDOK;
    }
}

} // namespace

bool DisplayIsHeadless()
{
    // Qt fills this name in when the application object is created, so ask only after that.
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

int THeadlessDialogs::MessageBox(const QString& text, const QString& caption, int flags)
{
    Report(caption, text);
    return DefaultButton(flags);
}

void THeadlessDialogs::ShowMessage(const QString& text)
{
    Report(QStringLiteral("Message"), text);
}

QString THeadlessDialogs::OpenFile(const QString& title, const QString&, const QString&, const QString&)
{
    Report(QStringLiteral("Open file (cancelled)"), title);
    return {};
}

QString THeadlessDialogs::OpenOrCreateFile(const QString& title, const QString&, const QString&)
{
    Report(QStringLiteral("Open file (cancelled)"), title);
    return {};
}

QString THeadlessDialogs::SaveFile(const QString& title, const QString&, const QString&, const QString&,
                                   const QString&)
{
    Report(QStringLiteral("Save file (cancelled)"), title);
    return {};
}

QString THeadlessDialogs::ChooseFolder(const QString& title, const QString&)
{
    Report(QStringLiteral("Choose folder (cancelled)"), title);
    return {};
}

bool THeadlessDialogs::InputQuery(const QString& caption, const QString& prompt, QString&)
{
    Report(caption, prompt);
    return false;
}
