#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QMenu;
class QSystemTrayIcon;
class QWidget;

// The tray icon and its menu: check for an update, open the main window, quit.
class TrayMenu : public QObject
{
    Q_OBJECT

public:
    // The menu belongs to window and is drawn at scale; the icon is shown at once.
    TrayMenu(QWidget *window, double scale);

    QSystemTrayIcon *icon() const { return trayIcon; }
    QMenu *menu() const { return trayMenu; }
    // Sets the entries' texts in the language text gives.
    void setTexts(const std::function<QString(const QString &key)> &text);

signals:
    void updateRequested();

private:
    QSystemTrayIcon *trayIcon = nullptr;
    QMenu *trayMenu = nullptr;
};
