/*
 * Sends a lighting preview frame from a worker thread. run resets the results of the last run and
 * gets a handle: either the one given, or one found by name and held for this run only. stream
 * then sends the frame slice by slice through KeyboardExchange and counts acknowledged slices in
 * m_taken. writeFinish ends every run and follows deviceMissing when the lookup failed.
 */
#include "previewthread.h"

#include "devicediscovery.h"
#include "devicetiming.h"
#include "keyboardexchange.h"

#include <cstring>

using namespace KeyboardProtocol;

PreviewThread::PreviewThread(QObject *parent) : QThread(parent), m_frame(PreviewFrameSize, '\0') { }

PreviewThread::~PreviewThread()
{
    // Waiting here keeps the object from being destroyed while run still uses its members.
    wait();
}

void PreviewThread::setDevice(HidDevice *device)
{
    m_device = device;
}

void PreviewThread::setDeviceName(const QString &name)
{
    m_deviceName = name;
}

void PreviewThread::setFrame(const QByteArray &frame)
{
    // Cuts or zero-pads the frame to 1,760 bytes, so stream's fixed 32-byte copies never read past
    // its end.
    m_frame = frame.left(PreviewFrameSize).leftJustified(PreviewFrameSize, '\0');
}

void PreviewThread::run()
{
    m_taken = 0;
    m_missing = false;
    m_interrupted = false;
    if (m_device) {
        stream(m_device);
    } else if (!m_deviceName.isEmpty()) {
        // `handle` owns the interface found and closes it when this block ends, before writeFinish
        // is emitted.
        DeviceHandle handle;
        if (DeviceDiscovery::findDevice(m_deviceName, &handle)) {
            stream(handle.get());
        } else {
            m_missing = true;
            emit deviceMissing();
        }
    }
    emit writeFinish();
}

void PreviewThread::stream(HidDevice *device)
{
    unsigned char output[ReportSize];
    unsigned char input[ReportSize];
    for (int sequence = 0; sequence < PreviewSliceCount; ++sequence) {
        if (isInterruptionRequested()) {
            m_interrupted = true;
            return;
        }
        std::memset(output, 0, sizeof output);
        output[1] = Command;
        output[2] = GroupPreview;
        // The slice number goes in output byte 3, and an accepted reply must echo it in reply byte
        // 2. Slice data starts at output byte 5, so slice 1 carries frame bytes 32 to 63.
        output[3] = static_cast<unsigned char>(sequence);
        std::memcpy(output + 5, m_frame.constData() + sequence * ChunkSize, ChunkSize);
        const auto answersThisSlice = [sequence](const unsigned char *reply, int length) {
            return KeyboardExchange::startsWith(reply, length, Reply, GroupPreview, static_cast<unsigned char>(sequence));
        };
        const KeyboardExchange::Result result
            = KeyboardExchange::exchange(device, output, input, answersThisSlice, DeviceTiming::readTimeout());
        // Reply byte 4 matches output byte 5 and holds the status. Any status other than Taken
        // ends the stream, leaving m_taken at the count acknowledged so far.
        if (result != KeyboardExchange::Result::Answered || input[4] != Taken)
            return;
        ++m_taken;
    }
}
