// Erasing the terminal's track memory (button Button37, menu N2, Ctrl+Delete):
// one command, then the terminal's progress byte by byte.
#include "core/services/clock.h"
#include "core/frame/gpsconfform.h"
#include "core/protection/trackerase.h"
#include "vcl/dialogs.h"

#include <QApplication>

void TGpsConfForm::Button11Click(TObject*)
{
    if (!DeleteRecordsNotAsk->Checked()) {
        const int answer = Dialogs()->MessageBox(
            TranslateText(QStringLiteral("Отключите внешнее питание перед удалением записей!\r\nУдаление записей из "
                                         "устройства приведет к полной потере всех данных!\r\nПосле удаления записи "
                                         "невозможно будет восстановить!\r\nВы точно хотите продолжить?")),
            QStringLiteral("ZD.Paramix"), MB_YESNO | MB_ICONWARNING);
        // Any reply but Yes, closing the box included, leaves before the device is opened.
        if (answer != IDYES)
            return;
    }
    if (!OpenDevice(FCurrentDevice)) {
        LogBilingual("Устройство не подключено", "Device is not connected");
        return;
    }
    LogBilingual("Идёт стирание записей в приборе, пожалуйста, подождите...",
                 "Erasing records is in progress, please wait ...");
    FormatCommand(FCommand, "%s", EraseCommand);
    // Comes before the command, since a byte left from an earlier exchange would count as a sector
    // or, if it were 31, end the erase at once.
    ExchangeLink().Purge();
    SendCommand();

    TEraseProgress progress;
    // Cannot run forever: Feed gives an ending step by the 120th read at the latest, and each
    // ending closes the device.
    for (;;) {
        char byte[2] = {};
        ReceiveOnce(byte, 1);
        const bool got = FTransferCount > 0;
        const uint8_t value = static_cast<uint8_t>(byte[0]);
        const TEraseStep step = progress.Feed(got, value);
        // Tested before the sector line, so the end byte 31 is never logged as a sector.
        if (step == TEraseStep::Finished) {
            LogBilingual("Пожалуйста, дождитесь погасания красного светодиода прибора, после чего отключите его от USB",
                         "Wait for the shutdown of the red LED, then unplug the device from USB.");
            Dialogs()->MessageBox(
                TranslateText(QStringLiteral("Пожалуйста, дождитесь погасания красного светодиода прибора,\r\nпосле "
                                             "чего отключите его от USB.")),
                TranslateText(QStringLiteral("ZD.Paramix")), MB_OK | MB_ICONERROR);
            CloseDevice(FCurrentDevice);
            return;
        }
        // Depends on got and not on the step, because the last allowed read may bring a sector
        // byte while the step is NotFinished.
        if (got)
            LogBilingual("Сектор %d стерт", "Sector %d is erased", static_cast<int>(value));
        // Four silent reads in a row pause 500 ms each, 2 seconds in all; the fifth gives TimedOut
        // without a pause.
        if (step == TEraseStep::Silent)
            Clock().SleepMs(EraseSilentPauseMs);
        if (step == TEraseStep::TimedOut) {
            LogBilingual("Ошибка при стирании (таймаут)", "Erase error");
            CloseDevice(FCurrentDevice);
            QApplication::beep();
            return;
        }
        if (step == TEraseStep::NotFinished) {
            LogBilingual("Стирание не завершено", "Erase is not finished");
            CloseDevice(FCurrentDevice);
            return;
        }
    }
}
