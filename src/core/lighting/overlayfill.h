#pragma once

#include "model/lightsetting.h"
#include "model/matching.h"

#include <QBrush>

// How the effect overlay fills the keyboard picture for the setting being edited: a conical
// gradient around the centre for radar, a linear or radial one for wave, nothing for the other
// modes. Colours are drawn translucent so the keys stay visible underneath.
namespace OverlayFill {

constexpr int Alpha = 150;

// 1.0 for width 0 up to 1.8 for width 4.
double widthFactor(int width);

// The brush for a key-area setting at the given display scale; Qt::NoBrush when the mode
// paints nothing or the gradient is empty.
QBrush brush(const LightSetting &keyArea, const Matching &matching, double scale);

} // namespace OverlayFill
