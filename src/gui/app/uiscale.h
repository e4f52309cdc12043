#pragma once

#include <QMargins>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

// The window is designed at 1280x710; every page places its widgets from design values times a
// scale that follows the window's client size. Text follows the scale too, but never drops below
// the desktop's own default font, so the program stays readable however small the window is.
namespace UiScale {

constexpr int DesignWidth = 1280;
constexpr int DesignHeight = 710;

// The size a new window opens at: the design when the screen's available area holds it with its
// frame, otherwise the largest client size that fits.
QSize openingSize(const QSize &available, const QMargins &frame = QMargins());

// The scale of a client area: the largest at which the whole design still fits in it.
double scaleFor(const QSize &client);

// A design rectangle at a scale. Edges are rounded, not sizes, so that rectangles that touch in
// the design still touch and never overlap.
QRect scaled(const QRect &design, double scale);

// The pixel size of the desktop's default font (QApplication::font()).
int desktopFontPixels();

// A design font pixel size at a scale, never smaller than the desktop's default font.
int fontPixels(int designPixels, double scale);

// The icon at path drawn at logical size side x side for a screen of device pixel ratio ratio.
// Images built from an SVG drawing are drawn again from that drawing (":/image/name.svg" beside
// ":/image/name.png"), so they stay sharp at any ratio; others are scaled.
QPixmap icon(const QString &path, const QSize &size, qreal ratio);

} // namespace UiScale
