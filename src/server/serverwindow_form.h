#pragma once
// The configuration-server window as its stored form builds it: the ribbon
// with its pages, groups and actions, the settings fields, the file list and
// the command-queue grid. Every control is a plain member under its stored name.
#include "server/serverwindows_form.h"
#include "ui_load_from_server.h"

class TLoadFromServerWindow : public TLoadFromServer, public Ui::LoadFromServerForm {
    Q_OBJECT
public:
    explicit TLoadFromServerWindow(QWidget* parent = nullptr);
};
