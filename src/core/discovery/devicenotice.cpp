#include "core/discovery/devicenotice.h"

#include <QSocketNotifier>
#include <cstring>

#ifdef ZD_HAVE_UDEV
#include <libudev.h>
#endif

TDeviceNotice::TDeviceNotice(QObject* parent) : QObject(parent)
{
#ifdef ZD_HAVE_UDEV
    FUdev = udev_new();
    if (!FUdev)
        return;
    FMonitor = udev_monitor_new_from_netlink(FUdev, "udev");
    if (!FMonitor || udev_monitor_filter_add_match_subsystem_devtype(FMonitor, "tty", nullptr) < 0 ||
        udev_monitor_enable_receiving(FMonitor) < 0) {
        if (FMonitor)
            udev_monitor_unref(FMonitor);
        FMonitor = nullptr;
        return;
    }
    FNotifier = new QSocketNotifier(udev_monitor_get_fd(FMonitor), QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TDeviceNotice::Drain);
#endif
}

TDeviceNotice::~TDeviceNotice()
{
#ifdef ZD_HAVE_UDEV
    delete FNotifier;
    if (FMonitor)
        udev_monitor_unref(FMonitor);
    if (FUdev)
        udev_unref(FUdev);
#endif
}

void TDeviceNotice::Drain()
{
#ifdef ZD_HAVE_UDEV
    bool changed = false;
    while (udev_device* device = udev_monitor_receive_device(FMonitor)) {
        const char* action = udev_device_get_action(device);
        if (action && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0))
            changed = true;
        udev_device_unref(device);
    }
    if (changed)
        emit DeviceNodesChanged();
#endif
}
