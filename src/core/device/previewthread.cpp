#include "previewthread.h"

#include "devicetiming.h"
#include "hidtransport.h"

#include <cstring>

using namespace KeyboardProtocol;

PreviewThread::PreviewThread(QObject *parent) : QThread(parent), m_frame(PreviewFrameSize, '\0') { }

void PreviewThread::setDevice(HidDevice *device)
{
    m_device = device;
}

void PreviewThread::setFrame(const QByteArray &frame)
{
    m_frame = frame.left(PreviewFrameSize).leftJustified(PreviewFrameSize, '\0');
}

void PreviewThread::run()
{
    m_taken = 0;
    if (m_device) {
        unsigned char output[ReportSize];
        unsigned char input[ReportSize];
        for (int sequence = 0; sequence < PreviewSliceCount; ++sequence) {
            std::memset(output, 0, sizeof output);
            output[1] = Command;
            output[2] = GroupPreview;
            output[3] = static_cast<unsigned char>(sequence);
            std::memcpy(output + 5, m_frame.constData() + sequence * ChunkSize, ChunkSize);
            if (m_device->write(output, ReportSize) <= 0)
                break;
            std::memset(input, 0, sizeof input);
            const int received = m_device->readTimeout(input, ReportSize, DeviceTiming::readTimeout());
            if (received <= 0 || input[0] != Reply || input[1] != GroupPreview || input[2] != sequence
                || input[4] != Taken)
                break;
            ++m_taken;
        }
    }
    emit writeFinish();
}
