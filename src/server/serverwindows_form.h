#pragma once
// The configuration-server window, its one-command dialog and the wait box:
// created once after the main window and hidden until used.
#include <QWidget>

struct TCommandBuffer;

class TLoadFromServer : public QWidget {
    Q_OBJECT
public:
    explicit TLoadFromServer(QWidget* parent = nullptr);
    // Puts one command (cut at its first line end, without a final "$") into
    // the unsent rows of the command queue; false when it could not.
    virtual bool QueueCommand(TCommandBuffer& command);
};

class TSendCommandForm : public QWidget {
    Q_OBJECT
public:
    explicit TSendCommandForm(QWidget* parent = nullptr);
};

class TWaitForm : public QWidget {
    Q_OBJECT
public:
    explicit TWaitForm(QWidget* parent = nullptr);
};

extern TLoadFromServer* LoadFromServer;
extern TSendCommandForm* SendCommandForm;
extern TWaitForm* WaitForm;
