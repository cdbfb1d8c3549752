#pragma once
// Every control of the main window as a plain member under its stored name:
// the pages' generated classes, the pages themselves and the frame around them.
// Only files that work with controls include this header.
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

#include "ui_simple_view.h"
#include "ui_gsm_sim1.h"
#include "ui_gsm_sim2.h"
#include "ui_modem2.h"
#include "ui_wifi.h"
#include "ui_recording.h"
#include "ui_grouping.h"
#include "ui_mintrans.h"
#include "ui_server.h"
#include "ui_motion.h"
#include "ui_driving.h"
#include "ui_voice.h"
#include "ui_roaming_priorities.h"
#include "ui_inputs_1_4.h"
#include "ui_inputs_5_8.h"
#include "ui_analog_inputs.h"
#include "ui_rpm_highz_input.h"
#include "ui_events.h"
#include "ui_complex_events.h"
#include "ui_control_points.h"
#include "ui_dynamic_control_points.h"
#include "ui_glonass.h"
#include "ui_onewire_keys.h"
#include "ui_onewire_temperature.h"
#include "ui_rs485.h"
#include "ui_rs485_extensions.h"
#include "ui_rs485_modbus.h"
#include "ui_rs485_modbus_custom.h"
#include "ui_modbus_struna.h"
#include "ui_bluetooth.h"
#include "ui_rs485_2.h"
#include "ui_cameras.h"
#include "ui_rs232.h"
#include "ui_rs232_iridium.h"
#include "ui_rs232_igla.h"
#include "ui_can.h"
#include "ui_can_j1939.h"
#include "ui_can_extensions.h"
#include "ui_can_setup_main.h"
#include "ui_can_setup_common.h"
#include "ui_can_setup_discrete.h"
#include "ui_can_setup_states.h"
#include "ui_can_setup_other.h"
#include "ui_can_setup_custom.h"
#include "ui_can_cars.h"
#include "ui_can_irma_matrix.h"
#include "ui_security.h"
#include "ui_misc.h"
#include "ui_program_settings.h"
#include "ui_device_info.h"
#include "ui_check_io.h"
#include "ui_check_gsm.h"
#include "ui_check_gsm_online.h"
#include "ui_check_wifi.h"
#include "ui_check_gps.h"
#include "ui_accelerometer.h"
#include "ui_sd_browser.h"
#include "ui_tachograph.h"
#include "ui_modbus_control.h"
#include "ui_fuel_dispenser.h"
#include "ui_check_passenger_flow.h"
#include "ui_can_control.h"
#include "ui_about.h"

class QSplitter;

struct TGpsConfFormControls : public Ui::SimpleViewPage,
                              public Ui::GsmSim1Page,
                              public Ui::GsmSim2Page,
                              public Ui::Modem2Page,
                              public Ui::WifiPage,
                              public Ui::RecordingPage,
                              public Ui::GroupingPage,
                              public Ui::MintransPage,
                              public Ui::ServerPage,
                              public Ui::MotionPage,
                              public Ui::DrivingPage,
                              public Ui::VoicePage,
                              public Ui::RoamingPrioritiesPage,
                              public Ui::Inputs14Page,
                              public Ui::Inputs58Page,
                              public Ui::AnalogInputsPage,
                              public Ui::RpmHighzInputPage,
                              public Ui::EventsPage,
                              public Ui::ComplexEventsPage,
                              public Ui::ControlPointsPage,
                              public Ui::DynamicControlPointsPage,
                              public Ui::GlonassPage,
                              public Ui::OnewireKeysPage,
                              public Ui::OnewireTemperaturePage,
                              public Ui::Rs485Page,
                              public Ui::Rs485ExtensionsPage,
                              public Ui::Rs485ModbusPage,
                              public Ui::Rs485ModbusCustomPage,
                              public Ui::ModbusStrunaPage,
                              public Ui::BluetoothPage,
                              public Ui::Rs4852Page,
                              public Ui::CamerasPage,
                              public Ui::Rs232Page,
                              public Ui::Rs232IridiumPage,
                              public Ui::Rs232IglaPage,
                              public Ui::CanPage,
                              public Ui::CanJ1939Page,
                              public Ui::CanExtensionsPage,
                              public Ui::CanSetupMainPage,
                              public Ui::CanSetupCommonPage,
                              public Ui::CanSetupDiscretePage,
                              public Ui::CanSetupStatesPage,
                              public Ui::CanSetupOtherPage,
                              public Ui::CanSetupCustomPage,
                              public Ui::CanCarsPage,
                              public Ui::CanIrmaMatrixPage,
                              public Ui::SecurityPage,
                              public Ui::MiscPage,
                              public Ui::ProgramSettingsPage,
                              public Ui::DeviceInfoPage,
                              public Ui::CheckIoPage,
                              public Ui::CheckGsmPage,
                              public Ui::CheckGsmOnlinePage,
                              public Ui::CheckWifiPage,
                              public Ui::CheckGpsPage,
                              public Ui::AccelerometerPage,
                              public Ui::SdBrowserPage,
                              public Ui::TachographPage,
                              public Ui::ModbusControlPage,
                              public Ui::FuelDispenserPage,
                              public Ui::CheckPassengerFlowPage,
                              public Ui::CanControlPage,
                              public Ui::AboutPage {
    // The pages of PageControl1, in their order.
    TTabSheet* TabSheet10 = nullptr; // Простой вид
    TTabSheet* TabSheet1 = nullptr; // Настройки GSM (SIM1)
    TTabSheet* TabSheet2 = nullptr; // Настройки GSM (SIM2)
    TTabSheet* TabSheet64 = nullptr; // Модем 2
    TTabSheet* TabSheet36 = nullptr; // Настройки WiFi
    TTabSheet* TabSheet4 = nullptr; // Запись и передача
    TTabSheet* group = nullptr; // Группировка данных
    TTabSheet* MinTrans = nullptr; // МинТранс/ЭРА
    TTabSheet* TabSheet3 = nullptr; // Настройки сервера
    TTabSheet* TabSheet24 = nullptr; // Движение и остановки
    TTabSheet* TabSheet53 = nullptr; // Качество вождения
    TTabSheet* TabSheet6 = nullptr; // Голосовая связь
    TTabSheet* TabSheet21 = nullptr; // Приоритеты в роуминге
    TTabSheet* TabSheet17 = nullptr; // Входы 1-4
    TTabSheet* TabSheet13 = nullptr; // Входы 5-8
    TTabSheet* TabSheet7 = nullptr; // Аналоговые входы
    TTabSheet* TabSheet51 = nullptr; // Обороты и высокоомный вход
    TTabSheet* Events = nullptr; // События
    TTabSheet* TabSheet19 = nullptr; // Сложные события
    TTabSheet* TabSheet8 = nullptr; // Контрольные точки
    TTabSheet* TabSheet25 = nullptr; // Динамические контрольные точки
    TTabSheet* TabSheet9 = nullptr; // ГЛОНАСС
    TTabSheet* TabSheet15 = nullptr; // 1-Wire ключи и карты
    TTabSheet* TabSheet20 = nullptr; // 1-Wire температура
    TTabSheet* TabSheet26 = nullptr; // RS485
    TTabSheet* TabSheet28 = nullptr; // Расширения RS485
    TTabSheet* TabSheet34 = nullptr; // RS485 - MODBUS
    TTabSheet* TabSheet44 = nullptr; // RS485 MODBUS - произвольные параметры
    TTabSheet* TabSheet52 = nullptr; // MODBUS STRUNA+
    TTabSheet* Bluetooth = nullptr; // Bluetooth
    TTabSheet* TabSheet65 = nullptr; // RS485 (2)
    TTabSheet* TabSheet37 = nullptr; // Фотокамеры
    TTabSheet* TabSheet35 = nullptr; // RS232
    TTabSheet* TabSheet57 = nullptr; // RS232 Iridium
    TTabSheet* TabSheet54 = nullptr; // RS232 ИГЛА
    TTabSheet* TabSheetCAN = nullptr; // CAN
    TTabSheet* TabSheet27 = nullptr; // CAN J1939
    TTabSheet* TabSheet12 = nullptr; // Расширения CAN
    TTabSheet* TabSheet23 = nullptr; // Настройка протокола CAN - основное
    TTabSheet* TabSheet31 = nullptr; // Настройка протокола CAN - общее
    TTabSheet* TabSheet29 = nullptr; // Настройка протокола CAN - дискретные параметры
    TTabSheet* TabSheet55 = nullptr; // Настройка протокола CAN - состояния
    TTabSheet* TabSheet30 = nullptr; // Настройка протокола CAN - прочее
    TTabSheet* TabSheet66 = nullptr; // Настройка протокола CAN - произвольные параметры
    TTabSheet* TabSheet56 = nullptr; // CAN легковые
    TTabSheet* TabSheet33 = nullptr; // CAN IRMA MATRIX
    TTabSheet* TabSheet14 = nullptr; // Безопасность
    TTabSheet* TabSheet18 = nullptr; // Разное
    TTabSheet* TabSheet5 = nullptr; // Настройки программы
    TTabSheet* TabSheet11 = nullptr; // Об устройстве
    TTabSheet* TabSheet39 = nullptr; // Входы и выходы
    TTabSheet* TabSheet40 = nullptr; // Проверка GSM
    TTabSheet* TabSheet45 = nullptr; // Проверка GSM ONLINE
    TTabSheet* TabSheet43 = nullptr; // Проверка WiFi
    TTabSheet* TabSheet41 = nullptr; // Проверка GPS/ГЛОНАСС
    TTabSheet* TabSheet42 = nullptr; // Акселерометр
    TTabSheet* TabSheet46 = nullptr; // SD/MMC Browser
    TTabSheet* TabSheet47 = nullptr; // Тахограф
    TTabSheet* TabSheet48 = nullptr; // MODBUS control
    TTabSheet* TabSheet50 = nullptr; // Топливозаправщик
    TTabSheet* TabSheet49 = nullptr; // Проверка пассажиропотока
    TTabSheet* CANControl = nullptr; // CAN Control
    TTabSheet* TabSheet16 = nullptr; // О программе

    // --- image lists (drawn in code) ---
    TImageList* ImageList1 = nullptr;   // section tree, menus, write button, start buttons
    TImageList* ImageList3 = nullptr;   // page tabs

    // --- the frame (built in code) ---
    TPanel* Panel30 = nullptr;          // the section tree's panel
    TTreeView* TreeView1 = nullptr;
    QSplitter* Splitter2 = nullptr;     // between the tree and the rest
    TPanel* Panel84 = nullptr;
    TPanel* Panel79 = nullptr;          // device-database browser column
    TPanel* Panel80 = nullptr;
    TComboBox* DriveComboBox1 = nullptr;
    TListBox* DirectoryListBox1 = nullptr;
    TListBox* FileListBox1 = nullptr;
    TPanel* FlowPanel1 = nullptr;
    TButton* Open = nullptr;
    TButton* SaveAs = nullptr;
    TPanel* SerNumPanel = nullptr;
    TButton* Delete = nullptr;
    TListBox* List = nullptr;
    QSplitter* Splitter1 = nullptr;
    TPanel* Panel81 = nullptr;
    TMemo* Memo1 = nullptr;
    TPanel* Panel1111 = nullptr;
    TGroupBox* ParameterBox = nullptr;
    TPageControl* PageControl1 = nullptr;
    TButton* Button5 = nullptr;
    TButton* Button11 = nullptr; // beside the log: clear the fields in the program
    TButton* Button37 = nullptr; // beside the log: erase the terminal's records
    TCheckBox* UnReadBox = nullptr;
    TCheckBox* CheckBox12 = nullptr;
    TPanel* SerNum = nullptr;
    TPanel* Panel16 = nullptr;
    TPanel* PanelIMEI = nullptr;
    QSplitter* Splitter3 = nullptr;

    // --- the main menu ---
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem *N18 = nullptr, *N19 = nullptr, *zqc1 = nullptr, *zqc2 = nullptr, *zdb3 = nullptr, *zdb4 = nullptr;
    TMenuItem* NavigationMenu = nullptr; // position 1, one item per page
    TMenuItem *N1 = nullptr, *N3 = nullptr, *N4 = nullptr, *N2 = nullptr, *N6 = nullptr, *ReadSBIN = nullptr,
              *N8 = nullptr, *ReadAllFW = nullptr;
    TMenuItem *N11 = nullptr, *N14 = nullptr, *zdb1 = nullptr, *zdb2 = nullptr, *N15 = nullptr, *N16 = nullptr,
              *N17 = nullptr, *N7 = nullptr, *N9 = nullptr, *AutoCheckUpdates = nullptr,
              *ChangeDefaultPassword4 = nullptr;
    TMenuItem *Language1 = nullptr, *N5 = nullptr, *English1 = nullptr;
    TMenuItem *N20 = nullptr, *N21 = nullptr, *N22 = nullptr, *N23 = nullptr, *N24 = nullptr;
    TMenuItem* MemoShow = nullptr;

    // --- timers of the live checks that page changes stop ---
    TTimer* FindDevTimer = nullptr; // device search passes
    TButton* SuperUpdate = nullptr;  // hidden: connects the found terminal
    TButton* RusButton = nullptr;    // hidden: the Russian caption set
    TButton* EngButton = nullptr;    // hidden: the English caption set
    TButton* Button44 = nullptr;     // hidden: the duplicate-control copy phase
    TButton* ButEngEnd = nullptr;    // hidden: does nothing
    TTimer* Timer1 = nullptr;    // CAN live check
    TTimer* Timer2 = nullptr;    // fuel-level sensor check
    TTimer* TimerBLE = nullptr;  // Bluetooth sensor check
    TTimer* TimerAccel = nullptr; // accelerometer check
    TTimer* Timer4 = nullptr;     // CAN protocol test: main page
    TTimer* Timer5 = nullptr;     // CAN protocol test: discrete parameters
    TTimer* Timer6 = nullptr;     // CAN protocol test: other
    TTimer* Timer7 = nullptr;     // CAN protocol test: common
    TTimer* Timer9 = nullptr;     // CAN states test
    TTimer* TimerCC = nullptr;    // J1939 parameter read
    TTimer* Timer1wire = nullptr; // 1-Wire temperature check
    TTimer* Timer3 = nullptr;     // input and output test
    TTimer* Timer8 = nullptr;     // input and output test: frequencies
    TTimer* TimerGSM = nullptr;   // GSM ONLINE monitor
    TTimer* TimerWiFi = nullptr;  // Wi-Fi check
    TTimer* TimerTacho = nullptr; // tachograph check
    TTimer* TimerModbus = nullptr; // Modbus check
    TTimer* TimerPP = nullptr;    // passenger-flow check
    TTimer* TimerZaprav = nullptr; // fuel-dispenser check
    TTimer* TimerFlood = nullptr; // developer command repeat

};
