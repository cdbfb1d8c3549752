// Message boxes, file and folder choices and questions, all through one
// replaceable service so that no test ever waits on a modal window.
#pragma once

#include <QString>
#include <memory>

// Buttons and icons of a message box, and its results, as the class library names them.
constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_ABORTRETRYIGNORE = 0x2;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_RETRYCANCEL = 0x5;
constexpr int MB_TYPEMASK = 0xF;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONHAND = MB_ICONERROR;
constexpr int MB_ICONSTOP = MB_ICONERROR;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr int MB_ICONINFORMATION = 0x40;
constexpr int MB_ICONASTERISK = MB_ICONINFORMATION;
constexpr int MB_ICONMASK = 0xF0;
constexpr int MB_DEFBUTTON1 = 0x000;
constexpr int MB_DEFBUTTON2 = 0x100;
constexpr int MB_DEFBUTTON3 = 0x200;
constexpr int MB_DEFMASK = 0xF00;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class TDialogService {
public:
    virtual ~TDialogService() = default;

    // Returns the ID of the button chosen; closing the box counts as IDCANCEL
    // (IDNO for MB_YESNO, IDOK for MB_OK, which have no cancel button).
    virtual int MessageBox(const QString& text, const QString& caption, int flags) = 0;
    virtual void ShowMessage(const QString& text) = 0;
    // Filters may be written as "Text (*.txt)|*.txt|All|*.*" or in Qt's form.
    // Each returns the path chosen, or an empty text when the user cancels.
    virtual QString OpenFile(const QString& title, const QString& filter, const QString& initialDir,
                             const QString& fileName = {}) = 0;
    // An open dialog that also takes the name of a file that is not there yet
    // (an "Open (Create)" choice): the caller creates it.
    virtual QString OpenOrCreateFile(const QString& title, const QString& filter, const QString& initialDir) = 0;
    // defaultExt (without the dot) is added to a name typed without extension.
    virtual QString SaveFile(const QString& title, const QString& filter, const QString& initialDir,
                             const QString& fileName = {}, const QString& defaultExt = {}) = 0;
    virtual QString ChooseFolder(const QString& title, const QString& initialDir) = 0;
    // Asks for one line of text; text holds the proposal and, on OK, the answer.
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& text) = 0;
};

// The service in use (never null): the real dialogs unless another was installed.
TDialogService* Dialogs();
// Installs a service (null puts the real dialogs back) and returns the one it replaces.
std::unique_ptr<TDialogService> SetDialogService(std::unique_ptr<TDialogService> service);

// The real dialogs: QMessageBox, QFileDialog, QInputDialog over the active window.
class TQtDialogs : public TDialogService {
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

// "Text (*.txt)|*.txt|All|*.*" -> "Text (*.txt);;All (*)"; a Qt filter is returned as it is.
QString VclFilterToQt(const QString& filter);
