#include "core/discovery/devicenotice.h"

#include "core/link/driverbindings.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cstring>

#ifdef ZD_HAVE_UDEV
#include <libudev.h>
#endif

namespace {

// What a library lists now: the number of devices, or -1 when it cannot say.
int64_t FtdiDeviceCount()
{
    uint32_t n = 0;
    if (!FtdiDriver.Usable() || FtdiDriver.FT_CreateDeviceInfoList(&n) != FT_OK)
        return -1;
    return n;
}

int64_t ZdusbDeviceCount()
{
    uint32_t n = 0;
    if (!ZdusbDriver.Usable() || ZdusbDriver.MV_GetListDevices(ZDUSB_LIST_ALL, nullptr, &n) != 0)
        return -1;
    return n;
}

} // namespace

TDeviceNotice::TDeviceNotice(QObject* parent) : QObject(parent)
{
    CheckListedDevices(); // the first look only sets what later looks compare with
    FPollTimer = new QTimer(this);
    FPollTimer->setInterval(PollIntervalMs);
    connect(FPollTimer, &QTimer::timeout, this, &TDeviceNotice::CheckListedDevices);
    FPollTimer->start();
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

void TDeviceNotice::CheckListedDevices()
{
    if (SearchRunning && SearchRunning())
        return;
    // A look that fails (library not loaded, or failing) keeps the last good
    // count: only a change between two good counts is a terminal come or gone.
    auto differs = [](int64_t now, int64_t& last) {
        const bool changed = now >= 0 && last >= 0 && now != last;
        if (now >= 0)
            last = now;
        return changed;
    };
    const bool ftdiChanged = differs(FtdiDeviceCount(), FFtdiCount);
    const bool changed = differs(ZdusbDeviceCount(), FZdusbCount) || ftdiChanged;
    if (changed)
        emit DeviceNodesChanged();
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
