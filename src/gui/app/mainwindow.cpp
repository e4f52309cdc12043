#include "mainwindow.h"

#include "shell/datapaths.h"
#include "shell/trace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    ZELT_TRACE(QStringLiteral("初始化MainWindow"));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        m_scale = screen->availableGeometry().width() / 1920.0;
    setWindowTitle(QStringLiteral("Varnok Zelt Compiler"));
    resize(int(1280 * m_scale), int(710 * m_scale));
    setCentralWidget(new QLabel(DataPaths::dataFolder(), this));
}

MainWindow::~MainWindow() = default;

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The application keeps running with no window (the tray); closing the window quits.
    event->accept();
    QApplication::quit();
}
