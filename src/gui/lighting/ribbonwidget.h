#pragma once

#include "model/ribitem.h"

#include <QColor>
#include <QList>
#include <QWidget>

class Ribbon;
class RibbonArrow;

// The gradient editor: the gradient bar with one handle per stop below it. A press on the bar
// adds a stop, dragging a handle moves its stop along the bar, and dragging it well away from the
// bar removes it. The gradient stays sorted and never holds more than 20 stops.
class RibbonWidget : public QWidget
{
    Q_OBJECT

public:
    // How far (design pixels) above or below the bar a dragged handle removes its stop.
    static constexpr int RemoveDistance = 60;

    explicit RibbonWidget(QWidget *parent = nullptr);

    void setScale(double scale);
    // An empty gradient is shown, and later reported, as the rainbow. The selection is cleared.
    void setList(const QList<RibItem> &list);
    QList<RibItem> list() const { return m_list; }
    // The colour new stops receive.
    void setDefaultColor(const QColor &color);
    // The selected stop takes the colour; false when no stop is selected.
    bool setColor(const QColor &color);
    int selectedId() const { return m_selected; }

    // Where the handle of a stop sits, in widget pixels; for tests and drag geometry.
    QPoint arrowPosition(int id) const;
    QRect barGeometry() const;

    QSize sizeHint() const override;

signals:
    void listChanged(QList<RibItem> list);
    // A stop was selected; its colour, so the colour picker can show it.
    void stopSelected(int id, QColor color);

public slots:
    void onArrowChecked(int id);

private:
    void barPressed(const QPoint &position);
    void arrowDragged(int id, const QPoint &globalPosition);
    void arrowReleased(int id);
    void syncArrows();
    void layoutParts();

    Ribbon *m_bar;
    QList<RibbonArrow *> m_arrows;
    QList<RibItem> m_list;
    QColor m_defaultColor = QColor(255, 0, 0);
    double m_scale = 1.0;
    int m_selected = -1;
    bool m_removing = false;
};
