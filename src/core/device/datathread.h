#pragma once

#include "hidtransport.h"
#include "keyboardprotocol.h"

#include <QBitArray>
#include <QByteArray>
#include <QString>
#include <QThread>

#include <atomic>

// Writes one download image into the keyboard on its own thread: erase, 1,600 chunk writes,
// read-back verification in the order the keyboard chooses, finish. Progress and the first
// failure are reported by signals only; after an error signal nothing more is sent.
//
// The handle is either given (setDevice, owned by the caller, who closes it once an ending
// signal or finished() has arrived) or looked up by model name on this thread (setDeviceName),
// in which case the thread opens it and closes it before it ends; KeyboardAccess runs such
// threads one at a time so that only one handle is ever open.
//
// Timing: the protocol's four pauses of 1,000 ms and its 2,000 ms read bound come from
// DeviceTiming. A refused chunk is resent only after DeviceTiming::resendPause(), so that a
// keyboard busy for a moment is not asked again while it is still busy.
class DataThread : public QThread
{
    Q_OBJECT

public:
    // What ended a failed download, for the text that tells the user what to try.
    enum class Failure { None, NoKeyboard, NoAnswer, Refused, Unplugged, DataDiffer, Incomplete };

    explicit DataThread(QObject *parent = nullptr);
    ~DataThread() override;

    // Copies the image (51,200 bytes; a shorter one is padded with zeros). Call before start().
    void setData(const QByteArray &image);
    // The open configuration interface, not owned. Call before start().
    void setDevice(HidDevice *device);
    // The keyboard to look for when no device is set. Call before start().
    void setDeviceName(const QString &name);

    // Set before the error signal is emitted, so a queued slot of that signal reads it safely.
    Failure failure() const { return m_failure.load(); }

signals:
    // No keyboard of the model answered (setDeviceName only); nothing was sent.
    void deviceMissing();
    void clearSuccess();
    void clearError();
    void writeSuccess(int page, int number);
    void writeError();
    void checkSuccess(int page, int number);
    void checkError();
    void downSuccess();

protected:
    void run() override;

private:
    void prepare(unsigned char command);
    bool erase();
    bool writeChunks();
    bool verify();
    void finish();
    void fail(Failure failure);

    HidDevice *m_device = nullptr;
    QString m_deviceName;
    DeviceHandle m_ownHandle;
    unsigned char m_input[KeyboardProtocol::ReportSize] = {};
    unsigned char m_output[KeyboardProtocol::ReportSize] = {};
    QByteArray m_image;
    std::atomic<Failure> m_failure {Failure::None};
};
