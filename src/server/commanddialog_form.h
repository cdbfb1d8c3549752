#pragma once
// The server window's one-command dialog as its stored form builds it: the
// command edit and the send and cancel buttons.
#include "server/serverwindows_form.h"
#include "ui_send_command.h"

class TSendCommandDialog : public TSendCommandForm, public Ui::SendCommandDialog {
    Q_OBJECT
public:
    explicit TSendCommandDialog(QWidget* parent = nullptr);
};
