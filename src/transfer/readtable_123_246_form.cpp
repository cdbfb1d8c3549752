// Read query table, blocks 123 to 246. From block 123 on every answer goes
// whole to the configuration decoder, so a row is its query, when it is sent
// and its log lines. The hardware bits here are tested as they stand, whether
// or not the terminal is gated; each Sent is every test on the block's path.
#include "core/frame/gpsconfform.h"
#include "transfer/readtable.h"

namespace {

// One limit serves this whole table, since the answers are handed on whole and no row has a length
// of its own. Rows 69 and 78 of the preceding table, which also go to the decoder, use the same
// number. Raising it changes the limit for all 124 blocks at once.
constexpr int kMaximum = 999;

// The four log lines, in the order the tables give them.
struct TLines {
    // The initialisers below are positional, and the four members have the same type, so two
    // strings given in the wrong order still compile and only show up as a wrong line in the log.
    // The order is English then Russian, first for a successful step and then for an error. The
    // preceding table lists Russian first, so lines can't be copied from one table to the other as
    // they stand.
    const char* StepEn;
    const char* StepRu;
    // The error pair repeats the language order of the step pair. Only pointers are stored, so the
    // texts must outlive the rows. String literals do, even when the TLines object around them is
    // a temporary that is gone once its row has been made.
    const char* ErrorEn;
    const char* ErrorRu;
};

// Builds one row from the parts that differ between blocks and fills in the rest. The condition is
// taken by value, so a caller can pass a shared one such as full many times and still keep it. The
// last parameter is the step to run after the read; block 147 is the one row that gives it, and
// the others leave it null.
TReadRow Decoded(int block, const char* query, TGate sent, const TLines& lines, TReadAfter after = nullptr)
{
    // Members are set by name, which is what puts the English and Russian lines in their right
    // places although TLines and TReadRow order them differently. Designated initialisers must
    // follow the order in which the members are declared, so moving a line here can stop the
    // build. Members that are not named, such as the function that gives a maximum at run time,
    // get their default value. Prefix, format and handler stay null because the decoder rule takes
    // the answer whole.
    return TReadRow{.Block = block,
                    .Query = query,
                    .Maximum = kMaximum,
                    .Sent = std::move(sent),
                    .Rule = TReadRule::Decoder,
                    .Prefix = nullptr,
                    .Format = nullptr,
                    .Fields = 0,
                    .Apply = nullptr,
                    .StepRu = lines.StepRu,
                    .StepEn = lines.StepEn,
                    .ErrorRu = lines.ErrorRu,
                    .ErrorEn = lines.ErrorEn,
                    .After = after};
}

// The same test on bit 25 as Full() in the preceding table, written again because that one is
// local to its own source. If the bit that marks such boards changes, both have to change.
// Firmware and feature bits are not part of it, so the rows add those themselves.
TGate FullBoard() { return !Hw(25); }
// The CAN bus is on every board of firmware 12.10 and later.
TGate CanPresent() { return Hw(0) || Fw(1210); }
// Passenger-car CAN profiles: 11.80 to 11.99 with the CAN bus, or the 12.x line from n.
TGate CanCars(int32_t n) { return FullBoard() && ((FwIn(1180, 1200) && Hw(0)) || Fw(n)); }

// Firmware before 10.22 knows no "card in the reader" iButton mode, so the
// mode read back falls to the plain constant one.
void IButtonModeAfterRead(TGpsConfForm& form, QObject*)
{
    // Block 147 is sent from firmware 1012 on, so this correction can take effect for 1012 to
    // 1021; from 1022 the mode is left as read. It looks at the button the decoder has set, which
    // is why it is attached as the step after the read and can't run before the answer is decoded.
    // If another mode was read, nothing is changed even on the older firmware.
    if (form.FFirmwareNumber < 1022 && form.ButtonCARD->Checked())
        form.ButtonConstant->SetChecked(true);
}

// Blocks 137 and 138 share their English texts but have Russian lines of their own. That is why
// the two English strings are separate constants and not a complete TLines like the sets below. In
// an English log the two blocks therefore give the same line, both on success and on error.
constexpr const char* kAdditionalStep = "Additional config is read";
constexpr const char* kAdditionalError = "Additional config read error";
// Used by blocks 139 and 142, which ask different queries at different firmware levels, 970 and
// 990. A terminal with firmware 990 or later that meets the other conditions is asked both, so
// this line can appear twice in one log; the second is not a repeated read.
const TLines kNewCan = {"New CAN records are read", "Прочитаны новые идентификаторы CAN", "New CAN records read error",
                        "Ошибка чтения новых идентификаторов CAN"};
// Shared by the six blocks 155 to 160, all sent under one condition. A log line from this set
// tells that some part of the CAN protocol setup was read or failed, but not which query it was. A
// change in the wording reaches all six.
const TLines kCanTune = {"CAN tune param is read", "Прочитана настройка протокола CAN", "CAN tune read error",
                         "Ошибка чтения настройки протокола CAN"};
// Serves the main server in block 170 and the parallel one in block 171. Both have the same
// firmware condition, so a terminal gets either both queries or neither, and the two log lines do
// not say which server they concern.
const TLines kTransport = {"Transport protocol configuration is read", "Прочитана настройка протокола передачи",
                           "Transport protocol configuration read error",
                           "Ошибка чтения настройки протокола передачи"};
// Covers blocks 199 to 202: the event's flags, phone and alias, and the input's own configuration.
// They are separate queries under one condition, so one of them can log the error line while the
// others log success.
const TLines kHighImpedance = {"High impedance input settings are read",
                               "Прочитаны настройки работы высокоомного входа",
                               "High impedance input settings read error",
                               "Ошибка чтения настроек работы высокоомного входа"};
// Covers blocks 203 to 209, which are the flags, phones and aliases of events 7 and 8 and the
// frequency configuration. Event 6 is not among them; its three queries belong to the driving set
// below and need firmware 1216 instead of 1215.
const TLines kRpm = {"RPM input settings are read", "Прочитаны настройки входа оборотов",
                     "RPM input settings read error", "Ошибка чтения настроек входа оборотов"};
// Covers blocks 210 to 213: the driving settings and the flags, phone and alias of event 6. A new
// query for either group should reuse the set of its group, so that the log keeps one wording for
// one subject.
const TLines kDriving = {"Eco Driving settings are read", "Прочитаны настройки качества вождения",
                         "Eco Driving settings read error", "Ошибка чтения настроек качества вождения"};
// The Russian step lines of the car profiles begin with a Cyrillic "С".
const TLines kCanCar[7] = {
    {"CANCAR1 settings are read", "Прочитаны настройки СANCAR1", "CANCAR1 read error", "Ошибка чтения настроек CANCAR1"},
    {"CANCAR2 settings are read", "Прочитаны настройки СANCAR2", "CANCAR2 read error", "Ошибка чтения настроек CANCAR2"},
    {"CANCAR3 settings are read", "Прочитаны настройки СANCAR3", "CANCAR3 read error", "Ошибка чтения настроек CANCAR3"},
    {"CANCAR4 settings are read", "Прочитаны настройки СANCAR4", "CANCAR4 read error", "Ошибка чтения настроек CANCAR4"},
    {"CANCAR5 settings are read", "Прочитаны настройки СANCAR5", "CANCAR5 read error", "Ошибка чтения настроек CANCAR5"},
    {"CANCAR6 settings are read", "Прочитаны настройки СANCAR6", "CANCAR6 read error", "Ошибка чтения настроек CANCAR6"},
    {"CANCAR7 settings are read", "Прочитаны настройки СANCAR7", "CANCAR7 read error", "Ошибка чтения настроек CANCAR7"},
};
// The twelve second-modem blocks, 229 to 240, share this English error. Their Russian error lines
// begin with the query name without its closing "$", so a failed block can be told apart in the
// Russian log but not in the English one.
constexpr const char* kModem2Error = "Second modem settings read error";
// The English success line is shared in the same way, while each Russian one names the setting
// that was read. Passing these constants into the braces of a row follows the TLines order: step,
// Russian step, error, Russian error.
constexpr const char* kModem2Step = "Second modem settings are read";

// Builds the rows for blocks 123 to 246 in ascending order without a gap, 124 in all. The result
// is returned by value and its caller keeps it, so the work is done once. Filling a vector from a
// braced list copies the rows, conditions included, which is acceptable for a single build but
// would be wasteful if this were called for each lookup.
std::vector<TReadRow> Rows()
{
    // The named conditions are built once here and copied into the rows that use them. This one is
    // left out on purpose of form by rows such as 123 to 134, 144 and 241 to 246, which bit 25
    // therefore does not close. When adding a row, decide whether it belongs with those before
    // copying a neighbour's condition.
    const TGate full = FullBoard();
    // Bit 0 or firmware 1210 is enough, and gating plays no part, unlike Can() in the preceding
    // table. An ungated terminal with firmware 1100 and no bit 0 can thus be sent the CAN queries
    // there but not those here. The rows add their own firmware minimum, for example 965 for block
    // 135.
    const TGate can = CanPresent();
    // Used by nine rows: 124, 126 and 128 to 134. Block 127, which picks the operator in roaming,
    // and the two SIM1 rows need firmware 951 only, so a terminal without bit 4 still answers for
    // its first card. This condition does not include full.
    const TGate sim2 = Fw(951) && Hw(4);
    // All three parts must hold: firmware 1254 or later, bit 25 clear and bit 14 set. The twelve
    // second-modem rows use nothing else, so they are sent or skipped as a group. A query added
    // for a later firmware needs its own test joined to this one.
    const TGate modem2 = Fw(1254) && full && Hw(14);
    // Some rows have a gap in their firmware range, as a feature exists in two lines. FwIn leaves
    // out its upper bound, so block 163 is sent for 1034 to 1039 and again from 1043, but not for
    // 1040 to 1042. Block 198 covers 1185 to 1199 and then 1214 on. Block 216 needs bit 0 for 1180
    // to 1199, is skipped for 1200 to 1229, and from 1230 no longer looks at that bit. Turning
    // such a pair into one minimum would send queries inside the gap.
    return {
        // Home and roaming networks, the second SIM card.
        Decoded(123, "GSIM1HOME$", Fw(951), {"Home network IDs of SIM1 are read", "Прочитаны идентификаторы родной сети SIM1", "Error reading home network IDs of SIM1", "Ошибка чтения идентификаторов родной сети SIM1"}),
        Decoded(124, "GSIM2HOME$", sim2, {"Home network IDs of SIM2 are read", "Прочитаны идентификаторы родной сети SIM2", "Error reading home network IDs of SIM2", "Ошибка чтения идентификаторов родной сети SIM2"}),
        Decoded(125, "GSIM1PRIORITY$", Fw(951), {"Roaming priority network IDs of SIM1 are read", "Прочитаны идентификаторы приоритетов роуминга сети SIM1", "Error reading roaming priority network IDs of SIM1", "Ошибка чтения идентификаторов приоритетов роуминга сети SIM1"}),
        Decoded(126, "GSIM2PRIORITY$", sim2, {"Roaming priority network IDs of SIM2 are read", "Прочитаны идентификаторы приоритетов роуминга сети SIM2", "Error reading roaming priority network IDs of SIM2", "Ошибка чтения идентификаторов приоритетов роуминга сети SIM2"}),
        Decoded(127, "GSIMSELECTMODE$", Fw(951), {"Operator selection in roaming is read", "Прочитан режим выбора оператора в роуминге", "Error reading operator selection in roaming", "Ошибка чтения режима выбора оператора в роуминге"}),
        Decoded(128, "GSIM2PERIODSEND$", sim2, {"GPRS transmission period of SIM2 is read", "Прочитан период отправки второй SIM-карты", "Error reading GPRS transmission period of SIM2", "Ошибка чтения периода отправки второй SIM-карты"}),
        Decoded(129, "GSIM2PERIODROAMING$", sim2, {"SIM2 transmission period in roaming is read", "Прочитан период отправки второй SIM-карты в роуминге", "Error reading SIM2 transmission period in roaming", "Ошибка чтения периода отправки второй SIM-карты в роуминге"}),
        Decoded(130, "GSIM2ROAMINGMODE$", sim2, {"SIM2 mode in roaming is read", "Прочитан тип поведение второй SIM-карты в роуминге", "Error reading SIM2 mode in roaming", "Ошибка чтения типа поведения второй SIM-карты в роуминге"}),
        Decoded(131, "GSIM2TELNUM$", sim2, {"SIM2 phone number is read", "Прочитан телефон второй SIM-карты", "Error reading SIM2 phone number", "Ошибка чтения телефона второй SIM-карты"}),
        Decoded(132, "GSIM2PIN$", sim2, {"SIM2 PIN is read", "Прочитан PIN второй SIM-карты", "Error reading SIM2 PIN", "Ошибка чтения PIN второй SIM-карты"}),
        Decoded(133, "GSIM2APNFULL$", sim2, {"SIM2 GPRS settings are read", "Прочитана точка доступа второй SIM-карты", "Error reading SIM2 GPRS settings", "Ошибка чтения точки доступа второй SIM-карты"}),
        Decoded(134, "GSIM2APNROAMING$", sim2, {"SIM2 GPRS settings in roaming are read", "Прочитана точка доступа второй SIM-карты в роуминге", "Error reading SIM2 GPRS settings in roaming", "Ошибка чтения точки доступа второй SIM-карты в роуминге"}),
        // CAN records, motion, transmission options, grouping, iButton, SMS.
        Decoded(135, "GCANECONOMY$", Fw(965) && full && can, {"CAN fuel economy address is read", "Прочитан адрес мгновенного расхода CAN", "CAN fuel economy address read error", "Ошибка чтения адреса мгновенного расхода CAN"}),
        Decoded(136, "GMOTION$", Fw(966) && full, {"Motion detection is read", "Прочитаны настройки движения и остановки", "Motion detection read error", "Ошибка чтения настроек движения и остановки"}),
        Decoded(137, "GMODETN$", Fw(966) && full, {kAdditionalStep, "Прочитаны настройки оптимизации под \"ТрансНавигацию\"", kAdditionalError, "Ошибка чтения настройки оптимизации под \"ТрансНавигацию\""}),
        Decoded(138, "GFULLONLINE$", Fw(966), {kAdditionalStep, "Прочитана настройка режима \"Полный онлайн\"", kAdditionalError, "Ошибка чтения настройки режима \"Полный онлайн\""}),
        Decoded(139, "GCANNEW$", Fw(970) && full && can, kNewCan),
        Decoded(140, "GCANACTIVE$", Fw(970) && full && can, {"CAN active is read", "Прочитан активный режим CAN", "CAN active read error", "Ошибка чтения активного режима CAN"}),
        Decoded(141, "GLLSWIDE$", Fw(980) && full && Hw(1), {"LLS wide rocord is read", "Прочитана настройка расширенной записи LLS", "LLS wide record read error", "Ошибка чтения настройки расширенной записи LLS"}),
        Decoded(142, "GCANNOVA$", Fw(990) && full && can, kNewCan),
        Decoded(143, "GCANALL$", Fw(990) && full && can, {"CAN full mode is read", "Прочитан полный режим CAN", "CAN full mode read error", "Ошибка чтения полного режима CAN"}),
        Decoded(144, "GCOMPACT$", Fw(991), {"Grouping of records is read", "Прочитана группировка записей", "Grouping of records read error", "Ошибка чтения группировки записей"}),
        Decoded(145, "GDISTANCE$", Fw(992) && full, {"Distance metering is read", "Прочитан подсчет пробега в приборе", "Distance metering read error", "Ошибка чтения подсчета пробега в приборе"}),
        Decoded(146, "GSPEEDOUT$", Fw(1011) && full, {"Speed output is read", "Прочитан скоростной выход", "Speed output read error", "Ошибка чтения скоростного выхода"}),
        Decoded(147, "GIBUTTMODE$", Fw(1012) && full, {"iButton mode is read", "Прочитан режим работы iButton", "iButton mode read error", "Ошибка чтения режима работы iButton"}, IButtonModeAfterRead),
        Decoded(148, "GSMSFORMAT$", Fw(1023) && full, {"SMS format is read", "Прочитан формат SMS", "SMS format read error", "Ошибка чтения формата SMS"}),
        // Speed and acceleration events.
        Decoded(149, "GEVENTTELNUM3$", Fw(1030) && full, {"Speed phone number is read", "Прочитан телефонный номер ограничения скорости", "Speed phone number read error", "Ошибка чтения телефонного номера ограничения скорости"}),
        Decoded(150, "GEVENTTELNUM4$", Fw(1030) && full, {"Acceleration phone number is read", "Прочитан телефонный номер ограничения ускорения", "Acceleration phone number read error", "Ошибка чтения телефонного номера ограничения ускорения"}),
        Decoded(151, "GEVENTALIAS3$", Fw(1030) && full, {"Speed alias is read", "Прочитано имя события ограничения скорости", "Speed alias read error", "Ошибка чтения имени события ограничения скорости"}),
        Decoded(152, "GEVENTALIAS4$", Fw(1030) && full, {"Acceleration alias is read", "Прочитано имя события ограничения ускорения", "Acceleration alias read error", "Ошибка чтения имени события ограничения ускорения"}),
        Decoded(153, "GEVENTFLAGS3$", Fw(1030) && full, {"Speed event flags is read", "Прочитаны флаги ограничения скорости", "Speed event flags read error", "Ошибка чтения флагов ограничения скорости"}),
        Decoded(154, "GEVENTFLAGS4$", Fw(1030) && full, {"Acceleration event flags is read", "Прочитаны флаги ограничения ускорения", "Acceleration event flags read error", "Ошибка чтения флагов ограничения ускорения"}),
        // CAN protocol setup (the decoder takes CANTUNEOTHER only when whole).
        Decoded(155, "GTUNECAN$", Fw(1032) && full && can, kCanTune),
        Decoded(156, "GCANSPEED$", Fw(1032) && full && can, kCanTune),
        Decoded(157, "GCANTUNEMAIN$", Fw(1032) && full && can, kCanTune),
        Decoded(158, "GCANTUNECOMMON$", Fw(1032) && full && can, kCanTune),
        Decoded(159, "GCANTUNEBOOL$", Fw(1032) && full && can, kCanTune),
        Decoded(160, "GCANTUNEOTHER$", Fw(1032) && full && can, kCanTune),
        // Passenger flow, order 285, MODBUS temperature, parallel server.
        Decoded(161, "GPPIRMA$", Fw(1040) && full && Hw(1), {"IRMA configuration is read", "Прочитана настройка пассажиропотока IRMA", "IRMA configuration read error", "Ошибка чтения настройки пассажиропотока IRMA"}),
        Decoded(162, "GCANIRMA$", Fw(1042) && full && can, {"CAN IRMA MATRIX configuration is read", "Прочитана настройка пассажиропотока CAN IRMA MATRIX", "CAN IRMA MATRIX configuration read error", "Ошибка чтения настройки пассажиропотока CAN IRMA MATRIX"}),
        Decoded(163, "GP285$", FwIn(1034, 1040) || Fw(1043), {"Order 285 configuration is read", "Прочитана настройка приказа 285", "Order 285 configuration read error", "Ошибка чтения настройки приказа 285"}),
        Decoded(164, "GMODBUSTEMP1$", full && Hw(1) && FwLines(1044, 1113), {"MODBUS temperature configuration is read", "Прочитана настройка температуры по MODBUS", "MODBUS temperature configuration read error", "Ошибка чтения настройки температуры по MODBUS"}),
        Decoded(165, "GPARALLELIP$", FwLines(1045, 1114), {"Parallel IP configuration is read", "Прочитана настройка IP параллельного сервера", "Parallel IP configuration read error", "Ошибка чтения настройки IP параллельного сервера"}),
        Decoded(166, "GPARALLELPORT$", FwLines(1045, 1114), {"Parallel port configuration is read", "Прочитана настройка порта параллельного сервера", "Parallel port configuration read error", "Ошибка чтения настройки порта параллельного сервера"}),
        Decoded(167, "GPARALLELDOMAIN$", FwLines(1045, 1114), {"Parallel domain configuration is read", "Прочитана настройка домена параллельного сервера", "Parallel domain configuration read error", "Ошибка чтения настройки домена параллельного сервера"}),
        // Encryption, camera period, transport protocols, TID.
        Decoded(168, "GSSL$", Hw(31), {"SSL configuration is read", "Прочитана настройка шифрования", "SSL configuration read error", "Ошибка чтения настройки шифрования"}),
        Decoded(169, "GCAMERAPERIOD$", full && Hw(30), {"Camera period is read", "Прочитана настройка периода записи фотографий", "Camera period read error", "Ошибка чтения настройки периода записи фотографий"}),
        Decoded(170, "GMAINTRANSPORT$", FwLines(1051, 1121), kTransport),
        Decoded(171, "GPARALLELTRANSPORT$", FwLines(1051, 1121), kTransport),
        Decoded(172, "GTID$", FwLines(1051, 1121), {"TID is read", "Прочитан TID", "TID read error", "Ошибка чтения TID"}),

        // Radio tags, Wi-Fi, RS-232.
        Decoded(173, "GRFIDMASK$", full && FwLines(1060, 1130), {"RFID mask is read", "Прочитана настройка маски радиометок", "RFID mask read error", "Ошибка чтения маски радиометок"}),
        Decoded(174, "GWIFISSID$", Hw(10), {"SSID is read", "Прочитано имя сети (SSID)", "SSID read error", "Ошибка чтения имени сети (SSID)"}),
        Decoded(175, "GWIFIKEY$", Hw(10), {"WiFi key is read", "Прочитан ключ шифрования WiFi", "WiFi key read error", "Ошибка чтения ключа шифрования WiFi"}),
        Decoded(176, "GWIFIPERIODSEND$", Hw(10), {"WiFi send period is read", "Прочитан период передачи данных по WiFi", "WiFi send period read error", "Ошибка чтения периода передачи данных по WiFi"}),
        Decoded(177, "GWIFICONF$", Hw(10), {"WiFi configuration is read", "Прочитаны настройки WiFi", "WiFi configuration read error", "Ошибка чтения настроек WiFi"}),
        Decoded(178, "GRS232SPEED$", Fw(1131) && full && !SerialRangeA(), {"RS232 baudrate is read", "Прочитана скорость работы RS232", "RS232 baudrate read error", "Ошибка чтения скорости работы RS232"}),
        Decoded(179, "GRS232MODE$", Fw(1131) && full && !SerialRangeA(), {"RS232 mode is read", "Прочитан режим работы RS232", "RS232 mode read error", "Ошибка чтения режима работы RS232"}),
        // Card reader and MODBUS sensors on RS-485.
        Decoded(180, "GMODBUSID$", full && Hw(1) && FwLines(1061, 1132), {"Cardreader address is read", "Прочитан адрес картридера", "Cardreader address read error", "Ошибка чтения адреса картридера"}),
        Decoded(181, "GMODBUSFORMAT$", Fw(1144) && full && Hw(1), {"RS232 format is read", "Прочитан формат RS232", "RS232 format read error", "Ошибка чтения формата RS232"}),
        Decoded(182, "GMODBUSLSA$", Fw(1144) && full && Hw(1), {"MODBUS level sensors format is read", "Прочитаны адреса датчиков уровня MODBUS", "MODBUS level sensors read error", "Ошибка чтения адресов датчиков уровня MODBUS"}),
        Decoded(183, "GMODBUSLSPERIOD$", Fw(1144) && full && Hw(1), {"MODBUS level sensors record period is read", "Прочитан период записи датчиков уровня MODBUS", "MODBUS level sensors record period read error", "Ошибка чтения периода записи датчиков уровня MODBUS"}),
        Decoded(184, "GMODBUSSENCONF$", Fw(1144) && full && Hw(1), {"MODBUS sensors configuration is read", "Прочитаны настройки датчиков MODBUS", "MODBUS sensors configuration read error", "Ошибка чтения настройки датчиков MODBUS"}),
        Decoded(185, "GMODBUSSENPERIOD$", Fw(1144) && full && Hw(1), {"MODBUS sensors record period is read", "Прочитан период записи датчиков MODBUS", "MODBUS sensors record period read error", "Ошибка чтения периода записи датчиков MODBUS"}),
        // Alarm button, adaptive write, cameras, ZDHIP, SD log, passenger-flow output.
        Decoded(186, "GALARM$", FwLines(1064, 1146), {"Alarm settings are read", "Прочитаны настройки тревожной кнопки", "Alarm settings read error", "Ошибка чтения настроек тревожной кнопки"}),
        Decoded(187, "GADAPTIVESENS$", full && FwLines(1064, 1146), {"ADAPTIVESENS are read", "Прочитана настройка чувствительности адаптива", "ADAPTIVESENS read error", "Ошибка чтения чувствительности адаптива"}),
        Decoded(188, "GCAMERACONFIG$", Fw(1148) && full && Hw(11), {"Photo settings are read", "Прочитаны настройки фотокамер", "Photo settings read error", "Ошибка чтения настроек фотокамер"}),
        Decoded(189, "GZDHIP$", Fw(1149) && full && Hw(1), {"ZDHIP settings are read", "Прочитаны настройки протокола ZDHIP", "ZDHIP settings read error", "Ошибка чтения настройки протокола ZDHIP"}),
        Decoded(190, "GSDDEBUG$", Fw(1163) && full && Hw(11), {"Log settings are read", "Прочитаны настройки записи логов", "Log settings read error", "Ошибка чтения настроек записи логов"}),
        Decoded(191, "GHISENSE$", Fw(1161) && full, {"APC out settings are read", "Прочитаны настройки интеграции пассажиропотока", "APC out settings read error", "Ошибка чтения настроек интеграции пассажиропотока"}),
        // Differential corrections, Bluetooth, tachograph, STRUNA+, fuel dispensers, RS-232 format, MODBUS commands.
        Decoded(192, "GNTRIP$", full && (FwIn(1164, 1210) || Fw(1212)), {"Differential correction settings are read", "Прочитаны настройки дифференциальных поправок", "Differential correction settings read error", "Ошибка чтения настроек дифференциальных поправок"}),
        Decoded(193, "GBLEADDR$", Fw(1212) && full && Hw(29), {"bluetooth settings are read", "Прочитаны настройки bluetooth", "bluetooth settings read error", "Ошибка чтения настроек bluetooth"}),
        Decoded(194, "GTACHOMODE$", full && (FwIn(1165, 1210) || Fw(1213)), {"Tacho settings are read", "Прочитаны настройки работы с тахографом", "Tacho settings read error", "Ошибка чтения настроек работы с тахографом"}),
        Decoded(195, "GSTRUNACONF$", Fw(1214) && full && Hw(1), {"STRUNA+ settings are read", "Прочитаны настройки работы с STRUNA+", "STRUNA+ settings read error", "Ошибка чтения настроек работы с STRUNA+"}),
        Decoded(196, "GTRKADDR$", Fw(1214) && full && Hw(1), {"Fueller addresses are read", "Прочитаны адреса контроллеров ТРК Морвейн (ZDFC)", "Fueller addresses read error", "Ошибка чтения адресов контроллеров ТРК Морвейн (ZDFC)"}),
        Decoded(197, "GRS232FORMAT$", Fw(1214) && full, {"RS232 format settings are read", "Прочитан формат RS232", "RS232 format settings read error", "Ошибка чтения формата RS232"}),
        Decoded(198, "GMODBUSCOMMANDS$", full && Hw(1) && (FwIn(1185, 1200) || Fw(1214)), {"MODBUS commands are read", "Прочитаны команды MODBUS", "MODBUS commands read error", "Ошибка чтения команд MODBUS"}),
        // High-impedance input, engine-speed input, driving quality, IGLA, MVAM.
        Decoded(199, "GEVENTFLAGS5$", Fw(1215) && full, kHighImpedance),
        Decoded(200, "GEVENTTELNUM5$", Fw(1215) && full, kHighImpedance),
        Decoded(201, "GEVENTALIAS5$", Fw(1215) && full, kHighImpedance),
        Decoded(202, "GVOCONF$", Fw(1215) && full, kHighImpedance),
        Decoded(203, "GEVENTFLAGS7$", Fw(1215) && full, kRpm),
        Decoded(204, "GEVENTFLAGS8$", Fw(1215) && full, kRpm),
        Decoded(205, "GEVENTTELNUM7$", Fw(1215) && full, kRpm),
        Decoded(206, "GEVENTTELNUM8$", Fw(1215) && full, kRpm),
        Decoded(207, "GEVENTALIAS7$", Fw(1215) && full, kRpm),
        Decoded(208, "GEVENTALIAS8$", Fw(1215) && full, kRpm),
        Decoded(209, "GFREQCONF$", Fw(1215) && full, kRpm),
        Decoded(210, "GDRIVING$", Fw(1216) && full, kDriving),
        Decoded(211, "GEVENTFLAGS6$", Fw(1216) && full, kDriving),
        Decoded(212, "GEVENTTELNUM6$", Fw(1216) && full, kDriving),
        Decoded(213, "GEVENTALIAS6$", Fw(1216) && full, kDriving),
        Decoded(214, "GIGLACONF$", Fw(1217) && full, {"IGLA settings are read", "Прочитаны настройки работы с ИГЛА", "IGLA settings read error", "Ошибка чтения настроек работы с ИГЛА"}),
        Decoded(215, "GMVAM$", Fw(1219) && full, {"MVAM settings are read", "Прочитаны настройки работы с датчиками угла наклона Морвейн", "MVAM settings read error", "Ошибка чтения настроек работы с датчиками угла наклона Морвейн"}),

        // CAN states and the passenger-car CAN profiles.
        Decoded(216, "GCANCON$", CanCars(1230), {"CAN conditions settings are read", "Прочитаны настройки протокола CAN - состояния", "CAN conditions read error", "Ошибка чтения настроек протокола CAN - состояния"}),
        Decoded(217, "GCANCAR1$", CanCars(1231), kCanCar[0]),
        Decoded(218, "GCANCAR2$", CanCars(1231), kCanCar[1]),
        Decoded(219, "GCANCAR3$", CanCars(1231), kCanCar[2]),
        Decoded(220, "GCANCAR4$", CanCars(1231), kCanCar[3]),
        Decoded(221, "GCANCAR5$", CanCars(1231), kCanCar[4]),
        Decoded(222, "GCANCAR6$", CanCars(1231), kCanCar[5]),
        Decoded(223, "GCANCAR7$", Fw(1273) && full, kCanCar[6]),
        // Load sensors, Iridium, IVE-50, extended MODBUS, file sending.
        Decoded(224, "GMVKZ$", Fw(1232) && full, {"MVKZ settings are read", "Прочитаны настройки работы с датчиками нагрузки Морвейн", "MVKZ settings read error", "Ошибка чтения настроек работы с датчиками нагрузки Морвейн"}),
        Decoded(225, "GIRIDIUMCONF$", Fw(1233) && full, {"Iridium settings are read", "Прочитаны настройки работы с системой Iridium", "Iridium settings read error", "Ошибка чтения настроек работы с системой Iridium"}),
        Decoded(226, "GIVE50CONF$", Fw(1233) && full, {"IVE-50 settings are read", "Прочитаны настройки ИВЭ-50", "IVE-50 settings read error", "Ошибка чтения настроек ИВЭ-50"}),
        Decoded(227, "GMODBUSEXT$", Fw(1236) && full, {"Extended MODBUS settings are read", "Прочитаны настройки дополнительных датчиков MODBUS", "Extended MODBUS  settings read error", "Ошибка чтения настроек дополнительных датчиков MODBUS"}),
        Decoded(228, "GSENDALL$", Fw(1236) && full, {"SENDALL settings are read", "Прочитаны настройки передачи файлов", "SENDALL settings read error", "Ошибка чтения настроек передачи файлов"}),
        // The second modem: its Russian error lines name the query.
        Decoded(229, "GMODEM2TELNUM$", modem2, {kModem2Step, "Прочитаны настройки телефона второго модема", kModem2Error, "GMODEM2TELNUM Ошибка чтения настроек второго модема"}),
        Decoded(230, "GMODEM2IP$", modem2, {kModem2Step, "Прочитаны настройки IP второго модема", kModem2Error, "GMODEM2IP Ошибка чтения настроек второго модема"}),
        Decoded(231, "GMODEM2PORT$", modem2, {kModem2Step, "Прочитаны настройки порта второго модема", kModem2Error, "GMODEM2PORT Ошибка чтения настроек второго модема"}),
        Decoded(232, "GMODEM2RESIP$", modem2, {kModem2Step, "Прочитаны настройки резервного IP второго модема", kModem2Error, "GMODEM2RESIP Ошибка чтения настроек второго модема"}),
        Decoded(233, "GMODEM2RESPORT$", modem2, {kModem2Step, "Прочитаны настройки резервного порта второго модема", kModem2Error, "GMODEM2RESPORT Ошибка чтения настроек второго модема"}),
        Decoded(234, "GMODEM2MAINDOMAIN$", modem2, {kModem2Step, "Прочитаны настройки домена второго модема", kModem2Error, "GMODEM2MAINDOMAIN Ошибка чтения настроек второго модема"}),
        Decoded(235, "GMODEM2RESDOMAIN$", modem2, {kModem2Step, "Прочитаны настройки резервного второго модема", kModem2Error, "GMODEM2RESDOMAIN Ошибка чтения настроек второго модема"}),
        Decoded(236, "GMODEM2PERIODSEND$", modem2, {kModem2Step, "Прочитаны настройки периода отправки второго модема", kModem2Error, "GMODEM2PERIODSEND Ошибка чтения настроек второго модема"}),
        Decoded(237, "GMODEM2PIN$", modem2, {kModem2Step, "Прочитаны настройки PIN второго модема", kModem2Error, "GMODEM2PIN Ошибка чтения настроек второго модема"}),
        Decoded(238, "GMODEM2APN$", modem2, {kModem2Step, "Прочитаны настройки APN второго модема", kModem2Error, "GMODEM2APN Ошибка чтения настроек второго модема"}),
        Decoded(239, "GMODEM2TRANSPORT$", modem2, {kModem2Step, "Прочитаны настройки протокола второго модема", kModem2Error, "GMODEM2TRANSPORT Ошибка чтения настроек второго модема"}),
        Decoded(240, "GMODEM2DIAL$", modem2, {kModem2Step, "Прочитаны настройки дозвона второго модема", kModem2Error, "GMODEM2DIAL Ошибка чтения настроек второго модема"}),
        // Vehicle data, Gonets, free CAN parameters, CAN IRMA speed, MVLS, EGTS.
        Decoded(241, "GVEHICLEDATA$", Fw(1255), {"Vehicle settings are read", "Прочитаны настройки информации о транспортном средстве", "Vehicle settings read error", "Ошибка чтения настроек информации о транспортном средстве"}),
        Decoded(242, "GGONETSCONF$", Fw(1271), {"Gonets settings are read", "Прочитаны настройки системы \"Гонец\"", "Gonets settings read error", "Ошибка чтения настроек системы \"Гонец\""}),
        Decoded(243, "GCANEXT$", Fw(1273), {"CAN extended settings are read", "Прочитана настройка протокола CAN - произвольные параметры", "CAN extended settings read error", "Ошибка чтения настройки протокола CAN - произвольные параметры"}),
        Decoded(244, "GCANIRMASPEED$", Fw(1278), {"CAN IRMA speed settings are read", "Прочитана настройка скорости CAN IRMA", "CAN IRMA speed settings read error", "Ошибка чтения скорости CAN IRMA"}),
        Decoded(245, "GBLEADVMASK$", Fw(1282), {"MVLS format settings are read", "Прочитана настройка нового формата данных MVLS", "MVLS format settings read error", "Ошибка чтения нового формата данных MVLS"}),
        Decoded(246, "GEGTSOLDGOST$", Fw(1284), {"EGTS feature settings are read", "Прочитана настройка особенностей передачи данных EGTS", "EGTS feature settings read error", "Ошибка чтения особенностей передачи данных EGTS"}),
    };
}

} // namespace

// Gives the same kind of view as the function for blocks 65 to 122, so a caller can walk both
// tables alike. The rows are read-only and stay owned here; a caller may keep the span but must
// not expect to change a condition or a message through it.
std::span<const TReadRow> ReadRows123to246()
{
    // The static keyword is what keeps the span valid: with an ordinary local the rows would be
    // destroyed on return and the view would point at freed memory. The vector is built on the
    // first call, and the language makes that safe when several threads arrive together. Because
    // it is const, it does not grow or move its elements later, so spans handed out earlier remain
    // good.
    static const std::vector<TReadRow> rows = Rows();
    // The vector converts to a span over its elements; no row is copied. Later calls skip the
    // build and return a view of the same storage, so addresses of rows can be compared between
    // calls.
    return rows;
}
