// The preview host fed a misbehaving keyboard: the stream ends with exactly one writeFinish(),
// sends at most the 55 slices in order, stops at the first refusal, and every slice it counts as
// taken was acknowledged for that very slice.
#include "device/keyboardprotocol.h"
#include "device/previewthread.h"
#include "device/virtualkeyboard.h"
#include "fuzzkeyboard.h"
#include "fuzzsupport.h"

using namespace KeyboardProtocol;

namespace {

class HostThread : public PreviewThread
{
public:
    using PreviewThread::run;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QByteArray frame = [] {
        QByteArray bytes(PreviewFrameSize, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i % 251 + 1);
        return bytes;
    }();
    VirtualKeyboard keyboard;
    FuzzKeyboard device(FuzzSupport::bytes(data, size), &keyboard);
    HostThread host;
    host.setDevice(&device);
    host.setFrame(frame);
    int finishes = 0;
    QObject::connect(&host, &PreviewThread::writeFinish, [&] { ++finishes; });
    host.run();

    if (finishes != 1)
        FuzzSupport::fail("a preview must end with exactly one writeFinish()", QString::number(finishes));
    if (host.slicesTaken() < 0 || host.slicesTaken() > PreviewSliceCount)
        FuzzSupport::fail("slice count outside the frame", QString::number(host.slicesTaken()));
    const QList<QByteArray> &sent = device.sent();
    if (sent.size() > PreviewSliceCount || sent.size() < host.slicesTaken()
        || sent.size() > host.slicesTaken() + 1)
        FuzzSupport::fail("the host sent slices past the first failure or beyond the frame");
    for (int s = 0; s < sent.size(); ++s) {
        if (quint8(sent.at(s).at(3)) != s)
            FuzzSupport::fail("slices sent out of order");
    }
    if (!device.repliesForged() && host.slicesTaken() == PreviewSliceCount
        && keyboard.previewFrame() != frame)
        FuzzSupport::fail("a complete preview left another frame in the keyboard");
    return 0;
}
