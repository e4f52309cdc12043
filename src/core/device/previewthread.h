#pragma once

#include "keyboardprotocol.h"

#include <QByteArray>
#include <QThread>

class HidDevice;

// Streams one 1,760-byte lighting preview frame to the keyboard in 55 slices of 32 bytes, each
// acknowledged before the next is sent. The first failed write or missing, wrong or late reply
// ends the stream; writeFinish() is emitted in every case, once. The handle belongs to the
// caller. Reads are bounded by DeviceTiming::readTimeout().
class PreviewThread : public QThread
{
    Q_OBJECT

public:
    explicit PreviewThread(QObject *parent = nullptr);

    // The open configuration interface, not owned. Call before start().
    void setDevice(HidDevice *device);
    // Copies the frame (1,760 bytes; a shorter one is padded with zeros). Call before start().
    void setFrame(const QByteArray &frame);

    // The number of slices the keyboard acknowledged in the last run.
    int slicesTaken() const { return m_taken; }

signals:
    void writeFinish();

protected:
    void run() override;

private:
    HidDevice *m_device = nullptr;
    QByteArray m_frame;
    int m_taken = 0;
};
