// Start and stop of the live checks that page changes reach. The checks
// themselves come with the live diagnostics.
#include "core/frame/gpsconfform.h"

void TGpsConfForm::Button81Click(TObject*)
{
    LogBilingual("Поиск устройств Bluetooth пока не выполняется", "The Bluetooth scan is not built yet");
}

void TGpsConfForm::Button17Click(TObject*)
{
    LogBilingual("Проверка датчиков RS-485 пока не выполняется", "The RS-485 sensor check is not built yet");
}

void TGpsConfForm::Button54Click(TObject*)
{
    LogBilingual("Просмотр SD-карты пока не выполняется", "The SD card browser is not built yet");
}

void TGpsConfForm::ReadSBINClick(TObject*)
{
    LogBilingual("Чтение файлов .sbin пока не выполняется", "Reading .sbin files is not built yet");
}
