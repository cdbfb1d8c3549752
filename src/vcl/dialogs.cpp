/*
 * Shows message, file, folder and input dialogs through one replaceable service object. Dialogs
 * hands out the current service and creates the Qt one on first use, while SetDialogService swaps
 * it. The Qt service takes flags and filters in the Windows form, translates them for Qt's dialogs
 * and maps the clicked button back to a Windows-style id. Its dialogs are modal and belong to the
 * window that is active at the time of the call.
 */
#include "vcl/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

std::unique_ptr<TDialogService>& Current()
{
    static std::unique_ptr<TDialogService> service;
    return service;
}

QWidget* Owner()
{
    // Null when none of the application's windows is active; the dialog then has no parent.
    return QApplication::activeWindow();
}

QString StartPath(const QString& initialDir, const QString& fileName)
{
    // Without a name the dialog starts in the folder alone. A relative name is joined to the
    // folder, so "/data" and "a.zdb" give "/data/a.zdb", while an absolute name wins over the
    // folder.
    if (fileName.isEmpty())
        return initialDir;
    if (initialDir.isEmpty() || QDir::isAbsolutePath(fileName))
        return fileName;
    return QDir(initialDir).filePath(fileName);
}

}  // namespace

TDialogService* Dialogs()
{
    // The holder keeps ownership, so the returned pointer is good only as long as that service is
    // neither replaced nor destroyed.
    auto& s = Current();
    if (!s)
        s = std::make_unique<TQtDialogs>();
    return s.get();
}

// The caller becomes the owner of the former service, which is null if none was set or created
// yet. After null is passed in, the next call of Dialogs creates a Qt service again.
std::unique_ptr<TDialogService> SetDialogService(std::unique_ptr<TDialogService> service)
{
    auto old = std::move(Current());
    Current() = std::move(service);
    return old;
}

QString VclFilterToQt(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Descriptions and masks come in pairs, and a last part without a partner is dropped. "Data
    // (*.zdb)|*.zdb;*.bak|All|*.*" becomes "Data (*.zdb *.bak);;All (*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts.at(i + 1);
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        masks.replace(QLatin1String("*.*"), QLatin1String("*"));
        QString name = parts.at(i);
        // The description often carries the masks already: "Files (*.zdb)".
        if (name.contains(QLatin1Char('(')))
            name = name.left(name.indexOf(QLatin1Char('('))).trimmed();
        out << QStringLiteral("%1 (%2)").arg(name, masks.simplified());
    }
    return out.join(QLatin1String(";;"));
}

int TQtDialogs::MessageBox(const QString& text, const QString& caption, int flags)
{
    QMessageBox box(Owner());
    box.setWindowTitle(caption);
    box.setText(text);
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int id;
    };
    QList<Choice> choices;
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
        choices = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: choices = {{QMessageBox::Ok, IDOK}}; break;
    }
    for (const Choice& c : choices)
        box.addButton(c.button);
    // The shift turns the flag field into an index into choices: 0x100 gives 1, the second button.
    // An index past the last choice leaves the default to Qt.
    const int def = (flags & MB_DEFMASK) >> 8;
    if (def < choices.size())
        box.setDefaultButton(choices.at(def).button);
    box.exec();
    // With no clicked button this yields NoButton, which matches no choice and leads to the
    // answers below.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const Choice& c : choices)
        if (c.button == clicked)
            return c.id;
    // Closed without a button: the cancel answer the box has.
    switch (flags & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
    }
}

void TQtDialogs::ShowMessage(const QString& text)
{
    QMessageBox::information(Owner(), QApplication::applicationDisplayName(), text);
}

QString TQtDialogs::OpenFile(const QString& title, const QString& filter, const QString& initialDir,
                             const QString& fileName)
{
    return QFileDialog::getOpenFileName(Owner(), title, StartPath(initialDir, fileName), VclFilterToQt(filter));
}

QString TQtDialogs::OpenOrCreateFile(const QString& title, const QString& filter, const QString& initialDir)
{
    QFileDialog dlg(Owner(), title, initialDir, VclFilterToQt(filter));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // Any name, there or not: the open-only mode refuses a new one with "File not found".
    dlg.setFileMode(QFileDialog::AnyFile);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

QString TQtDialogs::SaveFile(const QString& title, const QString& filter, const QString& initialDir,
                             const QString& fileName, const QString& defaultExt)
{
    QFileDialog dlg(Owner(), title, StartPath(initialDir, fileName), VclFilterToQt(filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // Qt appends this only to a name that has no suffix yet.
    if (!defaultExt.isEmpty())
        dlg.setDefaultSuffix(defaultExt);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

QString TQtDialogs::ChooseFolder(const QString& title, const QString& initialDir)
{
    return QFileDialog::getExistingDirectory(Owner(), title, initialDir);
}

bool TQtDialogs::InputQuery(const QString& caption, const QString& prompt, QString& text)
{
    bool ok = false;
    // text is the initial value and is overwritten only on OK, so cancelling leaves the caller's
    // string alone. An empty answer confirmed with OK still counts as an answer.
    const QString answer = QInputDialog::getText(Owner(), caption, prompt, QLineEdit::Normal, text, &ok);
    if (ok)
        text = answer;
    return ok;
}
