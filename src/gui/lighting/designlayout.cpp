#include "designlayout.h"

#include <QtMath>

void DesignLayout::record(QWidget *root)
{
    m_designs.clear();
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // Widgets inside a composite (a spin box's line edit) follow their owner.
        if (widget->parentWidget() != root
            && !widget->parentWidget()->objectName().startsWith(QLatin1String("panel")))
            continue;
        Design design;
        design.widget = widget;
        design.geometry = widget->geometry();
        design.fontPixels = widget->font().pixelSize();
        m_designs << design;
    }
}

void DesignLayout::apply(double scale) const
{
    for (const Design &design : m_designs) {
        if (!design.widget)
            continue;
        const QRect &g = design.geometry;
        design.widget->setGeometry(qRound(g.x() * scale), qRound(g.y() * scale), qRound(g.width() * scale),
            qRound(g.height() * scale));
        if (design.fontPixels > 0) {
            QFont font = design.widget->font();
            font.setPixelSize(qMax(1, qRound(design.fontPixels * scale)));
            design.widget->setFont(font);
        }
    }
}
