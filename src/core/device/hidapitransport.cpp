/*
 * Wraps hidapi behind the HidTransport interface. The constructor initialises the library, and the
 * destructor shuts it down only if that worked. While initialisation has failed, enumerate returns
 * an empty list and openPath returns null. enumerate copies hidapi's linked list into
 * HidDeviceInfo values. openPath returns an HidapiDevice that owns the hid_device and closes it
 * when deleted.
 */
#include "hidapitransport.h"

#include <QDebug>

#include <hidapi/hidapi.h>

namespace {

class HidapiDevice : public HidDevice
{
public:
    explicit HidapiDevice(hid_device *device) : m_device(device) { }
    ~HidapiDevice() override { hid_close(m_device); }

    int write(const unsigned char *data, std::size_t length) override
    {
        return hid_write(m_device, data, length);
    }

    int readTimeout(unsigned char *data, std::size_t length, int milliseconds) override
    {
        return hid_read_timeout(m_device, data, length, milliseconds);
    }

private:
    hid_device *m_device;
};

} // namespace

HidapiTransport::HidapiTransport()
{
    m_initialised = hid_init() == 0;
    if (!m_initialised)
        qDebug() << "hid_init failed";
}

HidapiTransport::~HidapiTransport()
{
    if (m_initialised)
        hid_exit();
}

QList<HidDeviceInfo> HidapiTransport::enumerate(quint16 vendorId, quint16 productId)
{
    QList<HidDeviceInfo> found;
    if (!m_initialised)
        return found;
    hid_device_info *list = hid_enumerate(vendorId, productId);
    for (const hid_device_info *entry = list; entry; entry = entry->next) {
        // An entry without a path is skipped: its info would carry an empty path, which openPath
        // refuses.
        if (!entry->path)
            continue;
        HidDeviceInfo info;
        info.path = QByteArray(entry->path);
        info.vendorId = entry->vendor_id;
        info.productId = entry->product_id;
        info.interfaceNumber = entry->interface_number;
        if (entry->product_string)
            info.product = QString::fromWCharArray(entry->product_string);
        found.append(info);
    }
    // The list is freed only when hid_enumerate returned one; the QByteArray and QString built
    // above are copies, so nothing kept points into it.
    if (list)
        hid_free_enumeration(list);
    return found;
}

DeviceHandle HidapiTransport::openPath(const QByteArray &path)
{
    if (!m_initialised || path.isEmpty())
        return nullptr;
    hid_device *device = hid_open_path(path.constData());
    if (!device)
        return nullptr;
    // The returned handle takes ownership of `device`; deleting it calls hid_close.
    return std::make_unique<HidapiDevice>(device);
}
