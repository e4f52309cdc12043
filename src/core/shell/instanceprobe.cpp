#include "instanceprobe.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace InstanceProbe {

QString socketName(const QString &serverName)
{
#ifdef Q_OS_WIN
    return serverName;
#else
    // A bare name would land in /tmp, shared by every user of the machine.
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return runtime + QLatin1Char('/') + serverName;
#endif
}

bool otherInstanceAnswers(const QString &serverName, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketName(serverName), QIODevice::ReadWrite);
    const bool connected = socket.waitForConnected(timeoutMs);
    socket.abort();
    return connected;
}

QLocalServer *listen(const QString &serverName, QObject *parent)
{
    const QString name = socketName(serverName);
    auto *server = new QLocalServer(parent);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (server->listen(name))
        return server;
    if (server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(name);
        if (server->listen(name))
            return server;
    }
    delete server;
    return nullptr;
}

} // namespace InstanceProbe
