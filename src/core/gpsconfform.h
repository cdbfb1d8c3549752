#pragma once
// The main window: it owns the connection state every subsystem shares. Its
// member functions are defined in the files of the subsystem that owns them.
#include "core/devrecords.h"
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
