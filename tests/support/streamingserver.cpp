/*
 * Serves a local TCP port that answers the first data on each connection with a fixed head, then
 * writes one chunk per timer tick until a count runs out or, for a negative count, without end.
 * Each socket owns its timer and is deleted on disconnect, which takes the timer with it. Bytes
 * sent add up in m_sent across connections.
 */
#include "streamingserver.h"

#include <QTcpSocket>
#include <QTimer>

StreamingServer::StreamingServer(const QByteArray &head, const QByteArray &chunk, int intervalMs, int count)
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [=] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [=] {
                // Later data on the same connection is left unread, so the head and the stream
                // start only once per socket.
                if (socket->property("answered").toBool())
                    return;
                socket->readAll();
                socket->setProperty("answered", true);
                socket->write(head);
                auto *timer = new QTimer(socket);
                auto left = std::make_shared<int>(count);
                QObject::connect(timer, &QTimer::timeout, socket, [=] {
                    if (*left == 0) {
                        timer->stop();
                        return;
                    }
                    // Only what the peer takes: an endless stream must not fill this process.
                    if (socket->bytesToWrite() > 4 * chunk.size())
                        return;
                    // A negative count is never decremented, so it never reaches 0 and the stream
                    // runs until the peer disconnects.
                    if (*left > 0)
                        --*left;
                    socket->write(chunk);
                    m_sent += chunk.size();
                });
                timer->start(intervalMs);
            });
        }
    });
    m_server.listen(QHostAddress::LocalHost);
}

QString StreamingServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}
