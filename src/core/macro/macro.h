/*
 * Value type for a macro, holding its index, its name and its ordered events. Equality compares
 * all three, so the same events in another order make a different macro.
 */
#pragma once

#include "macroevent.h"

#include <QList>
#include <QString>

// A recorded or edited sequence of events; key assignments refer to it by index.
class Macro
{
public:
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QList<MacroEvent> events() const { return m_events; }
    void setEvents(const QList<MacroEvent> &events) { m_events = events; }

    bool operator==(const Macro &o) const
    {
        return m_index == o.m_index && m_name == o.m_name && m_events == o.m_events;
    }
    bool operator!=(const Macro &o) const { return !(*this == o); }

private:
    // Stays 0 until `setIndex`; the exchange reader relies on this default.
    int m_index = 0;
    QString m_name;
    QList<MacroEvent> m_events;
};
