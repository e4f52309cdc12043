#include "app/mainwindow.h"
#include "app/singleapplication.h"
#include "shell/datapaths.h"
#include "shell/savequeue.h"

#include <QGuiApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    SingleApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (app.isRunning())
        return 0;

    DataPaths::installDataFolderIfMissing();

    MainWindow window;
    app.setWindow(&window);
    // Connected after the window, so that what the window saves on its way out is waited for
    // too: quitting and logging out of the desktop never lose the last edit.
    const auto flushSaves = [] { SaveQueue::instance().flush(); };
    QObject::connect(&app, &QCoreApplication::aboutToQuit, flushSaves);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, flushSaves);
    window.show();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move((area.width() - window.width()) / 2, (area.height() - window.height()) / 2);
    }
    return app.exec();
}
