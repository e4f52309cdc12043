#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <memory>

// One HID interface as the system lists it (the fields of an hidapi enumeration entry that the
// device link reads).
struct HidDeviceInfo
{
    QByteArray path;
    quint16 vendorId = 0;
    quint16 productId = 0;
    // -1 where the platform does not know it.
    int interfaceNumber = -1;
    QString product;
};

// An open HID interface: the handle that discovery opens and a download or preview then uses.
// Results follow hidapi: the number of bytes moved, 0 for a read that timed out, -1 for an error.
// One thread uses a handle at a time; deleting it closes the interface.
class HidDevice
{
public:
    virtual ~HidDevice() = default;

    // Sends one output report: byte 0 is the report number (0), the payload follows.
    virtual int write(const unsigned char *data, std::size_t length) = 0;
    // Waits at most `milliseconds` for one input report and copies its payload into `data`.
    virtual int readTimeout(unsigned char *data, std::size_t length, int milliseconds) = 0;
};

using DeviceHandle = std::unique_ptr<HidDevice>;

// The way to the keyboards: enumeration and opening of HID interfaces. The process uses one
// back end, chosen once by the environment variable ZELT_HID_BACKEND:
//   unset or "hidapi"  the real keyboards through hidapi;
//   "virtual"          an in-process keyboard emulator (see VirtualTransport);
//   "socket:PATH"      one emulated keyboard in another process on the local socket PATH.
class HidTransport
{
public:
    virtual ~HidTransport() = default;

    virtual QList<HidDeviceInfo> enumerate(quint16 vendorId, quint16 productId) = 0;
    // Null when the interface cannot be opened.
    virtual DeviceHandle openPath(const QByteArray &path) = 0;
    // A short name for trace lines and error messages.
    virtual QString name() const = 0;

    // The back end of this process, made on first use from ZELT_HID_BACKEND. An unknown value
    // falls back to hidapi and says so on the debug output.
    static HidTransport *instance();
    // The back end named by a ZELT_HID_BACKEND value; null for an unknown value.
    static std::unique_ptr<HidTransport> create(const QString &backend);
};
