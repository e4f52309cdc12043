/*
 * Runs the emulated configuration interface: receive() takes each output report under one mutex,
 * and handle() classifies it by its marker, group and command bytes, counts it per exchange, and
 * builds the reply payload while updating the stored memory, the preview frame and the
 * verification cursor. Faults from addFault() or parseFault() are matched against each report's
 * exchange and its per-exchange occurrence number, so one fault list can hit a single report or
 * all of them. Public accessors lock m_mutex; handle() and its helpers expect it already held.
 * reset() restores a fresh state but keeps the model code, the verify seed and the open-handle
 * count.
 */
#include "virtualkeyboard.h"

#include "keyboardprotocol.h"

#include <QMutexLocker>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace KeyboardProtocol;

namespace {

// One slot per Exchange enumerator, Identify through Unknown, so slot() can index m_counts
// directly.
constexpr int ExchangeCount = 7;

int slot(VirtualKeyboard::Exchange exchange)
{
    return static_cast<int>(exchange);
}

// Reads a byte as unsigned and gives 0 past the end, so short reports classify and parse without
// range errors.
unsigned char byteAt(const QByteArray &bytes, int index)
{
    return index < bytes.size() ? static_cast<unsigned char>(bytes.at(index)) : 0;
}

// Each reply payload starts with the reply marker, the group and the command; the rest stays zero
// for the caller to fill. Offsets in a payload are one less than in the written report, whose byte
// 0 is the report number.
QByteArray replyHeader(unsigned char group, unsigned char command)
{
    QByteArray reply(PayloadSize, '\0');
    reply[0] = static_cast<char>(Reply);
    reply[1] = static_cast<char>(group);
    reply[2] = static_cast<char>(command);
    return reply;
}

// Maps a --fault name to the fault it builds; page and chunk are defaults that CorruptChunk
// replaces from its argument and VerifyOutOfRange keeps as they are.
struct FaultName
{
    const char *name;
    VirtualKeyboard::FaultKind kind;
    VirtualKeyboard::Exchange exchange;
    int page;
    int chunk;
};

using Kind = VirtualKeyboard::FaultKind;
using Ex = VirtualKeyboard::Exchange;

// faultSyntax() lists the names in this order. The two out-of-range entries put the page or the
// chunk exactly one past its last valid value.
const FaultName faultNames[] = {
    {"identify-no-reply", Kind::NoReply, Ex::Identify, 0, 0},
    {"identify-wrong-header", Kind::WrongLeadingBytes, Ex::Identify, 0, 0},
    {"erase-no-reply", Kind::NoReply, Ex::Erase, 0, 0},
    {"erase-refused", Kind::Refuse, Ex::Erase, 0, 0},
    {"erase-wrong-header", Kind::WrongLeadingBytes, Ex::Erase, 0, 0},
    {"write-no-reply", Kind::NoReply, Ex::WriteChunk, 0, 0},
    {"write-refused", Kind::Refuse, Ex::WriteChunk, 0, 0},
    {"write-wrong-header", Kind::WrongLeadingBytes, Ex::WriteChunk, 0, 0},
    {"no-all-taken", Kind::NoAllTaken, Ex::WriteChunk, 0, 0},
    {"verify-no-reply", Kind::NoReply, Ex::Verify, 0, 0},
    {"verify-wrong-header", Kind::WrongLeadingBytes, Ex::Verify, 0, 0},
    {"verify-page-out-of-range", Kind::VerifyOutOfRange, Ex::Verify, PageCount, 0},
    {"verify-chunk-out-of-range", Kind::VerifyOutOfRange, Ex::Verify, 0, ChunksPerPage},
    {"preview-no-reply", Kind::NoReply, Ex::Preview, 0, 0},
    {"preview-refused", Kind::Refuse, Ex::Preview, 0, 0},
    {"preview-wrong-sequence", Kind::WrongSequence, Ex::Preview, 0, 0},
    {"corrupt", Kind::CorruptChunk, Ex::WriteChunk, 0, 0},
    {"unplug", Kind::Unplug, Ex::Unknown, 0, 0},
    {"silent", Kind::Silent, Ex::Unknown, 0, 0},
    {"identify-late", Kind::LateReply, Ex::Identify, 0, 0},
    {"erase-late", Kind::LateReply, Ex::Erase, 0, 0},
    {"write-late", Kind::LateReply, Ex::WriteChunk, 0, 0},
    {"verify-late", Kind::LateReply, Ex::Verify, 0, 0},
    {"preview-late", Kind::LateReply, Ex::Preview, 0, 0},
    {"write-busy", Kind::Busy, Ex::WriteChunk, 0, 0},
    {"verify-last-only", Kind::VerifyLastOnly, Ex::Verify, 0, 0},
};

} // namespace

VirtualKeyboard::VirtualKeyboard(const QString &modelCode)
    : m_modelCode(modelCode),
      m_memory(ImageSize, '\xFF'),
      m_preview(PreviewFrameSize, '\0'),
      m_counts(ExchangeCount, 0)
{ }

QString VirtualKeyboard::modelCode() const
{
    QMutexLocker lock(&m_mutex);
    return m_modelCode;
}

void VirtualKeyboard::setModelCode(const QString &code)
{
    QMutexLocker lock(&m_mutex);
    m_modelCode = code;
}

int VirtualKeyboard::latency() const
{
    QMutexLocker lock(&m_mutex);
    return m_latency;
}

// Negative values are stored as 0, so spendOwnLatency() returns at once.
void VirtualKeyboard::setLatency(int milliseconds)
{
    QMutexLocker lock(&m_mutex);
    m_latency = std::max(0, milliseconds);
}

void VirtualKeyboard::setVerifySeed(quint32 seed)
{
    QMutexLocker lock(&m_mutex);
    m_verifySeed = seed;
}

int VirtualKeyboard::lateDelay() const
{
    QMutexLocker lock(&m_mutex);
    return m_lateDelay;
}

void VirtualKeyboard::setLateDelay(int milliseconds)
{
    QMutexLocker lock(&m_mutex);
    m_lateDelay = std::max(0, milliseconds);
}

// The peak is raised as the handle opens, so two handles open together leave maxOpenHandles() at 2
// even after both close.
void VirtualKeyboard::handleOpened()
{
    QMutexLocker lock(&m_mutex);
    m_maxOpenHandles = std::max(m_maxOpenHandles, ++m_openHandles);
}

// Clamped at 0, so a close with no matching open never makes the count negative.
void VirtualKeyboard::handleClosed()
{
    QMutexLocker lock(&m_mutex);
    m_openHandles = std::max(0, m_openHandles - 1);
}

int VirtualKeyboard::maxOpenHandles() const
{
    QMutexLocker lock(&m_mutex);
    return m_maxOpenHandles;
}

// Faults accumulate until clearFaults() or reset(), and one report can be hit by several kinds at
// once.
void VirtualKeyboard::addFault(const Fault &fault)
{
    QMutexLocker lock(&m_mutex);
    m_faults.append(fault);
}

void VirtualKeyboard::clearFaults()
{
    QMutexLocker lock(&m_mutex);
    m_faults.clear();
}

QString VirtualKeyboard::faultSyntax()
{
    QStringList names;
    for (const FaultName &entry : faultNames)
        names << QLatin1String(entry.name);
    return QStringLiteral("KIND[@N|@*] with KIND one of %1; N counts that kind's reports from 0 "
                          "(\"corrupt@P.C\" names a page and chunk, \"unplug@N\" the number of "
                          "reports answered before the keyboard is gone, \"write-busy@MS\" refuses chunk writes for MS "
                          "milliseconds, a \"-late\" reply comes after --late-ms)")
        .arg(names.join(QStringLiteral(", ")));
}

// Splits at the first '@': the name picks the table entry and the rest is the argument. On failure
// only *error is written, so error must not be null; *fault is written only on success.
bool VirtualKeyboard::parseFault(const QString &text, Fault *fault, QString *error)
{
    const int at = text.indexOf(QLatin1Char('@'));
    const QString name = at < 0 ? text : text.left(at);
    const QString argument = at < 0 ? QString() : text.mid(at + 1);
    const FaultName *found = nullptr;
    for (const FaultName &entry : faultNames) {
        if (name == QLatin1String(entry.name))
            found = &entry;
    }
    if (!found) {
        *error = QStringLiteral("unknown fault \"%1\"").arg(name);
        return false;
    }
    Fault result;
    result.kind = found->kind;
    result.exchange = found->exchange;
    result.page = found->page;
    result.chunk = found->chunk;
    bool ok = true;
    if (result.kind == FaultKind::CorruptChunk) {
        const QStringList parts = argument.split(QLatin1Char('.'));
        bool pageOk = false;
        bool chunkOk = false;
        if (parts.size() == 2) {
            result.page = parts.at(0).toInt(&pageOk);
            result.chunk = parts.at(1).toInt(&chunkOk);
        }
        ok = pageOk && chunkOk && result.page >= 0 && result.page < PageCount && result.chunk >= 0
            && result.chunk < ChunksPerPage;
        result.occurrence = -1;
    } else if (result.kind == FaultKind::Busy) {
        // "write-busy" alone means 100 ms; "write-busy@0" or a non-number fails.
        result.milliseconds = argument.isEmpty() ? 100 : argument.toInt(&ok);
        ok = ok && result.milliseconds > 0;
        result.occurrence = -1;
    } else if (result.kind == FaultKind::Silent || result.kind == FaultKind::VerifyLastOnly) {
        ok = argument.isEmpty();
        result.occurrence = -1;
    } else if (argument == QLatin1String("*") && result.kind != FaultKind::Unplug) {
        result.occurrence = -1;
    } else if (!argument.isEmpty()) {
        result.occurrence = argument.toInt(&ok);
        ok = ok && result.occurrence >= 0;
    } else if (result.kind == FaultKind::NoAllTaken) {
        result.occurrence = -1;
    }
    if (!ok) {
        *error = QStringLiteral("bad argument in fault \"%1\"").arg(text);
        return false;
    }
    *fault = result;
    return true;
}

bool VirtualKeyboard::isPlugged() const
{
    QMutexLocker lock(&m_mutex);
    return m_plugged;
}

void VirtualKeyboard::setPlugged(bool plugged)
{
    QMutexLocker lock(&m_mutex);
    m_plugged = plugged;
}

// m_verifySeed and m_modelCode are left alone, so after a reset the same seed yields the same
// verification order again.
void VirtualKeyboard::reset()
{
    QMutexLocker lock(&m_mutex);
    m_latency = 0;
    m_faults.clear();
    m_plugged = true;
    m_memory.fill('\xFF');
    m_preview.fill('\0');
    m_reports.clear();
    m_counts.fill(0);
    m_finished = false;
    m_verifyOrder.clear();
    m_verifyPosition = -1;
    m_lateDelay = 2100;
    m_handling = 0;
    m_late = 0;
    // Handles still open stay counted, so that closing them later does not go below zero.
    m_maxOpenHandles = m_openHandles;
    // An invalid clock makes the next chunk write under a Busy fault start a new busy period.
    m_busyClock.invalidate();
}

// Report byte 1 must be the command marker, byte 2 is the group and byte 3 the command. Any
// preview-group report is Preview whatever its byte 3, which carries the slice sequence;
// StartVerify and VerifyAnswer share the Verify slot and so one occurrence counter.
VirtualKeyboard::Exchange VirtualKeyboard::classify(const QByteArray &report)
{
    if (byteAt(report, 1) != Command)
        return Exchange::Unknown;
    const unsigned char group = byteAt(report, 2);
    const unsigned char command = byteAt(report, 3);
    if (group == GroupIdentify && command == Identify)
        return Exchange::Identify;
    if (group == GroupPreview)
        return Exchange::Preview;
    if (group == GroupFinish && command == Finish)
        return Exchange::Finish;
    if (group != GroupDownload)
        return Exchange::Unknown;
    switch (command) {
    case Erase: return Exchange::Erase;
    case WriteChunk: return Exchange::WriteChunk;
    case StartVerify:
    case VerifyAnswer: return Exchange::Verify;
    default: return Exchange::Unknown;
    }
}

// Only tests whether some fault matches; nothing is removed, so a fault with occurrence -1 keeps
// matching every report of its exchange.
bool VirtualKeyboard::takeFault(FaultKind kind, Exchange exchange, int occurrence) const
{
    return std::any_of(m_faults.cbegin(), m_faults.cend(), [&](const Fault &fault) {
        return fault.kind == kind && fault.exchange == exchange
            && (fault.occurrence < 0 || fault.occurrence == occurrence);
    });
}

// Payload byte 4 carries the code's length modulo 256 and the Latin-1 code follows from byte 5.
// For a code longer than PayloadSize - 5 bytes the reply grows to ReportSize, and whatever still
// does not fit is dropped.
QByteArray VirtualKeyboard::identifyReply() const
{
    const QByteArray code = m_modelCode.toLatin1();
    // A code too long for a 64-byte report fills the whole 65-byte read buffer.
    QByteArray reply = replyHeader(GroupIdentify, Identify);
    if (5 + code.size() > PayloadSize)
        reply.resize(ReportSize);
    reply[4] = static_cast<char>(code.size() & 0xFF);
    for (int i = 0; i < code.size() && 5 + i < reply.size(); ++i)
        reply[5 + i] = code.at(i);
    return reply;
}

// Shuffles every chunk index except the last with a seeded Fisher-Yates pass, so one seed always
// gives one order, then appends the last chunk so it ends every verification. Each index becomes
// (index / ChunksPerPage, index % ChunksPerPage). A VerifyLastOnly fault empties the shuffle,
// leaving an order of one entry.
void VirtualKeyboard::buildVerifyOrder()
{
    QVector<int> order(ChunkCount - 1);
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    QRandomGenerator random(m_verifySeed);
    for (int i = order.size() - 1; i > 0; --i)
        std::swap(order[i], order[static_cast<int>(random.bounded(i + 1))]);
    if (std::any_of(m_faults.cbegin(), m_faults.cend(),
            [](const Fault &fault) { return fault.kind == FaultKind::VerifyLastOnly; }))
        order.clear();
    order.append(ChunkCount - 1);
    m_verifyOrder.clear();
    for (int index : qAsConst(order))
        m_verifyOrder.append(qMakePair(index / ChunksPerPage, index % ChunksPerPage));
}

// position must index m_verifyOrder; handle() calls this only with a cursor inside the order.
// Payload bytes 3 and 4 name the chunk and its ChunkSize bytes follow from byte 8. A matching
// VerifyOutOfRange fault replaces the names, the last match winning, and the data copy is then
// skipped, leaving zeros.
QByteArray VirtualKeyboard::verifyReply(int position, int occurrence)
{
    QByteArray reply = replyHeader(GroupDownload, VerifyAnswer);
    int page = m_verifyOrder.at(position).first;
    int chunk = m_verifyOrder.at(position).second;
    for (const Fault &fault : qAsConst(m_faults)) {
        if (fault.kind == FaultKind::VerifyOutOfRange
            && (fault.occurrence < 0 || fault.occurrence == occurrence)) {
            page = fault.page;
            chunk = fault.chunk;
        }
    }
    reply[3] = static_cast<char>(page);
    reply[4] = static_cast<char>(chunk);
    if (page < PageCount && chunk < ChunksPerPage)
        reply.replace(8, ChunkSize, m_memory.mid(chunkOffset(page, chunk), ChunkSize));
    return reply;
}

// The clock starts before the lock is taken, so handlingNanoseconds() also counts time spent
// waiting for another thread's call.
bool VirtualKeyboard::receive(const QByteArray &report, QByteArray *reply, int *delay)
{
    QElapsedTimer clock;
    clock.start();
    QMutexLocker lock(&m_mutex);
    const bool taken = handle(report, reply, delay);
    m_handling += clock.nsecsElapsed();
    return taken;
}

qint64 VirtualKeyboard::handlingNanoseconds() const
{
    QMutexLocker lock(&m_mutex);
    return m_handling;
}

qint64 VirtualKeyboard::lateNanoseconds() const
{
    QMutexLocker lock(&m_mutex);
    return m_late;
}

// The latency is read under the lock but waited out without it, so a test can inspect the keyboard
// while a report is in flight.
void VirtualKeyboard::spendOwnLatency()
{
    const int milliseconds = latency();
    if (milliseconds <= 0)
        return;
    const qint64 late = spendLatency(milliseconds);
    QMutexLocker lock(&m_mutex);
    m_late += late;
}

// Order matters: unplugging is decided before the report is logged, the occurrence is the
// exchange's count before this report, and every fault is decided before the reply is built.
bool VirtualKeyboard::handle(const QByteArray &report, QByteArray *reply, int *delay)
{
    reply->clear();
    if (delay)
        *delay = 0;
    if (!m_plugged)
        return false;
    for (const Fault &fault : qAsConst(m_faults)) {
        // Because the check precedes logging, "unplug@100" answers reports 0 to 99 and fails the
        // 101st, when m_reports already holds 100. From then on every report fails until
        // setPlugged() or reset().
        if (fault.kind == FaultKind::Unplug && m_reports.size() >= fault.occurrence) {
            m_plugged = false;
            return false;
        }
    }
    m_reports.append(report);
    const Exchange exchange = classify(report);
    // The first report of an exchange gets occurrence 0; resent reports count again.
    const int occurrence = m_counts[slot(exchange)]++;
    const bool noReply = takeFault(FaultKind::NoReply, exchange, occurrence);
    bool refuse = takeFault(FaultKind::Refuse, exchange, occurrence);
    // All Busy faults share one clock, started by the first chunk write that sees one; a write is
    // refused while that clock is under any Busy fault's milliseconds.
    if (exchange == Exchange::WriteChunk) {
        for (const Fault &fault : qAsConst(m_faults)) {
            if (fault.kind != FaultKind::Busy)
                continue;
            if (!m_busyClock.isValid())
                m_busyClock.start();
            refuse = refuse || m_busyClock.elapsed() < fault.milliseconds;
        }
    }
    // Silent lets every report change state below and drops only the reply.
    const bool silent = std::any_of(
        m_faults.cbegin(), m_faults.cend(), [](const Fault &fault) { return fault.kind == FaultKind::Silent; });
    const bool wrongHeader = takeFault(FaultKind::WrongLeadingBytes, exchange, occurrence);

    QByteArray answer;
    switch (exchange) {
    case Exchange::Identify:
        if (!refuse)
            answer = identifyReply();
        break;
    case Exchange::Erase:
        answer = replyHeader(GroupDownload, Erase);
        // A refused or unanswered erase leaves the memory as it was; the 0 status reaches the host
        // only on refusal, since an unanswered reply is dropped below.
        if (refuse || noReply) {
            answer[7] = 0;
        } else {
            m_memory.fill('\xFF');
            answer[7] = static_cast<char>(Erased);
        }
        break;
    case Exchange::WriteChunk: {
        const int page = byteAt(report, 4);
        const int chunk = byteAt(report, 5);
        answer = replyHeader(GroupDownload, WriteChunk);
        answer[3] = static_cast<char>(page);
        answer[4] = static_cast<char>(chunk);
        // Page and chunk come from report bytes 4 and 5 and are echoed in payload bytes 3 and 4.
        // An out-of-range pair is refused like a Refuse fault and nothing is stored.
        if (refuse || page >= PageCount || chunk >= ChunksPerPage) {
            answer[7] = static_cast<char>(Refused);
            break;
        }
        // Chunk data starts at report byte 9 and a short report is padded with zeros to ChunkSize.
        // The chunk is stored even under NoReply or Silent, which only drop the reply.
        QByteArray data = report.mid(9, ChunkSize).leftJustified(ChunkSize, '\0');
        for (const Fault &fault : qAsConst(m_faults)) {
            if (fault.kind == FaultKind::CorruptChunk && fault.page == page && fault.chunk == chunk)
                data[0] = static_cast<char>(~data.at(0));
        }
        m_memory.replace(chunkOffset(page, chunk), ChunkSize, data);
        // Only a write of the image's final chunk can answer AllTaken, however many chunks came
        // before it.
        const bool last = page == PageCount - 1 && chunk == ChunksPerPage - 1;
        const bool allTaken = last && !takeFault(FaultKind::NoAllTaken, exchange, occurrence);
        answer[7] = static_cast<char>(allTaken ? AllTaken : Taken);
        break;
    }
    case Exchange::Verify:
        // StartVerify rebuilds the order and points at its first entry; a VerifyAnswer whose byte
        // 8 is Taken moves to the next one.
        if (byteAt(report, 3) == StartVerify) {
            buildVerifyOrder();
            m_verifyPosition = 0;
        } else if (m_verifyPosition >= 0 && byteAt(report, 8) == Taken
            && m_verifyPosition + 1 < m_verifyOrder.size()) {
            ++m_verifyPosition;
        } else {
            // A refusal, an answer after the last chunk or outside a verification ends it.
            m_verifyPosition = -1;
        }
        // Under Refuse the cursor still moves, but no reply is built.
        if (m_verifyPosition >= 0 && !refuse)
            answer = verifyReply(m_verifyPosition, occurrence);
        break;
    case Exchange::Preview: {
        const int sequence = byteAt(report, 3);
        // Slice `sequence` goes to offset sequence * ChunkSize of the frame, taken from report
        // byte 5; a sequence at or past PreviewSliceCount is answered but not stored.
        if (sequence < PreviewSliceCount && !refuse)
            m_preview.replace(
                sequence * ChunkSize, ChunkSize, report.mid(5, ChunkSize).leftJustified(ChunkSize, '\0'));
        // The reply's command byte echoes the sequence, which WrongSequence replaces with sequence
        // + 1.
        answer = replyHeader(GroupPreview, static_cast<unsigned char>(sequence));
        answer[4] = static_cast<char>(refuse ? Refused : Taken);
        if (takeFault(FaultKind::WrongSequence, exchange, occurrence))
            answer[2] = static_cast<char>(sequence + 1);
        break;
    }
    // Finish and unknown reports leave answer empty, so they are never answered.
    case Exchange::Finish: m_finished = true; break;
    case Exchange::Unknown: break;
    }
    // True with an empty reply means the report was taken but gets no answer, which the host sees
    // as a time-out.
    if (noReply || silent || answer.isEmpty())
        return true;
    // The delay is only reported; whoever carries the reply holds it back.
    if (delay && takeFault(FaultKind::LateReply, exchange, occurrence))
        *delay = m_lateDelay;
    // Preview replies get a wrong marker in byte 0; the others get the low bit of the command byte
    // flipped, so they name a neighbouring command.
    if (wrongHeader) {
        if (exchange == Exchange::Preview)
            answer[0] = static_cast<char>(Reply + 1);
        else
            answer[2] = static_cast<char>(answer.at(2) ^ 0x01);
    }
    *reply = answer;
    return true;
}

// Sleeps until 200 µs before the deadline, then spins on the steady clock until it has passed. The
// loop exits only at or after the deadline, so the result is never negative: if 5 ms are asked and
// the spin ends 30 µs late, it returns 30000.
qint64 VirtualKeyboard::spendLatency(int milliseconds)
{
    if (milliseconds <= 0)
        return 0;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    // Sleep most of it and spin the rest: a plain sleep overshoots by a tenth of a millisecond
    // or more, which would dwarf the host's own cost.
    constexpr auto margin = std::chrono::microseconds(200);
    if (Clock::now() + margin < deadline)
        std::this_thread::sleep_until(deadline - margin);
    Clock::time_point now = Clock::now();
    while (now < deadline)
        now = Clock::now();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now - deadline).count();
}

QByteArray VirtualKeyboard::memory() const
{
    QMutexLocker lock(&m_mutex);
    return m_memory;
}

QByteArray VirtualKeyboard::previewFrame() const
{
    QMutexLocker lock(&m_mutex);
    return m_preview;
}

QList<QByteArray> VirtualKeyboard::reports() const
{
    QMutexLocker lock(&m_mutex);
    return m_reports;
}

// The count of reports of that exchange since the last reset, resent ones included.
int VirtualKeyboard::reportCount(Exchange exchange) const
{
    QMutexLocker lock(&m_mutex);
    return m_counts.at(slot(exchange));
}

bool VirtualKeyboard::isFinished() const
{
    QMutexLocker lock(&m_mutex);
    return m_finished;
}

QVector<QPair<int, int>> VirtualKeyboard::verifyOrder() const
{
    QMutexLocker lock(&m_mutex);
    return m_verifyOrder;
}
