/*
 * Shows the one-command dialog centred over the server window and hands the typed text to that
 * window, doing neither while LoadFromServer is null.
 */
#include "server/commanddialog_form.h"

#include <QShowEvent>

TSendCommandDialog::TSendCommandDialog(QWidget* parent) : TSendCommandForm(parent)
{
    setupUi(this);
    // A dialog border, above the other windows.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    connect(SendButton, &QPushButton::clicked, this, &TSendCommandDialog::SendButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TSendCommandDialog::CancelButtonClick);
}

void TSendCommandDialog::showEvent(QShowEvent* e)
{
    TSendCommandForm::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; skipping them keeps the dialog where the user moved it.
    if (!e->spontaneous())
        FormShow();
}

void TSendCommandDialog::FormShow()
{
    if (!LoadFromServer)
        return;
    const QRect server = LoadFromServer->frameGeometry();
    move(server.left() + server.width() / 2 - width() / 2, server.top() + server.height() / 2 - height() / 2);
}

void TSendCommandDialog::SendButtonClick()
{
    if (LoadFromServer)
        LoadFromServer->SendOneCommand(Command->Text());
}

void TSendCommandDialog::CancelButtonClick()
{
    close();
}
