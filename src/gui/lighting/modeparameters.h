#pragma once

#include "lighting/lightingrules.h"
#include "model/lightsetting.h"

#include <QList>

class QAbstractButton;
class QWidget;

namespace Ui {
class LightingControl;
}

// The parameter controls of the lighting mode editor: the direction buttons a mode offers, the
// width slider, the two breathing buttons with their colours and the gradient bar with its
// presets. It shows what a mode's controls call for; which mode offers what is LightingRules',
// and the settings being edited stay with the lighting editor.
class ModeParameters
{
public:
    // The controls are the form's; they stay where the form put them.
    explicit ModeParameters(Ui::LightingControl *ui);

    void setScale(double scale);

    QAbstractButton *directionButton(LightingRules::DirectionButton button) const;
    // Shows the mode's direction buttons, the one of direction checked, side by side.
    void showDirections(const LightingRules::ModeControls &controls, int direction);
    // Checks the one button.
    void checkDirection(LightingRules::DirectionButton button);
    void hideDirections(LightingRules::DirectionButton first, LightingRules::DirectionButton last);
    // The shown buttons sit side by side, the centre button after them.
    void layoutDirections();

    void showWidth(int width);
    void showBreath(const LightSetting &setting);
    void showGradient(const LightSetting &setting);
    void setGradientVisible(bool visible);
    // Every parameter control hidden except the gradient bar and its presets.
    void hideAll();
    // While the centre is picked on the keyboard picture only the centre button stays.
    void hideForCentrePick();

    // A breathing button shows its colour as its face.
    void paintBreathButton(QAbstractButton *button, const QColor &color);

private:
    QList<QWidget *> gradientControls() const;
    // The direction buttons, the width slider and the breathing buttons: what only some modes show.
    void hideModeControls();

    Ui::LightingControl *ui;
    double m_scale = 1.0;
    // The direction buttons of the shown mode, in the order they are laid out.
    QList<LightingRules::DirectionButton> m_shownDirections;
};
