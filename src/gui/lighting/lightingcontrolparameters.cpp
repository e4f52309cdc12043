// The parameters of the preset being edited: direction, width and the centre of the centred
// modes, which is picked on the keyboard picture.
#include "lightingcontrol.h"
#include "ribbonwindow.h"
#include "ui_lightingcontrol.h"

using LightingRules::DirectionButton;

// A negative code from LightingRules ends the click after the check mark has already moved to the
// clicked button; the stored direction, the centre button, the layout and the overlay then stay as
// they were.
void LightingControl::directionClicked(DirectionButton button)
{
    LightSetting &setting = edited();
    const int code = LightingRules::directionCode(m_area, setting.mode(), button);
    m_parameters->checkDirection(button);
    if (code < 0)
        return;
    setting.setDirection(code);
    // The centre button is shown only in the key-area editor, and only when LightingRules gives
    // the mode and the new direction a centre. layoutDirections then places it after the shown
    // direction buttons.
    ui->btnCenter->setVisible(
        m_area == Area::KeyArea && LightingRules::centerShown(Area::KeyArea, setting.mode(), code));
    m_parameters->layoutDirections();
    redrawOverlay();
}

// Each direction slot only hands its LightingRules button to directionClicked.
void LightingControl::on_diUp1_clicked()
{
    directionClicked(LightingRules::DiUp1);
}

void LightingControl::on_diDown1_clicked()
{
    directionClicked(LightingRules::DiDown1);
}

void LightingControl::on_diLeft1_clicked()
{
    directionClicked(LightingRules::DiLeft1);
}

void LightingControl::on_diRight1_clicked()
{
    directionClicked(LightingRules::DiRight1);
}

void LightingControl::on_diKuo1_clicked()
{
    directionClicked(LightingRules::DiKuo1);
}

void LightingControl::on_diJu1_clicked()
{
    directionClicked(LightingRules::DiJu1);
}

void LightingControl::on_diShun1_clicked()
{
    directionClicked(LightingRules::DiShun1);
}

void LightingControl::on_diNi1_clicked()
{
    directionClicked(LightingRules::DiNi1);
}

void LightingControl::on_diShun2_clicked()
{
    directionClicked(LightingRules::DiShun2);
}

void LightingControl::on_diNi2_clicked()
{
    directionClicked(LightingRules::DiNi2);
}

// The slider value goes through clampedWidth before it is stored, and the overlay is redrawn to
// show the new width.
void LightingControl::on_widthSlider_valueChanged(int value)
{
    edited().setWidth(LightingRules::clampedWidth(value));
    redrawOverlay();
}

void LightingControl::on_btnCenter_toggled(bool checked)
{
    // While the button is checked it reads as the OK button that ends the pick.
    ui->btnCenter->setText(
        checked ? text("ok", QStringLiteral("确定")) : text("setCenter", QStringLiteral("设置中心点")));
    // With an overlay, picking turns on its pick mode and gives it a 16x16 cursor whose hotspot is
    // its middle (8,8). The overlay is then raised above the picture and the stack is restored.
    if (m_overlay) {
        if (checked) {
            const QPixmap cursor = QPixmap(QStringLiteral(":/image/cursor.png"))
                                       .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_overlay->setCursor(QCursor(cursor, 8, 8));
        } else {
            m_overlay->unsetCursor();
        }
        m_overlay->setPickMode(checked);
        m_overlay->raise();
        stackPicture();
    }
    // Light up, light down, Apply and Cancel are disabled for the whole pick. Preview also stays
    // disabled afterwards while a preview is still running.
    for (QWidget *other : {static_cast<QWidget *>(ui->btnLightUp), static_cast<QWidget *>(ui->btnLightDown),
             static_cast<QWidget *>(ui->btnApply), static_cast<QWidget *>(ui->btnCancel)})
        other->setEnabled(!checked);
    ui->btnPreview->setEnabled(!checked && !previewRunning());
    // Leaving the pick in the key-area editor shows the colour box and palette again and reapplies
    // the key mode. m_keepGradient is set just before applyKeyMode so that call sees it.
    if (checked) {
        m_parameters->hideForCentrePick();
    } else if (m_editing && m_area == Area::KeyArea) {
        ui->boxLight1->show();
        ui->palette->show();
        m_keepGradient = true;
        applyKeyMode(m_key.mode());
    }
}
