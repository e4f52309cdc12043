// The download host fed a misbehaving keyboard: whatever the keyboard answers, the download ends
// in exactly one ending signal, sends nothing after it, never addresses a chunk outside the image
// and, unless the keyboard forged its replies, reports success only when the keyboard's memory
// holds the image.
#include "device/datathread.h"
#include "device/devicetiming.h"
#include "device/keyboardprotocol.h"
#include "device/virtualkeyboard.h"
#include "fuzzkeyboard.h"
#include "fuzzsupport.h"

using namespace KeyboardProtocol;

namespace {

class HostThread : public DataThread
{
public:
    using DataThread::run;
};

QByteArray testImage()
{
    // No chunk is all 0xFF, so an erased chunk never passes for a written one.
    QByteArray image(ImageSize, '\0');
    for (int i = 0; i < ImageSize; ++i)
        image[i] = static_cast<char>((i * 7 + i / 251) % 253);
    return image;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialise();
    DeviceTiming::setPauseScale(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QByteArray image = testImage();
    const QByteArray input = FuzzSupport::bytes(data, size);
    VirtualKeyboard keyboard;
    keyboard.setVerifySeed(size > 0 ? data[0] : 0);
    FuzzKeyboard device(input.mid(1), &keyboard);

    HostThread host;
    host.setData(image);
    host.setDevice(&device);
    int endings = 0;
    int sentAtEnd = -1;
    bool succeeded = false;
    auto ending = [&](bool success) {
        ++endings;
        sentAtEnd = device.writeCount();
        succeeded = success;
    };
    QObject::connect(&host, &DataThread::clearError, [&] { ending(false); });
    QObject::connect(&host, &DataThread::writeError, [&] { ending(false); });
    QObject::connect(&host, &DataThread::checkError, [&] { ending(false); });
    QObject::connect(&host, &DataThread::downSuccess, [&] { ending(true); });
    QObject::connect(&host, &DataThread::writeSuccess, [&](int page, int number) {
        if (page < 0 || page >= PageCount || number < 1 || number > ChunksPerPage)
            FuzzSupport::fail(
                "write progress outside the image", QStringLiteral("%1/%2").arg(page).arg(number));
    });
    QObject::connect(&host, &DataThread::checkSuccess, [&](int page, int chunk) {
        if (page < 0 || page >= PageCount || chunk < 0 || chunk >= ChunksPerPage)
            FuzzSupport::fail(
                "verify progress outside the image", QStringLiteral("%1/%2").arg(page).arg(chunk));
    });
    host.run();

    if (endings != 1)
        FuzzSupport::fail("a download must end in exactly one ending signal", QString::number(endings));
    if (device.writeCount() != sentAtEnd)
        FuzzSupport::fail("reports sent after the download ended");
    for (const QByteArray &report : device.sent()) {
        if (VirtualKeyboard::classify(report) == VirtualKeyboard::Exchange::WriteChunk
            && (quint8(report.at(4)) >= PageCount || quint8(report.at(5)) >= ChunksPerPage))
            FuzzSupport::fail("a chunk outside the image was sent");
        if (VirtualKeyboard::classify(report) == VirtualKeyboard::Exchange::Finish && !succeeded)
            FuzzSupport::fail("finish sent for a failed download");
    }
    if (succeeded && !device.repliesForged() && keyboard.memory() != image)
        FuzzSupport::fail("success reported while the keyboard's memory differs from the image");
    return 0;
}
