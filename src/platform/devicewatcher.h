#pragma once

#include <QByteArray>
#include <QObject>

class HotplugFilter;

// Tells the main window when a keyboard may have arrived or left, so that it searches again.
// One implementation per platform: a libudev monitor on Linux, device-interface notifications
// of the main window on Windows. Both hand interface names to the same filter in core.
class DeviceWatcher : public QObject
{
    Q_OBJECT

public:
    // The watcher of the running platform. Never null: where notices cannot be had, the
    // watcher simply never signals (isWatching() is false) and says why on the debug output.
    static DeviceWatcher *create(QObject *parent = nullptr);
    ~DeviceWatcher() override;

    virtual bool isWatching() const = 0;

    // Windows registers the main window for device-interface notifications here (call once the
    // window has a native handle); elsewhere it does nothing.
    virtual void registerWindow(quintptr windowId);
    // The main window's nativeEvent passes every message here and then on to its base class.
    virtual void nativeMessage(const QByteArray &eventType, void *message);

    // One arrival or removal notice with the device-interface name the system gave.
    void notice(const QString &interfaceName);

signals:
    void devicesChanged();

protected:
    explicit DeviceWatcher(QObject *parent);

private:
    HotplugFilter *m_filter;
};
