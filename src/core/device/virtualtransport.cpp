#include "virtualtransport.h"

#include "virtualkeyboard.h"

#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <cstring>

namespace {

// One open interface of a virtual keyboard. The reply of the last report waits here until the
// host reads it, as in the device's input queue.
class VirtualDevice : public HidDevice
{
public:
    explicit VirtualDevice(std::shared_ptr<VirtualKeyboard> keyboard) : m_keyboard(std::move(keyboard)) { }

    int write(const unsigned char *data, std::size_t length) override
    {
        if (!data || length == 0)
            return -1;
        if (!m_keyboard)
            return static_cast<int>(length);
        if (const int latency = m_keyboard->latency())
            VirtualKeyboard::spendLatency(latency);
        QByteArray reply;
        if (!m_keyboard->receive(
                QByteArray(reinterpret_cast<const char *>(data), static_cast<int>(length)), &reply))
            return -1;
        if (!reply.isEmpty())
            m_pending = reply;
        return static_cast<int>(length);
    }

    int readTimeout(unsigned char *data, std::size_t length, int milliseconds) override
    {
        if (!data)
            return -1;
        if (m_keyboard && !m_keyboard->isPlugged())
            return -1;
        if (m_pending.isEmpty()) {
            // Nothing will come: the host waits out its bound, as with a silent keyboard.
            if (milliseconds > 0)
                QThread::msleep(static_cast<unsigned long>(milliseconds));
            return 0;
        }
        if (const int latency = m_keyboard->latency())
            VirtualKeyboard::spendLatency(latency);
        const std::size_t count = std::min(length, static_cast<std::size_t>(m_pending.size()));
        std::memcpy(data, m_pending.constData(), count);
        m_pending.clear();
        return static_cast<int>(count);
    }

private:
    std::shared_ptr<VirtualKeyboard> m_keyboard;
    QByteArray m_pending;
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
    auto keyboard = std::make_shared<VirtualKeyboard>(modelCode);
    QMutexLocker lock(&m_mutex);
    addEntries(keyboard, vendorId, productId, style);
    m_keyboards.append(keyboard);
    return keyboard;
}

void VirtualTransport::addEntries(
    const std::shared_ptr<VirtualKeyboard> &keyboard, quint16 vendorId, quint16 productId, PathStyle style)
{
    const int serial = m_nextSerial++;
    for (int interfaceNumber = 0; interfaceNumber < 3; ++interfaceNumber) {
        Entry entry;
        entry.keyboard = keyboard;
        entry.answers = interfaceNumber == 2;
        entry.info.vendorId = vendorId;
        entry.info.productId = productId;
        entry.info.product = QStringLiteral("Virtual keyboard %1").arg(serial);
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
            entry.info.path
                = QStringLiteral("/dev/virtual-hidraw%1").arg(serial * 3 + interfaceNumber).toLatin1();
            entry.info.interfaceNumber = interfaceNumber;
        }
        m_entries.append(entry);
    }
}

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
        ++m_openCounts[entry.info.path];
        if (!entry.keyboard->isPlugged())
            return nullptr;
        return std::make_unique<VirtualDevice>(entry.answers ? entry.keyboard : nullptr);
    }
    return nullptr;
}
