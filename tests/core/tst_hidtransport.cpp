/*
 * Checks the back ends behind HidTransport: how create picks one from a setting text, the hidapi
 * back end on a machine without the keyboard, the in-process virtual keyboard and its fault texts,
 * and a socket back end that talks to an EmulatorServer. In the socket tests the client work runs
 * on a second thread while this thread's event loop serves the emulator; serveUntilFinished and
 * whileServing set this up. A read returns the payload size on a reply, 0 on a time-out and -1
 * once unplugged.
 */
#include "device/datathread.h"
#include "device/devicetiming.h"
#include "device/emulatorserver.h"
#include "device/hidtransport.h"
#include "device/keyboardprotocol.h"
#include "device/sockettransport.h"
#include "device/virtualkeyboard.h"
#include "device/virtualtransport.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace KeyboardProtocol;
using Fault = VirtualKeyboard::Fault;
using Kind = VirtualKeyboard::FaultKind;
using Exchange = VirtualKeyboard::Exchange;

namespace {

// The report most tests send to draw one reply.
QByteArray identifyReport()
{
    return report(Command, GroupIdentify, Identify);
}

// Returns what write returns: ReportSize when the report goes out and -1 once the device is
// unplugged, as the tests check.
int writeReport(HidDevice *device, const QByteArray &bytes)
{
    return device->write(
        reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

// Serves the event loop (and so the emulator's socket) until the thread has ended.
void serveUntilFinished(QThread *thread)
{
    QEventLoop loop;
    // Connecting finished before start means that even a thread which ends at once still quits the
    // loop, so exec cannot hang.
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
}

// Runs `work` on another thread while this one serves the emulator's socket.
template<typename Work> void whileServing(Work work)
{
    // The unique_ptr deletes the thread only after the loop has seen it finish.
    std::unique_ptr<QThread> thread(QThread::create(work));
    serveUntilFinished(thread.get());
}

} // namespace

class TestHidTransport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void backendChoice_data();
    void backendChoice();
    void hidapiWithoutKeyboard();

    void virtualInterfaces();
    void virtualTimeOutWaitsOutTheBound();

    void faultTexts_data();
    void faultTexts();

    void socketEnumeratesOnlyWhileListening();
    void socketCarriesAFullDownload();
    void socketSilenceIsATimeOut();
    void socketUnplugFailsTheHandle();
};

void TestHidTransport::initTestCase()
{
    // Scales every protocol pause to zero for the whole run.
    DeviceTiming::setPauseScale(0);
}

void TestHidTransport::backendChoice_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("name");
    // An unset value picks hidapi. socket needs a path after the colon, and unknown names give no
    // transport, compared as an empty name.
    QTest::newRow("unset") << QString() << QStringLiteral("hidapi");
    QTest::newRow("hidapi") << QStringLiteral("hidapi") << QStringLiteral("hidapi");
    QTest::newRow("virtual") << QStringLiteral("virtual") << QStringLiteral("virtual");
    QTest::newRow("socket") << QStringLiteral("socket:/tmp/kb") << QStringLiteral("socket:/tmp/kb");
    QTest::newRow("socket without path") << QStringLiteral("socket:") << QString();
    QTest::newRow("unknown") << QStringLiteral("usb") << QString();
}

void TestHidTransport::backendChoice()
{
    QFETCH(QString, value);
    QFETCH(QString, name);
    const std::unique_ptr<HidTransport> transport = HidTransport::create(value);
    QCOMPARE(transport ? transport->name() : QString(), name);
}

void TestHidTransport::hidapiWithoutKeyboard()
{
    // The real back end on a machine without the keyboard: nothing found, nothing opened.
    const std::unique_ptr<HidTransport> transport = HidTransport::create(QStringLiteral("hidapi"));
    // The list may be empty, but any entry it returns must have a path; a made-up path and an
    // empty path must both fail to open.
    for (const HidDeviceInfo &info : transport->enumerate(0xC5D9, 0x4001))
        QVERIFY(!info.path.isEmpty());
    QVERIFY(!transport->openPath(QByteArray("/nonexistent/hidraw99")));
    QVERIFY(!transport->openPath(QByteArray()));
}

void TestHidTransport::virtualInterfaces()
{
    VirtualTransport transport;
    // Three interfaces are listed for this id pair and none for the other product. The third, with
    // MI_02 in its path, answers reports.
    QCOMPARE(transport.enumerate(0xC5D9, 0x4001).size(), 3);
    QVERIFY(transport.enumerate(0xC5D9, 0x4002).isEmpty());
    const QByteArray path = transport.enumerate(0xC5D9, 0x4001).at(2).path;
    QVERIFY(path.contains("MI_02"));

    // Opened by its lower-cased path, as on Windows.
    DeviceHandle handle = transport.openPath(path.toLower());
    QVERIFY(handle);
    QCOMPARE(writeReport(handle.get(), identifyReport()), ReportSize);
    unsigned char buffer[ReportSize] = {};
    // A reply fills PayloadSize bytes, not ReportSize; its first 11 bytes are compared with a
    // fixed reply.
    QCOMPARE(handle->readTimeout(buffer, ReportSize, 100), PayloadSize);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer), 11), QByteArray("\x83\x01\x90\x00\x06PLX68C", 11));

    // Unplugging empties the list and makes the handle already open fail with -1 on both write and
    // read; the path can no longer be opened.
    transport.keyboards().first()->setPlugged(false);
    QVERIFY(transport.enumerate(0xC5D9, 0x4001).isEmpty());
    QCOMPARE(writeReport(handle.get(), identifyReport()), -1);
    QCOMPARE(handle->readTimeout(buffer, ReportSize, 100), -1);
    QVERIFY(!transport.openPath(path));
}

void TestHidTransport::virtualTimeOutWaitsOutTheBound()
{
    VirtualTransport transport;
    VirtualKeyboard *keyboard = transport.keyboards().first().get();
    // A NoReply fault on the first identify exchange (occurrence 0) leaves the read with nothing
    // to return.
    keyboard->addFault(TestSupport::fault(Kind::NoReply, Exchange::Identify, 0));
    DeviceHandle handle = transport.openPath(transport.enumerate(0xC5D9, 0x4001).at(2).path);
    QCOMPARE(writeReport(handle.get(), identifyReport()), ReportSize);
    unsigned char buffer[ReportSize];
    QElapsedTimer clock;
    clock.start();
    // A time-out returns 0 only after the whole 60 ms bound; the 55 ms floor leaves room for timer
    // granularity.
    QCOMPARE(handle->readTimeout(buffer, ReportSize, 60), 0);
    QVERIFY(clock.elapsed() >= 55);
}

void TestHidTransport::faultTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("occurrence");
    // A fault text is an exchange and kind with an optional @n. Without @ the occurrence is 0, and
    // @* means every occurrence, stored as -1.
    QTest::newRow("plain") << QStringLiteral("erase-refused") << true << int(Kind::Refuse) << 0;
    QTest::newRow("numbered") << QStringLiteral("write-no-reply@12") << true << int(Kind::NoReply) << 12;
    QTest::newRow("every") << QStringLiteral("verify-wrong-header@*") << true << int(Kind::WrongLeadingBytes)
                           << -1;
    // corrupt takes two numbers joined by a dot and also stores -1. @100.0 is outside the image,
    // and a single number lacks the chunk part; both are refused.
    QTest::newRow("corrupt") << QStringLiteral("corrupt@40.3") << true << int(Kind::CorruptChunk) << -1;
    QTest::newRow("unplug") << QStringLiteral("unplug@100") << true << int(Kind::Unplug) << 100;
    QTest::newRow("unknown") << QStringLiteral("explode") << false << 0 << 0;
    QTest::newRow("bad number") << QStringLiteral("write-refused@x") << false << 0 << 0;
    QTest::newRow("negative") << QStringLiteral("write-refused@-2") << false << 0 << 0;
    QTest::newRow("corrupt outside image") << QStringLiteral("corrupt@100.0") << false << 0 << 0;
    QTest::newRow("corrupt without chunk") << QStringLiteral("corrupt@4") << false << 0 << 0;
}

void TestHidTransport::faultTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    Fault fault;
    QString error;
    QCOMPARE(VirtualKeyboard::parseFault(text, &fault, &error), valid);
    // An error text is set exactly when parsing fails.
    QCOMPARE(error.isEmpty(), valid);
    if (valid) {
        QCOMPARE(int(fault.kind), kind);
        QCOMPARE(fault.occurrence, occurrence);
    }
}

void TestHidTransport::socketEnumeratesOnlyWhileListening()
{
    // Until an emulator listens on the path, enumerate finds nothing and openPath fails.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kb.sock"));
    SocketTransport transport(path);
    QVERIFY(transport.enumerate(0xC5D9, 0x4001).isEmpty());
    QVERIFY(!transport.openPath(QFile::encodeName(path)));

    EmulatorServer server(std::make_shared<VirtualKeyboard>());
    QString error;
    QVERIFY2(server.listen(path, &error), qPrintable(error));
    const QList<HidDeviceInfo> found = transport.enumerate(0xC5D9, 0x4001);
    QCOMPARE(found.size(), 1);
    // The socket back end reports one interface, numbered 2, and only for the expected product id.
    QCOMPARE(found.first().interfaceNumber, 2);
    QVERIFY(transport.enumerate(0xC5D9, 0x4002).isEmpty());

    // A second emulator refuses the same socket; after a close the path can be taken again.
    EmulatorServer second(std::make_shared<VirtualKeyboard>());
    // listen fails while another server holds the path. close releases it, so enumerate is empty
    // again and the second server can listen.
    QVERIFY(!second.listen(path, &error));
    server.close();
    QVERIFY(transport.enumerate(0xC5D9, 0x4001).isEmpty());
    QVERIFY2(second.listen(path, &error), qPrintable(error));
}

void TestHidTransport::socketCarriesAFullDownload()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kb.sock"));
    auto keyboard = std::make_shared<VirtualKeyboard>();
    EmulatorServer server(keyboard);
    // QTRY_COMPARE keeps the event loop running until this signal arrives, since it need not have
    // come by the time the download thread ends.
    QSignalSpy finished(&server, &EmulatorServer::finished);
    QString error;
    QVERIFY2(server.listen(path, &error), qPrintable(error));

    SocketTransport transport(path);
    DeviceHandle handle = transport.openPath(QFile::encodeName(path));
    QVERIFY(handle);
    const QByteArray image = TestSupport::randomBytes(ImageSize, 3);

    DataThread thread;
    thread.setData(image);
    thread.setDevice(handle.get());
    QSignalSpy done(&thread, &DataThread::downSuccess);
    // DataThread downloads on its own thread while this loop serves the socket; afterwards the
    // keyboard's memory must equal the image and exactly one downSuccess must have come.
    serveUntilFinished(&thread);
    QCOMPARE(done.size(), 1);
    QCOMPARE(keyboard->memory(), image);
    QTRY_COMPARE(finished.size(), 1);
}

void TestHidTransport::socketSilenceIsATimeOut()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kb.sock"));
    auto keyboard = std::make_shared<VirtualKeyboard>();
    // Only the first identify goes unanswered. The first read returns 0 after its 100 ms bound,
    // and the second identify is answered within 2000 ms.
    keyboard->addFault(TestSupport::fault(Kind::NoReply, Exchange::Identify, 0));
    EmulatorServer server(keyboard);
    QString error;
    QVERIFY(server.listen(path, &error));

    SocketTransport transport(path);
    DeviceHandle handle = transport.openPath(QFile::encodeName(path));
    QVERIFY(handle);
    // -2 is none of a reply size, 0 or -1, so a read that never ran fails the comparison.
    int first = -2;
    int second = -2;
    QByteArray secondReply;
    whileServing([&] {
        unsigned char buffer[ReportSize] = {};
        writeReport(handle.get(), identifyReport());
        first = handle->readTimeout(buffer, ReportSize, 100);
        writeReport(handle.get(), identifyReport());
        second = handle->readTimeout(buffer, ReportSize, 2000);
        secondReply = QByteArray(reinterpret_cast<char *>(buffer), 3);
    });
    QCOMPARE(first, 0);
    QCOMPARE(second, PayloadSize);
    QCOMPARE(secondReply, QByteArray("\x83\x01\x90", 3));
}

void TestHidTransport::socketUnplugFailsTheHandle()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kb.sock"));
    auto keyboard = std::make_shared<VirtualKeyboard>();
    // With an Unplug fault at occurrence 1, the first identify is answered and the second is not.
    // Its read and the following write both return -1, the server emits unplugged once, and
    // enumerate then finds nothing.
    keyboard->addFault(TestSupport::fault(Kind::Unplug, Exchange::Unknown, 1));
    EmulatorServer server(keyboard);
    QSignalSpy unplugged(&server, &EmulatorServer::unplugged);
    QString error;
    QVERIFY(server.listen(path, &error));

    SocketTransport transport(path);
    DeviceHandle handle = transport.openPath(QFile::encodeName(path));
    QVERIFY(handle);
    int firstRead = 0;
    int secondRead = 0;
    int thirdWrite = 0;
    whileServing([&] {
        unsigned char buffer[ReportSize] = {};
        writeReport(handle.get(), identifyReport());
        firstRead = handle->readTimeout(buffer, ReportSize, 2000);
        writeReport(handle.get(), identifyReport());
        secondRead = handle->readTimeout(buffer, ReportSize, 2000);
        thirdWrite = writeReport(handle.get(), identifyReport());
    });
    QCOMPARE(firstRead, PayloadSize);
    QCOMPARE(secondRead, -1);
    QCOMPARE(thirdWrite, -1);
    QCOMPARE(unplugged.size(), 1);
    QVERIFY(transport.enumerate(0xC5D9, 0x4001).isEmpty());
}

QTEST_GUILESS_MAIN(TestHidTransport)
#include "tst_hidtransport.moc"
