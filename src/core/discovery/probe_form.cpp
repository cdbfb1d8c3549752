// The probe of a newly found terminal, run on the search thread: does it
// answer, which version does it report, is it protected, does its settings
// memory need repair.
#include "core/frame/gpsconfform.h"

#include <QThread>
#include <cstdio>
#include <cstring>

namespace {

bool HasNmea(const char* answer)
{
    for (const char* sentence : {"$GPRMC", "$GPGGA", "$GPGSV", "$GPVTG", "$GPGSA"})
        if (std::strstr(answer, sentence))
            return true;
    return false;
}

// Serials of terminals whose settings memory the repair command may mend.
bool RepairableSerial(int32_t serial)
{
    return serial >= 11253 && serial <= 26500;
}

} // namespace

int TGpsConfForm::ProbeDevice(TDevEntry& entry, TCommandBuffer& command)
{
    char answer[128];
    auto exchange = [&](const char* text) -> uint32_t {
        std::memset(answer, 0, sizeof answer);
        if (QThread::currentThread()->isInterruptionRequested()) // the window is closing
            return 0;
        FormatCommand(command, "%s", text);
        PurgeDevice(entry);
        uint32_t written = 0;
        WriteDevice(entry, command.Text, static_cast<uint32_t>(command.Length), written);
        std::memset(answer, 0, sizeof answer);
        return ReadDevice(entry, answer, sizeof answer - 1);
    };
    auto result = [&](int r) {
        if (HasNmea(answer))
            LogBilingual("На компьютере установлены драйверы \"GPS-мыши\". Отключите виртуальный COM-порт в "
                         "диспетчере устройств.",
                         "There are installed on your computer \"GPS-mouse \" drivers. Disable the virtual COM-port "
                         "in Device Manager.");
        return r;
    };

    exchange("DEVICE_TEST,0,0$");
    int v[9];
    if (std::sscanf(answer, "%d,%d,%d,%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7],
                    &v[8]) != 9)
        return 0;
    LogBilingual("Прибор %d отвечает на запрос", "Device %d is answering", entry.Serial);

    if (exchange("FL_READ_VERSION$") >= 9 || exchange("FL_READ_VERSION$") >= 9)
        return result(0);
    LogBilingual("Версия устройства не считывается", "Unable to read version of the device");

    const uint32_t got = exchange("GSM_GET_SPASSWORD$");
    // The repair is chosen by the probed terminal's own serial, never by
    // whichever terminal happens to be connected.
    if (got < 9 && !RepairableSerial(entry.Serial))
        return result(0);
    if (answer[0] >= '1' && answer[0] <= '5' && IsPasswordText(answer + 1, 8)) {
        LogBilingual("На приборе установлена защита", "Device is protected");
        return 2;
    }
    exchange("ERS_MNT_QWA_LIK_VUF$");
    if (std::strncmp(answer, "CLEARED", 7) != 0)
        LogBilingual("Ошибка восстановления памяти прибора. Переподключите прибор ещё раз (%s)",
                     "Failed to restore memory. Reconnect the device again (%s)", FromAnsi(answer));
    return 1;
}
