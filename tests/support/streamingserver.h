#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpServer>

// A hostile HTTP server on 127.0.0.1: answers every request with a head and then sends a
// chunk every interval, a given number of times or for ever (count < 0), without closing.
// With count 0 it sends the head and then nothing: a stalled server.
class StreamingServer
{
public:
    StreamingServer(const QByteArray &head, const QByteArray &chunk, int intervalMs, int count);

    QString url(const QString &path) const;
    // Bytes sent so far over every connection.
    qint64 sent() const { return m_sent; }

private:
    QTcpServer m_server;
    qint64 m_sent = 0;
};
