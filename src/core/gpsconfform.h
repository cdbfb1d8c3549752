#pragma once
// The main window: it owns the connection state every subsystem shares. Its
// member functions are defined in the files of the subsystem that owns them.
#include "core/devrecords.h"
#include "core/exchange.h"
#include "core/programsettings.h"
#include "core/textformat.h"

#include <QMainWindow>
#include <atomic>
#include <mutex>
#include <string>

class TMemo;
class TStatusBar;
using TObject = QObject;

class TGpsConfForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TGpsConfForm(QWidget* parent = nullptr);
    ~TGpsConfForm() override;

    // --- controls of the frame ---
    TMemo* HistoryMemo = nullptr;
    TStatusBar* StatusBar = nullptr;

    // --- message log (one line each: history pane, status bar, "dialog.txt") ---
    // Russian format for language 0, English for any other value.
    template <class... A>
    void LogBilingual(const char* russianFormat, const char* englishFormat, const A&... values)
    {
        LogLine(Format(FLanguage.load() != 0 ? englishFormat : russianFormat, values...));
    }
    // One text for both languages; the level changes nothing.
    template <class... A>
    void LogText(int level, const char* format, const A&... values)
    {
        (void)level;
        LogLine(Format(format, values...));
    }
    template <class... A>
    void LogTextPlain(const char* format, const A&... values)
    {
        LogLine(Format(format, values...));
    }
    // A ready text in the 8-bit code page, logged as one line.
    void LogAnsiText(const std::string& text, int level);
    // Steps shared by every log call: the message (UTF-8) to the top of the
    // history pane, to the status bar and, dated, to the log buffer.
    void LogLine(const std::string& message);
    template <class... A>
    void AppendLogBuffer(const char* format, const A&... values)
    {
        AppendLogBytes(Format(format, values...));
    }
    void FlushLog();

    // --- device list helpers ---
    static TDevEntry* FindDeviceBySerial(TDevList& list, int32_t serial);
    static void DeleteDeviceBySerial(TDevList& list, int32_t serial);

    // --- start-up and shut-down ---
    void FormShow();
    void FormDestroy();

    // --- USB link and command exchange ---
    // Link operations: FTDI branch for DriverKind 0, the maker's library for
    // every other kind. None throws; failure is in the result.
    bool OpenDevice(TDevEntry& entry);
    bool OpenCurrentDevice();
    uint32_t PurgeDevice(TDevEntry& entry);
    uint32_t PurgeCurrentDevice();
    bool WriteDevice(TDevEntry& entry, const void* data, uint32_t length, uint32_t& written);
    bool WriteDeviceInChunks(TDevEntry& entry, const void* data, uint32_t length);
    uint32_t ReadDevice(TDevEntry& entry, void* buffer, uint32_t size);
    uint32_t ReadDeviceTimed(TDevEntry& entry, void* buffer, int timeoutMs, uint32_t size);
    void CloseDevice(TDevEntry& entry);
    bool OpenFtdiDevice(TDevEntry& entry, bool polled = false);
    bool OpenZdusbDevice(TDevEntry& entry);
    bool WriteFtdiDevice(TDevEntry& entry, const void* data, uint32_t length, uint32_t& written);
    bool WriteZdusbDevice(TDevEntry& entry, const void* data, uint32_t length, uint32_t& written);
    uint32_t ReadFtdiDevice(TDevEntry& entry, void* buffer, uint32_t size);
    uint32_t ReadZdusbDevice(TDevEntry& entry, void* buffer, uint32_t size);
    uint32_t ReadFtdiDeviceTimed(TDevEntry& entry, void* buffer, int timeoutMs, uint32_t size);
    uint32_t ReadZdusbDeviceTimed(TDevEntry& entry, void* buffer, int timeoutMs, uint32_t size);
    void CloseFtdiDevice(TDevEntry& entry);
    void CloseZdusbDevice(TDevEntry& entry);

    // Exchange with the current device, on the user-interface thread.
    bool SendCommand();
    void ReceiveOnce(char* buffer, uint32_t size);
    bool SendTextCommand(const std::string& text);
    void ReadAnswer(int attempt, char* buffer, uint32_t maximum);
    void ReadAvailable(char* buffer, uint32_t size, uint32_t& count);
    void CountEmptyRead();
    void SetEmptyReadBudget(int value);
    // One setter confirmed by its echo (FCommand already formatted).
    TSetterResult SendSetter(TEchoRule rule, bool drainLateEcho = true);

    // Discovery: the probe of a new terminal (on the search thread).
    int ProbeDevice(TDevEntry& entry, TCommandBuffer& command);

    TCommandBuffer FCommand;
    int32_t FTransferCount = 0;
    int32_t FConnectedSerial = 0;
    // --- end of USB link and command exchange ---

    // A user-interface text in the current language.
    QString TranslateText(const QString& text) const;

    // Language choice: 0 Russian, 1 English, -1 neither. Read by worker threads.
    std::atomic<int> FLanguage{0};

    QString FIniPath;
    TProgramSettings FSettings;
    TDevList FDeviceList;
    std::mutex DeviceListLock;
    TDevEntry FCurrentDevice{std::string(), 0xFFFF, dkNone, 0};

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AppendLogBytes(const std::string& utf8Line);
    void ReadSettingsFileAtStart();
    void WriteSettingsFileAtExit();

    bool FShown = false;
    bool FDestroyed = false;
};
