#pragma once

#include "lightsimulation.h"
#include "model/matching.h"

#include <QImage>

class QPainter;

// Draws a lit keyboard: every key and light-strip position of the model filled with the colour
// one frame of a LightSimulation gives it. Used for the animated picture of the lighting page
// and for still images written without a window.
namespace LightPicture {

// Paints the lights of frame into the picture's coordinates times scale. opacity (0..255)
// lets the caps underneath show through when the lights lie over the key picture.
void paintLights(QPainter &painter, const Matching &matching, const LightFrame &frame, double scale, int opacity = 255);

// A whole picture: the keyboard's case and the lit keys and strip, at scale.
QImage render(const Matching &matching, const LightFrame &frame, double scale = 1.0);

} // namespace LightPicture
