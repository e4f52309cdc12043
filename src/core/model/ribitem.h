#pragma once

#include <QColor>
#include <QPoint>

// One colour stop of a gradient; x of the point is the position along the gradient bar.
class RibItem
{
public:
    RibItem() = default;
    RibItem(const QColor &rgb, const QPoint &point) : m_rgb(rgb), m_point(point) { }

    QColor rgb() const { return m_rgb; }
    void setRgb(const QColor &rgb) { m_rgb = rgb; }
    QPoint point() const { return m_point; }
    void setPoint(const QPoint &point) { m_point = point; }

    bool operator==(const RibItem &o) const { return m_rgb == o.m_rgb && m_point == o.m_point; }
    bool operator!=(const RibItem &o) const { return !(*this == o); }

private:
    QColor m_rgb;
    QPoint m_point;
};
