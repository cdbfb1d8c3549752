#pragma once
// Which handler a control runs: one short table per page (control, event,
// handler), bound by one function that says which rows it could not bind.
#include <QStringList>
#include <span>

class QObject;
class TGpsConfForm;
using TObject = QObject;

enum class TEventKind { Click, Change, ClickCheck, Timer, MouseEnter, MouseLeave, Exit, DblClick };

using TFormHandler = void (TGpsConfForm::*)(TObject* sender);

struct TEventBinding {
    const char* Control;
    TEventKind Event;
    TFormHandler Handler;
};

using TEventTable = std::span<const TEventBinding>;

// Binds every row to the window's control of that name. Returns the rows it
// could not bind ("Name.Event": no such control, or no such event on it).
QStringList BindEvents(TGpsConfForm& form, TEventTable table);

// The tables of the pages, in page order, each beside its page's behaviour;
// the frame binds them all.
std::span<const TEventTable* const> PageEventTables();

// What the tables cannot say, bound once with them: the drag and drop between
// the two record-kind lists (events that carry more than a sender), and the
// cover panel of the IRMA page, which stays as large as the page it lies on.
void BindPageExtras(TGpsConfForm& form);
// The output lamps of the input and output test toggle their boxes when pressed.
void BindOutputLamps(TGpsConfForm& form);
void BindRecordKindDrag(TGpsConfForm& form);
void KeepIrmaCoverSized(TGpsConfForm& form);
// The device-record list's keys and its line drawing.
void BindDatabaseList(TGpsConfForm& form);
// The start buttons of the CAN frame tests show the pictures of ImageList1;
// the states test, stopped at start, shows the stopped picture.
void PrepareCanTestButtons(TGpsConfForm& form);
// The reprogramming panel's buttons and the hidden developer buttons beside
// the log (made here), bound by their own table.
void BindReprogrammingTools(TGpsConfForm& form);
// The drops of found Bluetooth sensors onto the eight sensor fields.
void BindSensorDrag(TGpsConfForm& form);
// The wheel handlers of ScrollBox1 (cameras) and ScrollBox2 (driving page),
// each scroll box their sender.
void ScrollBox1MouseWheelDown(QObject* sender, bool& handled);
void ScrollBox1MouseWheelUp(QObject* sender, bool& handled);
void BindScrollBoxWheels(TGpsConfForm& form);
// A click into the device password runs the simple view's mirror.
void BindDevicePasswordClick(TGpsConfForm& form);
// The memory-card list: read-only whole lines, the Enter key opens the selected one.
void PrepareCardBrowser(TGpsConfForm& form);
// The GSM check page's lamps, round and red, and its mirrors' stored texts.
void PrepareGsmCheckPage(TGpsConfForm& form);

extern const TEventTable SimpleViewEvents;
extern const TEventTable CanJ1939Events;
extern const TEventTable CanToolsEvents;
extern const TEventTable CanTuneEvents;
extern const TEventTable VehicleChecksEvents;
extern const TEventTable ReprogrammingEvents;
extern const TEventTable SensorCheckEvents;
extern const TEventTable DatabaseListEvents;
extern const TEventTable GroupingEvents;
extern const TEventTable CanIrmaEvents;
extern const TEventTable InterlockEvents;
extern const TEventTable ResetEvents;
extern const TEventTable GsmSim2Events;
extern const TEventTable RecordingEvents;
extern const TEventTable ServerEvents;
extern const TEventTable Inputs14Events;
extern const TEventTable Inputs58Events;
extern const TEventTable AnalogInputsEvents;
extern const TEventTable RpmHighzInputEvents;
extern const TEventTable VoiceEvents;
extern const TEventTable OneWireKeysEvents;
extern const TEventTable OneWireTemperatureEvents;
extern const TEventTable ModbusTemperatureEvents;
extern const TEventTable RpmHighzComposerEvents;
extern const TEventTable ComplexEventsEvents;
extern const TEventTable BluetoothEvents;
extern const TEventTable Rs485Events;
extern const TEventTable ModbusEvents;
extern const TEventTable ModbusStrunaEvents;
extern const TEventTable Rs232Events;
extern const TEventTable Rs232IglaEvents;
extern const TEventTable Rs232IridiumEvents;
extern const TEventTable Rs4852GonetsEvents;
extern const TEventTable DrivingEvents;
extern const TEventTable ModesEvents;
extern const TEventTable SecurityEvents;
extern const TEventTable ProgramSettingsEvents;
extern const TEventTable CheckIoEvents;
extern const TEventTable CheckIoRpmLinkEvents;
extern const TEventTable CheckGsmEvents;
extern const TEventTable CheckGpsEvents;
extern const TEventTable IoChecksEvents;
extern const TEventTable AccelerometerEvents;
extern const TEventTable AboutEvents;
extern const TEventTable GsmSim1Events;
extern const TEventTable RoamingEvents;
extern const TEventTable ControlPointsEvents;
extern const TEventTable MiscEvents;
extern const TEventTable CanSetupMainEvents;
extern const TEventTable CanStatesEvents;
extern const TEventTable CanCustomEvents;
extern const TEventTable CamerasEvents;
extern const TEventTable Modem2Events;
extern const TEventTable VehicleDataEvents;
extern const TEventTable FlashCardEvents;
