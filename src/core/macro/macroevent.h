/*
 * Plain value type for one macro step: the pause before it, type and name text, a key code and a
 * state string. It does no validation, and equality compares all five fields.
 */
#pragma once

#include <QString>

// One key or mouse-button event of a macro, with the pause before it in milliseconds.
class MacroEvent
{
public:
    MacroEvent() = default;
    // Stores the values as given. Callers such as the event list write "down" or "up" as the state
    // and 0 as a placeholder code.
    MacroEvent(int delay, const QString &type, const QString &name, int keyCode, const QString &state)
        : m_delay(delay), m_type(type), m_name(name), m_keyCode(keyCode), m_state(state)
    { }

    int delay() const { return m_delay; }
    void setDelay(int delay) { m_delay = delay; }
    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    int keyCode() const { return m_keyCode; }
    void setKeyCode(int keyCode) { m_keyCode = keyCode; }
    QString state() const { return m_state; }
    void setState(const QString &state) { m_state = state; }

    bool operator==(const MacroEvent &o) const
    {
        return m_delay == o.m_delay && m_type == o.m_type && m_name == o.m_name && m_keyCode == o.m_keyCode
            && m_state == o.m_state;
    }
    bool operator!=(const MacroEvent &o) const { return !(*this == o); }

private:
    int m_delay = 0;
    QString m_type;
    QString m_name;
    // A default-built event has code -1 rather than 0, so it never matches the 0 placeholder of a
    // newly inserted pair.
    int m_keyCode = -1;
    QString m_state;
};
