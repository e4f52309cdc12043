#pragma once

#include <QApplication>

#include <memory>

class QLocalServer;
class QLockFile;
class QWidget;

// The application object with a guard that lets one copy of the program run per executable
// name and user; a later start brings the running window to the front. The claim is a lock
// file in a folder private to the user, so two starts at the same moment cannot both run.
class SingleApplication : public QApplication
{
    Q_OBJECT

public:
    SingleApplication(int &argc, char **argv);
    ~SingleApplication() override;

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
    std::unique_ptr<QLockFile> m_lock;
    QString m_serverName;
};
