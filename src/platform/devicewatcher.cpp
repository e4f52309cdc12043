/*
 * Shared base of the hot-plug watchers: create() builds the subclass for the compiled platform,
 * and each subclass passes the interface names it sees to notice(), which hands them to the
 * HotplugFilter whose devicesChanged becomes the watcher's own signal.
 */
#include "devicewatcher.h"

#include "device/hotplugfilter.h"

#ifdef Q_OS_WIN
#include "win/windevicewatcher.h"
#else
#include "linux/udevdevicewatcher.h"
#endif

DeviceWatcher::DeviceWatcher(QObject *parent) : QObject(parent), m_filter(new HotplugFilter(this))
{
    connect(m_filter, &HotplugFilter::devicesChanged, this, &DeviceWatcher::devicesChanged);
}

DeviceWatcher::~DeviceWatcher() = default;

DeviceWatcher *DeviceWatcher::create(QObject *parent)
{
#ifdef Q_OS_WIN
    return new WinDeviceWatcher(parent);
#else
    return new UdevDeviceWatcher(parent);
#endif
}

// UdevDeviceWatcher keeps these empty versions.
void DeviceWatcher::registerWindow(quintptr windowId)
{
    Q_UNUSED(windowId)
}

void DeviceWatcher::nativeMessage(const QByteArray &eventType, void *message)
{
    Q_UNUSED(eventType)
    Q_UNUSED(message)
}

void DeviceWatcher::notice(const QString &interfaceName)
{
    m_filter->notice(interfaceName);
}
