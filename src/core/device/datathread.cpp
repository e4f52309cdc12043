#include "datathread.h"

#include "devicetiming.h"
#include "hidtransport.h"
#include "shell/trace.h"

#include <cstring>

using namespace KeyboardProtocol;

namespace {

// A keyboard that keeps answering a status it does not document would otherwise be sent the
// same chunk for ever; after this many such replies in a row the exchange counts as failed.
constexpr int MaxUnknownStatusReplies = 8;
// Each chunk is read back once; a keyboard that goes on naming chunks without ever reaching the
// last one is not verifying.
constexpr int MaxVerifyReplies = 2 * ChunkCount;

} // namespace

DataThread::DataThread(QObject *parent) : QThread(parent) { }

void DataThread::setData(const QByteArray &image)
{
    m_image = image.left(ImageSize).leftJustified(ImageSize, '\0');
}

void DataThread::setDevice(HidDevice *device)
{
    m_device = device;
}

bool DataThread::send()
{
    return m_device->write(m_output, ReportSize) > 0;
}

int DataThread::receive()
{
    // A short reply must not leave bytes of the previous one in place.
    std::memset(m_input, 0, sizeof m_input);
    return m_device->readTimeout(m_input, ReportSize, DeviceTiming::readTimeout());
}

bool DataThread::replyStartsWith(unsigned char command) const
{
    return m_input[0] == Reply && m_input[1] == GroupDownload && m_input[2] == command;
}

void DataThread::run()
{
    if (!m_device)
        return;
    if (m_image.size() != ImageSize)
        setData(m_image);
    if (!erase())
        return;
    DeviceTiming::pause(DeviceTiming::ProtocolPause);
    if (!writeChunks())
        return;
    DeviceTiming::pause(DeviceTiming::ProtocolPause);
    if (!verify())
        return;
    DeviceTiming::pause(DeviceTiming::ProtocolPause);
    std::memset(m_output, 0, sizeof m_output);
    m_output[1] = Command;
    m_output[2] = GroupFinish;
    m_output[3] = Finish;
    // No reply is read for finish: the image is in and verified.
    send();
    emit downSuccess();
    Trace::line("datathread", __LINE__, QStringLiteral("---------------- 成功！"));
}

bool DataThread::erase()
{
    std::memset(m_output, 0, sizeof m_output);
    m_output[1] = Command;
    m_output[2] = GroupDownload;
    m_output[3] = Erase;
    // A report that could not be sent gets no reply: the same outcome as a silent keyboard.
    if (!send()) {
        emit clearError();
        return false;
    }
    DeviceTiming::pause(DeviceTiming::ProtocolPause);
    if (receive() <= 0) {
        emit clearError();
        return false;
    }
    if (replyStartsWith(Erase)) {
        if (m_input[7] != Erased) {
            emit clearError();
            return false;
        }
        emit clearSuccess();
    }
    // Other replies are not taken as a refusal: writing starts without a report on the erase.
    return true;
}

bool DataThread::writeChunks()
{
    int page = 0;
    int chunk = 0;
    bool retryLeft = true;
    int unknownInRow = 0;
    for (;;) {
        std::memset(m_output, 0, sizeof m_output);
        m_output[1] = Command;
        m_output[2] = GroupDownload;
        m_output[3] = WriteChunk;
        m_output[4] = static_cast<unsigned char>(page);
        m_output[5] = static_cast<unsigned char>(chunk);
        std::memcpy(m_output + 9, m_image.constData() + chunkOffset(page, chunk), ChunkSize);
        const bool answered = send() && receive() > 0 && replyStartsWith(WriteChunk);
        const unsigned char status = answered ? m_input[7] : 0;
        bool failed = !answered || status == Refused;
        if (answered && status != Refused && status != Taken && status != AllTaken) {
            // An undocumented status: send the same chunk again, within reason.
            if (++unknownInRow < MaxUnknownStatusReplies)
                continue;
            failed = true;
        }
        if (failed) {
            // One failed exchange is tolerated over the whole write phase.
            unknownInRow = 0;
            if (!retryLeft) {
                emit writeError();
                return false;
            }
            retryLeft = false;
            continue;
        }
        unknownInRow = 0;
        if (status == AllTaken) {
            emit writeSuccess(page, chunk + 1);
            return true;
        }
        // Taken. After the last chunk the keyboard must have said it has everything; there is
        // nothing beyond the image to send.
        if (page == PageCount - 1 && chunk == ChunksPerPage - 1) {
            emit writeError();
            return false;
        }
        ++chunk;
        emit writeSuccess(page, chunk);
        if (chunk == ChunksPerPage) {
            ++page;
            chunk = 0;
        }
    }
}

bool DataThread::verify()
{
    std::memset(m_output, 0, sizeof m_output);
    m_output[1] = Command;
    m_output[2] = GroupDownload;
    m_output[3] = StartVerify;
    if (!send()) {
        emit checkError();
        return false;
    }
    for (int replies = 0; replies < MaxVerifyReplies; ++replies) {
        if (receive() <= 0 || !replyStartsWith(VerifyAnswer)) {
            emit checkError();
            return false;
        }
        const int page = m_input[3];
        const int chunk = m_input[4];
        // A chunk outside the image cannot be compared with anything.
        if (page >= PageCount || chunk >= ChunksPerPage) {
            emit checkError();
            return false;
        }
        const bool same
            = std::memcmp(m_input + 8, m_image.constData() + chunkOffset(page, chunk), ChunkSize) == 0;
        if (page == PageCount - 1 && chunk == ChunksPerPage - 1) {
            // The last chunk ends the verification; it gets no answer either way.
            if (!same) {
                emit checkError();
                return false;
            }
            emit checkSuccess(page, chunk);
            return true;
        }
        std::memset(m_output, 0, sizeof m_output);
        m_output[1] = Command;
        m_output[2] = GroupDownload;
        m_output[3] = VerifyAnswer;
        m_output[4] = static_cast<unsigned char>(page);
        m_output[5] = static_cast<unsigned char>(chunk);
        m_output[8] = same ? Taken : Refused;
        const bool sent = send();
        if (!same || !sent) {
            emit checkError();
            return false;
        }
        emit checkSuccess(page, chunk);
    }
    emit checkError();
    return false;
}
