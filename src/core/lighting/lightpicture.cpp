/*
 * Paints each key and light-strip position of the model as a rounded rectangle in the colour its
 * sample shows, and builds whole still images from that. paintLights only sets a pen and brushes
 * between save and restore, so a caller can paint the lights over a picture of its own; render
 * first paints a dark rounded case and then calls paintLights at full opacity.
 */
#include "lightpicture.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace LightPicture {

namespace {

QRectF scaledRect(const LayoutKey &key, double scale)
{
    return QRectF(key.x() * scale, key.y() * scale, key.width() * scale, key.height() * scale);
}

void paintSet(QPainter &painter, const QList<LayoutKey> &positions, const QVector<LightSample> &samples,
    double scale, int opacity, double radius)
{
    // Positions and samples are paired by index; entries beyond the shorter list are not painted.
    const int count = std::min(positions.size(), samples.size());
    for (int i = 0; i < count; ++i) {
        QColor color = samples.at(i).shown();
        color.setAlpha(opacity);
        painter.setBrush(color);
        painter.drawRoundedRect(scaledRect(positions.at(i), scale), radius, radius);
    }
}

} // namespace

void paintLights(QPainter &painter, const Matching &matching, const LightFrame &frame, double scale, int opacity)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    paintSet(painter, matching.keys(), frame.keys, scale, opacity, 4 * scale);
    paintSet(painter, matching.stripLeds(), frame.strip, scale, opacity, 3 * scale);
    painter.restore();
}

QImage render(const Matching &matching, const LightFrame &frame, double scale)
{
    // At least 1×1 pixels, so a model of zero size still gives a usable image.
    const QSize size(std::max(1, qRound(matching.width() * scale)), std::max(1, qRound(matching.height() * scale)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    // Inset by half a pixel so the one-pixel outline drawn next lies wholly inside the image.
    body.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5), 10 * scale, 10 * scale);
    painter.fillPath(body, QColor(38, 40, 44));
    painter.setPen(QPen(QColor(20, 21, 23), 1));
    painter.drawPath(body);
    paintLights(painter, matching, frame, scale);
    painter.end();
    return image;
}

} // namespace LightPicture
