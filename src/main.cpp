#include "app/mainwindow.h"
#include "app/singleapplication.h"
#include "shell/datapaths.h"

#include <QGuiApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    SingleApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (app.isRunning())
        return 0;

    DataPaths::installDataFolderIfMissing();

    MainWindow window;
    app.setWindow(&window);
    window.show();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move((area.width() - window.width()) / 2, (area.height() - window.height()) / 2);
    }
    return app.exec();
}
