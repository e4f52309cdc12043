/*
 * Makes a radio choice that keeps its code and forwards each click as a signal carrying the radio
 * itself, so one slot can serve a whole panel; setScale restyles the indicator images and font for
 * a display scale.
 */
#include "zeltradio.h"

#include "app/uiscale.h"

ZeltRadio::ZeltRadio(int code, const QString &text, QWidget *parent)
    : QRadioButton(text, parent), m_code(code)
{
    setObjectName(QStringLiteral("ZeltRadio"));
    setFocusPolicy(Qt::NoFocus);
    // The lambda adds the sender, which QRadioButton::clicked does not carry.
    connect(this, &QRadioButton::clicked, this, [this] { emit clicked(this); });
    // The design-size style applies at once, so a radio is styled even if setScale is never
    // called.
    setScale(1.0);
}

void ZeltRadio::setScale(double scale)
{
    // Both indicator states share one side, 12 scaled pixels but at least 1.
    setStyleSheet(QStringLiteral("QRadioButton::indicator:checked{width:%1px;height:%1px;"
                                 "image:url(:/image/icon_radio2.png);}"
                                 "QRadioButton::indicator:unchecked{width:%1px;height:%1px;"
                                 "image:url(:/image/icon_radio1.png);}")
                      .arg(qMax(1, int(12 * scale))));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiScale::fontPixels(14, scale));
    setFont(font);
}
