#pragma once

#include "hidtransport.h"
#include "keyboardprotocol.h"

#include <QByteArray>
#include <QString>
#include <QThread>

// Streams one 1,760-byte lighting preview frame to the keyboard in 55 slices of 32 bytes, each
// acknowledged before the next is sent. The first failed write or missing or refused reply ends
// the stream, and so does requestInterruption() (a download wants the keyboard); writeFinish()
// is emitted in every case, once. The handle is given (setDevice, owned by the caller) or looked
// up by model name on this thread (setDeviceName), then opened and closed here. Reads are bounded
// by DeviceTiming::readTimeout().
class PreviewThread : public QThread
{
    Q_OBJECT

public:
    explicit PreviewThread(QObject *parent = nullptr);
    ~PreviewThread() override;

    // The open configuration interface, not owned. Call before start().
    void setDevice(HidDevice *device);
    // The keyboard to look for when no device is set. Call before start().
    void setDeviceName(const QString &name);
    // Copies the frame (1,760 bytes; a shorter one is padded with zeros). Call before start().
    void setFrame(const QByteArray &frame);

    // The number of slices the keyboard acknowledged in the last run.
    int slicesTaken() const { return m_taken; }
    // Whether the last run found no keyboard of the model (setDeviceName only).
    bool deviceWasMissing() const { return m_missing; }
    // Whether the last run stopped early because requestInterruption() asked it to.
    bool wasInterrupted() const { return m_interrupted; }

signals:
    // Emitted before writeFinish() when no keyboard of the model answered.
    void deviceMissing();
    void writeFinish();

protected:
    void run() override;

private:
    void stream(HidDevice *device);

    HidDevice *m_device = nullptr;
    QString m_deviceName;
    QByteArray m_frame;
    int m_taken = 0;
    bool m_missing = false;
    bool m_interrupted = false;
};
