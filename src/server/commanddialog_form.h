#pragma once
// The server window's one-command dialog as its stored form builds it: the
// command edit and the send and cancel buttons.
#include "server/serverwindows_form.h"
#include "ui_send_command.h"

class TSendCommandDialog : public TSendCommandForm, public Ui::SendCommandDialog {
    Q_OBJECT
public:
    explicit TSendCommandDialog(QWidget* parent = nullptr);

    // Over the middle of the server window.
    void FormShow();
    // Sends the typed command through the queue; the dialog stays open with it.
    void SendButtonClick();
    void CancelButtonClick();

protected:
    void showEvent(QShowEvent* e) override;
};
