/*
 * Holds one project as a plain value: the getters return copies and the setters replace whole
 * fields. A change to one profile therefore reaches the project only when the whole profile list
 * is set again. Equality compares every field, profiles included, in order.
 */
#pragma once

#include "lampitem.h"
#include "profile.h"

#include <QList>
#include <QString>

// One project: the keyboard model it is for, its profiles, the three download slots and the
// indicator lamps. A plain value; the profile page owns the open one.
class Project
{
public:
    QString device() const { return m_device; }
    void setDevice(const QString &device) { m_device = device; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    // p1..p3 are the download slots; each holds a profile index, and ModelRules treats 0 or less
    // as an empty slot.
    int p1() const { return m_p1; }
    void setP1(int p1) { m_p1 = p1; }
    int p2() const { return m_p2; }
    void setP2(int p2) { m_p2 = p2; }
    int p3() const { return m_p3; }
    void setP3(int p3) { m_p3 = p3; }
    int lampSize() const { return m_lampSize; }
    void setLampSize(int lampSize) { m_lampSize = lampSize; }
    QList<LampItem> lamps() const { return m_lamps; }
    void setLamps(const QList<LampItem> &lamps) { m_lamps = lamps; }
    int current() const { return m_current; }
    void setCurrent(int current) { m_current = current; }
    QList<Profile> profiles() const { return m_profiles; }
    void setProfiles(const QList<Profile> &profiles) { m_profiles = profiles; }

    bool operator==(const Project &o) const
    {
        return m_device == o.m_device && m_name == o.m_name && m_path == o.m_path && m_p1 == o.m_p1
            && m_p2 == o.m_p2 && m_p3 == o.m_p3 && m_lampSize == o.m_lampSize && m_lamps == o.m_lamps
            && m_current == o.m_current && m_profiles == o.m_profiles;
    }
    bool operator!=(const Project &o) const { return !(*this == o); }

private:
    QString m_device;
    QString m_name;
    QString m_path;
    int m_p1 = 0;
    int m_p2 = 0;
    int m_p3 = 0;
    int m_lampSize = 0;
    QList<LampItem> m_lamps;
    // Holds a profile index, not a position in m_profiles. It starts at 1, the index newProject
    // gives the first profile.
    int m_current = 1;
    QList<Profile> m_profiles;
};
