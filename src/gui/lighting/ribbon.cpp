/*
 * Paints m_list as a horizontal gradient on a 256x18 design bar scaled by m_scale, or as a dark
 * grey bar when the list is empty. A left press emits pressed with the position and then clicked.
 * setList and setScale only store the value and repaint.
 */
#include "ribbon.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

Ribbon::Ribbon(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void Ribbon::setScale(double scale)
{
    m_scale = scale;
    update();
}

void Ribbon::setList(const QList<RibItem> &list)
{
    m_list = list;
    update();
}

QSize Ribbon::sizeHint() const
{
    return QSize(qRound(BarWidth * m_scale), qRound(BarHeight * m_scale));
}

void Ribbon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bar(0, 0, BarWidth * m_scale, BarHeight * m_scale);
    if (m_list.isEmpty()) {
        painter.fillRect(bar, QColor(60, 60, 60));
        return;
    }
    // The gradient line runs from (0,15) to (255,18), scaled.
    QLinearGradient gradient(QPointF(0, 15 * m_scale), QPointF(255 * m_scale, 18 * m_scale));
    gradient.setColorAt(0, m_list.first().rgb());
    gradient.setColorAt(1, m_list.first().rgb());
    for (const RibItem &item : m_list)
        gradient.setColorAt(qBound(0, item.point().x(), BarWidth) / double(BarWidth), item.rgb());
    painter.fillRect(bar, gradient);
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
}

void Ribbon::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // pressed is emitted before clicked.
    emit pressed(event->pos());
    emit clicked();
}
