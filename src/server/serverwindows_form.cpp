/*
 * Holds the server windows' global pointers, null at start, and constructs two of the windows
 * under fixed object names.
 */
#include "server/serverwindows_form.h"

TLoadFromServer* LoadFromServer = nullptr;
TSendCommandForm* SendCommandForm = nullptr;
TWaitForm* WaitForm = nullptr;

TLoadFromServer::TLoadFromServer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("LoadFromServer");
}

TSendCommandForm::TSendCommandForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("SendCommandForm");
}
