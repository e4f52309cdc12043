/*
 * Linux watcher: the constructor sets up a udev monitor step by step and stops at the first
 * failure, leaving m_notifier null so isWatching() is false; otherwise a socket notifier calls
 * readEvents(), which turns add and remove events into interface names for notice().
 */
#include "udevdevicewatcher.h"

#include "device/devicediscovery.h"

#include <QDebug>
#include <QSocketNotifier>

#include <libudev.h>

namespace {

// Turns libudev's null for a missing value into an empty string.
QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

} // namespace

UdevDeviceWatcher::UdevDeviceWatcher(QObject *parent) : DeviceWatcher(parent)
{
    m_udev = udev_new();
    if (!m_udev) {
        qDebug() << "udev_new failed: no hot-plug notices";
        return;
    }
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0
        || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usb", nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0) {
        qDebug() << "udev monitor unavailable: no hot-plug notices";
        return;
    }
    const int fd = udev_monitor_get_fd(m_monitor);
    if (fd < 0) {
        qDebug() << "udev monitor has no socket: no hot-plug notices";
        return;
    }
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UdevDeviceWatcher::readEvents);
}

UdevDeviceWatcher::~UdevDeviceWatcher()
{
    // The notifier goes before the monitor whose socket it watches; a constructor that returned
    // early may leave a monitor without a notifier, which is still released here.
    delete m_notifier;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

void UdevDeviceWatcher::readEvents()
{
    // The monitor socket is non-blocking: read until it is empty.
    while (udev_device *device = udev_monitor_receive_device(m_monitor)) {
        const QString action = text(udev_device_get_action(device));
        // Other actions, such as "change", are dropped.
        if (action == QLatin1String("add") || action == QLatin1String("remove")) {
            notice(DeviceDiscovery::udevInterfaceName(text(udev_device_get_subsystem(device)),
                text(udev_device_get_devpath(device)),
                text(udev_device_get_property_value(device, "PRODUCT"))));
        }
        // Each received device is released, whether it was reported or not.
        udev_device_unref(device);
    }
}
