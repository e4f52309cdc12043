/*
 * Runs DataThread downloads against the virtual HID keyboard and checks the signals the download
 * dialog would see and the reports the keyboard received. initTestCase selects the virtual
 * backend, and init resets it and finds the device again, so memory and queued faults do not carry
 * over between tests. Each test queues faults on chosen exchanges, and runDownload runs a thread
 * to its end and records its signals in order. A download erases, writes ChunkCount chunks,
 * verifies chunks in the order the keyboard asks for them, and then finishes. Each row checks
 * where a given fault stops that sequence.
 */
#include "device/datathread.h"
#include "device/devicediscovery.h"
#include "device/devicetiming.h"
#include "device/keyboardprotocol.h"
#include "device/virtualkeyboard.h"
#include "device/virtualtransport.h"
#include "testsupport.h"

#include <QtTest>

#include <algorithm>
#include <cstring>

using namespace KeyboardProtocol;
using Fault = VirtualKeyboard::Fault;
using Kind = VirtualKeyboard::FaultKind;
using Exchange = VirtualKeyboard::Exchange;

Q_DECLARE_METATYPE(QList<VirtualKeyboard::Fault>)

namespace {

QByteArray testImage(quint32 seed = 7)
{
    return TestSupport::randomBytes(ImageSize, seed);
}

using TestSupport::fault;

// What the download dialog would see: every signal, in order.
struct Download
{
    // Entries read "name page number", or the name alone for signals without a page.
    QStringList signalsSeen;
    // Matches by prefix, so "writeSuccess" counts every page and chunk variant.
    int count(const QString &prefix) const
    {
        return static_cast<int>(std::count_if(signalsSeen.cbegin(), signalsSeen.cend(),
            [&](const QString &s) { return s.startsWith(prefix); }));
    }
    // value gives an empty string when no signal was seen, instead of asserting.
    QString last() const { return signalsSeen.value(signalsSeen.size() - 1); }
};

Download runDownload(HidDevice *device, const QByteArray &image)
{
    Download result;
    // The thread lives on the stack; wait() makes it end before the function returns and before
    // the list is read.
    DataThread thread;
    thread.setData(image);
    thread.setDevice(device);
    QStringList &seen = result.signalsSeen;
    // The list is read only after the thread has ended.
    TestSupport::watchDownload(&thread, [&seen](const QString &name, int page, int number) {
        // A negative page marks a signal that carries no position.
        seen << (page < 0 ? name : QStringLiteral("%1 %2 %3").arg(name).arg(page).arg(number));
    });
    thread.start();
    thread.wait();
    return result;
}

// Keeps the reports whose byte 2 is the download group and whose byte 3 is the given command.
QList<QByteArray> reportsOf(VirtualKeyboard *keyboard, unsigned char command)
{
    QList<QByteArray> found;
    for (const QByteArray &report : keyboard->reports()) {
        if (static_cast<unsigned char>(report.at(2)) == GroupDownload
            && static_cast<unsigned char>(report.at(3)) == command)
            found << report;
    }
    return found;
}

// A keyboard that takes the erase and then answers every chunk with a status nobody documents.
class UnknownStatusDevice : public HidDevice
{
public:
    int writes = 0;
    int write(const unsigned char *data, std::size_t length) override
    {
        // Remembers the command byte so that the next reply can echo it.
        m_last = data[3];
        ++writes;
        return static_cast<int>(length);
    }
    // The timeout is ignored, and every read answers at once with a full payload.
    int readTimeout(unsigned char *data, std::size_t, int) override
    {
        std::memset(data, 0, PayloadSize);
        data[0] = Reply;
        data[1] = GroupDownload;
        data[2] = m_last;
        // Only the erase gets the Erased status; every other command gets 0x42, which the thread
        // must treat as a failure rather than retry without end.
        data[7] = m_last == Erase ? Erased : 0x42;
        return PayloadSize;
    }

private:
    unsigned char m_last = 0;
};

} // namespace

class TestDataThread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void fullDownloadLeavesImageInKeyboard_data();
    void fullDownloadLeavesImageInKeyboard();
    void noHandleEmitsNothing();
    void eraseReplies_data();
    void eraseReplies();
    void writePhaseFailures_data();
    void writePhaseFailures();
    void lastChunkTakenWithoutAllTakenEndsWrite();
    void undocumentedStatusDoesNotLoopForever();
    void verifyFailures_data();
    void verifyFailures();

private:
    VirtualKeyboard *m_keyboard = nullptr;
    DeviceHandle m_handle;
};

void TestDataThread::initTestCase()
{
    // Selects the virtual backend; the QVERIFY checks that it took effect.
    qputenv("ZELT_HID_BACKEND", "virtual");
    QVERIFY(VirtualTransport::active());
    // Run by hand as well as under CTest (which sets ZELT_PAUSE_SCALE=0).
    DeviceTiming::setPauseScale(0);
    // Time-outs are provoked on purpose; a short bound keeps them quick.
    DeviceTiming::setReadTimeout(30);
}

void TestDataThread::init()
{
    // The old handle is dropped before the reset, and the device is found again afterwards, so
    // each test starts with a fresh keyboard pointer and no faults.
    m_handle.reset();
    VirtualTransport::active()->reset();
    m_keyboard = VirtualTransport::keyboard();
    // This search sends one identify report, which noHandleEmitsNothing counts.
    QVERIFY(DeviceDiscovery::findDevice(QStringLiteral("VARNOK Tamor"), &m_handle));
}

void TestDataThread::cleanupTestCase()
{
    m_handle.reset();
    DeviceTiming::setReadTimeout(0);
}

void TestDataThread::fullDownloadLeavesImageInKeyboard_data()
{
    QTest::addColumn<quint32>("verifySeed");
    QTest::newRow("one order") << 1u;
    QTest::newRow("another order") << 99u;
}

void TestDataThread::fullDownloadLeavesImageInKeyboard()
{
    QFETCH(quint32, verifySeed);
    // The seed fixes the order in which the keyboard asks for chunks to be verified, and it also
    // seeds the image.
    m_keyboard->setVerifySeed(verifySeed);
    const QByteArray image = testImage(verifySeed);
    const Download download = runDownload(m_handle.get(), image);

    QCOMPARE(m_keyboard->memory(), image);
    QVERIFY(m_keyboard->isFinished());
    QCOMPARE(download.signalsSeen.first(), QStringLiteral("clearSuccess"));
    // Entry 0 is clearSuccess and the writes fill entries 1 to ChunkCount. Write signals number
    // chunks from 1 (0 1 first, 99 16 last), while check signals number them from 0 (99 15).
    QCOMPARE(download.count(QStringLiteral("writeSuccess")), ChunkCount);
    QCOMPARE(download.signalsSeen.at(1), QStringLiteral("writeSuccess 0 1"));
    // The 0x81 after the last chunk reports all 16 chunks of page 99 and starts verification.
    const int lastWrite = download.signalsSeen.indexOf(QStringLiteral("writeSuccess 99 16"));
    QCOMPARE(lastWrite, ChunkCount);
    QCOMPARE(download.signalsSeen.at(lastWrite + 1).left(12), QStringLiteral("checkSuccess"));
    QCOMPARE(download.count(QStringLiteral("checkSuccess")), ChunkCount);
    QCOMPARE(download.last(), QStringLiteral("downSuccess"));
    QCOMPARE(download.signalsSeen.at(download.signalsSeen.size() - 2), QStringLiteral("checkSuccess 99 15"));

    // The keyboard's own order was followed, and it is not page order.
    QStringList checked;
    for (const QString &s : download.signalsSeen) {
        if (s.startsWith(QLatin1String("checkSuccess")))
            checked << s.mid(13);
    }
    QStringList expected;
    for (const auto &chunk : m_keyboard->verifyOrder())
        expected << QStringLiteral("%1 %2").arg(chunk.first).arg(chunk.second);
    QCOMPARE(checked, expected);
    // At least one of the first two checked chunks differs from page order, so following the
    // keyboard's order is really tested.
    QVERIFY(checked.at(0) != QLatin1String("0 0") || checked.at(1) != QLatin1String("0 1"));

    // Every chunk but the last was answered "matches"; the last got no answer.
    const QList<QByteArray> answers = reportsOf(m_keyboard, VerifyAnswer);
    // ChunkCount - 1 answers, because the final chunk gets none; each carries Taken at byte 8.
    QCOMPARE(answers.size(), ChunkCount - 1);
    for (const QByteArray &answer : answers) {
        QCOMPARE(static_cast<unsigned char>(answer.at(8)), Taken);
        QVERIFY(!(answer.at(4) == 99 && answer.at(5) == 15));
    }
}

void TestDataThread::noHandleEmitsNothing()
{
    // A null device gives no signals, and the keyboard has seen only the identify from init's
    // search.
    const Download download = runDownload(nullptr, testImage());
    QVERIFY(download.signalsSeen.isEmpty());
    QVERIFY(m_keyboard->reports().size() == 1); // only the identify of the search
}

void TestDataThread::eraseReplies_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("writes");
    // A refusal and silence both end the run after a single clearError.
    QTest::newRow("refused") << int(Kind::Refuse) << QStringLiteral("clearError") << false;
    QTest::newRow("no reply") << int(Kind::NoReply) << QStringLiteral("clearError") << false;
    // Another reply is not a refusal: writing starts, without a word about the erase.
    QTest::newRow("other leading bytes")
        << int(Kind::WrongLeadingBytes) << QStringLiteral("writeSuccess 0 1") << true;
}

void TestDataThread::eraseReplies()
{
    QFETCH(int, kind);
    QFETCH(QString, first);
    QFETCH(bool, writes);
    // Occurrence 0 is the first erase exchange.
    m_keyboard->addFault(fault(static_cast<Kind>(kind), Exchange::Erase, 0));
    const Download download = runDownload(m_handle.get(), testImage());
    QCOMPARE(download.signalsSeen.first(), first);
    QCOMPARE(download.count(QStringLiteral("clearSuccess")), 0);
    // Any chunk report shows that writing began.
    QCOMPARE(m_keyboard->reportCount(Exchange::WriteChunk) > 0, writes);
    if (!writes)
        QCOMPARE(download.signalsSeen.size(), 1);
    else
        QCOMPARE(download.last(), QStringLiteral("downSuccess"));
}

void TestDataThread::writePhaseFailures_data()
{
    QTest::addColumn<QList<Fault>>("faults");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<int>("chunksReported");

    const auto write
        = [](Kind kind, int occurrence) { return fault(kind, Exchange::WriteChunk, occurrence); };
    // A single time-out or refusal anywhere is retried, and the download completes with every
    // chunk reported.
    QTest::newRow("time-out at the first chunk")
        << QList<Fault> {write(Kind::NoReply, 0)} << true << ChunkCount;
    QTest::newRow("time-out in the middle") << QList<Fault> {write(Kind::NoReply, 800)} << true << ChunkCount;
    QTest::newRow("time-out at the last chunk")
        << QList<Fault> {write(Kind::NoReply, ChunkCount - 1)} << true << ChunkCount;
    QTest::newRow("one refusal") << QList<Fault> {write(Kind::Refuse, 300)} << true << ChunkCount;
    QTest::newRow("one wrong reply") << QList<Fault> {write(Kind::WrongLeadingBytes, 5)} << true
                                     << ChunkCount;
    // Report 10 is the resent chunk 9, so report 501 carries chunk 500.
    QTest::newRow("second time-out much later")
        << QList<Fault> {write(Kind::NoReply, 9), write(Kind::NoReply, 501)} << false << 500;
    // Chunk 20 times out and its resend, report 21, is refused, so only chunks 0 to 19 were
    // reported.
    QTest::newRow("time-out, then the resend refused")
        << QList<Fault> {write(Kind::NoReply, 20), write(Kind::Refuse, 21)} << false << 20;
}

void TestDataThread::writePhaseFailures()
{
    QFETCH(QList<Fault>, faults);
    QFETCH(bool, succeeds);
    QFETCH(int, chunksReported);
    // All faults are queued before the run starts.
    for (const Fault &f : faults)
        m_keyboard->addFault(f);
    const QByteArray image = testImage();
    const Download download = runDownload(m_handle.get(), image);
    QCOMPARE(download.count(QStringLiteral("writeSuccess")), chunksReported);
    if (succeeds) {
        QCOMPARE(download.last(), QStringLiteral("downSuccess"));
        QCOMPARE(m_keyboard->memory(), image);
    } else {
        QCOMPARE(download.last(), QStringLiteral("writeError"));
        QCOMPARE(download.count(QStringLiteral("writeError")), 1);
        // After the error nothing more was sent: no verification, no finish.
        QCOMPARE(m_keyboard->reportCount(Exchange::Verify), 0);
        QVERIFY(!m_keyboard->isFinished());
    }
}

void TestDataThread::lastChunkTakenWithoutAllTakenEndsWrite()
{
    // The keyboard takes the final chunk but never says that all were taken. The thread must stop
    // with writeError after exactly ChunkCount chunk reports, none naming a page past the image,
    // and must not start verification.
    m_keyboard->addFault(fault(Kind::NoAllTaken, Exchange::WriteChunk, -1));
    const Download download = runDownload(m_handle.get(), testImage());
    QCOMPARE(download.last(), QStringLiteral("writeError"));
    QCOMPARE(m_keyboard->reportCount(Exchange::WriteChunk), ChunkCount);
    for (const QByteArray &report : reportsOf(m_keyboard, WriteChunk))
        QVERIFY(static_cast<unsigned char>(report.at(4)) < PageCount);
    QCOMPARE(m_keyboard->reportCount(Exchange::Verify), 0);
}

void TestDataThread::undocumentedStatusDoesNotLoopForever()
{
    // Every chunk reply carries the unknown status 0x42. The thread reports writeError straight
    // after clearSuccess, and fewer than 100 writes show that it gave up instead of resending.
    UnknownStatusDevice device;
    const Download download = runDownload(&device, testImage());
    QCOMPARE(
        download.signalsSeen, QStringList({QStringLiteral("clearSuccess"), QStringLiteral("writeError")}));
    QVERIFY(device.writes < 100);
}

void TestDataThread::verifyFailures_data()
{
    QTest::addColumn<QList<Fault>>("faults");
    // -1 in both columns means that no answer may carry Refused.
    QTest::addColumn<int>("mismatchPage"); // the chunk answered 0xF8, -1 for none
    QTest::addColumn<int>("mismatchChunk");

    // The chunk at page 40, chunk 3 is stored wrongly, so its verify answer is Refused and
    // verification stops there.
    QTest::newRow("corrupted middle chunk")
        << QList<Fault> {fault(Kind::CorruptChunk, Exchange::WriteChunk, -1, 40, 3)} << 40 << 3;
    // The last chunk gets no answer, but its mismatch still fails the download.
    QTest::newRow("corrupted last chunk")
        << QList<Fault> {fault(Kind::CorruptChunk, Exchange::WriteChunk, -1, 99, 15)} << -1 << -1;
    // The keyboard asks for a chunk outside the image (page 100 or 255, or chunk 16); the thread
    // must fail with checkError and never name that position back.
    QTest::newRow("page out of range")
        << QList<Fault> {fault(Kind::VerifyOutOfRange, Exchange::Verify, 7, 100, 0)} << -1 << -1;
    QTest::newRow("page far out of range")
        << QList<Fault> {fault(Kind::VerifyOutOfRange, Exchange::Verify, 0, 255, 15)} << -1 << -1;
    QTest::newRow("chunk out of range")
        << QList<Fault> {fault(Kind::VerifyOutOfRange, Exchange::Verify, 3, 99, 16)} << -1 << -1;
    QTest::newRow("no reply") << QList<Fault> {fault(Kind::NoReply, Exchange::Verify, 900)} << -1 << -1;
    QTest::newRow("wrong leading bytes")
        << QList<Fault> {fault(Kind::WrongLeadingBytes, Exchange::Verify, 0)} << -1 << -1;
}

void TestDataThread::verifyFailures()
{
    QFETCH(QList<Fault>, faults);
    QFETCH(int, mismatchPage);
    QFETCH(int, mismatchChunk);
    for (const Fault &f : faults)
        m_keyboard->addFault(f);
    const Download download = runDownload(m_handle.get(), testImage());
    QCOMPARE(download.last(), QStringLiteral("checkError"));
    QCOMPARE(download.count(QStringLiteral("checkError")), 1);
    QCOMPARE(download.count(QStringLiteral("downSuccess")), 0);
    QVERIFY(!m_keyboard->isFinished());

    const QList<QByteArray> answers = reportsOf(m_keyboard, VerifyAnswer);
    // Refusals are the answers whose byte 8 is Refused.
    const QList<QByteArray> refusals = [&] {
        QList<QByteArray> found;
        for (const QByteArray &a : answers) {
            if (static_cast<unsigned char>(a.at(8)) == Refused)
                found << a;
        }
        return found;
    }();
    if (mismatchPage >= 0) {
        QCOMPARE(refusals.size(), 1);
        QCOMPARE(int(refusals.first().at(4)), mismatchPage);
        QCOMPARE(int(refusals.first().at(5)), mismatchChunk);
        // The refusal is the last answer, so nothing is verified after a mismatch.
        QCOMPARE(answers.last(), refusals.first());
    } else {
        QVERIFY(refusals.isEmpty());
    }
    // Nothing outside the image is ever named back to the keyboard.
    for (const QByteArray &a : answers) {
        // Every answer names a page below PageCount and a chunk below ChunksPerPage, and never the
        // final chunk 99 15.
        QVERIFY(static_cast<unsigned char>(a.at(4)) < PageCount);
        QVERIFY(static_cast<unsigned char>(a.at(5)) < ChunksPerPage);
        QVERIFY(!(a.at(4) == 99 && a.at(5) == 15));
    }
}

QTEST_GUILESS_MAIN(TestDataThread)
#include "tst_datathread.moc"
