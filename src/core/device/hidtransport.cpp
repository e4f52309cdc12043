/*
 * Picks the HID back end. create maps a ZELT_HID_BACKEND value to a transport, and instance builds
 * the process-wide one once, falling back to hidapi.
 */
#include "hidtransport.h"

#include "hidapitransport.h"
#include "sockettransport.h"
#include "virtualtransport.h"

#include <QDebug>

std::unique_ptr<HidTransport> HidTransport::create(const QString &backend)
{
    if (backend.isEmpty() || backend == QLatin1String("hidapi"))
        return std::make_unique<HidapiTransport>();
    if (backend == QLatin1String("virtual"))
        return std::make_unique<VirtualTransport>();
    // The prefix "socket:" is 7 characters, so "socket:" with nothing after it counts as unknown;
    // "socket:/tmp/k" gives the path "/tmp/k".
    if (backend.startsWith(QLatin1String("socket:")) && backend.size() > 7)
        return std::make_unique<SocketTransport>(backend.mid(7));
    return nullptr;
}

HidTransport *HidTransport::instance()
{
    // A function-local static: the lambda runs once, even under concurrent first calls, and the
    // transport lives until program exit.
    static const std::unique_ptr<HidTransport> transport = [] {
        const QString backend = qEnvironmentVariable("ZELT_HID_BACKEND");
        std::unique_ptr<HidTransport> chosen = create(backend);
        if (!chosen) {
            qDebug() << "unknown ZELT_HID_BACKEND" << backend << "- using hidapi";
            chosen = std::make_unique<HidapiTransport>();
        }
        return chosen;
    }();
    return transport.get();
}
