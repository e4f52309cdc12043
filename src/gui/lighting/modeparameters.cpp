/*
 * Drives the parameter widgets of the lighting form for the mode being edited, through ui, which
 * it does not own. showDirections records in m_shownDirections which direction buttons the mode
 * offers. layoutDirections places those buttons left to right on the row of hxMode1 and puts the
 * centre button after them, and setScale reruns that layout. The show methods load values from a
 * LightSetting and the hide methods clear groups of controls. showWidth sets the slider with its
 * signals blocked, so loading a preset is not reported back to the editor as a change.
 */
#include "modeparameters.h"

#include "ui_lightingcontrol.h"

#include <QSignalBlocker>

using LightingRules::DirectionButton;
using LightingRules::ModeControls;

namespace {

// %1 to %3 are the colour's red, green and blue, and %4 is the indicator side. The indicator is
// painted the same colour, so the whole face shows the one colour.
const QString BreathStyle = QStringLiteral(
    "QCheckBox{background-color: rgb(%1,%2,%3);border:1px solid rgb(120,120,120);}"
    "QCheckBox::indicator{width: %4px;height: %4px;background-color: rgb(%1,%2,%3);border:0px;}"
    "QCheckBox:checked{background-color: rgb(%1,%2,%3);border:1px solid rgb(200,200,200);}");

// A checked direction button gets a green border and a green tint, and hovering gives the green
// border only.
const QString DirectionStyle = QStringLiteral(
    "QPushButton{border:1px solid rgb(205,205,205);border-radius:4px;background:transparent;}"
    "QPushButton:hover{border:1px solid rgb(105,170,23);}"
    "QPushButton:checked{border:1px solid rgb(105,170,23);background-color:rgba(105,170,23,60);}");

// The horizontal step between direction buttons in design pixels: a 36-wide button and a 4-pixel
// gap.
constexpr int DirectionStep = 40;

} // namespace

ModeParameters::ModeParameters(Ui::LightingControl *form) : ui(form)
{
    // Every direction button gets the same style once, for the life of the form.
    for (int b = 0; b < LightingRules::DirectionButtonCount; ++b)
        directionButton(DirectionButton(b))->setStyleSheet(DirectionStyle);
}

void ModeParameters::setScale(double scale)
{
    m_scale = scale;
    layoutDirections();
}

// Maps the enum to the form's button. A value outside the listed cases falls back to diUp1.
QAbstractButton *ModeParameters::directionButton(DirectionButton button) const
{
    switch (button) {
    case LightingRules::DiUp1: return ui->diUp1;
    case LightingRules::DiDown1: return ui->diDown1;
    case LightingRules::DiLeft1: return ui->diLeft1;
    case LightingRules::DiRight1: return ui->diRight1;
    case LightingRules::DiKuo1: return ui->diKuo1;
    case LightingRules::DiJu1: return ui->diJu1;
    case LightingRules::DiShun1: return ui->diShun1;
    case LightingRules::DiNi1: return ui->diNi1;
    case LightingRules::DiShun2: return ui->diShun2;
    case LightingRules::DiNi2: return ui->diNi2;
    }
    return ui->diUp1;
}

// Every button is unchecked first, but buttons the mode does not offer are not hidden here. If no
// choice has the code of direction, no button ends up checked.
void ModeParameters::showDirections(const ModeControls &controls, int direction)
{
    for (int b = 0; b < LightingRules::DirectionButtonCount; ++b)
        directionButton(DirectionButton(b))->setChecked(false);
    m_shownDirections.clear();
    for (const LightingRules::DirectionChoice &choice : controls.directions) {
        m_shownDirections << choice.button;
        QAbstractButton *button = directionButton(choice.button);
        button->show();
        button->setChecked(choice.code == direction);
    }
    layoutDirections();
}

void ModeParameters::checkDirection(DirectionButton button)
{
    // Exactly one button is left checked, whether or not it is shown.
    for (int b = 0; b < LightingRules::DirectionButtonCount; ++b)
        directionButton(DirectionButton(b))->setChecked(b == button);
}

void ModeParameters::hideDirections(DirectionButton first, DirectionButton last)
{
    // Both ends are included and the range goes by enum value.
    for (int b = first; b <= last; ++b)
        directionButton(DirectionButton(b))->hide();
}

void ModeParameters::layoutDirections()
{
    // For example, at scale 1.5 three shown buttons are 54x42 at x = 0, 60 and 120. x ends at 180,
    // so the centre button goes to 180 + 12 = 192.
    int x = 0;
    const int y = ui->hxMode1->y();
    for (DirectionButton b : qAsConst(m_shownDirections)) {
        QAbstractButton *button = directionButton(b);
        // A hidden button in the list leaves no gap.
        if (button->isHidden())
            continue;
        button->setGeometry(x, y, qRound(36 * m_scale), qRound(28 * m_scale));
        x += qRound(DirectionStep * m_scale);
    }
    ui->btnCenter->move(x + qRound(8 * m_scale), y);
}

void ModeParameters::showWidth(int width)
{
    // The blocker keeps valueChanged from reaching the editor's slider slot while a stored width
    // is shown.
    const QSignalBlocker blocker(ui->widthSlider);
    ui->widthSlider->setValue(width);
    ui->widthSlider->show();
    ui->labWidth->show();
}

void ModeParameters::showBreath(const LightSetting &setting)
{
    setGradientVisible(false);
    ui->hxMode1->show();
    ui->hxMode2->show();
    // Direction 1 selects the second breathing button and shows both colour buttons. Any other
    // value selects the first and hides them. The first colour button always starts checked.
    const bool alternation = setting.direction() == 1;
    ui->hxMode2->setChecked(alternation);
    ui->hxMode1->setChecked(!alternation);
    ui->hxColor1->setVisible(alternation);
    ui->hxColor2->setVisible(alternation);
    ui->hxColor1->setChecked(true);
    ui->hxColor2->setChecked(false);
    paintBreathButton(ui->hxColor1, setting.rgb1());
    paintBreathButton(ui->hxColor2, setting.rgb2());
}

void ModeParameters::paintBreathButton(QAbstractButton *button, const QColor &color)
{
    // The indicator side is 18 design pixels, for example qRound(27) = 27 at scale 1.5.
    const int indicator = qRound(18 * m_scale);
    button->setStyleSheet(BreathStyle.arg(color.red()).arg(color.green()).arg(color.blue()).arg(indicator));
}

void ModeParameters::showGradient(const LightSetting &setting)
{
    ui->palette->setColor(setting.rgb1());
    // The gradient bar gets the first colour as its default as well as the setting's ribbon list.
    ui->ribWidget->setDefaultColor(setting.rgb1());
    ui->ribWidget->setList(setting.ribbon());
}

QList<QWidget *> ModeParameters::gradientControls() const
{
    return {ui->ribWidget, ui->ribbon1, ui->ribbon2, ui->ribbon3};
}

void ModeParameters::setGradientVisible(bool visible)
{
    for (QWidget *control : gradientControls())
        control->setVisible(visible);
}

void ModeParameters::hideModeControls()
{
    // This covers the whole DirectionButton range, from 0 to DirectionButtonCount - 1.
    hideDirections(LightingRules::DirectionButton(0),
        LightingRules::DirectionButton(LightingRules::DirectionButtonCount - 1));
    for (QWidget *control : {static_cast<QWidget *>(ui->widthSlider), static_cast<QWidget *>(ui->labWidth),
             static_cast<QWidget *>(ui->hxMode1), static_cast<QWidget *>(ui->hxMode2),
             static_cast<QWidget *>(ui->hxColor1), static_cast<QWidget *>(ui->hxColor2)})
        control->hide();
}

void ModeParameters::hideAll()
{
    hideModeControls();
    ui->btnCenter->hide();
    // The gradient bar and its presets stay visible after hideAll.
    setGradientVisible(true);
}

void ModeParameters::hideForCentrePick()
{
    ui->boxLight1->hide();
    hideModeControls();
    ui->palette->hide();
    setGradientVisible(false);
    // With every direction button hidden, the centre button moves to the left edge of the
    // direction row.
    ui->btnCenter->move(0, ui->hxMode1->y());
}
