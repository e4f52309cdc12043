/*
 * Draws one stop's handle from one of two pixmaps and fills a small window in it with the stop's
 * colour; each setter stores its value and repaints. A left press starts a drag, checks the handle
 * and emits onChecked. Moves with the left button held emit dragged with the global pointer
 * position, and the matching release ends the drag and emits released. Every signal carries the
 * id, which the owner renumbers whenever stops reorder.
 */
#include "ribbonarrow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

RibbonArrow::RibbonArrow(int id, QWidget *parent) : QWidget(parent), m_id(id)
{
    // The fixed size is the 11 by 19 design size times the scale; at scale 1.5 that is 17 by 29
    // (qRound of 16.5 and 28.5).
    setScale(1.0);
    setCursor(Qt::SizeHorCursor);
}

void RibbonArrow::setScale(double scale)
{
    m_scale = scale;
    setFixedSize(qRound(ArrowWidth * scale), qRound(ArrowHeight * scale));
}

void RibbonArrow::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void RibbonArrow::setChecked(bool checked)
{
    m_checked = checked;
    update();
}

void RibbonArrow::setRemoving(bool removing)
{
    m_removing = removing;
    update();
}

void RibbonArrow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_removing)
        painter.setOpacity(0.3);
    const QPixmap image(m_checked ? QStringLiteral(":/image/ribbon_arrow_in.png")
                                  : QStringLiteral(":/image/ribbon_arrow_out.png"));
    // The pixmap is stretched to the scaled rect, so smooth transform keeps it from turning jagged
    // at scales that are not whole numbers.
    painter.drawPixmap(rect(), image);
    // The window of the handle shows the stop's colour.
    const QRectF window(2.9 * m_scale, 8.4 * m_scale, 5.2 * m_scale, 7.7 * m_scale);
    painter.fillRect(window, m_color);
}

void RibbonArrow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // m_dragging gates the move and release handlers, so a release that had no press on this
    // handle emits nothing.
    m_dragging = true;
    setChecked(true);
    emit onChecked(m_id);
}

void RibbonArrow::mouseMoveEvent(QMouseEvent *event)
{
    // buttons() gives the held set; a move event has no button of its own that triggered it.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        emit dragged(m_id, event->globalPos());
}

void RibbonArrow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    emit released(m_id);
}
