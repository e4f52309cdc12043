#include "app/mainwindow.h"
#include "app/singleapplication.h"
#include "shell/datapaths.h"
#include "shell/language.h"
#include "shell/savequeue.h"

#include <QGuiApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // No view of the program draws with OpenGL. Without it the first window does not wait for the
    // window system's OpenGL set-up, which loads a graphics driver and costs more than building
    // the whole window.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    SingleApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (app.isRunning())
        return 0;

    DataPaths::installDataFolderIfMissing();
    // The pages measure their texts while the window is being built. Known before, the language
    // gives them their own texts from the start, so an English window never loads the Chinese
    // faces its built-in captions would need.
    Language::setLanguage(Language::readLanguageSetting());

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
