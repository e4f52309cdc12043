#pragma once

#include <QRect>
#include <QString>

// One key (or one light-strip position) of a model's picture, in picture pixels.
class LayoutKey
{
public:
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // What the key cap prints ("Esc", "1 !"), from the device file; empty when it names none.
    QString legend() const { return m_legend; }
    void setLegend(const QString &legend) { m_legend = legend; }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    int x() const { return m_x; }
    void setX(int x) { m_x = x; }
    int y() const { return m_y; }
    void setY(int y) { m_y = y; }
    int width() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    int height() const { return m_height; }
    void setHeight(int height) { m_height = height; }
    QRect rect() const { return QRect(m_x, m_y, m_width, m_height); }

    bool operator==(const LayoutKey &o) const
    {
        return m_name == o.m_name && m_legend == o.m_legend && m_index == o.m_index && m_x == o.m_x && m_y == o.m_y
            && m_width == o.m_width && m_height == o.m_height;
    }
    bool operator!=(const LayoutKey &o) const { return !(*this == o); }

private:
    QString m_name;
    QString m_legend;
    int m_index = 0;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
};
