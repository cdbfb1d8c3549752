// What the connected terminal's firmware and model offer: pages, controls and
// the item lists of mode choices, one step a row, in the order they apply (a
// later step may undo an earlier one).
#include "core/frame/gpsconfform.h"
#include "pages/visibility_form.h"
#include "vcl/vcl.h"

#include <QScrollBar>

namespace {

using F = TGpsConfForm;

// Steps 1 and 75 paint the same controls from this set: Shape10, for instance, is white in the
// base state and fuchsia for serial range A.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kFuchsia(255, 0, 255);

// The controls of the second output and of several inputs that the base
// state shows and the variant of serial range A hides again (Label5,
// Label150 and CounterTime56 stay).
QStringList BaseShownOutputControls()
{
    // Step 1 shows this list and step 75 hides it, so a name added here takes part in both. Some
    // names are also set in between: step 7 may show or hide Panel25, and the hiding in step 75
    // has the last word for serial range A.
    return {"Panel25", "Panel46", "Panel58", "SpeedLimitOut2", "AccelLimitOut2", "Point1InOut2", "Point1OutOut2",
            "Point2InOut2", "Point2OutOut2", "Point3InOut2", "Point3OutOut2", "DPointInOut21", "DPointOutOut21",
            "DPointInOut22", "DPointOutOut22", "DPointInOut23", "DPointOutOut23", "ONOut2", "OFFOut2", "NOSMS",
            "Label148", "NOSMSLEVEL", "SPEEDOUT2", "Panel5", "Shape14", "Shape11", "GroupBox6", "Panel199",
            "Panelv4", "Panelv6", "Shape22", "Shape23", "Panel206", "Mult3", "PanelRec3", "AinPanel2", "AinBar2",
            "PorogAin2", "Panel205", "Mult4", "PanelRec4", "AkkPanel", "AkkBar", "Label416", "Count4", "freq_4",
            "Label420", "Count6", "freq_6"};
}

// Joins each of the eight stems with both row numbers, row 3 first, which gives sixteen names from
// EVENT_PLUS3 to WRITE_POINT4. Step 31 uses the list for showing and for hiding.
QStringList EventRowControls()
{
    QStringList names;
    for (const char* n : {"3", "4"})
        for (const char* stem : {"EVENT_PLUS", "EVENT_MINUS", "EVENT_TELNUM", "EVENT_ALIAS", "SEND_GPRS", "SEND_SMS",
                                 "SEND_GOLOS", "WRITE_POINT"})
            names << QString::fromUtf8(stem) + QString::fromUtf8(n);
    return names;
}

// Builds eighteen names, three for each row: the label as written, then an entry and an exit
// control made from the other two parts. The row {"Label393", "CP", "1"} gives Label393,
// VirtInInCP1 and VirtInOutCP1. The label numbers do not run in the order of the rows, so they are
// spelled out instead of computed.
QStringList VirtualInputControls()
{
    QStringList names;
    const char* rows[][3] = {{"Label393", "CP", "1"}, {"Label394", "CP", "2"}, {"Label395", "CP", "3"},
                             {"Label390", "DP", "1"}, {"Label391", "DP", "2"}, {"Label392", "DP", "3"}};
    for (const auto& r : rows) {
        const QString tail = QString::fromUtf8(r[1]) + QString::fromUtf8(r[2]);
        names << QString::fromUtf8(r[0]) << QStringLiteral("VirtInIn") + tail << QStringLiteral("VirtInOut") + tail;
    }
    return names;
}

// These are the event lists that BuildCameraRows makes, one for each of its sixteen cameras. The
// names must stay in step with that builder, because step 65 reaches the lists only through them.
QStringList CameraLists()
{
    return NumberedNames("CheckListBoxCam", 1, 16);
}

// The lists that step 60 extends with item 8, or cuts at that index when the firmware lacks it.
QStringList DoorSourceLists()
{
    return NumberedNames("ComboBoxFA", 1, 8);
}

// Inputs whose frequency mode the firmware lacks fall back to the simple mode.
void FrequencyToSimple(F& f)
{
    // Step 17 calls this after disabling the FREQ buttons, since a disabled radio button would
    // otherwise stay chosen. An input is skipped when either button is missing or when its
    // frequency mode is not chosen, so other modes are kept.
    for (int n = 1; n <= 8; ++n) {
        auto* freq = f.FindControl<TRadioButton>(QStringLiteral("FREQ%1").arg(n));
        auto* simple = f.FindControl<TRadioButton>(QStringLiteral("RadioButton%1").arg(n));
        if (freq && simple && freq->Checked())
            simple->SetChecked(true);
    }
}

// The card-reader address field takes up to eight addresses from 11.47 on.
void CardReaderAddresses(F& f, bool many)
{
    // The field borrows its width from a control of suitable size: Apn for the long list, or
    // AddressMB8 for a single address. AddressMB8 is made in code by the Modbus temperature
    // builder, hence the lookup by name. If it is not found, or its width is zero, the field keeps
    // the width it has.
    QWidget* like = many ? static_cast<QWidget*>(f.Apn) : f.FindControl<QWidget>(QStringLiteral("AddressMB8"));
    if (like && like->width() > 0)
        f.MODBUSID->setFixedWidth(like->width());
    f.MODBUSID->EditLabel()->SetCaption(f.TranslateText(
        many ? QString::fromUtf8("Адреса картридера (HEX, до 8 штук, через запятую)")
             : QString::fromUtf8("Адрес картридера (HEX)")));
    // Eight two-digit addresses and the seven commas between them make 8 * 2 + 7 = 23 characters,
    // which leaves no room for spaces. A single address needs 2.
    f.MODBUSID->SetMaxLength(many ? 23 : 2);
}

// The custom-parameter grid: narrower columns and a scroll bar when the
// command edits beside it are shown.
void CustomGridColumns(F& f, bool narrow)
{
    // Step 55 calls this together with showing or hiding MODBUSCOMMANDS1 to 4, so the grid and the
    // edits change as a pair. The narrow width of 124 equals the one BuildModbusSensorGrid gives
    // the data columns; change both together.
    f.MODBUSSENSOR->SetDefaultColWidth(narrow ? 124 : 164); // the longest heading whole
    f.MODBUSSENSOR->setVerticalScrollBarPolicy(narrow ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    f.MODBUSSENSOR->setHorizontalScrollBarPolicy(narrow ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// The extension rows come and go with the firmware; rows regained carry
// their names again, in the language the first row shows.
void SensorRows(F& f, int rows)
{
    // The rows argument includes the header row: 101 means a header and 100 sensors, 17 a header
    // and 16 sensors.
    TStringGrid* grid = f.MODBUSSENSOR;
    // The old count has to be read before the resize, as it marks the first row that needs a name.
    // When the grid shrinks or keeps its size, the loop below does not run.
    const int had = grid->RowCount();
    grid->SetRowCount(rows);
    // Row 1 supplies the wording: "Датчик 1" loses its digits and leaves "Датчик " with the space,
    // so row 17 becomes "Датчик 17". Stripping in a loop copes with a number of any length, and
    // the test for empty text keeps back() from being called on an empty string. An empty first
    // cell gives rows named by their number alone.
    QString prefix = grid->Cells(0, 1);
    while (!prefix.isEmpty() && prefix.back().isDigit())
        prefix.chop(1);
    for (int r = had; r < rows; ++r)
        grid->SetCells(0, r, prefix + QString::number(r));
}

// Each entry holds a step number, a condition, the actions for when it holds and the actions for
// when it does not. The entries name controls by text or reach them through the form passed to a
// lambda, so the table keeps no pointer to a window. Order is part of the rule: a step that takes
// something away must come after the steps that offer it.
TVisTable Build()
{
    // One copy serves both step 1 and step 75, so what the base state shows is exactly what serial
    // range A hides.
    const QStringList outputs = BaseShownOutputControls();
    TVisTable t;
    // Step 1: the base state.
    t.push_back({1, Always(), {
        Show(outputs), Show({"Label5", "Label150", "CounterTime56"}), SetColour({"Shape10"}, kWhite),
        SetCaption("Label163", "7"), SetCaption("Label162", "8"),
        SetColour({"Panel221"}, kBlack), SetColour({"Panel223"}, kRed), SetFontColour({"Label431"}, kWhite),
        SetColour({"Panel211"}, kBlue), SetCaption("PanelLoader", "---"),
        Call([](F& f) { f.ShowInternalGlonass(0); }),
        Hide({"Panel189", "ImageSSL"}),
        Enable({"Panel35", "Panel58", "Panel34", "Panel8", "Panel29", "CounterTime78", "Panel44", "Panel42"}),
        Show({"Panel35", "Panel58", "Panel34", "Panel8", "Panel29", "CounterTime78", "Panel44", "Panel42"}),
        Show({"Panel56"}), Hide({"ImS1wire"}),
        Disable({"GSMOn", "GSMCheckPin", "GSMEnterPin", "GSMEnterConfig", "GSMCheckRegister", "GSMCheckGPRS",
                 "GSMConnectGPRS", "GSMConnectServer", "GSMDisconnectServer", "GSMCallNumber", "speed485"}),
        Enable({"Panel29", "Panel8", "Panel5", "GroupBox11", "Panel34"}), Hide({"Panel1WireMic", "Panel1WireMic1"}),
    }, {}});
    // Both branches name the same pages and picture. Controls keep their state between runs, so
    // the second list is needed to take back what an earlier run for a newer firmware may have
    // shown.
    t.push_back({2, Fw(21),
        {ShowPages({"Входы 1-4", "Входы и выходы"}), Show({"ImIn12"})},
        {HidePages({"Входы 1-4", "Входы и выходы"}), Hide({"ImIn12"})}});
    t.push_back({3, Fw(30),
        {ShowPages({"Голосовая связь", "Аналоговые входы"}), Enable({"CounterTime"}), Show({"ImGOLOS", "ImAnalog12", "ImOut1"})},
        {HidePages({"Голосовая связь", "Аналоговые входы"}), Disable({"CounterTime"}), Hide({"ImGOLOS", "ImAnalog12", "ImOut1"})}});
    t.push_back({4, Fw(33),
        {Enable({"CheckBox1", "CheckBox2"}), ShowPages({"Разное"})},
        {Disable({"CheckBox1", "CheckBox2"}), HidePages({"Разное"})}});
    t.push_back({5, Fw(36), {Enable({"TempBox1", "TempBox2", "TelUp1", "TelUp2"})}, {Disable({"TempBox1", "TempBox2", "TelUp1", "TelUp2"})}});
    t.push_back({6, Fw(37), {Enable({"RingOut"})}, {Disable({"RingOut"})}});
    // A model with FModelGlonass equal to 1 gets the GLONASS page in place of the controls of
    // inputs 3 and 4. The indicator that step 1 switched off is switched on again here, so this
    // step has to follow it. Panel25, which step 1 shows with the other output controls, is
    // settled here by model and version.
    t.push_back({7, Fw(40), {
        When([](const F& f) { return f.FModelGlonass == 1; },
             {ShowPages({"ГЛОНАСС"}), Disable({"CounterTime34"}), Hide({"Panel26", "ImIn34", "Panel25"}),
              Call([](F& f) { f.ShowInternalGlonass(1); }), Disable({"StaticBox"})},
             {Enable({"CounterTime34"}), Show({"Panel26", "ImIn34", "Panel25"}), Enable({"StaticBox"})}),
        ShowPages({"Контрольные точки"}),
        Enable({"AnalogWrite1", "AnalogWrite2", "Ain1", "Ain2", "AnalogMethod", "WideWrite", "Usr1", "Usr2"}),
    }, {
        HidePages({"Контрольные точки", "ГЛОНАСС"}),
        Disable({"AnalogWrite1", "AnalogWrite2", "Ain1", "Ain2", "AnalogMethod", "WideWrite", "StaticBox", "Usr1", "Usr2", "CounterTime34"}),
        Hide({"Panel26", "ImIn34", "Panel25", "ImGLONASS"}),
    }});
    // The form's own change handler runs only where the page is offered; otherwise the SuperLevel
    // caption is put back to "0".
    t.push_back({8, Fw(42),
        {ShowPages({"Безопасность"}), Run(&F::qwbnmzpkChange)},
        {HidePages({"Безопасность"}), SetCaption("SuperLevel", "0")}});
    // The two click handlers run only while UnReadBox is unticked. Porog1, Porog2 and the track
    // bars are disabled for older firmware, but the first list does not enable them itself. Serial
    // range A loses the key page even when the version is high enough, while the other controls of
    // the step are still enabled.
    t.push_back({9, Fw(50), {
        Enable({"Alias", "Alias1", "Panel28", "Panel29", "INALIAS1", "INALIAS2", "INALIAS3", "INALIAS4"}),
        When([](const F& f) { return !f.UnReadBox->Checked(); }, {Run(&F::AnalogWrite1Click), Run(&F::AnalogWrite2Click)}),
        Enable({"Point1Name", "Point2Name", "Point3Name"}),
        When(SerialRangeA(), {HidePages({"1-Wire ключи и карты"})}, {ShowPages({"1-Wire ключи и карты"})}),
        Show({"Im1wire", "ImOut2", "ImZarjad"}),
    }, {
        Disable({"Alias", "Alias1", "Panel28", "Panel29", "INALIAS1", "INALIAS2", "INALIAS3", "INALIAS4", "Porog1",
                 "Porog2", "TrackBar1", "TrackBar2", "Point1Name", "Point2Name", "Point3Name"}),
        HidePages({"1-Wire ключи и карты"}), Hide({"Im1wire", "ImOut2", "ImZarjad"}),
    }});
    t.push_back({10, Fw(52),
        {Enable({"GroupBox9", "GroupBox10"}), ShowPages({"Проверка GSM"})},
        {Disable({"GroupBox9", "GroupBox10"}), HidePages({"Проверка GSM"})}});
    t.push_back({11, Fw(53),
        {ShowPages({"CAN", "RS485"}), Show({"Im485", "ImCAN"})},
        {HidePages({"CAN", "RS485"}), Hide({"Im485", "ImCAN"})}});
    // As in step 9, serial range A overrides the version for the page alone: IBUTTOUT1 and
    // IBUTTOUT2 are enabled either way, and the handlers depend only on UnReadBox.
    t.push_back({12, Fw(55), {
        When(SerialRangeA(), {HidePages({"1-Wire температура"})}, {ShowPages({"1-Wire температура"})}),
        Enable({"IBUTTOUT1", "IBUTTOUT2"}),
        When([](const F& f) { return !f.UnReadBox->Checked(); },
             {Run(&F::temper1chClick), Run(&F::OnlyTempClick), Run(&F::iButtonCheckClick)}),
    }, {HidePages({"1-Wire температура"}), Disable({"IBUTTOUT1", "IBUTTOUT2"})}});
    // Whether the GLONASS page is shown is settled in step 7; this step asks only for it to be
    // enabled.
    t.push_back({13, Fw(56),
        {ShowPages({"Проверка GPS/ГЛОНАСС"}), EnablePageOnly("ГЛОНАСС"),
         Enable({"Golos1", "Golos2", "Golos3", "Golos4", "Edit3", "iButton1ch", "ROAMINGMODE"})},
        {HidePages({"Проверка GPS/ГЛОНАСС"}),
         Disable({"Golos1", "Golos2", "Golos3", "Golos4", "Edit3", "iButton1ch", "ROAMINGMODE"})}});
    t.push_back({14, Fw(57),
        {Enable({"Panel38"}), Show({"Panel38", "Panel235"})},
        {Disable({"Panel38"}), Hide({"Panel38", "Panel235"})}});
    t.push_back({15, Fw(71),
        {ShowPages({"Входы 5-8"}), Show({"ImIn78"}), Enable({"CounterTime78"}), Show({"CounterTime78", "Label159"}),
         Enable({"Panel44", "Panel42"}), Show({"Panel44", "Panel42"})},
        {HidePages({"Входы 5-8"}), Hide({"ImIn78"})}});
    // Disabling a control does not clear it, so for older firmware the times are also set to "0"
    // and the roaming box is unticked. Otherwise values from an earlier terminal would remain in
    // the greyed controls.
    t.push_back({16, Fw(72),
        {Enable({"PointTime1", "PointTime2", "PointTime3"}),
         ShowPages({"Динамические контрольные точки", "Расширения RS485", "События"}), Enable({"RoamApnBox"})},
        {Disable({"PointTime1", "PointTime2", "PointTime3"}), SetText({"PointTime1", "PointTime2", "PointTime3"}, "0"),
         HidePages({"Динамические контрольные точки", "Расширения RS485", "События"}),
         Disable({"RoamApnBox"}), Untick({"RoamApnBox"})}});
    const QStringList freq = NumberedNames("FREQ", 1, 8) + QStringList{"DOMAIN", "DOMAIN1", "RESDOMAIN"};
    // The second list disables the frequency buttons first and then moves any input still set to
    // frequency over to its simple mode.
    t.push_back({17, Fw(730), {Enable(freq)}, {Disable(freq), Call(FrequencyToSimple)}});
    // This takes away pages and pictures that steps 3, 9, 11 and 16 may just have shown, and
    // disables Panel5, which step 1 enabled. It must therefore stay below them. The second list
    // can be empty because those steps set the same items anew in every run.
    t.push_back({18, HardwareGated(), {
        HidePages({"Голосовая связь"}), Disable({"Panel5"}),
        HidePages({"CAN", "CAN J1939", "Расширения CAN", "RS485", "Расширения RS485"}),
        Hide({"ImCAN", "Im485", "ImGOLOS", "ImZarjad"}),
    }, {}});
    // The condition is turned round here, so the first list is the one for older firmware.
    // AnalogMethod is a free choice below 950; from there on it is fixed at item 1 and disabled,
    // although step 7 enabled it. The speed485 control goes the other way: step 1 disables it and
    // newer firmware gets it back.
    t.push_back({19, FwBelow(950),
        {HidePages({"Фотокамеры", "RS485 (2)", "Модем 2"}), Enable({"AnalogMethod"}), Disable({"speed485"}),
         Disable({"PPPanel"}), Hide({"PPPanel"}), HidePages({"Акселерометр", "Настройки WiFi"})},
        {Enable({"speed485"}), Enable({"PPPanel"}), Show({"PPPanel"}), Disable({"AnalogMethod"}),
         ChooseItem({"AnalogMethod"}, 1)}});
    t.push_back({20, Fw(951),
        {ShowPages({"Приоритеты в роуминге"})},
        {HidePages({"Настройки GSM (SIM2)", "Приоритеты в роуминге"}), Show({"Image9"}), Hide({"GroupBox20", "Im2SIM"})}});
    t.push_back({21, Fw(966),
        {ShowPages({"Движение и остановки"}), Show({"Panel48", "PanelTN", "FullOnline", "CheckBoxTN1", "Label291"})},
        {HidePages({"Движение и остановки"}), Hide({"Panel48", "PanelTN", "FullOnline", "CheckBoxTN1", "Label291"})}});
    t.push_back({22, Fw(970), {Show({"ActiveCan", "Panel113"})}, {Hide({"ActiveCan", "Panel113"})}});
    t.push_back({23, Fw(980), {Show({"LLSWIDE"})}, {Hide({"LLSWIDE"})}});
    t.push_back({24, Fw(990), {Show({"FULLCAN", "Panel123"})}, {Hide({"FULLCAN", "Panel123"})}});
    t.push_back({25, Fw(992),
        {ShowPages({"Группировка данных"}), Show({"DISTANCE"})},
        {HidePages({"Группировка данных"}), Hide({"DISTANCE"})}});
    t.push_back({26, Fw(1011), {Show({"GroupBox18"})}, {Hide({"GroupBox18"})}});
    t.push_back({27, Fw(1012), {Show({"Mode1Butt"})}, {Hide({"Mode1Butt"})}});
    t.push_back({28, Fw(1020), {Show({"MemoInstaller", "Memo2", "Installer"})}, {Hide({"MemoInstaller", "Memo2", "Installer"})}});
    t.push_back({29, Fw(1022), {Show({"ButtonCARD"})}, {Hide({"ButtonCARD"})}});
    t.push_back({30, Fw(1023), {Show({"Panel204"})}, {Hide({"Panel204"})}});
    t.push_back({31, Fw(1030), {Show(EventRowControls())}, {Hide(EventRowControls())}});
    // The box is unticked before it is hidden, so a tick the user can no longer see does not stay
    // in force.
    t.push_back({32, Fw(1040), {Show({"CheckBoxIRMA"})}, {Untick({"CheckBoxIRMA"}), Hide({"CheckBoxIRMA"})}});
    // The handler has a step of its own without a version test, so it runs once the box has
    // reached its final state, whether step 32 showed it or unticked it.
    t.push_back({33, Always(), {RunAlone(&F::CheckBoxIRMAClick)}, {}});
    // RS485_1 to RS485_8, kept in one list so that both branches of step 34 cover the same boxes.
    const QStringList rs485Inputs = NumberedNames("RS485_", 1, 8);
    t.push_back({34, Fw(1041), {Enable(rs485Inputs)}, {Disable(rs485Inputs), Untick(rs485Inputs)}});
    // Several steps join a band of earlier versions with a later start, since a higher number does
    // not always offer more. Here 1042 lies between the two and hides P285, while 1043 shows it. A
    // new version has to be checked against both parts of such a condition.
    t.push_back({35, FwIn(1034, 1040) || Fw(1043), {Show({"P285"})}, {Hide({"P285"})}});
    t.push_back({36, FwLines(1044, 1113),
        {ShowPages({"RS485 - MODBUS"}), Enable(VirtualInputControls())},
        {HidePages({"RS485 - MODBUS"}), Disable(VirtualInputControls())}});
    t.push_back({37, FwLines(1045, 1114), {Show({"Panel187"})}, {Hide({"Panel187"})}});
    // For older firmware both protocol lists return to item 0 besides being disabled, so no higher
    // protocol stays chosen. Steps 43, 50 and 54 then settle which of the items 2, 3 and 4 these
    // lists hold.
    t.push_back({38, FwLines(1051, 1121),
        {Enable({"MAINTRANSPORT", "PARALLELTRANSPORT"}), ShowPages({"МинТранс/ЭРА"})},
        {HidePages({"МинТранс/ЭРА"}), Disable({"MAINTRANSPORT", "PARALLELTRANSPORT"}),
         ChooseItem({"MAINTRANSPORT", "PARALLELTRANSPORT"}, 0)}});
    t.push_back({39, FwLines(1060, 1130), {Show({"RFIDMASK"})}, {Hide({"RFIDMASK"})}});
    // Serial range A loses the RS232 page and OUT232GPS again in step 75, whatever the version
    // allows here.
    t.push_back({40, Fw(1131),
        {ShowPages({"RS232"}), Show({"OUT232GPS"})},
        {HidePages({"RS232"}), Hide({"OUT232GPS"}), HidePages({"Проверка WiFi"})}});
    t.push_back({41, Fw(1141) || FwIn(1062, 1100), {Show({"Panel240"})}, {Hide({"Panel240"})}});
    t.push_back({42, Fw(1132) || FwIn(1061, 1100), {Show({"Panel184", "GroupBox22"})}, {Hide({"Panel184", "GroupBox22"})}});
    // The index passed with a protocol matches the number in its caption, and the second list cuts
    // at that same index, which leaves items 0 and 1. The steps that add 3 and 4 come later, so
    // the list grows in order.
    t.push_back({43, Fw(1143),
        {Show({"PIN1Protect", "PIN2Protect"}), ProtocolItem(2, "2 - MVmonitoring")},
        {Hide({"PIN1Protect", "PIN2Protect"}), Untick({"PIN1Protect", "PIN2Protect"}),
         CutList({"MAINTRANSPORT", "PARALLELTRANSPORT"}, 2)}});
    t.push_back({44, Fw(1144),
        {Show({"Panel241", "MODBUSFORMAT", "Label465"}), ShowPages({"RS485 MODBUS - произвольные параметры"})},
        {Hide({"Panel241", "MODBUSFORMAT", "Label465"}), HidePages({"RS485 MODBUS - произвольные параметры"})}});
    t.push_back({45, Fw(1144) || FwIn(1063, 1100),
        {Show({"CanShapeTACHOGRAPH", "CANTACHOGRAPH", "Label468"})},
        {Hide({"CanShapeTACHOGRAPH", "CANTACHOGRAPH", "Label468"})}});
    // The page "Проверка GSM" that step 10 shows is dropped in favour of the online check, but
    // only if Panel244 is not visible when the condition is tested. This step therefore has to
    // come after step 10.
    t.push_back({46, Fw(1145) || FwIn(1063, 1100),
        {ShowPages({"Проверка GSM ONLINE"}),
         When([](const F& f) { return !f.Panel244->Visible(); }, {HidePages({"Проверка GSM"})})},
        {HidePages({"Проверка GSM ONLINE"})}});
    t.push_back({47, Fw(1146) || FwIn(1064, 1100), {Show({"AlarmBox", "ADAPTIVESENS"})}, {Hide({"AlarmBox", "ADAPTIVESENS"})}});
    t.push_back({48, Fw(1147), {Call([](F& f) { CardReaderAddresses(f, true); })},
                               {Call([](F& f) { CardReaderAddresses(f, false); })}});
    // The second list covers more than the first: the SD/MMC browser, Bluetooth, refuelling and
    // MODBUS control pages and Button66 are hidden for older firmware but are not shown here for
    // newer.
    t.push_back({49, Fw(1149),
        {Show({"Button76", "Button70", "Button71", "Button75", "ZDHIP"}),
         ShowPages({"Тахограф", "Проверка пассажиропотока"})},
        {HidePages({"SD/MMC Browser", "Bluetooth", "Топливозаправщик", "Тахограф", "MODBUS control",
                    "Проверка пассажиропотока"}),
         Hide({"Button66", "Button76", "Button70", "Button71", "Button75", "ZDHIP"}), Untick({"ZDHIP"})}});
    t.push_back({50, Fw(1160), {ProtocolItem(3, "3 - ZDTP")}, {CutList({"MAINTRANSPORT", "PARALLELTRANSPORT"}, 3)}});
    t.push_back({51, Fw(1161), {Show({"HISENSE", "HISENSE1"})}, {Hide({"HISENSE", "HISENSE1"})}});
    t.push_back({52, Fw(1163),
        {Show({"SDDEBUG1", "SDDEBUG2"}), AddItem({"RS232MODE"}, 3, "3 - Вывод информации о пассажиропотоке", true)},
        {Hide({"SDDEBUG1", "SDDEBUG2"}), CutList({"RS232MODE"}, 3)}});
    t.push_back({53, FwIn(1164, 1210) || Fw(1212), {Show({"DiffGPSPanel"})}, {Hide({"DiffGPSPanel"})}});
    // Version 1211 falls between the two parts of this condition, so it loses protocol 4 but keeps
    // protocol 3 from step 50, whose condition has no gap.
    t.push_back({54, FwIn(1165, 1210) || Fw(1213),
        {ProtocolItem(4, "4 - ZD PP (Public Protocol)"), Show({"TACHOMODE"}),
         AddItem({"RS485MODE2"}, 1, "ШТРИХ-ТахоRUS", true)},
        {CutList({"MAINTRANSPORT", "PARALLELTRANSPORT"}, 4), Hide({"TACHOMODE"}), CutList({"RS485MODE2"}, 1)}});
    // BuildModbusTemperatureRows creates these four command edits hidden, and this step is what
    // brings them into view. The grid narrows and gets its scroll bars in the same step.
    t.push_back({55, Fw(1214) || FwIn(1185, 1200),
        {Show(NumberedNames("MODBUSCOMMANDS", 1, 4)), Call([](F& f) { CustomGridColumns(f, true); })},
        {Hide(NumberedNames("MODBUSCOMMANDS", 1, 4)), Call([](F& f) { CustomGridColumns(f, false); })}});
    // RS232MODE is extended item by item in steps 52, 56, 59, 60, 63 and 70, with rising index and
    // rising version. For version 1216, steps 52 and 56 add items 3 and 4, and the later steps cut
    // from 5 up, so the list ends at item 4. Keep that order when adding a mode.
    t.push_back({56, Fw(1214),
        {AddItem({"RS232MODE"}, 4, "4 - VDO RS232"), AddItem({"TACHOMODE"}, 3, "3 - VDO RS232"),
         Show({"RS232FORMAT", "Label690", "Panel280"}), ShowPages({"MODBUS STRUNA+"})},
        {CutList({"RS232MODE"}, 4), CutList({"TACHOMODE"}, 3), Hide({"RS232FORMAT", "Label690", "Panel280"}),
         HidePages({"MODBUS STRUNA+"})}});
    t.push_back({57, Fw(1215),
        {ShowPages({"Обороты и высокоомный вход"}), Show({"Panel249", "PanelVO"})},
        {HidePages({"Обороты и высокоомный вход"}), Hide({"Panel249", "PanelVO"})}});
    t.push_back({58, Fw(1216), {ShowPages({"Качество вождения"})}, {HidePages({"Качество вождения"})}});
    // Offering the mode does not show its page: this table only hides "RS232 ИГЛА" when the mode
    // is lacking. The same holds for "RS232 Iridium" and GroupBox65 in step 63 and for
    // GroupBoxGonets in step 68.
    t.push_back({59, Fw(1217), {AddItem({"RS232MODE"}, 5, "5 - IGLA")}, {CutList({"RS232MODE"}, 5), HidePages({"RS232 ИГЛА"})}});
    t.push_back({60, Fw(1218),
        {AddItem({"RS232MODE"}, 6, "6 - Считыватель магнитных карт", true), AddItem(DoorSourceLists(), 8, "ТС движется", true)},
        {CutList({"RS232MODE"}, 6), CutList(DoorSourceLists(), 8)}});
    t.push_back({61, Fw(1219), {Show({"Label697", "MVAMADDR", "MVAMPERIOD"})}, {Hide({"Label697", "MVAMADDR", "MVAMPERIOD"})}});
    t.push_back({62, FwIn(1180, 1200) || Fw(1232),
        {ShowPages({"CAN Control"}), Show({"Label698", "MVKZADDR", "MVKZPERIOD"})},
        {HidePages({"CAN Control"}), Hide({"Label698", "MVKZADDR", "MVKZPERIOD"}), EnablePageOnly("Настройки сервера")}});
    t.push_back({63, Fw(1233),
        {AddItem({"RS232MODE"}, 7, "7 - Iridium", true), AddItem({"RS232MODE"}, 8, "8 - Измеритель веса ИВЭ-50", true)},
        {CutList({"RS232MODE"}, 7), HidePages({"RS232 Iridium"}), Hide({"GroupBox65"})}});
    // The grid has 101 rows with the extension table and 17 without it, the header row counted in
    // both.
    t.push_back({64, Fw(1236),
        {Show({"MATRIXDELAY"}), Call([](F& f) { SensorRows(f, 101); }), Show({"Panel324"}),
         Show({"Label733", "ListBoxMARKER", "SENDALL"})},
        {Hide({"MATRIXDELAY"}), Call([](F& f) { SensorRows(f, 17); }), Hide({"Panel324"}),
         Hide({"Label733", "ListBoxMARKER", "SENDALL", "SENDALLWIFI"})}});
    // Item 30 is the first of the two reserved entries that end the 32 camera events: 8 inputs, 8
    // general events, 6 control point events, 2 driver IDs and 6 dynamic point events fill 0 to
    // 29. Both branches only rename the item, so the positions of the others do not move. A change
    // to the order in CameraEventItems would shift this index.
    t.push_back({65, Fw(1251), {SetItem(CameraLists(), 30, "MV-MARKER-BT")}, {SetItem(CameraLists(), 30, "Зарезервировано", true)}});
    t.push_back({66, Fw(1255), {Show({"GroupBox28"})}, {Hide({"GroupBox28"})}});
    t.push_back({67, Fw(1270), {Show({"Button120"})}, {Hide({"Button120"})}});
    t.push_back({68, Fw(1271),
        {AddItem({"RS485MODE2"}, 2, "Спутниковая система \"Гонец\"", true)},
        {CutList({"RS485MODE2"}, 2), Hide({"GroupBoxGonets"})}});
    t.push_back({69, Fw(1272), {Show({"GroupBox67"})}, {Hide({"GroupBox67"})}});
    t.push_back({70, Fw(1276), {AddItem({"RS232MODE"}, 9, "9 - Sniffer", true)}, {CutList({"RS232MODE"}, 9)}});
    t.push_back({71, Fw(1278), {Show({"CANIRMASPEED", "Panel367"})}, {Hide({"CANIRMASPEED", "Panel367"})}});
    t.push_back({72, Fw(1282), {Show({"BLEADVMASK"})}, {Hide({"BLEADVMASK"})}});
    t.push_back({73, Fw(1284), {Show({"EgtsTransmissionBox"})}, {Hide({"EgtsTransmissionBox"})}});
    t.push_back({74, Fw(1285), {Show({"Panel369"})}, {Hide({"Panel369"})}});
    // This comes last because it overrides earlier steps, such as step 7 for Panel25 and step 40
    // for the RS232 page. No second list is needed: step 1 puts the colours, captions and output
    // controls back at the start of each run, so a terminal outside serial range A begins from the
    // base state.
    t.push_back({75, SerialRangeA(), {
        Hide(outputs), SetColour({"Shape10"}, kFuchsia), SetCaption("Label163", "7(2)"), SetCaption("Label162", "8(3)"),
        SetColour({"Panel221"}, kWhite), SetColour({"Panel223"}, kFuchsia), SetFontColour({"Label431"}, kBlack),
        SetColour({"Panel211"}, kFuchsia), Hide({"OUT232GPS"}), HidePages({"RS232"}),
    }, {}});
    return t;
}

} // namespace

// The table is built on the first call and kept for the life of the program. Callers get a
// reference to that one table, which they cannot change through it.
const TVisTable& FirmwareRule()
{
    static const TVisTable table = Build();
    return table;
}

// Runs the whole table from step 1, so it can be repeated when another terminal is connected. The
// fields and controls that the conditions read, such as FInternalGlonass and UnReadBox, must hold
// their values for that terminal before the call.
void TGpsConfForm::UpdateVersionPanelsClick(TObject* sender)
{
    // The base state switches the receiver indicator off; the model's own
    // receiver, as the version set it, still decides the GLONASS page.
    FModelGlonass = FInternalGlonass;
    RunVisibilitySteps(*this, FirmwareRule(), sender);
}
