#pragma once
// The configuration-server window, its one-command dialog and the wait box:
// created once after the main window and hidden until used.
#include "server/commandqueue.h"
#include "server/negotiate.h"
#include "server/restclient.h"
#include "server/serverdata.h"

#include <QJsonObject>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

struct TCommandBuffer;
class TGpsConfForm;
class TComboBox;
class TEdit;
class TCheckBox;
class QTreeWidget;
class TStringGrid;

// The base address and the "Authorization" header of every request to one server.
struct TRestClient {
    QString BaseUrl;
    QByteArray Authorization;
};

struct TConfDevEntry {
    int Serial = 0;
    QString ServerAddress;
};

struct TConfServerEntry {
    QString Address;
    int Port = 0;
    QString UserName;
    QString UserDomain;
    bool PasswordRequired = false;
    bool WindowsAuth = false;
    std::unique_ptr<TRestClient> Client;
    QString AccessToken;
    QString RefreshToken;
    int TokenLifeTime = 0;        // seconds
    int64_t TokenGetTime = 0;     // on the project's clock, ms; 0 until a token came
    QDateTime TokenGetWallTime;   // the same moment for the log
};

class TLoadFromServer : public QWidget {
    Q_OBJECT
public:
    explicit TLoadFromServer(QWidget* parent = nullptr);
    ~TLoadFromServer() override;
    // Puts one command (cut at its first line end, without a final "$") into
    // the unsent rows of the command queue; false when it could not.
    virtual bool QueueCommand(TCommandBuffer& command);

    // The main window that logs and translates for this one.
    void SetMainForm(TGpsConfForm* form) { FMainForm = form; }
    TGpsConfForm* MainForm() const { return FMainForm; }

    // Known terminals and servers, from and to "ConfServers.ini".
    void LoadServerList(int preselected);
    void SaveServerEntry(const TConfServerEntry& entry);
    bool SelectServerByAddress(const QString& address);
    void ClearServerList();
    void ClearDeviceList();
    TConfServerEntry* ServerEntry(int index) const;
    const TConfDevEntry* DeviceEntry(int index) const;

    // Login: the entry of the server in the fields with a valid access token, or
    // null when nothing may be sent (the reason has been reported).
    TConfServerEntry* PrepareServer();
    bool EnsureAccessToken(TConfServerEntry& entry);
    bool RenewToken(TConfServerEntry& entry);
    int RequestToken(TConfServerEntry& entry, const QString& resource, const QString& userName,
                     const QString& password, const QString& refreshToken);

    // Configuration files of the terminal on the server.
    bool ListConfigFiles(TConfServerEntry& entry, QStringList& list);
    bool DownloadConfigFile(TConfServerEntry& entry, QByteArray& data, TDateTime date);
    const QByteArray& FileData() const { return FFileData; }

    // Handlers.
    void FormShow();
    void FormDestroy();
    void cbDeviceChange();
    void cbServerAddrChange();
    void btnGetAllClick();
    void btnGetLastClick();
    void btnOkClick();
    void lvConfFilesDblClick();
    // Merges the commands held in FFileData into column 2 (commands) or 3
    // (the terminal's values) of the command queue.
    virtual void PIMClick(int column);

    // The command queue.
    TCommandQueue& Queue() { return FQueue; }
    int FindQueuedCommand(const QByteArray& command) const;
    bool SendCommandRequest(const std::vector<TMyCommand>& commands, int& queryId);
    bool GetCommandStatus(const std::vector<int>& queryIds, std::vector<TRequestStatus>& statuses);
    void SendOneCommand(const QString& text);
    void RequestLastConfigClick();
    void SendCommandsClick();
    void RefreshClick();
    void FillCommandsFromParamixExecute();
    void Action7Execute();
    void Action8Execute();
    void Action9Execute();
    // Shows the queue in the grid, each row coloured by its status.
    void ShowQueue();
    // One row of it; sentMark is the current language's "Отправлено".
    void ShowQueueRow(int row, const QString& sentMark);

    // Queue files and received configurations.
    void LoadZqcExecute();
    void DropFiles(const QStringList& paths);
    void UpdateConfigClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void BindQueueControls();
    // The 8-bit serial text of cbDevice as a decimal number (0 when none).
    QString SerialText() const;
    // The whole file read as text into FFileData and merged into column 2.
    bool ReadCommandFile(const QString& path, qint64 limit);
    // Finds the controls by name once the window's form is built.
    void BindControls();
    void HandOver();

    TComboBox* FDevice = nullptr;
    TComboBox* FServerAddr = nullptr;
    TEdit* FServerPort = nullptr;
    TEdit* FUserName = nullptr;
    TEdit* FUserPass = nullptr;
    TEdit* FUserDomain = nullptr;
    TCheckBox* FRequirePass = nullptr;
    TCheckBox* FWinAuth = nullptr;
    QTreeWidget* FConfFiles = nullptr;

    QByteArray FFileData;
    TCommandQueue FQueue;
    TStringGrid* FCommandsGrid = nullptr;
    // The one Negotiate login under way; empty outside a token request.
    std::unique_ptr<TNegotiateSource> FNegotiate;
    bool FHasCredentials = false;
    bool FHasContext = false;

private:
    bool NegotiateAuthenticate(const struct TNegotiateLogin& login, const TRestAnswer* previous, TRestRequest& request);
    TRestRequest MakeRequest(const TConfServerEntry& entry, const QString& resource) const;
    // POSTs {"devices":[device]} to the server in the fields; element 0 of the
    // answer's "devices", or nothing (a reason was reported, or no answer came).
    std::optional<QJsonObject> PostDeviceRequest(const QString& resource, const QJsonObject& device);
    int DecimalOrZeroSerial() const;
    // Whether the address can name its section of "ConfServers.ini"; when not,
    // the log says why.
    bool FitsServerList(const QString& address) const;
    // The text of the language the main window shows.
    QString InLanguage(const char* russian, const char* english) const;

    TGpsConfForm* FMainForm = nullptr;
    std::vector<std::unique_ptr<TConfDevEntry>> FDevices;      // one per cbDevice item
    std::vector<std::unique_ptr<TConfServerEntry>> FServers;   // one per cbServerAddr item
};

class TSendCommandForm : public QWidget {
    Q_OBJECT
public:
    explicit TSendCommandForm(QWidget* parent = nullptr);
};

class QLabel;
class QProgressBar;

// The wait box: shown modally while one request runs on its own thread.
class TWaitForm : public QWidget {
    Q_OBJECT
public:
    explicit TWaitForm(QWidget* parent = nullptr);

    enum { M_READ_SETTINGS = 1, M_WRITE_SETTINGS, M_READ_PROFILE, M_WRITE_PROFILE, M_5, M_CLEAR_DATA,
           M_CLEAR_CONF, M_CLEAR_DATAOLD, M_READ_PCM, M_REST_QUERY };
    // mrOk (1) when the request ended with 200, else mrCancel (2). The request
    // then holds the answer.
    int RunRequest(int mode, TRestRequest& request);

    bool FSucceeded = false;
    int FMode = 0;
    int FStatusCode = 0;
    QString FStatusText;
    // Requests sent since the box was made (each Negotiate leg counts).
    int FSentCount = 0;

private:
    QLabel* FLabel = nullptr;
    QProgressBar* FBar = nullptr;
};

extern TLoadFromServer* LoadFromServer;
extern TSendCommandForm* SendCommandForm;
extern TWaitForm* WaitForm;

// A text as a JSON string literal, quotes included.
QString JsonString(const QString& text);

// The server code's log: "Событие %d: %s" / "Event %d: %s" through the main
// window; level 1 also shows the error box. From the user-interface thread only.
void LogServerEvent(int level, const QString& text);
void LogServerText(const QString& text);
