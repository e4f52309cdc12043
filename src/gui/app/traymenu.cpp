/*
 * Sets up the tray icon and its three-entry menu for the main window. The icon engine puts off
 * reading the logo file until Qt first asks for a paint, a pixmap or a size, then keeps the loaded
 * icon. Menu entries carry object names, which setTexts later matches to language keys, so
 * captions can change with the language without holding pointers to the actions. Open shows the
 * window normally, quit ends the event loop, and the update entry only passes its click on as
 * updateRequested.
 */
#include "traymenu.h"

#include "shell/shellsettings.h"
#include "uiscale.h"

#include <QAction>
#include <QApplication>
#include <QIconEngine>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace {

// An icon read from its file the first time it is drawn. A plain file icon decodes every image
// of the file when it is made, and a tray icon may never be drawn at all (a desktop without a
// notification area); the window's first paint does not wait for it.
class FileIconWhenDrawn : public QIconEngine
{
public:
    explicit FileIconWhenDrawn(const QString &path) : m_path(path) { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        return icon().availableSizes(mode, state);
    }

    // A copy starts unloaded and reads the file again when it is first drawn.
    QIconEngine *clone() const override { return new FileIconWhenDrawn(m_path); }

    QString key() const override { return QStringLiteral("FileIconWhenDrawn"); }

private:
    const QIcon &icon() const
    {
        // The first query of any kind loads the file and later ones reuse it; mutable lets the
        // const queries fill the cache.
        if (m_icon.isNull())
            m_icon = QIcon(m_path);
        return m_icon;
    }

    QString m_path;
    mutable QIcon m_icon;
};

} // namespace

// Parented to the window, so the tray entry is deleted with it; the menu is a child of the window
// too.
TrayMenu::TrayMenu(QWidget *window, double scale) : QObject(window)
{
    trayIcon = new QSystemTrayIcon(this);
    trayIcon->setToolTip(QStringLiteral("Varnok Zelt Compiler"));
    trayIcon->setIcon(QIcon(new FileIconWhenDrawn(QStringLiteral(":/image/logo.png"))));
    trayMenu = new QMenu(window);
    QAction *update = trayMenu->addAction(QStringLiteral("检查更新"));
    update->setObjectName(QStringLiteral("update"));
    trayMenu->addSeparator();
    QAction *open = trayMenu->addAction(QStringLiteral("打开主窗口"));
    open->setObjectName(QStringLiteral("open"));
    QAction *quit = trayMenu->addAction(QStringLiteral("退出程序"));
    quit->setObjectName(QStringLiteral("close"));
    connect(update, &QAction::triggered, this, &TrayMenu::updateRequested);
    // Without an update server there is nothing to check.
    update->setVisible(ShellSettings::hasUpdateSource());
    connect(open, &QAction::triggered, window, &QWidget::showNormal);
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);
    // Item padding follows the scale: at scale 2 items get 10 px above and below and 24 px at the
    // sides.
    trayMenu->setStyleSheet(
        QStringLiteral("QMenu{background-color: white;border: 1px solid white;}QMenu::item "
                       "{background-color: transparent;padding:%1px %2px;}QMenu::item:selected "
                       "{background-color:rgb(204,232,255);}")
            .arg(int(5 * scale))
            .arg(int(12 * scale)));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiScale::fontPixels(14, scale));
    trayMenu->setFont(font);
    trayIcon->setContextMenu(trayMenu);
    trayIcon->show();
}

void TrayMenu::setTexts(const std::function<QString(const QString &key)> &text)
{
    // Object name paired with language key; an action whose name matches none, such as the
    // separator, keeps its text.
    const QList<QPair<const char *, const char *>> entries
        = {{"update", "checkForUpdate"}, {"open", "openWin"}, {"close", "quit"}};
    for (QAction *action : trayMenu->actions()) {
        for (const auto &entry : entries) {
            if (action->objectName() == QLatin1String(entry.first))
                action->setText(text(QLatin1String(entry.second)));
        }
    }
}
