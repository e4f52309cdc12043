#pragma once

#include "model/ribitem.h"

#include <QList>
#include <QWidget>

// A bar that shows one gradient. The preset bars of the lighting editor are Ribbons that hand
// their gradient over when clicked; the gradient editor has one as its bar.
class Ribbon : public QWidget
{
    Q_OBJECT

public:
    static constexpr int BarWidth = 256;
    static constexpr int BarHeight = 18;

    explicit Ribbon(QWidget *parent = nullptr);

    void setScale(double scale);
    void setList(const QList<RibItem> &list);
    QList<RibItem> list() const { return m_list; }

    QSize sizeHint() const override;

signals:
    // A left-button press at a position in widget pixels.
    void pressed(QPoint position);
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QList<RibItem> m_list;
    double m_scale = 1.0;
};
