#include "singleapplication.h"

#include "shell/instanceprobe.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <cstdio>

SingleApplication::SingleApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    m_serverName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    probe();
}

void SingleApplication::probe()
{
    m_isRunning = false;
    if (InstanceProbe::otherInstanceAnswers(m_serverName)) {
        std::fprintf(stderr, "%s already running.\n", m_serverName.toLocal8Bit().constData());
        m_isRunning = true;
        return;
    }
    m_localServer = InstanceProbe::listen(m_serverName, this);
    if (m_localServer)
        connect(m_localServer, &QLocalServer::newConnection, this, &SingleApplication::_newLocalConnection);
}

void SingleApplication::_newLocalConnection()
{
    QLocalSocket *socket = m_localServer->nextPendingConnection();
    if (!socket)
        return;
    socket->waitForReadyRead(1000);
    delete socket;
    if (!m_window)
        return;
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}
