#pragma once

#include <QPainter>
#include <QStackedWidget>

// The stack of the window's pages, on white. Painted here rather than by a style sheet or a
// palette: a style sheet would put every widget of every page under the style sheet engine (the
// first window waits for it), and a palette would pass the white on to every control.
class PageStack : public QStackedWidget
{
public:
    using QStackedWidget::QStackedWidget;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        QStackedWidget::paintEvent(event);
    }
};
