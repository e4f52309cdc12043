#pragma once

#include <QString>

// One keyboard found attached by the main window's search: its model name and whether it is
// connected (always true for items in the list).
class DeviceItem
{
public:
    DeviceItem() = default;
    DeviceItem(const QString &name, bool connected) : m_name(name), m_connected(connected) { }

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool connected() const { return m_connected; }
    void setConnected(bool connected) { m_connected = connected; }

    bool operator==(const DeviceItem &o) const { return m_name == o.m_name && m_connected == o.m_connected; }
    bool operator!=(const DeviceItem &o) const { return !(*this == o); }

private:
    QString m_name;
    bool m_connected = false;
};
