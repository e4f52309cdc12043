#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QVector>

// A keyboard's configuration interface in software: it answers identification, erase, chunk
// writes, verification, finish and preview slices exactly as the keyboard does, keeps the memory
// the host wrote so that it can be compared with the image, and misbehaves on request (missing
// replies, refusals, wrong leading bytes, corrupted chunks, out-of-range verify replies, an
// unplug). The in-process "virtual" back end and `zeltc emulate` both drive one of these.
// Thread-safe: a download thread may talk to it while a test inspects it.
class VirtualKeyboard
{
public:
    enum class Exchange { Identify, Erase, WriteChunk, Verify, Preview, Finish, Unknown };

    enum class FaultKind {
        NoReply, // the exchange gets no reply (a time-out for the host)
        Refuse, // erase answers 0x00, a chunk write 0xF8 (not stored), a preview slice 0xF8
        WrongLeadingBytes, // the reply's leading bytes name another command
        CorruptChunk, // chunk (page, chunk) is stored with its first byte inverted
        VerifyOutOfRange, // the verify reply names (page, chunk) outside the image
        NoAllTaken, // the last chunk is answered 0x68 instead of 0x81
        WrongSequence, // a preview reply carries the next sequence number
        Unplug, // after `occurrence` reports of any kind the keyboard is gone
        Silent, // the interface takes every report and never answers
        LateReply, // the reply comes lateDelay() ms after the report, past the host's bound
        Busy, // chunk writes are refused for `milliseconds` from the first chunk write on
        VerifyLastOnly, // verification names only the last chunk, as if it were all there is
    };

    // `occurrence` counts the reports of `exchange` from 0 (resent reports included); -1 makes
    // the fault hit every one of them. For Unplug it is the number of reports still answered.
    struct Fault
    {
        FaultKind kind = FaultKind::NoReply;
        Exchange exchange = Exchange::Unknown;
        int occurrence = 0;
        int page = 0;
        int chunk = 0;
        int milliseconds = 0;
    };

    explicit VirtualKeyboard(const QString &modelCode = QStringLiteral("PLX68C"));

    QString modelCode() const;
    void setModelCode(const QString &code);
    // Delay per report, in each direction; applied by whoever carries the reports.
    int latency() const;
    void setLatency(int milliseconds);
    // The order in which verification returns the chunks is a shuffle drawn from this seed;
    // the last chunk (99, 15) always comes last.
    void setVerifySeed(quint32 seed);

    // How long a LateReply fault holds a reply back; 2,100 ms (past the protocol's bound) unless set.
    int lateDelay() const;
    void setLateDelay(int milliseconds);

    void addFault(const Fault &fault);
    void clearFaults();
    // Parses the --fault text of `zeltc emulate`: KIND[@N], e.g. "write-no-reply@12",
    // "corrupt@40.3", "unplug@100". See faultSyntax().
    static bool parseFault(const QString &text, Fault *fault, QString *error);
    static QString faultSyntax();

    bool isPlugged() const;
    void setPlugged(bool plugged);

    // Erased memory, no faults, no latency, plugged, logs cleared; the model code is kept.
    void reset();

    // Takes one output report as written (report number first). Returns false when the keyboard
    // is unplugged (the write fails). Otherwise `reply` receives the input report's payload, or
    // stays empty when the keyboard does not answer.
    // `delay`, when given, receives how many milliseconds the reply is held back (LateReply).
    bool receive(const QByteArray &report, QByteArray *reply, int *delay = nullptr);

    // Whoever carries the reports says when a handle starts and stops talking to this keyboard.
    // Two at once is what a host must never do: the replies of one go to the other.
    void handleOpened();
    void handleClosed();
    // The most handles that were open at once since the last reset.
    int maxOpenHandles() const;
    // Time spent inside receive() since the last reset: the emulator's own handling, which a
    // benchmark subtracts to see the host's share.
    qint64 handlingNanoseconds() const;
    // How much later than asked the waits of spendOwnLatency() ended since the last reset: the
    // machine's oversleeping under load, which a benchmark also counts as the emulator's.
    qint64 lateNanoseconds() const;
    // Waits this keyboard's latency for one report and keeps how late the wait ended.
    void spendOwnLatency();

    QByteArray memory() const;
    QByteArray previewFrame() const;
    // Every report received, as written.
    QList<QByteArray> reports() const;
    int reportCount(Exchange exchange) const;
    bool isFinished() const;
    QVector<QPair<int, int>> verifyOrder() const;

    static Exchange classify(const QByteArray &report);
    // Waits `milliseconds` as a device would take them: precisely, without the scheduler's
    // oversleeping, so that timings measured against the emulator are the host's. Returns how
    // many nanoseconds past the time asked the wait still ended (a thread the machine did not run).
    static qint64 spendLatency(int milliseconds);

private:
    // receive() with m_mutex held.
    bool handle(const QByteArray &report, QByteArray *reply, int *delay);
    bool takeFault(FaultKind kind, Exchange exchange, int occurrence) const;
    QByteArray identifyReply() const;
    QByteArray verifyReply(int position, int occurrence);
    void buildVerifyOrder();

    mutable QMutex m_mutex;
    QString m_modelCode;
    int m_latency = 0;
    quint32 m_verifySeed = 0x5A17;
    QList<Fault> m_faults;
    bool m_plugged = true;
    QByteArray m_memory;
    QByteArray m_preview;
    QList<QByteArray> m_reports;
    QVector<int> m_counts;
    bool m_finished = false;
    QVector<QPair<int, int>> m_verifyOrder;
    int m_verifyPosition = -1;
    int m_lateDelay = 2100;
    int m_openHandles = 0;
    int m_maxOpenHandles = 0;
    QElapsedTimer m_busyClock;
    qint64 m_handling = 0;
    qint64 m_late = 0;
};
