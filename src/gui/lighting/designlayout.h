#pragma once

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>

// Keeps the design geometry and font size of a form's widgets so that the form can be laid out
// again at any display scale: every position, size and pixel font size is the design value
// times the scale, and no font goes below the desktop's default.
class DesignLayout
{
public:
    // Records the current geometry of every descendant widget of root (the form's design).
    void record(QWidget *root);
    void apply(double scale) const;

private:
    struct Design
    {
        QPointer<QWidget> widget;
        QRect geometry;
        int fontPixels = 0;
    };
    QList<Design> m_designs;
};
