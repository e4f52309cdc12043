/*
 * Holds the lighting of one area as plain values: state, mode, direction and width as integers,
 * two colours, a centre point, the gradient stops and the per-key colours. Equality compares every
 * field, including both lists element by element and in order, so the same stops in another order
 * make two settings unequal.
 */
#pragma once

#include "lightitem.h"
#include "ribitem.h"

#include <QColor>
#include <QList>
#include <QPoint>

// The lighting of one area in one preset: indices 0..4 are the key area of presets 1..5,
// 5..9 the light strip of the same presets.
class LightSetting
{
public:
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    int state() const { return m_state; }
    void setState(int state) { m_state = state; }
    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    int direction() const { return m_direction; }
    void setDirection(int direction) { m_direction = direction; }
    int width() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    QColor rgb1() const { return m_rgb1; }
    void setRgb1(const QColor &rgb) { m_rgb1 = rgb; }
    QColor rgb2() const { return m_rgb2; }
    void setRgb2(const QColor &rgb) { m_rgb2 = rgb; }
    QPoint center() const { return m_center; }
    void setCenter(const QPoint &center) { m_center = center; }
    // Returns a copy of the stops, so a change to the returned list reaches the setting only
    // through setRibbon.
    QList<RibItem> ribbon() const { return m_ribbon; }
    void setRibbon(const QList<RibItem> &ribbon) { m_ribbon = ribbon; }
    QList<LightItem> keys() const { return m_keys; }
    void setKeys(const QList<LightItem> &keys) { m_keys = keys; }

    bool operator==(const LightSetting &o) const
    {
        return m_index == o.m_index && m_state == o.m_state && m_mode == o.m_mode
            && m_direction == o.m_direction && m_width == o.m_width && m_rgb1 == o.m_rgb1
            && m_rgb2 == o.m_rgb2 && m_center == o.m_center && m_ribbon == o.m_ribbon && m_keys == o.m_keys;
    }
    bool operator!=(const LightSetting &o) const { return !(*this == o); }

private:
    int m_index = 0;
    int m_state = 0;
    int m_mode = 0;
    int m_direction = 0;
    int m_width = 0;
    QColor m_rgb1;
    QColor m_rgb2;
    // Starts at (0,0); newProfile sets it to the middle of the model's picture, and newProject
    // sets it back to (0,0) for the first profile.
    QPoint m_center;
    QList<RibItem> m_ribbon;
    QList<LightItem> m_keys;
};
