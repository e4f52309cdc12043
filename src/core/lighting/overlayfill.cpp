/*
 * Builds the brush that lays a key-area setting's ribbon stops over the keyboard picture. Radar
 * gives a conical gradient around the setting's centre; wave gives, by direction, a horizontal
 * linear gradient (0, 1), a radial one around the centre (2, 3) or a vertical linear one (4, 5).
 * Stop positions run 0..256 and are mapped onto the gradient's 0..1, with every colour given alpha
 * Alpha.
 */
#include "overlayfill.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace OverlayFill {

namespace {

// Compared with the stored mode number directly.
constexpr int Radar = 0;
constexpr int Wave = 1;

QColor translucent(QColor color)
{
    color.setAlpha(Alpha);
    return color;
}

// Stops at x/256, or at (256 - x)/256 when reversed; the first stop's colour also closes the
// range at both ends so that a gradient that starts late does not leave the rest undefined.
void setStops(QGradient &gradient, const QList<RibItem> &stops, bool reversed, bool withEnds)
{
    if (withEnds) {
        // Only called with a non-empty list, which brush checks first.
        gradient.setColorAt(0, translucent(stops.first().rgb()));
        gradient.setColorAt(1, translucent(stops.first().rgb()));
    }
    for (const RibItem &stop : stops) {
        const double x = qBound(0, stop.point().x(), 256);
        gradient.setColorAt(reversed ? (256 - x) / 256.0 : x / 256.0, translucent(stop.rgb()));
    }
}

// Spread and gather repeat the gradient twice between the centre and the far corner.
void setRadialStops(QGradient &gradient, const QList<RibItem> &stops, bool reversed)
{
    for (const RibItem &stop : stops) {
        const double x = qBound(0, stop.point().x(), 256);
        // Each stop is placed twice, half a radius apart: x 128 lands at 0.25 and 0.75; reversed,
        // x 0 lands at 0.5 and 1.0.
        const double p = reversed ? (256 - x) / 512.0 : x / 512.0;
        gradient.setColorAt(p, translucent(stop.rgb()));
        gradient.setColorAt(qMin(1.0, p + 0.5), translucent(stop.rgb()));
    }
}

} // namespace

double widthFactor(int width)
{
    // Width 2 gives 1.4.
    return 1.0 + 0.2 * width;
}

QBrush brush(const LightSetting &keyArea, const Matching &matching, double scale)
{
    const QList<RibItem> stops = keyArea.ribbon();
    if (stops.isEmpty())
        return QBrush(Qt::NoBrush);
    const double factor = widthFactor(keyArea.width());
    const QPointF center = QPointF(keyArea.center()) * scale;
    const double width = matching.width();
    const double height = matching.height();
    if (keyArea.mode() == Radar) {
        // Radar has only two directions; any other code gives no brush. Direction 1 runs the stops
        // in reverse.
        if (keyArea.direction() != 0 && keyArea.direction() != 1)
            return QBrush(Qt::NoBrush);
        QConicalGradient gradient(center, 90);
        setStops(gradient, stops, keyArea.direction() == 1, true);
        return QBrush(gradient);
    }
    if (keyArea.mode() != Wave)
        return QBrush(Qt::NoBrush);
    switch (keyArea.direction()) {
    case 0:
    case 1: {
        // The gradient spans the picture's width times the width factor, so a wider setting
        // stretches the colours; direction 0 is the reversed one.
        QLinearGradient gradient(QPointF(0, 0), QPointF(width * factor * scale, 1));
        setStops(gradient, stops, keyArea.direction() == 0, false);
        return QBrush(gradient);
    }
    case 2:
    case 3: {
        // The radius is the picture's diagonal times the width factor, around the setting's
        // centre.
        const double radius = qSqrt(width * width + height * height) * factor * scale;
        QRadialGradient gradient(center, radius, center);
        setRadialStops(gradient, stops, keyArea.direction() == 2);
        return QBrush(gradient);
    }
    case 4:
    case 5: {
        QLinearGradient gradient(QPointF(0, 0), QPointF(1, height * factor * scale));
        setStops(gradient, stops, keyArea.direction() == 4, false);
        return QBrush(gradient);
    }
    default: break;
    }
    return QBrush(Qt::NoBrush);
}

} // namespace OverlayFill
