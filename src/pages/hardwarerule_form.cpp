// What the terminal's fitted hardware offers: the hardware word's bits show
// or hide pages and controls, each fitted option is named in the log, and a
// reduced board hides a long list of pages last of all.
#include "core/frame/gpsconfform.h"
#include "pages/visibility_form.h"
#include "vcl/vcl.h"

#include <QApplication>

namespace {

using F = TGpsConfForm;

// Pages and tree nodes a reduced board has none of ("Входы" and "1-Wire" are
// group nodes of the tree without a page).
TVisAction ReducedBoardPages()
{
    // Earlier steps may just have shown some of these pages, "Голосовая связь" in step 3 or
    // "ГЛОНАСС" in step 7 for instance, so the list holds only if it is applied after them.
    return HidePages({"Запись и передача", "Качество вождения", "Голосовая связь", "Входы", "Входы 1-4", "Входы 5-8",
                      "Аналоговые входы", "Обороты и высокоомный вход", "События", "ГЛОНАСС", "1-Wire ключи и карты",
                      "1-Wire", "1-Wire температура", "Расширения RS485", "RS485 - MODBUS",
                      "RS485 MODBUS - произвольные параметры", "MODBUS STRUNA+", "RS232", "Разное", "CAN Control",
                      "Проверка пассажиропотока", "Топливозаправщик", "MODBUS control", "Тахограф",
                      "Проверка GPS/ГЛОНАСС", "Контрольные точки", "Динамические контрольные точки",
                      "Движение и остановки"});
}

// Each entry holds a step number, a condition, the actions for when it holds and the actions for
// when it does not. Most steps spell out both sides, because the form may still show what an
// earlier terminal left. Order matters: step 10 reads what step 9 set, and step 17 hides pages
// that earlier steps show.
TVisTable Build()
{
    TVisTable t;
    // Either condition is enough: with bit 0 clear but Fw(1210) true, CAN is still shown and
    // logged. Only the "CAN" page is shown here, while the other branch hides the whole CAN family
    // with it.
    t.push_back({1, Hw(0) || Fw(1210), {
        ShowPages({"CAN"}), Enable({"StopDetectCAN"}), When(Fw(1149), {Show({"Button66"})}),
        LogLine("CAN присутствует в устройстве", "CAN is present in the device"), Show({"ImCAN"}),
    }, {
        HidePages({"CAN", "Расширения CAN", "CAN IRMA MATRIX", "Настройка протокола CAN - основное",
                   "Настройка протокола CAN - общее", "Настройка протокола CAN - дискретные параметры",
                   "Настройка протокола CAN - прочее"}),
        Disable({"StopDetectCAN"}),
        HidePages({"Настройка протокола CAN - состояния", "CAN легковые",
                   "Настройка протокола CAN - произвольные параметры"}),
        Hide({"ImCAN"}),
    }});
    // The two lists differ: the MODBUS and STRUNA+ pages are hidden without RS485 but not shown
    // again here when it is present.
    t.push_back({2, Hw(1), {
        ShowPages({"RS485", "Расширения RS485"}), LogLine("RS485 присутствует в устройстве", "RS485 is present in the device"),
        Show({"Im485"}), When(Fw(1149), {ShowPages({"MODBUS control", "Топливозаправщик"})}),
    }, {
        HidePages({"RS485", "Расширения RS485", "RS485 - MODBUS", "RS485 MODBUS - произвольные параметры"}),
        Hide({"Im485"}), HidePages({"MODBUS STRUNA+"}),
    }});
    t.push_back({3, Hw(2), {
        ShowPages({"Голосовая связь"}), Show({"ImGOLOS", "ImZarjad", "MODEM2DIAL"}),
        LogLine("Голос присутствует в приборе", "Voice is present in the device"),
    }, {HidePages({"Голосовая связь"}), Hide({"ImGOLOS", "ImZarjad", "MODEM2DIAL"})}});
    // Any one of the three conditions will do, so bit 3 may be clear on a terminal that still gets
    // inputs 7 and 8.
    t.push_back({4, Hw(3) || SerialRangeA() || Fw(1210), {
        Enable({"CounterTime78", "Panel44", "Panel42"}), Show({"CounterTime78", "Panel44", "Panel42", "ImIn78"}),
        LogLine("Входы 7 и 8 присутствуют в устройствах", "Inputs 7 and 8 are present in the device"),
    }, {Disable({"CounterTime78", "Panel44", "Panel42"}), Hide({"CounterTime78", "Panel44", "Panel42", "ImIn78"})}});
    // Image9 and GroupBox20 are alternatives: each branch shows one and hides the other.
    t.push_back({5, Hw(4), {
        ShowPages({"Настройки GSM (SIM2)"}), Hide({"Image9"}), Show({"GroupBox20"}), Enable({"Operator2Left", "SIM2Operators"}),
        LogLine("Прибор оснащен двухсимочным держателем", "The device is equipped with two-SIM holder"), Show({"Im2SIM"}),
    }, {
        HidePages({"Настройки GSM (SIM2)"}), Show({"Image9"}), Hide({"GroupBox20"}),
        Disable({"Operator2Left", "SIM2Operators"}), Hide({"Im2SIM"}),
    }});
    // Without the second modem the selector also goes back to item 0, since a hidden box would
    // otherwise keep a choice the user can no longer see or change.
    t.push_back({6, Hw(14), {
        ShowPages({"Модем 2"}), Show({"ComboBoxModemSelect"}),
        LogLine("Прибор оснащен двумя модемами", "The device is equipped with two modems"),
    }, {HidePages({"Модем 2"}), Hide({"ComboBoxModemSelect"}), ChooseItem({"ComboBoxModemSelect"}, 0)}});
    // The receiver's own page comes with it: an earlier terminal without one
    // may have hidden the page, and only the firmware rule shows it otherwise.
    t.push_back({7, Hw(6), {
        Call([](F& f) { f.ShowInternalGlonass(1); }), ShowPages({"ГЛОНАСС"}),
        LogLine("В приборе имеется встроенный приемник ГЛОНАСС", "Embedded GLONASS receiver is present in the device"),
    }, {Call([](F& f) { f.ShowInternalGlonass(0); })}});
    t.push_back({8, Hw(5), {
        Enable({"StopDetectAccel"}), LogLine("Прибор оснащен акселерометром", "The device is equipped with accelerometer"),
        ShowPages({"Акселерометр"}),
    }, {Disable({"StopDetectAccel"}), HidePages({"Акселерометр"})}});
    t.push_back({9, Hw(31), {
        Show({"Panel189"}), LogLine("Прибор поддерживает соединение SSL", "The device supports SSL connection"),
    }, {Hide({"Panel189"})}});
    // Copies the visibility step 9 has just given Panel189, so it must stay after that step. The
    // condition always holds, which is why the other branch is empty.
    t.push_back({10, Always(), {Call([](F& f) { f.ImageSSL->SetVisible(f.Panel189->Visible()); })}, {}});
    // Bit 30 is enough alone, but bit 11 counts only together with the firmware: bit 11 on
    // firmware 1147 with bit 30 clear hides both pages.
    t.push_back({11, Hw(30) || (Hw(11) && Fw(1148)), {
        ShowPages({"Фотокамеры", "RS485 (2)"}),
        LogLine("Прибор поддерживает запись фотографий", "The device supports photo logging"),
    }, {HidePages({"Фотокамеры", "RS485 (2)"})}});
    // The condition is the second half of step 11's, so a terminal that passes here has the camera
    // pages too. The browser page needs one firmware number more: 1148 shows ScrollBox1 but hides
    // the browser, 1149 shows both.
    t.push_back({12, Hw(11) && Fw(1148), {
        Show({"ScrollBox1"}), LogLine("Прибор поддерживает карты памяти SD/MMC", "The device supports SD/MMC memory cards"),
        When(FwBelow(1149), {HidePages({"SD/MMC Browser"})}, {ShowPages({"SD/MMC Browser"})}),
    }, {Hide({"ScrollBox1"}), HidePages({"SD/MMC Browser"})}});
    t.push_back({13, Hw(29), {ShowPages({"Bluetooth"})}, {HidePages({"Bluetooth"})}});
    // Two firmware limits apply within the WiFi branch: firmware 1200, for example, gets the
    // "Проверка WiFi" page but not SENDALLWIFI.
    t.push_back({14, Hw(10), {
        ShowPages({"Настройки WiFi"}),
        When(FwBelow(1141), {HidePages({"Проверка WiFi"})}, {ShowPages({"Проверка WiFi"})}),
        When(Fw(1236), {Show({"SENDALLWIFI"})}, {Hide({"SENDALLWIFI"})}),
        LogLine("Прибор поддерживает передачу данных по WiFi", "The device supports data transmission via WiFi"),
    }, {HidePages({"Настройки WiFi", "Проверка WiFi"})}});
    // ImS1wire and Im1wire replace each other. Bit 9 on firmware 1011 still takes the second
    // branch and shows the plain Im1wire.
    t.push_back({15, Hw(9) && Fw(1012), {
        Show({"Panel1WireMic", "Panel1WireMic1"}), LogLine("Расширенные возможности 1Wire", "1Wire wide mode"),
        Show({"ImS1wire"}), Hide({"Im1wire"}),
    }, {Hide({"Panel1WireMic", "Panel1WireMic1", "ImS1wire"}), Show({"Im1wire"})}});
    // Works the other way round from most steps: Panel236 is hidden when the serial number is in
    // the range and shown otherwise, whatever the hardware bits say.
    t.push_back({16, Always(), {When(SerialRangeB(), {Hide({"Panel236"})}, {Show({"Panel236"})})}, {}});
    // What only a reduced board hides comes back for a full one; the rest of
    // its list the steps above and the firmware rule show again. The fuel
    // sensors come back only as the RS-485 passenger counter allows.
    t.push_back({17, Hw(25), {ReducedBoardPages(), Hide({"GroupBox12", "Panel38", "Panel184", "Panel56"})},
                 {ShowPages({"Запись и передача", "Входы", "1-Wire"}), RunAlone(&F::CheckBoxIRMAClick)}});
    return t;
}

} // namespace

const TVisTable& HardwareRule()
{
    // Built once, on the first call, and then reused. One table serves every terminal because its
    // conditions and actions are evaluated against the form only when the steps are run.
    static const TVisTable table = Build();
    return table;
}

// Runs the whole table again from the first step, so controls end up matching the current terminal
// whatever state they were in.
void TGpsConfForm::UpdateHardwarePanelClick(TObject* sender)
{
    RunVisibilitySteps(*this, HardwareRule(), sender);
}

// Step 7 calls this with 1 or 0. Only 1 means present; another value, such as 2, is treated as
// absent and stored as 0.
void TGpsConfForm::ShowInternalGlonass(uint8_t on)
{
    const bool present = on == 1;
    PanelInnerGLONASS->SetCaption(TranslateText(present ? QString::fromUtf8("Внутренний ГЛОНАСС")
                                                        : QString::fromUtf8("Внутренний ГЛОНАСС отсутствует")));
    // The absent state takes the button colour from the application's palette instead of a fixed
    // one, so the panel blends with the current theme.
    PanelInnerGLONASS->SetColor(present ? QColor(0x80, 0xFF, 0x80) : QApplication::palette().color(QPalette::Button));
    SetInternalGlonass(present ? 1 : 0);
    Panel17->SetEnabled(present);
    ImGLONASS->SetVisible(present);
}
