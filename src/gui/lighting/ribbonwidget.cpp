/*
 * Holds the sorted, capped list of stops as the one source of truth. After every change,
 * syncArrows pushes it to the bar and grows or shrinks the pool of handles, so handle i always
 * shows stop i. Bar presses add a stop through GradientRules. A handle's press selects it, its
 * drags move it or mark it for removal, and its release applies a pending removal and reports the
 * list. Stop positions are kept in design pixels: they are multiplied by m_scale for layout, and
 * pointer positions are divided by it on the way back.
 */
#include "ribbonwidget.h"

#include "lighting/gradientrules.h"
#include "ribbon.h"
#include "ribbonarrow.h"

namespace {
// The bar starts half a handle to the right, so a handle's tip points at its stop.
constexpr int BarLeft = 5;
constexpr int ArrowTop = 20;
// The handle is grabbed about in its middle.
constexpr int GrabOffset = 6;
} // namespace

// The bar must exist before layoutParts and setList run below, since both use it.
RibbonWidget::RibbonWidget(QWidget *parent) : QWidget(parent), m_bar(new Ribbon(this))
{
    connect(m_bar, &Ribbon::pressed, this, &RibbonWidget::barPressed);
    m_bar->setCursor(Qt::CrossCursor);
    layoutParts();
    // Starting from an empty list gives the widget its first stops and handles.
    setList({});
}

void RibbonWidget::setScale(double scale)
{
    m_scale = scale;
    layoutParts();
}

QSize RibbonWidget::sizeHint() const
{
    // The width is the bar's offset, the bar and one more handle, so a handle at the bar's far end
    // is not clipped. The height is the handle's top plus its height plus one: at scale 1 that is
    // 20 + 19 + 1 = 40.
    return QSize(qRound((BarLeft + Ribbon::BarWidth + RibbonArrow::ArrowWidth) * m_scale),
        qRound((ArrowTop + RibbonArrow::ArrowHeight + 1) * m_scale));
}

QRect RibbonWidget::barGeometry() const
{
    return m_bar->geometry();
}

QPoint RibbonWidget::arrowPosition(int id) const
{
    // An out-of-range id falls back to x 0 instead of failing. A stop's x is used as the handle's
    // left edge, and BarLeft shifts the bar under the tip.
    const int x = id >= 0 && id < m_list.size() ? m_list.at(id).point().x() : 0;
    return QPoint(qRound(x * m_scale), qRound(ArrowTop * m_scale));
}

void RibbonWidget::layoutParts()
{
    m_bar->setScale(m_scale);
    m_bar->setGeometry(qRound(BarLeft * m_scale), 0, qRound((Ribbon::BarWidth + 1) * m_scale),
        qRound(Ribbon::BarHeight * m_scale));
    // The minimum size follows the scale, so a layout cannot squeeze the handles off the widget.
    setMinimumSize(sizeHint());
    syncArrows();
}

void RibbonWidget::setList(const QList<RibItem> &list)
{
    m_list = GradientRules::orRainbow(list);
    // The list is sorted before trimming, so the stops dropped beyond MaxStops are the last ones
    // in sorted order.
    GradientRules::sort(m_list);
    while (m_list.size() > GradientRules::MaxStops)
        m_list.removeLast();
    // Indices from the old list mean nothing in the new one, so the selection and any pending
    // removal are reset.
    m_selected = -1;
    m_removing = false;
    syncArrows();
}

void RibbonWidget::setDefaultColor(const QColor &color)
{
    m_defaultColor = color;
}

bool RibbonWidget::setColor(const QColor &color)
{
    if (m_selected < 0 || m_selected >= m_list.size())
        return false;
    // Only the colour changes, not the position, so the list needs no re-sort.
    m_list[m_selected].setRgb(color);
    syncArrows();
    emit listChanged(m_list);
    return true;
}

void RibbonWidget::onArrowChecked(int id)
{
    if (id < 0 || id >= m_list.size())
        return;
    m_selected = id;
    // Exactly one handle, the chosen one, stays checked.
    for (RibbonArrow *arrow : qAsConst(m_arrows))
        arrow->setChecked(arrow->id() == id);
    emit stopSelected(id, m_list.at(id).rgb());
}

void RibbonWidget::barPressed(const QPoint &position)
{
    int added = -1;
    // The press position is converted to design pixels. When addStop takes no stop, nothing
    // changes and nothing is emitted; otherwise it reports the new stop's index through added.
    if (!GradientRules::addStop(m_list, qRound(position.x() / m_scale), m_defaultColor, &added))
        return;
    m_selected = added;
    syncArrows();
    emit listChanged(m_list);
}

void RibbonWidget::arrowDragged(int id, const QPoint &globalPosition)
{
    // Only the selected handle's drags count; its press selects it before any drag arrives.
    if (id != m_selected || id < 0 || id >= m_list.size())
        return;
    const QPoint position = mapFromGlobal(globalPosition);
    const QRect bar = m_bar->geometry();
    const int distance = qRound(RemoveDistance * m_scale);
    // At scale 1 the threshold is 60 pixels past the bar's top or bottom edge. A pointer above
    // bar.top() - 60 marks the stop, and a single remaining stop is never marked.
    m_removing = m_list.size() > 1
        && (position.y() < bar.top() - distance || position.y() > bar.bottom() + distance);
    // While the stop is marked it keeps its position. Only the handle fades, and syncArrows is
    // skipped.
    if (m_removing) {
        m_arrows.at(id)->setRemoving(true);
        return;
    }
    m_arrows.at(id)->setRemoving(false);
    // The pointer x is converted back to design pixels, less the grab offset, to give the stop's
    // x; at scale 1 a pointer at 106 asks for 100. moveStop returns the stop's index after
    // re-sorting.
    const int moved = GradientRules::moveStop(m_list, id, qRound(position.x() / m_scale - GrabOffset));
    if (moved != id) {
        // The dragged handle goes with its stop, so the drag keeps moving the same stop.
        m_arrows.move(id, moved);
        m_selected = moved;
    }
    syncArrows();
}

void RibbonWidget::arrowReleased(int id)
{
    if (id != m_selected)
        return;
    // The stop is removed only if it is still marked at release and removeStop accepts it. In that
    // case the selection is cleared along with it.
    if (m_removing && GradientRules::removeStop(m_list, id)) {
        m_selected = -1;
        m_removing = false;
        syncArrows();
    }
    // Reported on every release of the selected handle, even when the stop did not move.
    emit listChanged(m_list);
}

void RibbonWidget::syncArrows()
{
    m_bar->setList(m_list);
    while (m_arrows.size() > m_list.size()) {
        // A handle may be the one whose release led here; it goes once its event is done.
        RibbonArrow *arrow = m_arrows.takeLast();
        // Hidden at once, because the deletion itself is deferred.
        arrow->hide();
        arrow->deleteLater();
    }
    while (m_arrows.size() < m_list.size()) {
        auto *arrow = new RibbonArrow(m_arrows.size(), this);
        connect(arrow, &RibbonArrow::onChecked, this, &RibbonWidget::onArrowChecked);
        connect(arrow, &RibbonArrow::dragged, this, &RibbonWidget::arrowDragged);
        connect(arrow, &RibbonArrow::released, this, &RibbonWidget::arrowReleased);
        arrow->show();
        m_arrows << arrow;
    }
    // Every handle is refreshed each time, which also renumbers ids after a handle was moved
    // within m_arrows.
    for (int i = 0; i < m_list.size(); ++i) {
        RibbonArrow *arrow = m_arrows.at(i);
        arrow->setId(i);
        arrow->setScale(m_scale);
        arrow->setColor(m_list.at(i).rgb());
        arrow->setChecked(i == m_selected);
        arrow->setRemoving(i == m_selected && m_removing);
        arrow->move(arrowPosition(i));
    }
}
