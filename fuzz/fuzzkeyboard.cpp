/*
 * Stands between a host and a VirtualKeyboard and disturbs their exchanges as a fuzz script
 * directs. The constructor decodes the script into steps, each tied to an exchange number, which
 * is the count of reports written before it. write() records every report and passes it to the
 * keyboard unless a step fails it or unplugs. It then reshapes the keyboard's reply and queues it
 * for readTimeout(). m_forged is set whenever a step alters a reply's bytes or length, so a caller
 * can tell those replies from the keyboard's own.
 */
#include "fuzzkeyboard.h"

#include "device/keyboardprotocol.h"
#include "device/virtualkeyboard.h"

#include <algorithm>
#include <cstring>

namespace {

// Reading past the end yields 0, so parameters cut short at the script's end still decode.
unsigned char byteOf(const QByteArray &bytes, int index)
{
    return index < bytes.size() ? static_cast<unsigned char>(bytes.at(index)) : 0;
}

} // namespace

FuzzKeyboard::FuzzKeyboard(const QByteArray &script, VirtualKeyboard *keyboard) : m_keyboard(keyboard)
{
    int position = 0;
    int exchange = 0;
    while (position + 3 <= script.size()) {
        // Two little-endian bytes are added to the previous exchange number, so steps never go
        // backwards. For example, headers "02 00" then "00 00" put two steps on exchange 2.
        exchange += byteOf(script, position) | (byteOf(script, position + 1) << 8);
        Step step;
        step.exchange = exchange;
        step.action = static_cast<Action>(byteOf(script, position + 2) % ActionCount);
        position += 3;
        int parameterBytes = 0;
        switch (step.action) {
        case RawReply: parameterBytes = 1 + KeyboardProtocol::PayloadSize; break;
        case FlipByte: parameterBytes = 2; break;
        case ShortReply: parameterBytes = 1; break;
        default: break;
        }
        // This may hold fewer bytes than asked for at the script's end; byteOf treats the missing
        // ones as zero.
        step.parameters = script.mid(position, parameterBytes);
        position += parameterBytes;
        m_steps.append(step);
    }
}

int FuzzKeyboard::write(const unsigned char *data, std::size_t length)
{
    // The first write is exchange 0.
    const int exchange = m_sent.size();
    const QByteArray report(reinterpret_cast<const char *>(data), int(length));
    m_sent.append(report);
    if (m_unplugged)
        return -1;

    QList<Step> steps;
    for (const Step &step : qAsConst(m_steps)) {
        if (step.exchange == exchange)
            steps.append(step);
    }
    for (const Step &step : qAsConst(steps)) {
        // Steps are checked in script order, and the first Unplug or FailWrite decides. Unplugging
        // is permanent and discards queued replies.
        if (step.action == Unplug) {
            m_unplugged = true;
            m_pending.clear();
            return -1;
        }
        if (step.action == FailWrite)
            return -1;
    }

    QByteArray reply;
    if (!m_keyboard->receive(report, &reply))
        return -1;
    // An empty reply counts as a successful write with nothing queued.
    if (reply.isEmpty())
        return int(length);

    Pending pending {reply, reply.size()};
    bool twice = false;
    for (const Step &step : qAsConst(steps)) {
        switch (step.action) {
        case DropReply: pending.bytes.clear(); break;
        case FailRead: m_failNextRead = true; break;
        case RawReply:
            // Parameter byte 0 gives the length, taken modulo ReportSize + 1 with a minimum of 1,
            // so 0 gives 1. The remaining bytes are padded with zeros to the payload size.
            pending.bytes = step.parameters.mid(1).leftJustified(KeyboardProtocol::PayloadSize, '\0');
            pending.length
                = std::max(1, int(byteOf(step.parameters, 0)) % (KeyboardProtocol::ReportSize + 1));
            m_forged = true;
            break;
        case FlipByte:
            if (!pending.bytes.isEmpty()) {
                const int at = byteOf(step.parameters, 0) % pending.bytes.size();
                // The mask is at least 1, so the chosen byte always changes.
                const unsigned char mask = std::max<unsigned char>(1, byteOf(step.parameters, 1));
                pending.bytes[at] = static_cast<char>(pending.bytes.at(at) ^ mask);
                m_forged = true;
            }
            break;
        case ShortReply:
            // This cuts the current length, which makes step order matter. For example, a length
            // of 64 with byte 10 becomes 10.
            pending.length = std::max(1, int(byteOf(step.parameters, 0)) % (pending.length + 1));
            m_forged = true;
            break;
        case StaleReply:
            // A stale replay is not counted as forged. It replays the last queued reply as it was
            // trimmed to its length.
            if (!m_lastReply.isEmpty())
                pending = {m_lastReply, m_lastReply.size()};
            break;
        case DoubleReply: twice = true; break;
        default: break;
        }
    }
    // After a DropReply nothing is queued, so the next read times out unless a later RawReply
    // refilled the bytes.
    if (!pending.bytes.isEmpty()) {
        m_pending.enqueue(pending);
        if (twice)
            m_pending.enqueue(pending);
        m_lastReply = pending.bytes.left(pending.length);
    }
    return int(length);
}

int FuzzKeyboard::readTimeout(unsigned char *data, std::size_t length, int)
{
    if (m_unplugged)
        return -1;
    if (m_failNextRead) {
        // Only this one read fails; the queued reply stays for the next read.
        m_failNextRead = false;
        return -1;
    }
    // An empty queue is a time-out; the host's wait is not worth spending here.
    if (m_pending.isEmpty())
        return 0;
    const Pending pending = m_pending.dequeue();
    const int count = int(std::min(length, std::size_t(pending.length)));
    // No more than the bytes held are copied. A length beyond them leaves the rest of the caller's
    // buffer untouched, while the returned count still includes it.
    std::memcpy(data, pending.bytes.constData(), std::size_t(std::min(count, int(pending.bytes.size()))));
    return count;
}
