/*
 * Keeps the pause factor and the read bound in atomics, so tests can change them while device
 * threads read them. Scaled pauses are multiplied and rounded; the resend pause is fixed.
 */
#include "devicetiming.h"

#include <QtGlobal>
#include <QThread>

#include <atomic>
#include <cmath>

namespace DeviceTiming {

namespace {

std::atomic<double> &scaleValue()
{
    static std::atomic<double> value(1.0);
    return value;
}

std::atomic<int> readBound(ProtocolReadTimeout);

} // namespace

double pauseScale()
{
    return scaleValue().load();
}

void setPauseScale(double factor)
{
    // A negative, infinite or NaN factor falls back to 1.0; a factor of zero skips every scaled
    // pause.
    scaleValue().store(factor >= 0 && std::isfinite(factor) ? factor : 1.0);
}

void pause(int milliseconds)
{
    const auto scaled = static_cast<unsigned long>(std::lround(milliseconds * pauseScale()));
    if (scaled > 0)
        QThread::msleep(scaled);
}

void resendPause()
{
    QThread::msleep(ResendPause);
}

int readTimeout()
{
    return readBound.load();
}

void setReadTimeout(int milliseconds)
{
    readBound.store(milliseconds > 0 ? milliseconds : ProtocolReadTimeout);
}

} // namespace DeviceTiming
