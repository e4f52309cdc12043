/*
 * Reaches a keyboard emulator over a Unix stream socket. enumerate lists the one emulated
 * interface only while a probe connection succeeds, and openPath connects again and wraps the
 * descriptor in a SocketDevice. SocketDevice rebuilds reports from the byte stream: a write
 * discards anything unread, then sends the whole output report. A read gathers exactly 64 bytes as
 * one reply payload, keeping a partial reply in m_buffer across timed-out reads until the next
 * write. Once a send, poll or receive fails, the device stays broken and every later call returns
 * -1; off Unix nothing is listed or opened.
 */
#include "sockettransport.h"

#include "keyboardprotocol.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstring>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX

int connectTo(const QString &socketPath)
{
    const QByteArray native = QFile::encodeName(socketPath);
    sockaddr_un address {};
    // sun_path needs room for the terminating zero, which the zero-initialised address supplies;
    // an empty or over-long path fails instead of being cut short.
    if (native.isEmpty() || static_cast<std::size_t>(native.size()) >= sizeof(address.sun_path))
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    // SOCK_CLOEXEC keeps the descriptor from being inherited by child processes.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class SocketDevice : public HidDevice
{
public:
    explicit SocketDevice(int fd) : m_fd(fd) { }
    ~SocketDevice() override { ::close(m_fd); }

    int write(const unsigned char *data, std::size_t length) override
    {
        // A broken device refuses every write with -1, which KeyboardExchange reports as Gone.
        if (!data || length == 0 || m_broken)
            return -1;
        // A reply that arrives after its read timed out belongs to an exchange the host gave up
        // on; it must not be taken for the answer to this report.
        m_buffer.clear();
        drainLateReplies();
        std::size_t sent = 0;
        while (sent < length) {
            // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE; a partial
            // send is continued until every byte is out.
            const ssize_t n = ::send(m_fd, data + sent, length - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_broken = true;
                return -1;
            }
            sent += static_cast<std::size_t>(n);
        }
        return static_cast<int>(length);
    }

    int readTimeout(unsigned char *data, std::size_t length, int milliseconds) override
    {
        using KeyboardProtocol::PayloadSize;
        if (!data || m_broken)
            return -1;
        QElapsedTimer clock;
        clock.start();
        while (m_buffer.size() < PayloadSize) {
            // A negative timeout passes -1 to poll and waits without bound. Example: 300 ms with
            // 120 ms gone polls for 180 ms.
            const qint64 left = milliseconds < 0 ? -1 : milliseconds - clock.elapsed();
            if (milliseconds >= 0 && left <= 0)
                return 0;
            pollfd poller {m_fd, POLLIN, 0};
            const int ready = ::poll(&poller, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0) {
                m_broken = true;
                return -1;
            }
            if (ready == 0)
                return 0;
            char chunk[PayloadSize];
            // Receives no more than the reply still lacks, so bytes of the following reply stay in
            // the socket. Example: with 40 bytes buffered, at most 24 are read.
            const ssize_t n = ::recv(m_fd, chunk, static_cast<std::size_t>(PayloadSize - m_buffer.size()), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // The emulator went away: the keyboard was unplugged.
                m_broken = true;
                return -1;
            }
            m_buffer.append(chunk, static_cast<int>(n));
        }
        // A caller buffer shorter than 64 bytes gets only the leading bytes; the rest of the reply
        // is dropped with m_buffer.
        const std::size_t count = std::min(length, static_cast<std::size_t>(PayloadSize));
        std::memcpy(data, m_buffer.constData(), count);
        m_buffer.clear();
        return static_cast<int>(count);
    }

private:
    void drainLateReplies()
    {
        char discard[256];
        pollfd poller {m_fd, POLLIN, 0};
        // Reads whatever is pending without blocking and stops at end of stream or an error; the
        // next send or receive then meets that state.
        while (::poll(&poller, 1, 0) > 0 && (poller.revents & POLLIN)) {
            if (::recv(m_fd, discard, sizeof discard, MSG_DONTWAIT) <= 0)
                return;
        }
    }

    int m_fd;
    bool m_broken = false;
    QByteArray m_buffer;
};

#endif

} // namespace

SocketTransport::SocketTransport(const QString &socketPath) : m_socketPath(socketPath) { }

QString SocketTransport::name() const
{
    return QStringLiteral("socket:") + m_socketPath;
}

QList<HidDeviceInfo> SocketTransport::enumerate(quint16 vendorId, quint16 productId)
{
    QList<HidDeviceInfo> found;
    // Only the keyboard's own vendor and product IDs are listed; any other query gets an empty
    // list.
    if (vendorId != VendorId || productId != ProductId)
        return found;
#ifdef Q_OS_UNIX
    // The keyboard is attached while the emulator listens.
    const int probe = connectTo(m_socketPath);
    if (probe < 0)
        return found;
    ::close(probe);
    HidDeviceInfo info;
    info.path = QFile::encodeName(m_socketPath);
    info.vendorId = VendorId;
    info.productId = ProductId;
    // Interface 2 and the fixed product name describe the single emulated interface.
    info.interfaceNumber = 2;
    info.product = QStringLiteral("Emulated keyboard");
    found.append(info);
#endif
    return found;
}

DeviceHandle SocketTransport::openPath(const QByteArray &path)
{
#ifdef Q_OS_UNIX
    // Discovery may hand the path back lower-cased; the socket's own spelling is used.
    if (path.toLower() != QFile::encodeName(m_socketPath).toLower())
        return nullptr;
    const int fd = connectTo(m_socketPath);
    if (fd < 0)
        return nullptr;
    return std::make_unique<SocketDevice>(fd);
#else
    Q_UNUSED(path)
    return nullptr;
#endif
}
