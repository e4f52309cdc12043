#pragma once

#include <QColor>

// The colour of one key (or one light-strip position) in a custom lighting.
class LightItem
{
public:
    LightItem() = default;
    LightItem(int keyIndex, const QColor &rgb) : m_keyIndex(keyIndex), m_rgb(rgb) { }

    int keyIndex() const { return m_keyIndex; }
    void setKeyIndex(int keyIndex) { m_keyIndex = keyIndex; }
    QColor rgb() const { return m_rgb; }
    void setRgb(const QColor &rgb) { m_rgb = rgb; }

    bool operator==(const LightItem &o) const { return m_keyIndex == o.m_keyIndex && m_rgb == o.m_rgb; }
    bool operator!=(const LightItem &o) const { return !(*this == o); }

private:
    int m_keyIndex = 0;
    QColor m_rgb;
};
