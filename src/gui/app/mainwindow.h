#pragma once

#include <QMainWindow>

// The program's main window.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Width of the available screen area divided by 1920; design sizes are multiplied by it.
    double scale() const { return m_scale; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    double m_scale = 1.0;
};
