#pragma once
// The main window: it owns the connection state every subsystem shares. Its
// member functions are defined in the files of the subsystem that owns them.
// One block per subsystem, in the order the system is built: handlers first,
// then helpers, then state.
#include "core/frame/controlindex.h"
#include "core/frame/gpsconfform_ui.h"
#include "core/frame/terminalprofile.h"
#include "core/link/exchange.h"
#include "core/link/exchangeloop.h"
#include "core/services/devrecords.h"
#include "core/services/programsettings.h"
#include "core/services/textformat.h"
#include "pages/operatorpresets.h"

#include <QMainWindow>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class QRect;
class TMemo;
class TReadVersion;
class TDeviceNotice;
class TStatusBar;
struct TStoredValues;
struct TVehicleCheckState;
struct TSensorChecks;
using TObject = QObject;

class TGpsConfForm : public QMainWindow, public TGpsConfFormControls {
    Q_OBJECT
public:
    explicit TGpsConfForm(QWidget* parent = nullptr);
    ~TGpsConfForm() override;

    // ======================================================================
    // Device core: the frame (src/core/frame)
    // ======================================================================
    // Start-up and shut-down (the constructor runs FormCreate).
    void FormCreate();
    void FormShow();
    void FormDestroy();

    // Pages, tree, layout and keyboard.
    void PageControl1Change(TObject* sender);
    void TreeView1Change(TObject* sender, TTreeNode* node);
    void N6Click(TObject* sender);
    void Panel216Click(TObject* sender);
    void Panel218Click(TObject* sender);
    void Label423Click(TObject* sender);
    void Button45Click(TObject* sender);
    void FormKeyDown(TObject* sender, int& key, Qt::KeyboardModifiers shift);
    void Splitter2Moved(TObject* sender);
    void HideTreeClick(TObject* sender);
    void FormResize(TObject* sender);
    void Splitter3Moved(TObject* sender);
    void StatusBarClick(TObject* sender);
    void LinkMouseEnter(TObject* sender);
    void LinkMouseLeave(TObject* sender);

    // Menus and program options.
    void UnReadBox1Click(TObject* sender);
    void UnReadBoxClick(TObject* sender);
    void N14Click(TObject* sender);
    void zdb1Click(TObject* sender);
    void zdb2Click(TObject* sender);
    void N15Click(TObject* sender);
    void N16Click(TObject* sender);
    void CheckBox12Click(TObject* sender);
    void N17Click(TObject* sender);
    void CheckUpdateClick(TObject* sender);
    void CheckFirmwareClick(TObject* sender);
    void AutoCheckUpdatesCheckboxClick(TObject* sender);
    void N7Click(TObject* sender);
    void N9Click(TObject* sender);
    void AutoCheckUpdatesClick(TObject* sender);
    void ChangeDefaultPassword2Click(TObject* sender);
    void ConfigClick(TObject* sender);
    void SerNumClick(TObject* sender);
    void CheckUpdateButtonClick(TObject* sender);
    void ReadAllFWClick(TObject* sender);
    void LinkClick(TObject* sender);
    void Label90Click(TObject* sender);
    void DumpClick(TObject* sender);

    // Page presets and small page handlers.
    void Button50Click(TObject* sender);
    void Button51Click(TObject* sender);
    void Button110Click(TObject* sender);
    void P285Click(TObject* sender);
    void EnableSim2Click(TObject* sender);
    void WriteMethod1Change(TObject* sender);
    void WriteAccelLogClick(TObject* sender);

    // Controls by their stored names: tables that name controls resolve them here.
    // The control of that name in this window, or null.
    QObject* FindControl(const QString& name) const { return FControls.Find(name); }
    template <class T>
    T* FindControl(const QString& name) const
    {
        return FControls.Find<T>(name);
    }
    const TControlIndex& Controls() const { return FControls; }
    // Controls made in code after the window was built are added here.
    void AddControls(QObject* made) { FControls.Add(made); }

    // Message log (one line each: history pane, status bar, "dialog.txt").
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

    // Pages by caption.
    void EnablePanel(const QString& caption);
    void DisablePanel(const QString& caption);
    void SwitchToPanel(const QString& text);
    TTabSheet* FindPage(const QString& caption) const;
    // Height of the page area (the upper part of Splitter3).
    void SetParameterBoxHeight(int height);

    // Frame state.
    TMemo* HistoryMemo = nullptr;
    TStatusBar* StatusBar = nullptr;
    // Names of the start-up and shut-down steps in the order they ran.
    QStringList FStartupTrace;
    // Event-table rows that named no control or an event the control lacks.
    QStringList FUnboundEvents;
    // Path of the current device database, kept in the settings file.
    QString DatabasePath;
    QString FIniPath;
    TProgramSettings FSettings;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildFrame();
    void BuildTree();
    void BuildMenu();
    void BindFrameEvents();
    void Trace(const QString& step) { FStartupTrace.append(step); }
    void ReadCanExtCaptions();
    void ShowCanCarFolder();
    void FillGridHeaders();
    void ApplyMiscSettings(const TIniFile& ini);
    void ApplySecureSettings(const TIniFile& ini);
    void ApplyGeometrySettings(const TIniFile& ini);
    void CollectSettingsFromControls();
    // A stored item index goes to its box unchanged: one the box does not
    // offer leaves no item chosen, and goes back to the file as it was read
    // unless an item has been chosen since.
    static void SetStoredItemIndex(TComboBox* box, int stored);
    static int ItemIndexToStore(const TComboBox* box, int stored);
    void StopAccelerometerCheck();
    void SetNodeEnabled(TTreeNode* node, bool enabled);
    void MoveCanControls(TTabSheet* page);
    void ShowTreePanel();
    void AppendLogBytes(const std::string& utf8Line);

    TControlIndex FControls;
    // Width of the tree panel, kept while the tree is hidden.
    int FTreeWidth = 200;
    const QEvent* FLastKeyEvent = nullptr;
    QObject* FLastKeyReceiver = nullptr;
    bool FShown = false;
    bool FDestroyed = false;

public:
    // ======================================================================
    // Device core: the USB link and the command exchange (src/core/link)
    // ======================================================================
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
    // One setter confirmed by its echo (FCommand already formatted). With
    // stopOnWrong a wrong echo ends the attempts at once.
    TSetterResult SendSetter(TEchoRule rule, bool drainLateEcho = true, bool stopOnWrong = false);
    // The link every exchange of the window goes through: the current device,
    // unless another link was put in front of it (null: the window's own).
    TExchangeLink& ExchangeLink();
    void SetExchangeLink(TExchangeLink* link);
    // The end of a setter that was not confirmed (r from its exchange): the
    // log lines, the write button's failure mark and the marker line of the
    // record file. The shown texts are the answer and the command as they may
    // appear in the log.
    void ReportSetterFailure(const TExchangeResult& r, const QString& recordPath, const QString& shownAnswer,
                             const QString& shownCommand);

    // Link state.
    TCommandBuffer FCommand;
    TExchangeLink* FExchangeLink = nullptr;
    std::unique_ptr<TExchangeLink> FOwnExchangeLink;
    int32_t FTransferCount = 0;
    int32_t FConnectedSerial = 0;

    // ======================================================================
    // Device core: discovery and the connection (src/core/discovery)
    // ======================================================================
    void FindDevTimerTimer(TObject* sender);
    void SuperUpdateClick(TObject* sender);
    // The device-change notice (device nodes changed).
    void WMDeviceChange();

    // The probe of a new terminal (on the search thread).
    int ProbeDevice(TDevEntry& entry, TCommandBuffer& command);
    bool StartDeviceSearch();
    void DeviceSearchTerminate(TReadVersion* pass);
    void ConnectFoundDevice(const TDevEntry& entry);
    // The terminal's version answer: the version panels, the model flags and
    // the firmware number, then the pages that firmware offers. False (and
    // nothing changed) for a version the tool does not know.
    bool IdentifyTerminal(std::string answer);
    // A version that was taken apart: the version panels, the model flags
    // and the firmware number, and the captions that depend on them; the
    // pages are left as they are.
    void ShowVersionIdentity(const QString& text, const TVersionIdentity& identity);
    void ClearDeviceStatus();
    // Waits for a running search pass to end (shut-down).
    void StopDeviceSearch();
    void StartDeviceWatch();
    static TDevEntry* FindDeviceBySerial(TDevList& list, int32_t serial);
    static void DeleteDeviceBySerial(TDevList& list, int32_t serial);

    // Connection state.
    TDevList FDeviceList;
    std::mutex DeviceListLock;
    TDevEntry FCurrentDevice{std::string(), 0xFFFF, dkNone, 0};
    // What the connected terminal is; every rule that depends on the terminal
    // reads it. The names below are its fields under the names the rest of
    // the window uses.
    TTerminalProfile FProfile;
    // Firmware number of the connected terminal; 9999 until one is read.
    int32_t& FFirmwareNumber = FProfile.FirmwareNumber;
    uint32_t& FHardwareMask = FProfile.HardwareMask;
    bool& FHardwareGated = FProfile.HardwareGated;
    bool& FModelHexlJunt = FProfile.ModelHexlJunt;
    bool& FSerialRangeA = FProfile.SerialRangeA;
    bool& FSerialRangeB = FProfile.SerialRangeB;
    // Set while the firmware loader runs: the search then waits.
    bool FLoaderRunning = false;
    TDeviceNotice* FDeviceNotice = nullptr;

    // ======================================================================
    // Device core: protection, erase, key filters, configuration lock
    // (src/core/protection)
    // ======================================================================
    // Security page: set and clear the terminal's protection, the password file.
    void SetSuperClick(TObject* sender);
    void ClearSuperClick(TObject* sender);
    void qwbnmzpkChange(TObject* sender);
    void Button18Click(TObject* sender);
    void Button19Click(TObject* sender);
    void AutoSecureClick(TObject* sender);
    void AutoSecure1Click(TObject* sender);
    void PassHideClick(TObject* sender);
    // Erase of the track memory (the button beside the log).
    void Button11Click(TObject* sender);
    // The configuration lock of the modem reprogramming panel.
    void Button111Click(TObject* sender);
    // Key filters of the edit fields (the table is in keyfilters.h).
    void EditKeyPress(TObject* sender, QChar& key);
    void ipKeyPress(TObject* sender, QChar& key);
    void Point1TelKeyPress(TObject* sender, QChar& key);
    void PassEdit(TObject* sender, QChar& key);
    void UserKeyPress(TObject* sender, QChar& key);
    void PasswordKeyPress(TObject* sender, QChar& key);
    void RoamUserKeyPress(TObject* sender, QChar& key);
    void RoamPasswordKeyPress(TObject* sender, QChar& key);
    void SIM2UserKeyPress(TObject* sender, QChar& key);
    void SIM2PasswordKeyPress(TObject* sender, QChar& key);
    void SIM2RoamUserKeyPress(TObject* sender, QChar& key);
    void SIM2RoamPasswordKeyPress(TObject* sender, QChar& key);

    // Binds the filters of the table to the fields that exist; returns the
    // names of the rows whose field is not on any page yet.
    QStringList BindKeyFilters();

    // Old firmware's own password as its protection answer reported it; set by
    // the read, cleared with the connection; never shown (CurrentSuper holds
    // the level digit only).
    std::string FReportedSuperPassword;

    // ======================================================================
    // User-interface language (src/lang)
    // ======================================================================
    void LanguageBoxChange(TObject* sender);
    // The caption sets of the two languages; each ends with the copy phase.
    void RusButtonClick(TObject* sender);
    void EngButtonClick(TObject* sender);
    void Button44Click(TObject* sender);
    void ButEngEndClick(TObject* sender);
    // Menu items "Русский" and "English".
    void N5Click(TObject* sender);
    void English1Click(TObject* sender);

    QString TranslateText(const QString& text) const;
    // Binds the language menu and the triggers of the dependent captions.
    void BindLanguageEvents();
    // Re-applies the captions that depend on WriteMethod's choice, the
    // internal-GLONASS flag or the firmware number; code that changes the
    // flag or the number goes through the setters so they never lag behind.
    void RefreshDependentCaptions();
    void SetFirmwareNumber(int32_t number);
    void SetInternalGlonass(int value);

    // Language choice: 0 Russian, 1 English, -1 neither. Read by worker threads.
    std::atomic<int> FLanguage{0};
    // 1 when an internal GLONASS receiver is present.
    int& FInternalGlonass = FProfile.InternalGlonass;
    // Catalogue rows that could not be applied by the last language switch.
    QStringList FCaptionProblems;
    // Set while captions are applied, so list changes they make trigger nothing.
    bool FApplyingCaptions = false;

    // ======================================================================
    // Settings pages (src/pages)
    // ======================================================================
    // What the terminal's firmware, model and fitted hardware offer (the
    // OnClick of the hidden buttons UpdateVersionPanels, UpdateHardwarePanel).
    void UpdateVersionPanelsClick(TObject* sender);
    void UpdateHardwarePanelClick(TObject* sender);
    // The internal-GLONASS indicator, the receiver panel and the model flag.
    void ShowInternalGlonass(uint8_t on);
    // Page handlers the firmware rule runs.
    void AnalogWrite1Click(TObject* sender);
    void AnalogWrite2Click(TObject* sender);
    void iButtonCheckClick(TObject* sender);
    void CheckBoxIRMAClick(TObject* sender);
    // Composers the decoder runs after a block has filled their grid or fields.
    void MODBUSSENSORClick(TObject* sender);
    void CANEXTGRIDClick(TObject* sender);
    void VINChange(TObject* sender);
    void OperatorReadClick(TObject* sender);
    void WriteMethodChange(TObject* sender);
    void OperatorListChange(TObject* sender);
    void Edit1Change(TObject* sender);
    void Edit11Change(TObject* sender);
    void ButtonResetClick(TObject* sender);
    void temper1chClick(TObject* sender);
    void iButton1chClick(TObject* sender);
    void LLS1Click(TObject* sender);
    void RoamApnBoxClick(TObject* sender);
    void OnlyTempClick(TObject* sender);
    void ButtonSwitchingClick(TObject* sender);
    void UpdateOperatorsClick(TObject* sender);
    void CheckListBoxCam1Click(TObject* sender);
    void DRVACCELPOROGChange(TObject* sender);
    // Interface modes (CAN, RS-232, second RS-485, tachograph, receiver source).
    void CANMODEClick(TObject* sender);
    void CanSimpleCheckClick(TObject* sender);
    void CanTuneCheckClick(TObject* sender);
    void CANCAREnableClick(TObject* sender);
    void CanIrmaCheckClick(TObject* sender);
    void RS232MODEClick(TObject* sender);
    void RS485MODE2Click(TObject* sender);
    void TACHOMODEChange(TObject* sender);
    void INNERGPSClick(TObject* sender);
    void OUT485GPSClick(TObject* sender);
    void GLONASS485Click(TObject* sender);
    // Page handlers the copy phase runs.
    void EVENT_PLUS7Click(TObject* sender);
    void ComboBoxFA1Change(TObject* sender);
    void ComboBoxFA2Change(TObject* sender);
    void ComboBoxFA3Change(TObject* sender);
    void ComboBoxFA4Change(TObject* sender);
    void ComboBoxFA5Change(TObject* sender);
    void ComboBoxFA6Change(TObject* sender);
    void ComboBoxFA7Change(TObject* sender);
    void ComboBoxFA8Change(TObject* sender);

    // Record kinds of the data grouping page and the record options.
    void RecordsRightClick(TObject* sender);
    void ListBox1DblClick(TObject* sender);
    void RecordsLeftClick(TObject* sender);
    void ListBox2DblClick(TObject* sender);
    void RecordsCleanClick(TObject* sender);
    void ComboBox10DragOver(TObject* sender, TObject* source, int x, int y, bool& accept);
    void ListBox1DragDrop(TObject* sender, TObject* source, int x, int y);
    // Moves the kind numbered n to the chosen list, when it is not there yet.
    void MoveRecordKind(int n);
    void CheckBoxTNClick(TObject* sender);
    void CheckBoxTN1Click(TObject* sender);
    void FullOnlineClick(TObject* sender);
    void StopDetectBoxChange(TObject* sender);
    void StopDetectEventClick(TObject* sender);
    void StopSendMultChange(TObject* sender);
    void StopSendMult1Change(TObject* sender);
    // The IRMA door matrix and the polling period twins.
    void ButtonFA1Click(TObject* sender);
    void PeriodWritePP1Change(TObject* sender);
    void PeriodWritePPChange(TObject* sender);
    // Interlocks between settings of different pages.
    void Button10Click(TObject* sender);
    void speed485Change(TObject* sender);
    void speed4851Change(TObject* sender);
    void EncryptModeChange(TObject* sender);
    void WiFiKeyKeyPress(TObject* sender, QChar& key);
    void SSIDKeyPress(TObject* sender, QChar& key);
    void rbDHCPIpClick(TObject* sender);
    void PARALLELSERVClick(TObject* sender);
    void Label10Click(TObject* sender);
    void MAINTRANSPORTChange(TObject* sender);
    void Button83Click(TObject* sender);
    // Whole-form reset: the CAN part (the other pages' clearers are their own).
    void ClearCANClick(TObject* sender);

    // Command composers: each rebuilds its page's record in the preview edit
    // beside the decode, copy and clear buttons.
    void STRUNAA0Change(TObject* sender);
    void Button85Click(TObject* sender);
    void Button86Click(TObject* sender);
    void Button82Click(TObject* sender);
    void IGLAF0Click(TObject* sender);
    void Button94Click(TObject* sender);
    void Button95Click(TObject* sender);
    void Button93Click(TObject* sender);
    // Driving quality: decode, copy, the four presets and the calibration reset.
    void Button84Click(TObject* sender);
    void Button87Click(TObject* sender);
    void Button88Click(TObject* sender);
    void Button89Click(TObject* sender);
    void Button90Click(TObject* sender);
    void Button91Click(TObject* sender);
    void Button92Click(TObject* sender);
    // Satellite modems: the Iridium and Gonets composers, their decode, copy
    // and clear buttons, and the reads of each modem's identity.
    void IRIDTransferPeriodClick(TObject* sender);
    void Button103Click(TObject* sender);
    void Button104Click(TObject* sender);
    void Button105Click(TObject* sender);
    void Button107Click(TObject* sender);
    void GonetsConf_SendingPeriodChange(TObject* sender);
    void Button122Click(TObject* sender);
    void Button123Click(TObject* sender);
    void Button124Click(TObject* sender);
    // RPM and high-impedance input: defaults, the two record lists and the
    // links of the inputs-and-outputs page.
    void Button79Click(TObject* sender);
    void ListBoxVOClick(TObject* sender);
    void ListBoxRPMDblClick(TObject* sender);
    void Label611Click(TObject* sender);
    // The RS-232 receiver option of the GLONASS page; the clear buttons of the
    // RS-232 and second RS-485 pages.
    void OUT232GPSClick(TObject* sender);
    void Button40Click(TObject* sender);
    // CAN states (CANCON) and free parameters (CANEXT); the CAN speed lists.
    void CANAID_0Change(TObject* sender);
    void Button96Click(TObject* sender);
    void Button97Click(TObject* sender);
    void Button98Click(TObject* sender);
    void Button128Click(TObject* sender);
    void Button129Click(TObject* sender);
    void Button126Click(TObject* sender);
    void CANSPEEDChange(TObject* sender);
    // Cameras (CAMERACONFIG; the composer is CheckListBoxCam1Click).
    void Button53Click(TObject* sender);
    void Button55Click(TObject* sender);
    // The second modem's command list.
    void MODEM2TELNUMChange(TObject* sender);
    void ComboBox14Change(TObject* sender);
    void CheckBox14Click(TObject* sender);
    void Button113Click(TObject* sender);
    void Button114Click(TObject* sender);
    void Button115Click(TObject* sender);
    void Button116Click(TObject* sender);
    // Vehicle data (VEHICLEDATA; the composer is VINChange).
    void Button118Click(TObject* sender);
    void Button119Click(TObject* sender);

    // Inputs 1-8: event flags, modes and defaults.
    void GPRS1Click(TObject* sender);
    void GPRS2Click(TObject* sender);
    void GPRS3Click(TObject* sender);
    void GPRS4Click(TObject* sender);
    void GPRS5Click(TObject* sender);
    void GPRS6Click(TObject* sender);
    void GPRS7Click(TObject* sender);
    void GPRS8Click(TObject* sender);
    void SMS1Click(TObject* sender);
    void SMS2Click(TObject* sender);
    void SMS3Click(TObject* sender);
    void SMS4Click(TObject* sender);
    void SMS5Click(TObject* sender);
    void SMS6Click(TObject* sender);
    void SMS7Click(TObject* sender);
    void SMS8Click(TObject* sender);
    void Golos1Click(TObject* sender);
    void Golos2Click(TObject* sender);
    void Golos3Click(TObject* sender);
    void Golos4Click(TObject* sender);
    void Golos5Click(TObject* sender);
    void Golos6Click(TObject* sender);
    void Golos7Click(TObject* sender);
    void Golos8Click(TObject* sender);
    void CheckBox1Click(TObject* sender);
    void CheckBox2Click(TObject* sender);
    void CheckBox3Click(TObject* sender);
    void CheckBox4Click(TObject* sender);
    void CheckBox5Click(TObject* sender);
    void CheckBox6Click(TObject* sender);
    void CheckBox7Click(TObject* sender);
    void CheckBox8Click(TObject* sender);
    void RadioButton1Click(TObject* sender);
    void RadioButton2Click(TObject* sender);
    void RadioButton3Click(TObject* sender);
    void RadioButton4Click(TObject* sender);
    void RadioButton5Click(TObject* sender);
    void RadioButton6Click(TObject* sender);
    void RadioButton7Click(TObject* sender);
    void RadioButton8Click(TObject* sender);
    void AnalogWrite5Click(TObject* sender);
    void AnalogWrite6Click(TObject* sender);
    void Can_inputClick(TObject* sender);
    void RPMFILTERClick(TObject* sender);
    void NOSMSClick(TObject* sender);
    void DigitDefaultClick(TObject* sender);
    void Button9Click(TObject* sender);
    // Analog inputs: digital use, adaptive recording, threshold, defaults.
    void Adapt1Click(TObject* sender);
    void Adapt2Click(TObject* sender);
    void Ain1Change(TObject* sender);
    void Ain2Change(TObject* sender);
    void Porog1Change(TObject* sender);
    void Porog2Change(TObject* sender);
    void TrackBar1Change(TObject* sender);
    void TrackBar2Change(TObject* sender);
    void AnalogDefaultClick(TObject* sender);
    // Voice page: amplifications and the two numbers shared with inputs 1 and 2.
    void MicAmpChange(TObject* sender);
    void TrackBar3Change(TObject* sender);
    void DynAmpChange(TObject* sender);
    void TrackBar4Change(TObject* sender);
    void TelNum11Change(TObject* sender);
    void TelNum1Change(TObject* sender);

    // 1-Wire keys and temperature sensors, Modbus temperature sensors 5-8.
    void iButton1readClick(TObject* sender);
    void iButton2readClick(TObject* sender);
    void iButton3readClick(TObject* sender);
    void iButton4readClick(TObject* sender);
    void temper1readClick(TObject* sender);
    void temper2readClick(TObject* sender);
    void temper3readClick(TObject* sender);
    void temper4readClick(TObject* sender);
    void temper5readClick(TObject* sender);
    void temper6readClick(TObject* sender);
    void temper7readClick(TObject* sender);
    void temper8readClick(TObject* sender);
    void temper2chClick(TObject* sender);
    void temper3chClick(TObject* sender);
    void temper4chClick(TObject* sender);
    void temper5chClick(TObject* sender);
    void temper6chClick(TObject* sender);
    void temper7chClick(TObject* sender);
    void temper8chClick(TObject* sender);
    void CheckBoxMB5Click(TObject* sender);
    void CheckBoxMB6Click(TObject* sender);
    void CheckBoxMB7Click(TObject* sender);
    void CheckBoxMB8Click(TObject* sender);
    void TEMPERPERIODChange(TObject* sender);
    void TEMPERPERIOD1Change(TObject* sender);
    void Clear1WireClick(TObject* sender);
    void Clear1Wire_Click(TObject* sender);
    // Reads the identifier on the terminal's 1-Wire line into the named edit.
    void ReadOneWireId(const QString& target);

    // The model's own receiver flag as the firmware rule found it on entry.
    int FModelGlonass = 0;
    // The settings pages' values as the window was built: the reset brings
    // back what its steps leave changed.
    std::shared_ptr<const TStoredValues> FStoredValues;

    // RS-485 and Modbus pages: the extension table's composer, the clears,
    // the speed and format lists kept in step, the small interlocks, the
    // address key filter and the live Modbus check.
    void Button108Click(TObject* sender);
    void Button109Click(TObject* sender);
    void Button49Click(TObject* sender);
    void ComboBox9Change(TObject* sender);
    void ComboBox11Change(TObject* sender);
    void MODBUSFORMATChange(TObject* sender);
    void MODBUSFORMAT1Change(TObject* sender);
    void ComboBox12Change(TObject* sender);
    void Clean485Click(TObject* sender);
    void Button39Click(TObject* sender);
    void Label133Click(TObject* sender);
    void Label179Click(TObject* sender);
    void ZDHIPClick(TObject* sender);
    void HISENSEClick(TObject* sender);
    void MODBUSIDREADClick(TObject* sender);
    void TRKADDRKeyPress(TObject* sender, QChar& key);
    void Button68Click(TObject* sender);
    void TimerModbusTimer(TObject* sender);
    void Button69Click(TObject* sender);
    void Button70Click(TObject* sender);

    // SIM and GPRS pages, the operator presets and the simple view's mirror.
    void PINChange(TObject* sender);
    void ApnChange(TObject* sender);
    void UserChange(TObject* sender);
    void PasswordChange(TObject* sender);
    void SIM2ApnChange(TObject* sender);
    void SIM2UserChange(TObject* sender);
    void SIM2PasswordChange(TObject* sender);
    void SIM2RoamApnBoxClick(TObject* sender);
    void ApnKeyPress(TObject* sender, QChar& key);
    void USSDKeyPress(TObject* sender, QChar& key);
    void USSDChange(TObject* sender);
    void ROAMINGMODEClick(TObject* sender);
    void SIM2ROAMINGMODEClick(TObject* sender);
    void RESSERVClick(TObject* sender);
    void Button3Click(TObject* sender);
    void Button4Click(TObject* sender);
    void Button6Click(TObject* sender);
    void Button7Click(TObject* sender);
    void SIM2OperatorListChange(TObject* sender);
    // A key typed into an access-point field means no preset applies any
    // more: the field's own operator list goes to "other".
    void SelectOtherOperator(TObject* field);
    // The presets of "operators.ini"; the count is also the index of "other".
    std::vector<TOperatorPreset> FOperatorPresets;
    int FOperatorPresetCount = 0;

    // Roaming priorities.
    void Operator1LeftClick(TObject* sender);
    void Operator2LeftClick(TObject* sender);
    void Operator1RightClick(TObject* sender);
    void Button12Click(TObject* sender);

    // Control points and the shared name filter.
    void Point1LatdKeyPress(TObject* sender, QChar& key);
    void Point1LatmKeyPress(TObject* sender, QChar& key);
    void Point1LatmmKeyPress(TObject* sender, QChar& key);
    void Point1LondKeyPress(TObject* sender, QChar& key);
    void Point1LonmKeyPress(TObject* sender, QChar& key);
    void Point1LonmmKeyPress(TObject* sender, QChar& key);
    void Point1RadKeyPress(TObject* sender, QChar& key);
    void Point2LatdKeyPress(TObject* sender, QChar& key);
    void Point2LatmKeyPress(TObject* sender, QChar& key);
    void Point2LatmmKeyPress(TObject* sender, QChar& key);
    void Point2LondKeyPress(TObject* sender, QChar& key);
    void Point2LonmKeyPress(TObject* sender, QChar& key);
    void Point2LonmmKeyPress(TObject* sender, QChar& key);
    void Point2RadKeyPress(TObject* sender, QChar& key);
    void Point3LatdKeyPress(TObject* sender, QChar& key);
    void Point3LatmKeyPress(TObject* sender, QChar& key);
    void Point3LatmmKeyPress(TObject* sender, QChar& key);
    void Point3LondKeyPress(TObject* sender, QChar& key);
    void Point3LonmKeyPress(TObject* sender, QChar& key);
    void Point3LonmmKeyPress(TObject* sender, QChar& key);
    void Point3RadKeyPress(TObject* sender, QChar& key);
    void INALIAS1KeyPress(TObject* sender, QChar& key);
    void PointsResetClick(TObject* sender);

    // SMS coordinate format presets.
    void Button28Click(TObject* sender);
    void Button29Click(TObject* sender);
    void Button30Click(TObject* sender);
    void Button31Click(TObject* sender);
    void Button32Click(TObject* sender);

    // ======================================================================
    // Configuration text and the device database (src/config)
    // ======================================================================
    void RestoreConfigClick(TObject* sender);
    void SaveConfigClick(TObject* sender);
    void OpenLastClick(TObject* sender);
    void ListClick(TObject* sender);
    void ButtonLoadCanClick(TObject* sender);
    void Button27Click(TObject* sender);
    void OpenClick(TObject* sender);
    void SaveAsClick(TObject* sender);
    void WMDropFiles(const QStringList& paths);
    // Saves the CAN settings alone as a command file.
    void ButtonSaveCANClick(TObject* sender);
    // The file name the save dialog of the command files holds: empty at
    // start, then the last name chosen or saved under.
    QString FSaveDialog2FileName;
    // Puts a text of configuration records into the window's controls; true
    // when the text held at least one key the decoder knows.
    bool ApplyConfigText(std::string_view text);

    // Display lines of the device-record list.
    QStringList FRecordLines;
    // Stores the record of a terminal just written in the device database
    // (texts 8-bit; the fields after the configuration text are used only when
    // it is "0", for an old-firmware terminal).
    void StoreDeviceRecord(const std::string& serial, const std::string& configText, const std::string& ussd,
                           const std::string& phone, int unused, const std::string& port, const std::string& ip,
                           const std::string& apnPassword, const std::string& apnUser, const std::string& apn,
                           int sendPeriod, int writePeriod, const std::string& password, const std::string& pin);
    // Saves the device database, asking for a name only when none is set.
    void SaveClick(TObject* sender);
    // Reads the database named by DatabasePath into the record table: 0 read,
    // 2 bad count line, 3 bad header, 4 cannot be opened, 5 no path.
    int ReadDatabaseFile();
    // Writes the database file and its password companion.
    void WriteDatabaseFile();
    // The device-record list beside the pages.
    void ShowClick(TObject* sender);
    void ListDrawItem(TObject* control, int index, const QRect& rect, QPainter* canvas, bool selected);
    void ListKeyDown(TObject* sender, int& key, Qt::KeyboardModifiers shift);
    void ListDblClick(TObject* sender);
    void ReadZdbButtonClick(TObject* sender);
    void DeleteClick(TObject* sender);
    void FileListBox1DblClick(TObject* sender);
    // Ask for a database name; false when the user gave none (DatabasePath kept).
    bool ChooseDatabaseToOpen();
    bool ChooseDatabaseToSave();
    // Shows the database's folder and file in the folder and file lists.
    void ShowDatabaseInFileList();
    // Serial of the selected record line, 0 when none is selected.
    int FSelectedRecordSerial = 0;
    // A database file that is there but could not be read: it is never written over.
    QString FUnreadDatabase;

    // ======================================================================
    // Reading and writing the terminal's settings (src/transfer)
    // ======================================================================
    // Reads the whole configuration of the current terminal; true on success.
    bool Button1Click(TObject* sender);
    void Button2Click(TObject* sender);
    void Button5Click(TObject* sender);
    // The full read of a terminal from firmware 50 on (after the handshake).
    bool ReadDeviceConfig(TObject* sender);
    // Hardware word, IMEI, loader version and lock mask of the board.
    bool ReadBoardIdentity(TObject* sender);
    // The old per-parameter write of a terminal below firmware 50 (device
    // open, validation done); false after a fatal error.
    bool WriteLegacyConfig();
    // The old per-parameter read of a terminal below firmware 50 (device
    // open, fields reset); false after a fatal failure, the device then
    // closed. emptyValue is set when the terminal reported a setting unset.
    bool ReadLegacyConfig(bool& emptyValue);
    // Empties the phone numbers and host names that hold no usable value,
    // with the notification boxes that depend on them; true.
    bool SanitizeContactFields();
    // Writes every setting of the window to the open terminal (mode 0) or
    // into the configuration server's command queue (mode 1).
    void WriteDeviceConfig(int mode);

    // ======================================================================
    // Live diagnostics and device tools (src/diag)
    // ======================================================================
    void WorkBoxClick(TObject* sender);
    void Button81Click(TObject* sender);
    void Button17Click(TObject* sender);
    void ButtonStartAxelClick(TObject* sender);
    // The terminal's flash: camera shots into "CAM", record pages into "Data".
    void Button38Click(TObject* sender);
    void ReadSBINClick(TObject* sender);
    // The input and output test: start button, tick, frequency tick, outputs.
    void ProgramClick(TObject* sender);
    void ButtonWorkClick(TObject* sender);
    void Timer8Timer(TObject* sender);
    void OutBoxClick(TObject* sender);
    void OutBox2Click(TObject* sender);
    void OutShapeMouseDown(TObject* sender);
    void OutShape2MouseDown(TObject* sender);
    // Antenna, position and the terminal's clock.
    void Button59Click(TObject* sender);
    void Button58Click(TObject* sender);
    void maplabelClick(TObject* sender);
    void GETTIMERClick(TObject* sender);
    void SETTIMERClick(TObject* sender);
    // The accelerometer's tick.
    void TimerAccelTimer(TObject* sender);
    // The AT console, the command console and its repeat.
    void ATButtonClick(TObject* sender);
    void GSMCommandClick(TObject* sender);
    void Button25Click(TObject* sender);
    // The memory-card browser: listing, moving through folders, copies into
    // "SD", the card test and the format.
    void Button54Click(TObject* sender);
    void SD_ViewDblClick(TObject* sender);
    void SD_ViewKeyPress(TObject* sender, QChar& key);
    void Button60Click(TObject* sender);
    void SD_CurrenPanelClick(TObject* sender);
    void Button63Click(TObject* sender);
    void Button42Click(TObject* sender);
    void Button62Click(TObject* sender);
    // One block of a card file (device open); the buffer is zero-filled first.
    bool ReadSdFileBlock(const std::string& cardPath, uint8_t* buffer, int length, uint32_t offset);
    // What copying the selected file line came to: every block read, stopped
    // short (the partial copy stays), or no local file could be made.
    enum class TSdCopy { Done, Stopped, NotCreated };
    TSdCopy ReadSdFile(const QString& name, int64_t size);
    // The camera page's tools; each takes the camera from its parent panel.
    void Eventexpand1Click(TObject* sender);
    void Setupcamera16Click(TObject* sender);
    void Makeshot1Click(TObject* sender);
    // The CAN J1939 check: start/stop of both buttons, the countdown tick, one poll.
    void Button8Click(TObject* sender);
    void Timer1Timer(TObject* sender);
    void CANPushClick(TObject* sender);
    // One-shot CAN bus requests and the snapshot file.
    void ReadVINClick(TObject* sender);
    void ReadCINClick(TObject* sender);
    void ReadVSHClick(TObject* sender);
    void ReadDM2Click(TObject* sender);
    void ReadFFClick(TObject* sender);
    void Button21Click(TObject* sender);
    // The terminal's J1939 tables, their reset, the CAN-car profiles.
    void Button102Click(TObject* sender);
    void TimerCCTimer(TObject* sender);
    void Button120Click(TObject* sender);
    void FileListBoxCANCARDblClick(TObject* sender);
    void Button101Click(TObject* sender);
    // CAN settings shown on several pages, kept equal.
    void CanPeriodChange(TObject* sender);
    void LabeledEdit1Change(TObject* sender);
    void LabeledEdit2Change(TObject* sender);
    void LabeledEdit3Change(TObject* sender);
    void ActiveCanClick(TObject* sender);
    void CheckBox11Click(TObject* sender);
    void ComboBox13Change(TObject* sender);
    void CAN1SPEEDChange(TObject* sender);
    void FULLCANClick(TObject* sender);
    // The live tests of the CAN protocol-setup pages and of the CAN states page.
    void StartMainCanTestClick(TObject* sender);
    void StartDiscreteCanTestClick(TObject* sender);
    void StartCommonCanTestClick(TObject* sender);
    void StartOtherCanTestClick(TObject* sender);
    void CANCustomClick(TObject* sender);
    void Button23Click(TObject* sender);
    void Button33Click(TObject* sender);
    void Button34Click(TObject* sender);
    void Button99Click(TObject* sender);
    void Timer9Timer(TObject* sender);
    // The tachograph, passenger-flow and fuel-dispenser checks and the
    // buttons that lead between their pages and the settings pages.
    void Button64Click(TObject* sender);
    void TimerTachoTimer(TObject* sender);
    void Button65Click(TObject* sender);
    void Button66Click(TObject* sender);
    // The tachograph's driver name from ISO-8859-5 to Windows-1251, in place
    // up to the terminating zero; control bytes and ";" become blanks.
    static void ConvertDriverName(char* text);
    void Button72Click(TObject* sender);
    void TimerPPTimer(TObject* sender);
    void Button73Click(TObject* sender);
    void HISENSE1Click(TObject* sender);
    void Button77Click(TObject* sender);
    void TimerZapravTimer(TObject* sender);
    // What those three checks keep between ticks, made at their first tick.
    std::shared_ptr<TVehicleCheckState> FVehicleChecks;
    // The GSM ONLINE monitor: start/stop, one poll, the error memory and the
    // out-of-turn transmission.
    void StartStopGSMClick(TObject* sender);
    void TimerGSMTimer(TObject* sender);
    void ForceGSMClick(TObject* sender);
    void ReportGsmError(uint32_t code);
    void ShowLastGsmError(uint32_t code);
    // The GSM check wizard: one handler per step, in the order of the steps;
    // the SIM choice that refreshes the mirrors; one set-up command.
    void GSMOffClick(TObject* sender);
    void GSMOnClick(TObject* sender);
    void GSMCheckPinClick(TObject* sender);
    void GSMEnterPinClick(TObject* sender);
    void GSMEnterConfigClick(TObject* sender);
    void GSMCheckRegisterClick(TObject* sender);
    void GSMCheckGPRSClick(TObject* sender);
    void GSMConnectGPRSClick(TObject* sender);
    void GSMConnectServerClick(TObject* sender);
    void GSMDisconnectServerClick(TObject* sender);
    void GSMCallNumberClick(TObject* sender);
    void SIMComboBoxChange(TObject* sender);
    bool SendModemSetupCommand(const std::string& atText);
    // What the J1939 check keeps between ticks (zero at start; only it
    // reads them): the two table layouts and two values of its own.
    uint8_t CanParamsLive[282] = {};
    uint8_t NewCanParamsLive[356] = {};
    uint16_t CanFuelRateLive = 0;
    uint8_t CanThrottleLive = 0;
    // Modem reprogramming on the reprogramming panel: choose the image, run
    // the transfer.
    void Button52Click(TObject* sender);
    void TelitInitClick(TObject* sender);
    // Developer tools (hidden buttons): receiver command, debug-file
    // statistics, EGTS sample, cosine table, SMS read answer.
    void Button78Click(TObject* sender);
    void Button106Click(TObject* sender);
    void Button112Click(TObject* sender);
    void Button117Click(TObject* sender);
    void Button125Click(TObject* sender);
    // Appends one EGTS packet, decoded, to the history pane.
    void PrintEgtsPacket(const uint8_t* data, int length, bool result, bool incoming);
    // The Wi-Fi check and its page switches.
    void StartStopWiFiClick(TObject* sender);
    void TimerWiFiTimer(TObject* sender);
    void Image26Click(TObject* sender);
    void Button48Click(TObject* sender);
    // The RS-485 fuel-level scan; its tick also ends every Bluetooth tick.
    void Timer2Timer(TObject* sender);
    // The Bluetooth scan, its drag and drop, and the settings both pages show.
    void TimerBLETimer(TObject* sender);
    void ListBoxBLEDragOver(TObject* sender, TObject* source, int x, int y, bool& accept);
    void BLEADDR1DragDrop(TObject* sender, TObject* source, int x, int y);
    void LLSPeriod1234_Change(TObject* sender);
    void LLSPeriod5678_Change(TObject* sender);
    void LLSPeriod1234Change(TObject* sender);
    void LLSPeriod5678Change(TObject* sender);
    void LLSWIDEClick(TObject* sender);
    void LLSWIDE_Click(TObject* sender);
    // The 1-Wire temperature check.
    void Button67Click(TObject* sender);
    void Timer1wireTimer(TObject* sender);
    // What the sensor checks keep between ticks and scans (src/diag/sensorchecks.h).
    std::unique_ptr<TSensorChecks> FSensorChecks;

private:
    // Binds the Security page, the lock button and the key filters.
    void BindProtectionEvents();
};
