/*
 * Serves a VirtualKeyboard over a local socket, so the transport can talk to it as it would to a
 * plugged-in device. Each connection is read in report-sized blocks. The first report on a
 * connection counts as opening a handle, and a disconnect after that counts as closing one; this
 * is tracked by a property on the socket. Replies are cut or zero-padded to the payload size and
 * written either at once or after the keyboard's delay. Signals report a second open handle, a
 * finish exchange, and an unplug, which closes every connection.
 */
#include "emulatorserver.h"

#include "keyboardprotocol.h"
#include "sockettransport.h"
#include "virtualkeyboard.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

using namespace KeyboardProtocol;

namespace {

// Dynamic property that marks a socket which has sent at least one report, so only such sockets
// are reported to the keyboard as closed.
const char *const SpokeProperty = "zeltSpoke";

} // namespace

EmulatorServer::EmulatorServer(std::shared_ptr<VirtualKeyboard> keyboard, QObject *parent)
    : QObject(parent), m_keyboard(std::move(keyboard)), m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, &EmulatorServer::acceptConnections);
}

EmulatorServer::~EmulatorServer()
{
    close();
}

bool EmulatorServer::listen(const QString &path, QString *error)
{
    // A socket file that answers belongs to another emulator; one that does not is a leftover
    // of an emulator that died, and is replaced.
    if (!SocketTransport(path).enumerate(SocketTransport::VendorId, SocketTransport::ProductId).isEmpty()) {
        *error = QStringLiteral("another emulator is listening on %1").arg(path);
        return false;
    }
    // Removing a leftover socket file lets listen() succeed where it would otherwise find the name
    // in use.
    QLocalServer::removeServer(path);
    // Only the owner may connect: the socket stands for a device plugged into this user's desk.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server->listen(path))
        return true;
    *error = m_server->errorString();
    return false;
}

void EmulatorServer::close()
{
    // Accepted sockets are children of the server, so they are found here without a separate list;
    // abort drops them without flushing.
    const QList<QLocalSocket *> sockets = m_server->findChildren<QLocalSocket *>();
    for (QLocalSocket *socket : sockets)
        socket->abort();
    m_server->close();
}

bool EmulatorServer::isListening() const
{
    return m_server->isListening();
}

void EmulatorServer::acceptConnections()
{
    // All pending connections are taken in the loop, since one newConnection signal may stand for
    // several.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            if (socket->property(SpokeProperty).toBool())
                m_keyboard->handleClosed();
            socket->setProperty(SpokeProperty, false);
            // deleteLater rather than delete, because this runs inside the socket's own signal.
            socket->deleteLater();
        });
    }
}

void EmulatorServer::serve(QLocalSocket *socket)
{
    // A partial report stays buffered until the rest arrives, and several whole reports from one
    // read are served in turn.
    while (socket->bytesAvailable() >= ReportSize) {
        const QByteArray report = socket->read(ReportSize);
        if (!socket->property(SpokeProperty).toBool()) {
            socket->setProperty(SpokeProperty, true);
            const int before = m_keyboard->maxOpenHandles();
            m_keyboard->handleOpened();
            // Emitted only when the count first crosses from below two to two or more, not on
            // every later report.
            if (m_keyboard->maxOpenHandles() >= 2 && before < 2)
                emit twoHandles();
        }
        const int latency = m_keyboard->latency();
        // Latency is spent once before the report is handled and once again before the reply is
        // written.
        if (latency > 0)
            VirtualKeyboard::spendLatency(latency);
        QByteArray reply;
        int delay = 0;
        // A false from receive means unplugged: every connection is dropped, and nothing more is
        // read from this socket.
        if (!m_keyboard->receive(report, &reply, &delay)) {
            close();
            emit unplugged();
            return;
        }
        // finished is emitted after receive, even when the finish report gets no reply.
        if (VirtualKeyboard::classify(report) == VirtualKeyboard::Exchange::Finish)
            emit finished();
        if (reply.isEmpty())
            continue;
        if (latency > 0)
            VirtualKeyboard::spendLatency(latency);
        // A reply longer than PayloadSize is cut, and a shorter one is padded with zero bytes.
        const QByteArray bytes = reply.left(PayloadSize).leftJustified(PayloadSize, '\0');
        if (delay > 0) {
            // QPointer guards the delayed write against the socket being deleted in the meantime,
            // and a socket that is no longer connected gets nothing.
            QPointer<QLocalSocket> target(socket);
            QTimer::singleShot(delay, this, [target, bytes] {
                if (target && target->state() == QLocalSocket::ConnectedState) {
                    target->write(bytes);
                    target->flush();
                }
            });
            continue;
        }
        socket->write(bytes);
        socket->flush();
    }
}
