/*
 * Backs the virtual HID transport: each VirtualKeyboard gets three interface entries, enumerate()
 * and openPath() search them under m_mutex, and an opened configuration interface becomes a
 * VirtualDevice that hands each written report to its keyboard's receive() and queues the replies
 * by ready time for readTimeout(). A device holds its keyboard by shared pointer, so an open
 * handle keeps working after the transport drops that keyboard. Latency is spent once on write and
 * once on read, so a round trip costs twice the keyboard's latency().
 */
#include "virtualtransport.h"

#include "virtualkeyboard.h"

#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstring>

namespace {

// One open interface of a virtual keyboard. Replies wait in an input queue until the host reads
// them, as in the device's input queue under hidapi: a reply that comes after the host stopped
// waiting is still there for the next read.
class VirtualDevice : public HidDevice
{
public:
    // A null keyboard stands for an interface that never answers; only keyboard-backed devices
    // count toward the keyboard's open handles.
    explicit VirtualDevice(std::shared_ptr<VirtualKeyboard> keyboard) : m_keyboard(std::move(keyboard))
    {
        if (m_keyboard)
            m_keyboard->handleOpened();
    }

    ~VirtualDevice() override
    {
        if (m_keyboard)
            m_keyboard->handleClosed();
    }

    // Without a keyboard every non-empty write succeeds and nothing is queued; with one, an
    // unplugged keyboard fails the write with -1.
    int write(const unsigned char *data, std::size_t length) override
    {
        if (!data || length == 0)
            return -1;
        if (!m_keyboard)
            return static_cast<int>(length);
        m_keyboard->spendOwnLatency();
        QByteArray reply;
        int delay = 0;
        if (!m_keyboard->receive(
                QByteArray(reinterpret_cast<const char *>(data), static_cast<int>(length)), &reply, &delay))
            return -1;
        if (!reply.isEmpty()) {
            // Reports queue up in the order they arrive, a late one behind those that overtook it.
            const Pending pending {Clock::now() + std::chrono::milliseconds(delay), reply};
            // Inserts before the first reply ready strictly later, so equal ready times keep
            // arrival order and a reply held back 2,100 ms sits behind a prompt one written after
            // it.
            auto at = std::find_if(m_queue.begin(), m_queue.end(),
                [&pending](const Pending &queued) { return queued.ready > pending.ready; });
            m_queue.insert(at, pending);
        }
        return static_cast<int>(length);
    }

    // A negative time-out counts as 0 and returns at once when nothing is ready. A reply not ready
    // by the deadline stays queued for a later read.
    int readTimeout(unsigned char *data, std::size_t length, int milliseconds) override
    {
        if (!data)
            return -1;
        if (m_keyboard && !m_keyboard->isPlugged())
            return -1;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
        if (m_queue.isEmpty() || m_queue.first().ready > deadline) {
            // Nothing comes in time: the host waits out its bound, as with a silent keyboard.
            if (milliseconds > 0)
                std::this_thread::sleep_until(deadline);
            return 0;
        }
        if (m_queue.first().ready > Clock::now())
            std::this_thread::sleep_until(m_queue.first().ready);
        // Reached only with a queued reply, which only a keyboard-backed device ever has, so
        // m_keyboard is not null here.
        m_keyboard->spendOwnLatency();
        const QByteArray reply = m_queue.takeFirst().bytes;
        // A buffer shorter than the reply gets its first length bytes and the rest is dropped.
        const std::size_t count = std::min(length, static_cast<std::size_t>(reply.size()));
        std::memcpy(data, reply.constData(), count);
        return static_cast<int>(count);
    }

private:
    using Clock = std::chrono::steady_clock;
    struct Pending
    {
        Clock::time_point ready;
        QByteArray bytes;
    };

    std::shared_ptr<VirtualKeyboard> m_keyboard;
    QList<Pending> m_queue;
};

} // namespace

VirtualTransport::VirtualTransport()
{
    addKeyboard(QStringLiteral("PLX68C"));
}

VirtualTransport::~VirtualTransport() = default;

VirtualTransport *VirtualTransport::active()
{
    return dynamic_cast<VirtualTransport *>(HidTransport::instance());
}

// The raw pointer stays valid while the transport keeps the first keyboard: reset() keeps that
// object, removeAllKeyboards() drops it.
VirtualKeyboard *VirtualTransport::keyboard()
{
    VirtualTransport *transport = active();
    if (!transport)
        return nullptr;
    QMutexLocker lock(&transport->m_mutex);
    return transport->m_keyboards.isEmpty() ? nullptr : transport->m_keyboards.first().get();
}

std::shared_ptr<VirtualKeyboard> VirtualTransport::addKeyboard(
    const QString &modelCode, quint16 vendorId, quint16 productId, PathStyle style)
{
    // Built before the lock, which covers only the entry list, the keyboard list and the serial.
    auto keyboard = std::make_shared<VirtualKeyboard>(modelCode);
    QMutexLocker lock(&m_mutex);
    addEntries(keyboard, vendorId, productId, style);
    m_keyboards.append(keyboard);
    return keyboard;
}

void VirtualTransport::addEntries(
    const std::shared_ptr<VirtualKeyboard> &keyboard, quint16 vendorId, quint16 productId, PathStyle style)
{
    // One serial per keyboard, shared by its three interfaces, of which only interface 2 answers.
    const int serial = m_nextSerial++;
    for (int interfaceNumber = 0; interfaceNumber < 3; ++interfaceNumber) {
        Entry entry;
        entry.keyboard = keyboard;
        entry.answers = interfaceNumber == 2;
        entry.info.vendorId = vendorId;
        entry.info.productId = productId;
        entry.info.product = QStringLiteral("Virtual keyboard %1").arg(serial);
        // For serial 1, vendor C5D9, product 4001 and interface 2 the path carries
        // "VID_C5D9&PID_4001&MI_02" and "VIRT1", the whole path upper-cased.
        if (style == PathStyle::Windows) {
            entry.info.path = QStringLiteral("\\\\?\\HID#VID_%1&PID_%2&MI_%3#8&VIRT%4&0&0000#"
                                             "{4d1e55b2-f16f-11cf-88cb-001111000030}")
                                  .arg(vendorId, 4, 16, QLatin1Char('0'))
                                  .arg(productId, 4, 16, QLatin1Char('0'))
                                  .arg(interfaceNumber, 2, 10, QLatin1Char('0'))
                                  .arg(serial)
                                  .toUpper()
                                  .toLatin1();
            // Where the path names the interface, discovery does not look at the number.
            entry.info.interfaceNumber = -1;
        } else {
            // Serial 1 gets hidraw3 to hidraw5 and serial 2 hidraw6 to hidraw8, so no two
            // interfaces share a path.
            entry.info.path
                = QStringLiteral("/dev/virtual-hidraw%1").arg(serial * 3 + interfaceNumber).toLatin1();
            entry.info.interfaceNumber = interfaceNumber;
        }
        m_entries.append(entry);
    }
}

// Open counts and the serial counter are kept, so keyboards added afterwards get new serials.
void VirtualTransport::removeAllKeyboards()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
    m_keyboards.clear();
}

void VirtualTransport::reset()
{
    QMutexLocker lock(&m_mutex);
    // The first keyboard object survives, so a pointer from keyboard() stays valid.
    std::shared_ptr<VirtualKeyboard> first = m_keyboards.value(0);
    if (!first)
        first = std::make_shared<VirtualKeyboard>();
    first->reset();
    first->setModelCode(QStringLiteral("PLX68C"));
    m_entries.clear();
    m_keyboards = {first};
    m_openCounts.clear();
    // Serials restart at 1, so the default keyboard gets the same paths it had after construction.
    m_nextSerial = 1;
    addEntries(first, 0xC5D9, 0x4001, PathStyle::Windows);
}

QList<std::shared_ptr<VirtualKeyboard>> VirtualTransport::keyboards() const
{
    QMutexLocker lock(&m_mutex);
    return m_keyboards;
}

int VirtualTransport::openCount(const QByteArray &path) const
{
    QMutexLocker lock(&m_mutex);
    return m_openCounts.value(path);
}

// Unplugged keyboards drop out of the list, as a removed device would.
QList<HidDeviceInfo> VirtualTransport::enumerate(quint16 vendorId, quint16 productId)
{
    QMutexLocker lock(&m_mutex);
    QList<HidDeviceInfo> found;
    for (const Entry &entry : qAsConst(m_entries)) {
        if (entry.info.vendorId == vendorId && entry.info.productId == productId
            && entry.keyboard->isPlugged())
            found.append(entry.info);
    }
    return found;
}

DeviceHandle VirtualTransport::openPath(const QByteArray &path)
{
    QMutexLocker lock(&m_mutex);
    for (const Entry &entry : qAsConst(m_entries)) {
        // hidapi on Windows opens paths case-insensitively; discovery opens the lower-cased path.
        if (entry.info.path.toLower() != path.toLower())
            continue;
        // Counted under the stored spelling, and counted even when the open then fails because the
        // keyboard is unplugged.
        ++m_openCounts[entry.info.path];
        if (!entry.keyboard->isPlugged())
            return nullptr;
        // Interfaces 0 and 1 get a device without a keyboard: their writes succeed and their reads
        // time out.
        return std::make_unique<VirtualDevice>(entry.answers ? entry.keyboard : nullptr);
    }
    return nullptr;
}
