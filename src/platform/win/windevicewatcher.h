#pragma once

#include "devicewatcher.h"

#include <QList>

// Hot-plug on Windows: the main window is registered for device-interface notifications of the
// USB device, disk, HID and network classes; WM_DEVICECHANGE arrivals and removals of a device
// interface hand the interface name to the filter.
class WinDeviceWatcher : public DeviceWatcher
{
    Q_OBJECT

public:
    explicit WinDeviceWatcher(QObject *parent = nullptr);
    ~WinDeviceWatcher() override;

    bool isWatching() const override { return !m_registrations.isEmpty(); }
    void registerWindow(quintptr windowId) override;
    void nativeMessage(const QByteArray &eventType, void *message) override;

private:
    QList<void *> m_registrations;
};
