/*
 * Windows watcher: registerWindow() registers the main window for each interface class and keeps
 * the registrations, which the destructor gives back; nativeMessage() forwards each arrival or
 * removal name to notice().
 */
#include "windevicewatcher.h"

#ifdef Q_OS_WIN

#include "windevicenotify.h"

#include <QDebug>

WinDeviceWatcher::WinDeviceWatcher(QObject *parent) : DeviceWatcher(parent) { }

WinDeviceWatcher::~WinDeviceWatcher()
{
    for (void *registration : qAsConst(m_registrations))
        WinDeviceNotify::unregister(registration);
}

void WinDeviceWatcher::registerWindow(quintptr windowId)
{
    // A second call registers nothing, but if every class failed, a later call tries again.
    if (!m_registrations.isEmpty())
        return;
    void *window = reinterpret_cast<void *>(windowId);
    for (int interfaceClass = 0; interfaceClass < WinDeviceNotify::InterfaceClassCount; ++interfaceClass) {
        unsigned long error = 0;
        // A refused class is logged with the system error code; the other classes still register.
        if (void *registration = WinDeviceNotify::registerInterfaceClass(window, interfaceClass, &error))
            m_registrations.append(registration);
        else
            qDebug() << QStringLiteral("注册失败") << error;
    }
}

void WinDeviceWatcher::nativeMessage(const QByteArray &eventType, void *message)
{
    if (eventType != "windows_generic_MSG" || !message)
        return;
    std::wstring name;
    if (WinDeviceNotify::interfaceName(message, &name))
        notice(QString::fromStdWString(name));
}

#endif
