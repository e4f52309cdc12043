/*
 * Snapshots each recorded widget's geometry and pixel font size, then lays them out again
 * multiplied by a scale. record must run on the unscaled form, since apply always scales the
 * recorded values, not the current ones.
 */
#include "designlayout.h"

#include "app/uiscale.h"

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
        // A point-sized font reports pixelSize -1, so fontPixels stays non-positive and apply
        // leaves that font alone.
        design.fontPixels = widget->font().pixelSize();
        m_designs << design;
    }
}

void DesignLayout::apply(double scale) const
{
    for (const Design &design : m_designs) {
        // A QPointer turns null once its widget is destroyed, so deleted widgets are skipped.
        if (!design.widget)
            continue;
        design.widget->setGeometry(UiScale::scaled(design.geometry, scale));
        if (design.fontPixels > 0) {
            QFont font = design.widget->font();
            font.setPixelSize(UiScale::fontPixels(design.fontPixels, scale));
            design.widget->setFont(font);
        }
    }
}
