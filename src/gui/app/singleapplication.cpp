/*
 * At construction it claims the single-instance slot through InstanceProbe, named after the
 * executable's file name. If another copy holds the slot, isRunning becomes true and nothing is
 * kept; otherwise the lock and local server are kept, and each later start connecting to the
 * server brings the window given to setWindow to the front.
 */
#include "singleapplication.h"

#include "shell/instanceprobe.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>

#include <cstdio>

SingleApplication::SingleApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    m_serverName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    probe();
}

SingleApplication::~SingleApplication() = default;

void SingleApplication::probe()
{
    InstanceProbe::Claim claim = InstanceProbe::claim(m_serverName, this);
    m_isRunning = claim.otherRunning;
    if (m_isRunning) {
        std::fprintf(stderr, "%s already running.\n", m_serverName.toLocal8Bit().constData());
        return;
    }
    m_lock = std::move(claim.lock);
    m_localServer = claim.server;
    if (m_localServer)
        connect(m_localServer, &QLocalServer::newConnection, this, &SingleApplication::_newLocalConnection);
}

void SingleApplication::_newLocalConnection()
{
    QLocalSocket *socket = m_localServer->nextPendingConnection();
    if (!socket)
        return;
    // Waits up to one second for the caller to send something; the content is never read.
    socket->waitForReadyRead(1000);
    delete socket;
    if (!m_window)
        return;
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}
