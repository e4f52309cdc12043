#pragma once

#include "model/ribitem.h"

#include <QColor>
#include <QList>
#include <QString>

// The rules every gradient of a lighting setting keeps, whichever widget edits it: stops sorted
// by position, positions on a 0..256 bar, at most 20 stops, and the rainbow standing in for a
// gradient that has none. Also the six-digit hexadecimal form of a colour.
namespace GradientRules {

constexpr int MaxStops = 20;
constexpr int MaxPosition = 256;

// (255,0,0) at 0, (255,255,0) at 43, … (255,0,255) at 215.
QList<RibItem> rainbow();
// The gradient itself, or the rainbow when it is empty.
QList<RibItem> orRainbow(const QList<RibItem> &stops);

int clampedPosition(int x);
// Neighbours in the wrong order are exchanged until none are; equal positions keep their order.
void sort(QList<RibItem> &stops);
// Adds a stop at x (clamped) with y 0 and sorts. False, changing nothing, once the gradient
// holds MaxStops. `added` receives the new stop's position in the sorted list.
bool addStop(QList<RibItem> &stops, int x, const QColor &color, int *added = nullptr);
// Moves stop `id` to x (clamped) and sorts; returns the stop's new position in the list.
int moveStop(QList<RibItem> &stops, int id, int x);
// Removes stop `id`; false when there is no such stop.
bool removeStop(QList<RibItem> &stops, int id);

// "00FF00" → (0, 255, 0). Exactly six hexadecimal digits; anything else is refused.
bool parseHexColour(const QString &text, QColor *color);
// Upper-case six digits.
QString hexText(const QColor &color);

} // namespace GradientRules
