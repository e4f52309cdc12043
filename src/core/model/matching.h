#pragma once

#include "layoutkey.h"

#include <QList>
#include <QString>

// One supported keyboard model as its device description file describes it. The light strip's
// LED positions are not keys: they come from the file's "strip" elements and are kept apart in
// stripLeds, in strip order, with their index counting from 0 along the strip.
class Matching
{
public:
    QString device() const { return m_device; }
    void setDevice(const QString &device) { m_device = device; }
    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    int keyLight() const { return m_keyLight; }
    void setKeyLight(int keyLight) { m_keyLight = keyLight; }
    int stripLight() const { return m_stripLight; }
    void setStripLight(int stripLight) { m_stripLight = stripLight; }
    int lamp() const { return m_lamp; }
    void setLamp(int lamp) { m_lamp = lamp; }
    int width() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    int height() const { return m_height; }
    void setHeight(int height) { m_height = height; }
    QList<LayoutKey> keys() const { return m_keys; }
    void setKeys(const QList<LayoutKey> &keys) { m_keys = keys; }
    QList<LayoutKey> stripLeds() const { return m_stripLeds; }
    void setStripLeds(const QList<LayoutKey> &leds) { m_stripLeds = leds; }

    bool operator==(const Matching &o) const
    {
        return m_device == o.m_device && m_path == o.m_path && m_keyLight == o.m_keyLight
            && m_stripLight == o.m_stripLight && m_lamp == o.m_lamp && m_width == o.m_width
            && m_height == o.m_height && m_keys == o.m_keys && m_stripLeds == o.m_stripLeds;
    }
    bool operator!=(const Matching &o) const { return !(*this == o); }

private:
    QString m_device;
    QString m_path;
    int m_keyLight = 0;
    int m_stripLight = 0;
    int m_lamp = 0;
    int m_width = 0;
    int m_height = 0;
    QList<LayoutKey> m_keys;
    QList<LayoutKey> m_stripLeds;
};
