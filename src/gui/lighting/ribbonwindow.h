#pragma once

#include "model/lightsetting.h"
#include "model/matching.h"

#include <QWidget>

// A transparent layer over the keyboard picture that shows how a radar or wave effect spreads
// its gradient across the keys, and lets the user pick the effect's centre with a click.
// Outside pick mode it lets every mouse event through to the keys beneath.
class RibbonWindow : public QWidget
{
    Q_OBJECT

public:
    explicit RibbonWindow(QWidget *parent = nullptr);

    void setScale(double scale);
    double scale() const { return m_scale; }
    // Copies both and repaints; the width factor follows the setting's width.
    void setData(const LightSetting &setting, const Matching &matching);
    LightSetting setting() const { return m_setting; }
    double widthFactor() const { return m_factor; }
    void setPickMode(bool pick);
    bool pickMode() const { return m_pick; }
    // The picture's size at the current scale.
    QSize pictureSize() const;

signals:
    void pointChanged(QPoint point);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    LightSetting m_setting;
    Matching m_matching;
    double m_scale = 1.0;
    double m_factor = 1.0;
    bool m_pick = false;
};
