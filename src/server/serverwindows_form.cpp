#include "server/serverwindows_form.h"

TLoadFromServer* LoadFromServer = nullptr;
TSendCommandForm* SendCommandForm = nullptr;
TWaitForm* WaitForm = nullptr;

TLoadFromServer::TLoadFromServer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("LoadFromServer");
}

// The command queue comes with the configuration server's window.
bool TLoadFromServer::QueueCommand(TCommandBuffer&)
{
    return false;
}

TSendCommandForm::TSendCommandForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("SendCommandForm");
}
