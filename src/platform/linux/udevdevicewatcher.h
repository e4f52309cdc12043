#pragma once

#include "devicewatcher.h"

class QSocketNotifier;
struct udev;
struct udev_monitor;

// Hot-plug on Linux: a libudev monitor of the "hidraw" and "usb" subsystems, read when its socket
// becomes readable. Each add or remove event is turned into a Windows-style interface name
// ("hidraw#vid_c5d9&pid_4001&mi_02") so that the one filter serves both platforms. Events come
// from udev after its rules ran, so the device node's permissions are already in place.
class UdevDeviceWatcher : public DeviceWatcher
{
    Q_OBJECT

public:
    explicit UdevDeviceWatcher(QObject *parent = nullptr);
    ~UdevDeviceWatcher() override;

    bool isWatching() const override { return m_notifier != nullptr; }

private:
    void readEvents();

    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};
