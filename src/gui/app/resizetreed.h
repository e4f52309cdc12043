#pragma once

#include <QThread>

// Tells the edit page, 10 ms after a resize of the main window, that the window has settled,
// so that the light-strip window is laid out once against the final geometry.
class ResizeTreed : public QThread
{
    Q_OBJECT

public:
    explicit ResizeTreed(QObject *parent = nullptr);

signals:
    void thisResize();

protected:
    void run() override;
};
