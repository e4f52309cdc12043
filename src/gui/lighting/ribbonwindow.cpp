/*
 * A transparent overlay sized to the keyboard picture at the current scale. setData copies the
 * setting and the key matching and derives the width factor. paintEvent asks OverlayFill for a
 * brush and fills the picture area with a blue outline; it draws nothing when the setting has no
 * gradient or the brush is empty. In pick mode, a left click reports its point in design pixels.
 */
#include "ribbonwindow.h"

#include "lighting/overlayfill.h"

#include <QMouseEvent>
#include <QPainter>

RibbonWindow::RibbonWindow(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // The overlay starts outside pick mode, letting clicks through.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RibbonWindow::setScale(double scale)
{
    m_scale = scale;
    resize(pictureSize());
    update();
}

QSize RibbonWindow::pictureSize() const
{
    // Truncated as the keyboard picture beneath truncates its size, so that the overlay covers it
    // exactly and never reaches past it.
    return QSize(qMax(1, int(m_matching.width() * m_scale)), qMax(1, int(m_matching.height() * m_scale)));
}

void RibbonWindow::setData(const LightSetting &setting, const Matching &matching)
{
    m_setting = setting;
    m_matching = matching;
    m_factor = OverlayFill::widthFactor(setting.width());
    resize(pictureSize());
    update();
}

void RibbonWindow::setPickMode(bool pick)
{
    m_pick = pick;
    // Mouse transparency is the inverse of pick mode; without turning it off the widget would
    // never receive the press handled below.
    setAttribute(Qt::WA_TransparentForMouseEvents, !pick);
}

void RibbonWindow::paintEvent(QPaintEvent *)
{
    if (m_setting.ribbon().isEmpty())
        return;
    const QBrush brush = OverlayFill::brush(m_setting, m_matching, m_scale);
    if (brush.style() == Qt::NoBrush)
        return;
    QPainter painter(this);
    // The area is one pixel short in each direction because drawRect with a one-pixel pen covers
    // width + 1 by height + 1, which keeps the outline inside the widget.
    const QRect area(
        0, 0, qRound(m_matching.width() * m_scale) - 1, qRound(m_matching.height() * m_scale) - 1);
    painter.fillRect(area, brush);
    painter.setPen(QColor(0, 160, 230));
    painter.drawRect(area);
}

void RibbonWindow::mousePressEvent(QMouseEvent *event)
{
    if (!m_pick || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Dividing by the scale undoes the zoom; at scale 2, a click at (100, 40) reports (50, 20).
    emit pointChanged(QPoint(qRound(event->pos().x() / m_scale), qRound(event->pos().y() / m_scale)));
}
