// The colours of the preset being edited: gradient presets, the colour picker, the two breath
// colours and the per-key colours of the custom modes.
#include "keyedit/deviceview.h"
#include "lighting/gradientrules.h"
#include "lightingcontrol.h"
#include "ribbon.h"
#include "ribbonwidget.h"
#include "ui_lightingcontrol.h"

// Breath: the variant is stored in direction (0 random, 1 alternation); the colour buttons only
// choose which of the two colours the palette edits.
void LightingControl::on_hxMode1_clicked()
{
    edited().setDirection(0);
    ui->hxColor1->hide();
    ui->hxColor2->hide();
    showPlayedPreset();
}

void LightingControl::on_hxMode2_clicked()
{
    edited().setDirection(1);
    ui->hxColor1->show();
    ui->hxColor2->show();
    showPlayedPreset();
}

void LightingControl::on_hxColor1_clicked()
{
    ui->hxColor1->setChecked(true);
    ui->hxColor2->setChecked(false);
    ui->palette->setColor(edited().rgb1());
}

void LightingControl::on_hxColor2_clicked()
{
    ui->hxColor2->setChecked(true);
    ui->hxColor1->setChecked(false);
    ui->palette->setColor(edited().rgb2());
}

void LightingControl::on_ribWidget_listChanged(QList<RibItem> list)
{
    edited().setRibbon(list);
    redrawOverlay();
}

void LightingControl::presetClicked(int preset)
{
    const Ribbon *bars[] = {ui->ribbon1, ui->ribbon2, ui->ribbon3};
    const QList<RibItem> list = GradientRules::orRainbow(bars[preset]->list());
    ui->ribWidget->setList(list);
    edited().setRibbon(list);
    redrawOverlay();
}

void LightingControl::on_ribbon1_clicked()
{
    presetClicked(0);
}

void LightingControl::on_ribbon2_clicked()
{
    presetClicked(1);
}

void LightingControl::on_ribbon3_clicked()
{
    presetClicked(2);
}

void LightingControl::on_palette_colorValue(QColor color)
{
    if (m_custom) {
        if (m_deviceView)
            m_deviceView->setBrushColor(color);
        return;
    }
    LightSetting &setting = edited();
    if (!ui->ribWidget->isHidden()) {
        ui->ribWidget->setDefaultColor(color);
        if (ui->ribWidget->selectedId() >= 0) {
            setting.setRgb1(color);
            ui->ribWidget->setColor(color);
        }
    }
    if (!ui->hxColor1->isHidden() && ui->hxColor1->isChecked()) {
        setting.setRgb1(color);
        m_parameters->paintBreathButton(ui->hxColor1, color);
    } else if (!ui->hxColor2->isHidden() && ui->hxColor2->isChecked()) {
        setting.setRgb2(color);
        m_parameters->paintBreathButton(ui->hxColor2, color);
    }
    showPlayedPreset();
}

void LightingControl::on_palette_colorClear()
{
    if (m_custom && m_deviceView)
        m_deviceView->setErasing();
}

QColor LightingControl::clipboardColor() const
{
    if (!m_custom || !m_deviceView)
        return QColor();
    // The colour the selected cap shows now, which a brush may have changed since it was clicked.
    const QList<int> selected = m_deviceView->selectedLightIndexes();
    for (const LightItem &item : m_deviceView->lightItems()) {
        if (selected.contains(item.keyIndex()))
            return item.rgb();
    }
    return QColor();
}

void LightingControl::pasteColor(const QColor &color)
{
    if (m_custom && color.isValid())
        on_palette_colorValue(color);
}
