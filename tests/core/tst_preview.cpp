/*
 * Streams a lighting preview frame through PreviewThread to a virtual keyboard and checks what
 * arrives. initTestCase selects the virtual HID backend through an environment variable and
 * shortens the read timeout. init resets the transport, fetches its keyboard again and finds the
 * device, so one test's faults and reports never reach the next. Each test starts the thread,
 * waits for it, and checks that writeFinish fired exactly once, then counts the slices sent and
 * taken. Faults added to the virtual keyboard end the stream at a chosen exchange.
 */
#include "compiler/lightingtables.h"
#include "device/devicediscovery.h"
#include "device/devicetiming.h"
#include "device/keyboardprotocol.h"
#include "device/previewthread.h"
#include "device/virtualkeyboard.h"
#include "device/virtualtransport.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QtTest>

using namespace KeyboardProtocol;
using Kind = VirtualKeyboard::FaultKind;
using Exchange = VirtualKeyboard::Exchange;

namespace {

// Only the device name and size are set; customFrame hands this to previewFrame.
Matching tamorLike()
{
    Matching matching;
    matching.setDevice(QStringLiteral("VARNOK Tamor"));
    matching.setWidth(1000);
    matching.setHeight(300);
    return matching;
}

// A preset with custom key colours on the key area and a gradient on the strip.
QByteArray customFrame()
{
    LightSetting keyArea;
    keyArea.setState(1);
    keyArea.setMode(10);
    keyArea.setDirection(2);
    keyArea.setRgb1(QColor(1, 2, 3));
    keyArea.setRgb2(QColor(4, 5, 6));
    // Key 0 is red and key 17 is (0, 128, 255); wholeFrameReachesKeyboard finds them at bytes 0
    // and 17 × 3 = 51, while key 1, which has no item, reads as zeros at byte 3.
    keyArea.setKeys({LightItem(0, QColor(255, 0, 0)), LightItem(17, QColor(0, 128, 255))});
    LightSetting strip;
    strip.setState(1);
    strip.setMode(2);
    strip.setDirection(1);
    strip.setRgb1(QColor(7, 8, 9));
    strip.setRgb2(QColor(10, 11, 12));
    strip.setRibbon({RibItem(QColor(0, 255, 0), QPoint(100, 0))});
    return LightingTables::previewFrame(keyArea, strip, tamorLike());
}

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void wholeFrameReachesKeyboard();
    void streamStops_data();
    void streamStops();
    void noHandleFinishesAtOnce();
    void unpluggedBeforeStreamFinishesAtOnce();

private:
    // Belongs to the transport; init fetches it again after each reset, and nothing here deletes
    // it.
    VirtualKeyboard *m_keyboard = nullptr;
    // Reset at the start of init, before the transport itself is reset.
    DeviceHandle m_handle;
};

void TestPreview::initTestCase()
{
    // The variable must be set before VirtualTransport::active() is first asked; if this QVERIFY
    // fails, QtTest runs none of the tests.
    qputenv("ZELT_HID_BACKEND", "virtual");
    QVERIFY(VirtualTransport::active());
    // A short timeout keeps the no-reply row quick; unpluggedBeforeStreamFinishesAtOnce raises it
    // and then sets it back to 30.
    DeviceTiming::setReadTimeout(30);
}

void TestPreview::init()
{
    // The old handle is dropped before the transport reset, so findDevice must open a new one on
    // the fresh keyboard.
    m_handle.reset();
    VirtualTransport::active()->reset();
    m_keyboard = VirtualTransport::keyboard();
    QVERIFY(DeviceDiscovery::findDevice(QStringLiteral("VARNOK Tamor"), &m_handle));
}

void TestPreview::wholeFrameReachesKeyboard()
{
    const QByteArray frame = customFrame();
    // The frame is 1760 bytes: the last byte check below reads 15 zero bytes from offset 1745 to
    // the end.
    QCOMPARE(frame.size(), PreviewFrameSize);
    PreviewThread thread;
    thread.setDevice(m_handle.get());
    thread.setFrame(frame);
    QSignalSpy finished(&thread, &PreviewThread::writeFinish);
    thread.start();
    QVERIFY(thread.wait(10000));
    QCOMPARE(finished.size(), 1);
    // Every slice was acknowledged, and every one reached the keyboard as a preview report.
    QCOMPARE(thread.slicesTaken(), PreviewSliceCount);
    QCOMPARE(m_keyboard->reportCount(Exchange::Preview), PreviewSliceCount);
    QCOMPARE(m_keyboard->previewFrame(), frame);

    // What the keyboard got: per-key colours of mode 10 in the first 768 bytes, the header last.
    const QByteArray shown = m_keyboard->previewFrame();
    QCOMPARE(shown.mid(0, 3), QByteArray("\xFF\x00\x00", 3));
    QCOMPARE(shown.mid(17 * 3, 3), QByteArray("\x00\x80\xFF", 3));
    QCOMPARE(shown.mid(3, 3), QByteArray(3, '\0'));
    // The header at 1728 holds the key area's mode 10 (0x0A), direction 2 and colours 1,2,3 and
    // 4,5,6, then the strip's bytes ending in its colours 7 to 12.
    QCOMPARE(shown.mid(1728, 17),
        QByteArray("\x0A\x02\x01\x02\x03\x04\x05\x06"
                   "\x01\x02\x01\x07\x08\x09\x0A\x0B\x0C",
            17));
    QCOMPARE(shown.mid(1745), QByteArray(15, '\0'));
    // Each slice went out as 03 06 s 00 and its 32 bytes.
    const QList<QByteArray> reports = m_keyboard->reports();
    // Report 0 is the identify exchange, so slice s is report s + 1.
    const QByteArray slice7 = reports.at(1 + 7);
    // A zero byte comes before 03 06, then slice number 7 and 00; the payload starts at byte 5.
    QCOMPARE(slice7.left(5), QByteArray("\x00\x03\x06\x07\x00", 5));
    QCOMPARE(slice7.mid(5, 32), frame.mid(7 * 32, 32));
    // Each report has the full ReportSize, whatever its payload.
    QCOMPARE(slice7.size(), ReportSize);
}

void TestPreview::streamStops_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("taken");
    // The slice with the wrong answer was sent; nothing after it.
    QTest::newRow("wrong sequence number") << int(Kind::WrongSequence) << 12 << 13 << 12;
    QTest::newRow("refused slice") << int(Kind::Refuse) << 0 << 1 << 0;
    QTest::newRow("no reply") << int(Kind::NoReply) << 54 << 55 << 54;
    QTest::newRow("wrong leading byte") << int(Kind::WrongLeadingBytes) << 30 << 31 << 30;
    // Unplugged after the identify and 20 slices: the 21st write fails.
    QTest::newRow("unplugged mid-stream") << int(Kind::Unplug) << 21 << 20 << 20;
}

void TestPreview::streamStops()
{
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(int, sent);
    QFETCH(int, taken);
    const auto faultKind = static_cast<Kind>(kind);
    // Only the unplug fault is keyed to Exchange::Unknown, so its count of 21 includes the
    // identify; the other faults count preview slices.
    m_keyboard->addFault(TestSupport::fault(
        faultKind, faultKind == Kind::Unplug ? Exchange::Unknown : Exchange::Preview, occurrence));

    PreviewThread thread;
    thread.setDevice(m_handle.get());
    thread.setFrame(customFrame());
    QSignalSpy finished(&thread, &PreviewThread::writeFinish);
    thread.start();
    QVERIFY(thread.wait(10000));
    // Whatever the fault, the thread ends on its own and emits writeFinish exactly once.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(m_keyboard->reportCount(Exchange::Preview), sent);
    QCOMPARE(thread.slicesTaken(), taken);
}

void TestPreview::noHandleFinishesAtOnce()
{
    // No setDevice here: the thread has no handle, yet it still emits writeFinish once and sends
    // nothing.
    PreviewThread thread;
    thread.setFrame(customFrame());
    QSignalSpy finished(&thread, &PreviewThread::writeFinish);
    thread.start();
    QVERIFY(thread.wait(1000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(m_keyboard->reportCount(Exchange::Preview), 0);
}

void TestPreview::unpluggedBeforeStreamFinishesAtOnce()
{
    // Unplugging before start makes the very first write fail.
    m_keyboard->setPlugged(false);
    // The failed first write ends the stream without waiting for a reply: a thread that waited
    // would still be waiting long after the generous bound below.
    DeviceTiming::setReadTimeout(600000);
    PreviewThread thread;
    thread.setDevice(m_handle.get());
    thread.setFrame(customFrame());
    QSignalSpy finished(&thread, &PreviewThread::writeFinish);
    thread.start();
    const bool ended = thread.wait(60000);
    // The timeout is restored before QVERIFY, because a failing QVERIFY returns at once and would
    // leave the long timeout for later tests.
    DeviceTiming::setReadTimeout(30);
    QVERIFY(ended);
    QCOMPARE(finished.size(), 1);
    // Nothing was taken or sent as a preview.
    QCOMPARE(thread.slicesTaken(), 0);
    QCOMPARE(m_keyboard->reportCount(Exchange::Preview), 0);
}

QTEST_GUILESS_MAIN(TestPreview)
#include "tst_preview.moc"
