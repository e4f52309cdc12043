#pragma once

#include "hidtransport.h"

// The "socket:PATH" back end: one keyboard emulated by another process (`zeltc emulate`)
// listening on the local socket PATH. It stands for vendor C5D9, product 4001, interface 2.
// Framing: each output report goes over as the 65 bytes given to write; the emulator answers
// with the 64 payload bytes a read returns, or with nothing, which the host sees as a time-out.
// Plain blocking sockets, so a handle opened on one thread can be used on another.
class SocketTransport : public HidTransport
{
public:
    explicit SocketTransport(const QString &socketPath);

    QList<HidDeviceInfo> enumerate(quint16 vendorId, quint16 productId) override;
    DeviceHandle openPath(const QByteArray &path) override;
    QString name() const override;

    static constexpr quint16 VendorId = 0xC5D9;
    static constexpr quint16 ProductId = 0x4001;

private:
    QString m_socketPath;
};
