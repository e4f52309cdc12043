/*
 * Paints an animated preview of keyboard lighting: the simulation computes each frame's colours
 * from the preset, and paintEvent draws them under a cached pixmap of key legends. Playback
 * position is m_base plus the time on m_clock while the frame timer runs; updateTimer banks
 * elapsed time into m_base whenever ticking stops, so pausing, hiding or minimising resumes where
 * it left off. The timer runs only while playing, visible, not minimised and animated, and the
 * top-level window is watched through an event filter to catch minimising.
 */
#include "lightanimationview.h"

#include "lighting/lightpicture.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

LightAnimationView::LightAnimationView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Everything under it is covered, so nothing beneath needs repainting at every frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LightAnimationView::setScale(double scale)
{
    // An equal scale leaves the legends pixmap valid, so nothing is rebuilt.
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    buildLegends();
    update();
}

void LightAnimationView::setPreset(const LightSetting &keyArea, const LightSetting &strip, const Matching &matching)
{
    const bool sameModel = matching == m_simulation.matching();
    // An unchanged preset with legends already built returns early and keeps the current frame.
    if (sameModel && keyArea == m_simulation.keyArea() && strip == m_simulation.strip() && !m_legends.isNull())
        return;
    m_simulation = LightSimulation(keyArea, strip, matching);
    // Legends depend only on the key layout and scale, so new colours on the same model reuse
    // them.
    if (!sameModel || m_legends.isNull())
        buildLegends();
    // The frame at the current position is computed at once, so the view is right even when the
    // timer never ticks.
    m_simulation.frameAt(position(), m_frame);
    update();
    updateTimer();
}

void LightAnimationView::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    updateTimer();
    emit playingChanged(playing);
}

qint64 LightAnimationView::position() const
{
    // While ticking, time since the clock started is added; when stopped, m_base alone is the
    // position.
    return m_base + (m_timer.isActive() ? m_clock.elapsed() : 0);
}

void LightAnimationView::setPosition(qint64 ms)
{
    // Negative positions clamp to 0; restarting the clock drops time from before the seek, so
    // position() then returns exactly ms.
    m_base = qMax<qint64>(0, ms);
    if (m_timer.isActive())
        m_clock.restart();
    advance();
}

void LightAnimationView::updateTimer()
{
    QWidget *window = this->window();
    // With no animation a single frame is enough, so a static preset never ticks.
    const bool shouldTick = m_playing && isVisible() && !(window && window->isMinimized()) && m_simulation.isAnimated();
    if (shouldTick == m_timer.isActive())
        return;
    if (shouldTick) {
        m_clock.start();
        m_timer.start(FrameIntervalMs, this);
    } else {
        // Elapsed time is banked before stopping: a base of 2000 plus 1500 ms played resumes from
        // 3500.
        m_base += m_clock.elapsed();
        m_timer.stop();
    }
}

void LightAnimationView::advance()
{
    m_simulation.frameAt(position(), m_frame);
    update();
}

void LightAnimationView::timerEvent(QTimerEvent *event)
{
    // Timers other than the frame timer go to the base class.
    if (event->timerId() == m_timer.timerId())
        advance();
    else
        QWidget::timerEvent(event);
}

void LightAnimationView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Minimising does not hide the widgets inside the window; its state change is watched.
    if (window() != m_watchedWindow) {
        // Moving to another top-level window drops the filter on the old one, so it no longer
        // drives this view.
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        // A view that is its own window gets its own show and hide events, so no filter is
        // installed on itself.
        if (m_watchedWindow && m_watchedWindow != this)
            m_watchedWindow->installEventFilter(this);
    }
    updateTimer();
    // Frames were not computed while hidden.
    advance();
}

void LightAnimationView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

bool LightAnimationView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow
        && (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Hide
            || event->type() == QEvent::Show))
        updateTimer();
    // The filter only watches; the base result lets the window handle its events as usual.
    return QWidget::eventFilter(watched, event);
}

void LightAnimationView::buildLegends()
{
    const Matching matching = m_simulation.matching();
    // The widget is the layout's design size times the scale, at least 1 by 1.
    const QSize size(qMax(1, qRound(matching.width() * m_scale)), qMax(1, qRound(matching.height() * m_scale)));
    resize(size);
    // The picture's rounded corners show what lies behind it.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 10 * m_scale, 10 * m_scale);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    const qreal ratio = devicePixelRatioF();
    // The pixmap is made in device pixels and tagged with the ratio, so legends stay sharp on
    // high-density screens.
    QPixmap legends(size * ratio);
    legends.setDevicePixelRatio(ratio);
    legends.fill(Qt::transparent);
    QPainter painter(&legends);
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(qMax(1, qRound(12 * m_scale)));
    painter.setFont(font);
    for (const LayoutKey &key : matching.keys()) {
        // Keys with no legend show their name instead.
        const QString legend = key.legend().isEmpty() ? key.name() : key.legend();
        const QRectF rect(key.x() * m_scale, key.y() * m_scale, key.width() * m_scale, key.height() * m_scale);
        // A dark edge keeps the legend readable on the brightest colours.
        painter.setPen(QColor(0, 0, 0, 170));
        // The text is drawn twice: a dark copy offset one pixel, then the light text over it.
        painter.drawText(rect.translated(1, 1), Qt::AlignCenter | Qt::TextWordWrap, legend);
        painter.setPen(QColor(255, 255, 255, 230));
        painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, legend);
    }
    painter.end();
    m_legends = legends;
}

void LightAnimationView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The whole rect is filled on every paint, as WA_OpaquePaintEvent requires.
    painter.fillRect(rect(), QColor(38, 40, 44));
    painter.setRenderHint(QPainter::Antialiasing);
    LightPicture::paintLights(painter, m_simulation.matching(), m_frame, m_scale);
    painter.drawPixmap(0, 0, m_legends);
}
