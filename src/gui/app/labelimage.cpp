/*
 * Stores the image path and size a label should show and draws it only when the label is on
 * screen; a repeat request for the path and size already drawn does nothing.
 */
#include "labelimage.h"

#include "uiscale.h"

#include <QEvent>
#include <QLabel>

LabelImage::LabelImage(QLabel *label) : QObject(label), m_label(label)
{
    label->installEventFilter(this);
}

void LabelImage::set(const QString &path, const QSize &size)
{
    m_path = path;
    m_size = size;
    if (m_label->isVisible())
        draw();
}

bool LabelImage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label && event->type() == QEvent::Show)
        draw();
    // Returning false lets the label go on to handle its own Show event.
    return false;
}

void LabelImage::draw()
{
    if (drawn() || m_path.isEmpty())
        return;
    m_drawnPath = m_path;
    m_drawnSize = m_size;
    m_label->setPixmap(UiScale::icon(m_path, m_size, m_label->devicePixelRatioF()));
}
