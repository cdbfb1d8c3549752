#pragma once
// One firmware update task on its own thread: mode 4 updates the connected
// terminal, 10 downloads a family's newest firmware, 11 fetches the loader.
// It reaches the main window only through its host, which runs each call on
// the user-interface thread.
#include "server/firmwareloader.h"
#include "server/updateprotocol.h"
#include "server/updatesettings.h"

#include <QByteArray>
#include <QString>
#include <QThread>
#include <cstdint>
#include <memory>

class QTcpSocket;

class TUpdateHost {
public:
    virtual ~TUpdateHost() = default;
    // A status text in Russian: translated and logged.
    virtual void ShowStatus(const QString& russian) = 0;
    virtual void Log(const QString& russian, const QString& english) = 0;
    virtual int32_t FirmwareNumber() = 0;
    virtual void EnableUpdateButtons() = 0;
    // Asks whether to update; a protected terminal is sent to the Security page
    // and warned instead. True when the loader may start.
    virtual bool ConfirmLoaderStart() = 0;
    virtual void SetLoaderRunning(bool running) = 0;
};

class TUpdateFirmware : public QThread {
public:
    TUpdateFirmware(bool createSuspended, uint16_t port, uint8_t mode, const QString& familyName,
                    uint32_t requestId, std::shared_ptr<TUpdateHost> host, TUpdateSettings settings);
    ~TUpdateFirmware() override;

    // Update threads still running (tests wait for them).
    static int Running();

protected:
    void run() override { Execute(); }

private:
    void Execute();
    bool ConnectToServer();
    bool QueryServerVersion();
    bool DownloadFirmware();
    void CloseConnection();
    void ShowStatus(const QString& text);
    bool CheckLocalFirmware();
    bool FindNewestLocalFirmware();
    void LaunchLoader();
    // Reads until count bytes are in, the peer closes, or 30 s pass without data.
    QByteArray Receive(int64_t count);
    bool Send(const QByteArray& frame);
    bool ServerIsNewer(int32_t firmwareNumber) const;
    void LogServerRefusal(const QString& why);

    int32_t FMinor = 0;
    int32_t FMajor = 0;
    uint8_t FMode;
    std::unique_ptr<QTcpSocket> FSocket;
    uint16_t FPort;
    QString FFirmwareName;
    uint32_t FRequestId;
    uint32_t FImageSize = 0;
    uint32_t FImageCrc = 0;
    uint32_t FBuildTime = 0;
    std::shared_ptr<TUpdateHost> FHost;
    TUpdateSettings FSettings;
};
