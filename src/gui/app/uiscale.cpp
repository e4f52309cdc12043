/*
 * Turns the 1280x710 design into pixels for the current window: a scale from the client size,
 * rectangles and font pixel sizes at that scale, and icon pixmaps rendered for a screen's device
 * pixel ratio. openingSize and scaleFor work from sizes alone; scaled and fontPixels take whatever
 * scale a caller got from scaleFor. icon prefers an SVG drawing, found inside the file or beside
 * it, and falls back to scaling the bitmap.
 */
#include "uiscale.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

namespace UiScale {

QSize openingSize(const QSize &available, const QMargins &frame)
{
    // Client room left after the frame: a 1366x768 area with frame 8, 31, 8, 8 gives 1350x729,
    // which the bounds clamp to 1280x710; the lower bound 1 keeps the size valid when the frame is
    // larger than the area.
    const int width = available.width() - frame.left() - frame.right();
    const int height = available.height() - frame.top() - frame.bottom();
    return QSize(qBound(1, width, DesignWidth), qBound(1, height, DesignHeight));
}

double scaleFor(const QSize &client)
{
    // A zero or negative client size would give a scale of zero or less, so 1.0 is used instead.
    if (client.width() <= 0 || client.height() <= 0)
        return 1.0;
    // The tighter axis wins: a 1920x800 client gives min(1.5, 1.127) = 1.127, so the design fills
    // the height with room left at the sides.
    return qMin(double(client.width()) / DesignWidth, double(client.height()) / DesignHeight);
}

QRect scaled(const QRect &design, double scale)
{
    // At scale 1.5, design rectangles spanning x 0 to 101 and 101 to 200 get left edges 0 and 152
    // (151.5 rounds up) and widths 152 and 148, so they still meet.
    const int left = qRound(design.x() * scale);
    const int top = qRound(design.y() * scale);
    return QRect(left, top, qRound((design.x() + design.width()) * scale) - left,
        qRound((design.y() + design.height()) * scale) - top);
}

int desktopFontPixels()
{
    return QFontInfo(QApplication::font()).pixelSize();
}

int fontPixels(int designPixels, double scale)
{
    // At scale 0.5 a 14 px design font would be 7 px, but with a 12 px desktop font 12 is
    // returned; the inner qMax keeps at least 1 px when rounding gives 0.
    return qMax(qMax(1, qRound(designPixels * scale)), desktopFontPixels());
}

QPixmap icon(const QString &path, const QSize &size, qreal ratio)
{
    // Logical size in device pixels: 16x16 at ratio 1.25 becomes 20x20, and never less than 1 on
    // either side.
    const QSize device(qMax(1, qRound(size.width() * ratio)), qMax(1, qRound(size.height() * ratio)));
    QByteArray drawing;
    QFile file(path);
    // Some images keep a bitmap's name over a drawing; the content decides.
    if (file.open(QIODevice::ReadOnly)) {
        // Only the first 512 bytes are searched for an svg tag; when it is found the rest of the
        // file is appended so the renderer gets the whole drawing.
        const QByteArray head = file.read(512);
        if (head.contains("<svg"))
            drawing = head + file.readAll();
    }
    if (drawing.isEmpty()) {
        const QFileInfo info(path);
        // completeBaseName drops only the last suffix, so the drawing looked for is the same name
        // with .svg in the same folder.
        QFile source(info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1String(".svg"));
        if (source.open(QIODevice::ReadOnly))
            drawing = source.readAll();
    }
    QImage image;
    QSvgRenderer renderer;
    // The renderer fills the whole transparent image, so the drawing is stretched to the device
    // size whatever its own aspect.
    if (!drawing.isEmpty() && renderer.load(drawing)) {
        image = QImage(device, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
    } else {
        image = QImage(path).scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // With the ratio set, the pixmap paints at its logical size rather than its device size.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace UiScale
