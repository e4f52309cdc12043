#pragma once

#include <QObject>
#include <QTimer>

// Turns the operating system's device arrival and removal notices into "search for keyboards
// again". Only notices whose interface name passes DeviceDiscovery::isKeyboardInterfaceName()
// count; a burst of them (one plug produces several) becomes a single devicesChanged() once the
// burst has settled.
class HotplugFilter : public QObject
{
    Q_OBJECT

public:
    explicit HotplugFilter(QObject *parent = nullptr);

    // How long to wait after the last keyboard notice; 250 ms unless set.
    void setSettleTime(int milliseconds);

    // Returns whether the notice named the keyboard's configuration interface.
    bool notice(const QString &interfaceName);

signals:
    void devicesChanged();

private:
    QTimer m_settle;
};
