#include "instanceprobe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace InstanceProbe {

namespace {

#ifndef Q_OS_WIN
// A real folder (not a link) of this user that nobody else may enter or change.
bool isPrivateFolder(const QString &path)
{
    struct stat info;
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// A folder of ours under parent, created 0700 when missing; a folder of ours with looser
// rights is tightened, anything else is refused.
QString makePrivateFolder(const QString &parent, const QString &name)
{
    if (parent.isEmpty() || !QDir().mkpath(parent))
        return QString();
    const QString path = parent + QLatin1Char('/') + name;
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat info;
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return QString();
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return QString();
    return isPrivateFolder(path) ? path : QString();
}
#endif

} // namespace

QString privateFolder()
{
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
#else
    // Not QStandardPaths' runtime location: without XDG_RUNTIME_DIR it falls back to a folder
    // in the shared temporary folder.
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (isPrivateFolder(runtime))
        return runtime;
    return makePrivateFolder(
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), QStringLiteral("varnok-zelt-run"));
#endif
}

QString socketName(const QString &serverName)
{
#ifdef Q_OS_WIN
    return serverName;
#else
    const QString folder = privateFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + serverName;
#endif
}

bool otherInstanceAnswers(const QString &serverName, int timeoutMs)
{
    const QString name = socketName(serverName);
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name, QIODevice::ReadWrite);
    const bool connected = socket.waitForConnected(timeoutMs);
    socket.abort();
    return connected;
}

QLocalServer *listen(const QString &serverName, QObject *parent)
{
    const QString name = socketName(serverName);
    if (name.isEmpty())
        return nullptr;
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

Claim claim(const QString &serverName, QObject *parent)
{
    Claim result;
    const QString folder = privateFolder();
    if (folder.isEmpty())
        return result; // no private place: run unguarded rather than trust a shared one
    auto lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + serverName + QStringLiteral(".lock"));
    // Only a lock whose process is gone is stale, however long the program has run.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        // The claim is ours, so any socket of that name is a crashed instance's.
        result.server = listen(serverName, parent);
        result.lock = std::move(lock);
        return result;
    }
    result.otherRunning = true;
    // The winner of a simultaneous start may not be listening yet; give it a moment to come
    // to the front.
    QElapsedTimer waited;
    waited.start();
    while (!otherInstanceAnswers(serverName, 200) && waited.elapsed() < 2000)
        QThread::msleep(50);
    return result;
}

} // namespace InstanceProbe
