#pragma once

#include "designlayout.h"

#include <QColor>
#include <QImage>
#include <QWidget>

namespace Ui {
class Palette;
}

// The colour picker of the lighting editor: a colour ring with a brightness knob, nine basic
// colours, red/green/blue spin boxes and a six-digit hexadecimal field. Every pick the user makes
// is reported with colorValue; colours set from outside are only shown. In the custom modes an
// erase button reports colorClear.
class Palette : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RingSize = 156;
    static constexpr int RingRadius = 78;
    // The brightness track lies between this radius and the outer edge.
    static constexpr int InnerRadius = 64;

    explicit Palette(QWidget *parent = nullptr);
    ~Palette() override;

    // Shows the colour without reporting it.
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    void setEraseVisible(bool visible);
    void setScale(double scale);
    void setBasicColorText(const QString &text);
    void setEraseText(const QString &text);

    // The nine basic colours, in swatch order.
    static QList<QColor> basicColors();
    double knobAngle() const { return m_angle; }

signals:
    void colorValue(QColor color);
    void colorClear();

public slots:
    void on_spinBox_R_valueChanged(int value);
    void on_spinBox_G_valueChanged(int value);
    void on_spinBox_B_valueChanged(int value);
    void on_lineEdit_rgb_textChanged(const QString &text);
    void on_btnClear_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void pick(const QColor &color);
    void showColor(const QColor &color);
    void spinChanged();
    void setAngleFrom(const QPoint &position);
    void renderRing();
    QPointF ringCenter() const;

    Ui::Palette *ui;
    DesignLayout m_layout;
    double m_scale = 1.0;
    QColor m_color = QColor(255, 0, 0);
    QColor m_base = QColor(255, 0, 0);
    double m_angle = 360.0;
    bool m_dragging = false;
    QImage m_ring;
};
