/*
 * Debounces keyboard hotplug notices with one single-shot timer whose timeout emits
 * devicesChanged.
 */
#include "hotplugfilter.h"

#include "devicediscovery.h"

HotplugFilter::HotplugFilter(QObject *parent) : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(250);
    connect(&m_settle, &QTimer::timeout, this, &HotplugFilter::devicesChanged);
}

void HotplugFilter::setSettleTime(int milliseconds)
{
    m_settle.setInterval(qMax(0, milliseconds));
}

bool HotplugFilter::notice(const QString &interfaceName)
{
    if (!DeviceDiscovery::isKeyboardInterfaceName(interfaceName))
        return false;
    // Each matching notice restarts the timer, so devicesChanged waits until no notice has come
    // for the settle time.
    m_settle.start();
    return true;
}
