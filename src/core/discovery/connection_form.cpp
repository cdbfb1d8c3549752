// Connecting the terminal that a search pass found alone, and clearing the
// status when it is lost.
#include "core/services/cnumbers.h"
#include "core/frame/gpsconfform.h"
#include "vcl/vcl.h"

namespace {

// A whole decimal number other than -100 (the terminal's "none").
bool IsWholeNumber(const QString& text)
{
    int value = 0;
    return TryStrToDecimalInt32(text, value) && value != -100;
}

// An empty memo gives a null QString, so index 0 is read only when the memo has a line.
QString FirstLine(TMemo* memo)
{
    return memo->Lines().Count() > 0 ? memo->Lines()[0] : QString();
}

} // namespace

// Copies entry into FCurrentDevice first, because SuperUpdateClick takes the serial and the
// version from there. DeviceSearchTerminate calls this with DeviceListLock held, a mutex that one
// thread cannot lock twice, so nothing reached from here on this thread may lock it again.
void TGpsConfForm::ConnectFoundDevice(const TDevEntry& entry)
{
    FCurrentDevice = entry;
    LogBilingual("Используем прибор  %d, версия прошивки %s", "Use device %d, firmware version %s",
                 FCurrentDevice.Serial, FCurrentDevice.Firmware.VersionToString());
    SuperUpdateClick(nullptr);
    // The semicolon closes the number: "JUNT-12.12;" matches, "JUNT-12.121;" does not. The warning
    // does not depend on whether the settings were read.
    if (FCurrentDevice.Firmware.VersionToString().find("JUNT-12.12;") != std::string::npos)
        Dialogs()->MessageBox(TranslateText(QString::fromUtf8("Данная версия прошивки нестабильна. Рекомендуем вам "
                                                              "обновить прошивку устройства.")),
                              TranslateText(QStringLiteral("ZD.Paramix")), MB_OK | MB_ICONWARNING);
    if (CheckFirmware->Checked())
        CheckUpdateButtonClick(nullptr);
}

// Shows the terminal in FCurrentDevice and reads its settings. A failed read is logged here and
// not returned, so ConnectFoundDevice carries on either way.
void TGpsConfForm::SuperUpdateClick(TObject*)
{
    const int32_t serial = FCurrentDevice.Serial;
    SerNum->SetCaption(QString::fromStdString(SerialText7(serial)));
    PanelIMEI->SetCaption(QStringLiteral("  IMEI: N/A"));
    Panel_IMEI->SetCaption(QStringLiteral("  IMEI: N/A"));
    // StartDeviceSearch hands this serial to the next pass. It stays set when the read below
    // fails.
    FConnectedSerial = serial;
    // Hardware variants that later steps tell apart by the serial number.
    FProfile.SetSerial(serial);
    // Until the read asks the terminal itself, the version the search read
    // identifies it, so the pages fit the terminal from the first moment.
    IdentifyTerminal(FCurrentDevice.Firmware.VersionToString());

    // Up to three reads, ending at the first that succeeds.
    bool read = false;
    for (int attempt = 0; attempt < 3 && !read; ++attempt)
        read = Button1Click(nullptr);
    if (!read) {
        // Current but not shown as connected: say so, F5 reads again.
        LogBilingual("Не удалось считать настройки прибора %07d", "Could not read the settings of device %07d",
                     serial);
        return;
    }
    LogBilingual("Прибор %07d успешно подключен", "Device with a serial number %07d has successfully connected",
                 serial);
    // Reached only after a successful read; ClearDeviceStatus disables the button again.
    Button5->SetEnabled(true);
    LanguageBoxChange(Button5);
    CANMODEClick(nullptr);
    SD_CurrenPanel->SetCaption(QString());
    if (PageControl1->ActivePage() == TabSheet46)
        Button54Click(nullptr);
    if (FFirmwareNumber < 951)
        return;

    // Tests one bit: a mask of 0x30 gives true, 0x20 gives false.
    const bool secondSim = (FHardwareMask & 0x10) != 0;
    // Only the first line counts: a memo with -100 on line one and a number on line two is still
    // taken as having no operator.
    const bool noSim1 = !IsWholeNumber(FirstLine(SIM1Operators));
    // Without the second SIM its list is taken as empty, whatever the memo holds.
    const bool noSim2 = !IsWholeNumber(FirstLine(SIM2Operators)) || !secondSim;
    if (RadioButton10->Checked() && noSim1 && noSim2 && !IsWholeNumber(PriorityGrid->Cells(1, 1)) &&
        !IsWholeNumber(PriorityGrid->Cells(2, 1)))
        Dialogs()->MessageBox(
            TranslateText(QString::fromUtf8("Внимание! Вы выбрали опцию \"Подключаться только к операторам из "
                                            "списка\",\r\nно при этом не указали ни одного идентификатора оператора!")),
            TranslateText(QStringLiteral("ZD.Paramix")), MB_OK | MB_ICONERROR);
    // Unlike the check above, this one leaves the PriorityGrid cells out.
    if (RadioButton11->Checked() && noSim1 && noSim2)
        Dialogs()->MessageBox(
            TranslateText(QString::fromUtf8("Внимание! Вы выбрали опцию \"Подключаться только к операторам из родных "
                                            "сетей\",\r\nно при этом не указали ни одного идентификатора оператора!")),
            TranslateText(QStringLiteral("ZD.Paramix")), MB_OK | MB_ICONERROR);
}

// Resets what the window shows, not FCurrentDevice; DeviceSearchTerminate clears that itself
// before calling this for a lost terminal.
void TGpsConfForm::ClearDeviceStatus()
{
    FConnectedSerial = 0;
    FReportedSuperPassword.clear();
    SerNum->SetCaption(QStringLiteral("Number"));
    Panel16->SetCaption(QStringLiteral("----"));
    PanelFirmware->SetCaption(QStringLiteral("----"));
    Panel_IMEI->SetCaption(QStringLiteral("----"));
    PanelIMEI->SetCaption(QStringLiteral("IMEI"));
    Button5->SetEnabled(false);
}

// Returns false, with the panels and FProfile untouched, when the answer does not parse.
bool TGpsConfForm::IdentifyTerminal(std::string answer)
{
    TVersionIdentity identity;
    if (!ParseVersionIdentity(answer, identity))
        return false;
    // Done after parsing, so the parser sees the raw answer. The captions get one line: "A\r\nB"
    // becomes "A;;B".
    for (char& c : answer)
        if (c == '\r' || c == '\n')
            c = ';';
    ShowVersionIdentity(QString::fromStdString(answer), identity);
    UpdateVersionPanelsClick(nullptr);
    return true;
}

// Expects text without line breaks, since it goes into the captions as it is; IdentifyTerminal has
// replaced them.
void TGpsConfForm::ShowVersionIdentity(const QString& text, const TVersionIdentity& identity)
{
    Panel16->SetCaption(QStringLiteral("Ver. ") + text);
    PanelFirmware->SetCaption(text);
    ApplyVersionIdentity(identity, FProfile);
    Panel16->SetFontColor(FHardwareGated ? QColor(0, 128, 0) : QColor(0, 0, 128));
    RefreshDependentCaptions();
}
