#pragma once

#include "hidtransport.h"

// The real keyboards through hidapi (hidraw on Linux). Every hidapi result is checked: a failed
// initialisation leaves an empty device list, a failed open a null handle.
class HidapiTransport : public HidTransport
{
public:
    HidapiTransport();
    ~HidapiTransport() override;

    QList<HidDeviceInfo> enumerate(quint16 vendorId, quint16 productId) override;
    DeviceHandle openPath(const QByteArray &path) override;
    QString name() const override { return QStringLiteral("hidapi"); }

private:
    bool m_initialised = false;
};
