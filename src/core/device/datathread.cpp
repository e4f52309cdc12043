#include "datathread.h"

#include "devicediscovery.h"
#include "devicetiming.h"
#include "keyboardexchange.h"
#include "shell/trace.h"

#include <cstring>

using namespace KeyboardProtocol;
using KeyboardExchange::Result;

namespace {

// A keyboard that keeps answering a status it does not document would otherwise be sent the
// same chunk for ever; after this many such replies in a row the exchange counts as failed.
constexpr int MaxUnknownStatusReplies = 8;
// Each chunk is read back once; a keyboard that goes on naming chunks without ever reaching the
// last one is not verifying.
constexpr int MaxVerifyReplies = 2 * ChunkCount;

DataThread::Failure failureOf(Result result)
{
    return result == Result::Gone ? DataThread::Failure::Unplugged : DataThread::Failure::NoAnswer;
}

} // namespace

DataThread::DataThread(QObject *parent) : QThread(parent) { }

DataThread::~DataThread()
{
    // A thread object may be deleted while it still runs only by mistake; the handle it
    // opened must not be closed under it.
    wait();
}

void DataThread::setData(const QByteArray &image)
{
    m_image = image.left(ImageSize).leftJustified(ImageSize, '\0');
}

void DataThread::setDevice(HidDevice *device)
{
    m_device = device;
}

void DataThread::setDeviceName(const QString &name)
{
    m_deviceName = name;
}

void DataThread::fail(Failure failure)
{
    m_failure.store(failure);
}

void DataThread::prepare(unsigned char command)
{
    std::memset(m_output, 0, sizeof m_output);
    m_output[1] = Command;
    m_output[2] = GroupDownload;
    m_output[3] = command;
}

void DataThread::run()
{
    m_failure.store(Failure::None);
    if (!m_device && !m_deviceName.isEmpty()) {
        if (!DeviceDiscovery::findDevice(m_deviceName, &m_ownHandle)) {
            fail(Failure::NoKeyboard);
            emit deviceMissing();
            return;
        }
        m_device = m_ownHandle.get();
    }
    if (!m_device)
        return;
    if (m_image.size() != ImageSize)
        setData(m_image);
    if (erase()) {
        DeviceTiming::pause(DeviceTiming::ProtocolPause);
        if (writeChunks()) {
            DeviceTiming::pause(DeviceTiming::ProtocolPause);
            if (verify())
                finish();
        }
    }
    if (m_ownHandle) {
        m_device = nullptr;
        m_ownHandle.reset();
    }
}

void DataThread::finish()
{
    DeviceTiming::pause(DeviceTiming::ProtocolPause);
    std::memset(m_output, 0, sizeof m_output);
    m_output[1] = Command;
    m_output[2] = GroupFinish;
    m_output[3] = Finish;
    // No reply is read for finish: the image is in and verified.
    KeyboardExchange::send(m_device, m_output);
    emit downSuccess();
    Trace::line("datathread", __LINE__, QStringLiteral("---------------- 成功！"));
}

bool DataThread::erase()
{
    prepare(Erase);
    KeyboardExchange::drain(m_device);
    // A report that could not be sent gets no reply: the same outcome as a silent keyboard.
    if (!KeyboardExchange::send(m_device, m_output)) {
        fail(Failure::Unplugged);
        emit clearError();
        return false;
    }
    DeviceTiming::pause(DeviceTiming::ProtocolPause);
    // Whatever comes first is the erase's reply: a reply with other leading bytes lets writing
    // start without a report on the erase.
    const Result result = KeyboardExchange::await(
        m_device, m_input, [](const unsigned char *, int) { return true; }, DeviceTiming::readTimeout());
    if (result != Result::Answered) {
        fail(failureOf(result));
        emit clearError();
        return false;
    }
    if (KeyboardExchange::startsWith(m_input, ReportSize, Reply, GroupDownload, Erase)) {
        if (m_input[7] != Erased) {
            fail(Failure::Refused);
            emit clearError();
            return false;
        }
        emit clearSuccess();
    }
    return true;
}

bool DataThread::writeChunks()
{
    int page = 0;
    int chunk = 0;
    bool retryLeft = true;
    int unknownInRow = 0;
    for (;;) {
        prepare(WriteChunk);
        m_output[4] = static_cast<unsigned char>(page);
        m_output[5] = static_cast<unsigned char>(chunk);
        std::memcpy(m_output + 9, m_image.constData() + chunkOffset(page, chunk), ChunkSize);
        // A keyboard that names the chunk in its reply is held to it; one that leaves those bytes
        // zero is taken at its word.
        const auto answersThisChunk = [page, chunk](const unsigned char *reply, int length) {
            return KeyboardExchange::startsWith(reply, length, Reply, GroupDownload, WriteChunk)
                && ((reply[3] == page && reply[4] == chunk) || (reply[3] == 0 && reply[4] == 0));
        };
        const Result result = KeyboardExchange::exchange(
            m_device, m_output, m_input, answersThisChunk, DeviceTiming::readTimeout());
        const bool answered = result == Result::Answered;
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
            if (!retryLeft || result == Result::Gone) {
                fail(!answered ? failureOf(result) : Failure::Refused);
                emit writeError();
                return false;
            }
            retryLeft = false;
            if (status == Refused)
                DeviceTiming::resendPause();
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
            fail(Failure::Refused);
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
    const auto isVerifyReply = [](const unsigned char *reply, int length) {
        return KeyboardExchange::startsWith(reply, length, Reply, GroupDownload, VerifyAnswer);
    };
    // The keyboard chooses the order; the image counts as verified only when every chunk has
    // been read back equal at least once, whatever the keyboard says about the last one.
    QBitArray verified(ChunkCount);
    int verifiedCount = 0;
    prepare(StartVerify);
    Result result = KeyboardExchange::exchange(m_device, m_output, m_input, isVerifyReply, DeviceTiming::readTimeout());
    for (int replies = 0; replies < MaxVerifyReplies; ++replies) {
        if (result != Result::Answered) {
            fail(failureOf(result));
            emit checkError();
            return false;
        }
        const int page = m_input[3];
        const int chunk = m_input[4];
        // A chunk outside the image cannot be compared with anything.
        if (page >= PageCount || chunk >= ChunksPerPage) {
            fail(Failure::DataDiffer);
            emit checkError();
            return false;
        }
        const bool same
            = std::memcmp(m_input + 8, m_image.constData() + chunkOffset(page, chunk), ChunkSize) == 0;
        const int index = page * ChunksPerPage + chunk;
        if (same && !verified.testBit(index)) {
            verified.setBit(index);
            ++verifiedCount;
        }
        if (page == PageCount - 1 && chunk == ChunksPerPage - 1) {
            // The last chunk ends the verification; it gets no answer either way.
            if (!same || verifiedCount != ChunkCount) {
                fail(same ? Failure::Incomplete : Failure::DataDiffer);
                emit checkError();
                return false;
            }
            emit checkSuccess(page, chunk);
            return true;
        }
        prepare(VerifyAnswer);
        m_output[4] = static_cast<unsigned char>(page);
        m_output[5] = static_cast<unsigned char>(chunk);
        m_output[8] = same ? Taken : Refused;
        if (!same) {
            KeyboardExchange::send(m_device, m_output);
            fail(Failure::DataDiffer);
            emit checkError();
            return false;
        }
        result = KeyboardExchange::exchange(m_device, m_output, m_input, isVerifyReply, DeviceTiming::readTimeout());
        emit checkSuccess(page, chunk);
    }
    fail(Failure::Incomplete);
    emit checkError();
    return false;
}
