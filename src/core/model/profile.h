#pragma once

#include "keyboard.h"
#include "lightsetting.h"

#include <QList>
#include <QMap>
#include <QString>

// One profile: four key layers and ten lighting settings (five presets, key area and strip).
// fn1/fn2 are derived from the default layer and never stored in a file.
class Profile
{
public:
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QMap<int, Keyboard> key1() const { return m_key1; }
    void setKey1(const QMap<int, Keyboard> &keys) { m_key1 = keys; }
    QMap<int, Keyboard> key2() const { return m_key2; }
    void setKey2(const QMap<int, Keyboard> &keys) { m_key2 = keys; }
    QMap<int, Keyboard> key3() const { return m_key3; }
    void setKey3(const QMap<int, Keyboard> &keys) { m_key3 = keys; }
    QMap<int, Keyboard> key4() const { return m_key4; }
    void setKey4(const QMap<int, Keyboard> &keys) { m_key4 = keys; }
    QList<LightSetting> lights() const { return m_lights; }
    void setLights(const QList<LightSetting> &lights) { m_lights = lights; }
    bool fn1() const { return m_fn1; }
    void setFn1(bool fn1) { m_fn1 = fn1; }
    bool fn2() const { return m_fn2; }
    void setFn2(bool fn2) { m_fn2 = fn2; }

    // Layers by number 1..4, for code that walks all of them.
    QMap<int, Keyboard> layer(int layer) const;
    void setLayer(int layer, const QMap<int, Keyboard> &keys);

    // Recomputes fn1/fn2 from the default layer.
    void updateFnFlags();

    bool operator==(const Profile &o) const
    {
        return m_index == o.m_index && m_name == o.m_name && m_key1 == o.m_key1 && m_key2 == o.m_key2
            && m_key3 == o.m_key3 && m_key4 == o.m_key4 && m_lights == o.m_lights && m_fn1 == o.m_fn1
            && m_fn2 == o.m_fn2;
    }
    bool operator!=(const Profile &o) const { return !(*this == o); }

private:
    int m_index = 0;
    QString m_name;
    QMap<int, Keyboard> m_key1;
    QMap<int, Keyboard> m_key2;
    QMap<int, Keyboard> m_key3;
    QMap<int, Keyboard> m_key4;
    QList<LightSetting> m_lights;
    bool m_fn1 = false;
    bool m_fn2 = false;
};
