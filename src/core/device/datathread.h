#pragma once

#include "keyboardprotocol.h"

#include <QByteArray>
#include <QThread>

class HidDevice;

// Writes one download image into the keyboard on its own thread: erase, 1,600 chunk writes,
// read-back verification in the order the keyboard chooses, finish. Progress and the first
// failure are reported by signals only; after an error signal nothing more is sent. The handle
// belongs to the caller, who closes it once an ending signal (or finished()) has arrived.
//
// Timing: the protocol's four pauses of 1,000 ms and its 2,000 ms read bound come from
// DeviceTiming; tests shorten the pauses with ZELT_PAUSE_SCALE and the read bound with
// DeviceTiming::setReadTimeout(), the program never does.
class DataThread : public QThread
{
    Q_OBJECT

public:
    explicit DataThread(QObject *parent = nullptr);

    // Copies the image (51,200 bytes; a shorter one is padded with zeros). Call before start().
    void setData(const QByteArray &image);
    // The open configuration interface, not owned. Call before start().
    void setDevice(HidDevice *device);

signals:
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
    bool send();
    int receive();
    bool replyStartsWith(unsigned char command) const;
    bool erase();
    bool writeChunks();
    bool verify();

    HidDevice *m_device = nullptr;
    unsigned char m_input[KeyboardProtocol::ReportSize] = {};
    unsigned char m_output[KeyboardProtocol::ReportSize] = {};
    QByteArray m_image;
};
