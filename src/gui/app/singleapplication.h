#pragma once

#include <QApplication>

class QLocalServer;
class QWidget;

// The application object with a guard that lets one copy of the program run per executable
// name and user; a later start brings the running window to the front.
class SingleApplication : public QApplication
{
    Q_OBJECT

public:
    SingleApplication(int &argc, char **argv);

    bool isRunning() const { return m_isRunning; }
    QWidget *window() const { return m_window; }
    void setWindow(QWidget *window) { m_window = window; }
    QString serverName() const { return m_serverName; }

private slots:
    void _newLocalConnection();

private:
    void probe();

    QWidget *m_window = nullptr;
    bool m_isRunning = false;
    QLocalServer *m_localServer = nullptr;
    QString m_serverName;
};
