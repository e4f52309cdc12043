// Linked into every test program and nothing else: the test environment's timing knobs. The
// shipped programs always run the keyboard protocol with its own pauses.
#include "device/devicetiming.h"

#include <QString>
#include <QtGlobal>

namespace {

const bool pauseScaleApplied = [] {
    bool ok = false;
    const double factor = qEnvironmentVariable("ZELT_PAUSE_SCALE").toDouble(&ok);
    if (ok)
        DeviceTiming::setPauseScale(factor);
    return ok;
}();

} // namespace
