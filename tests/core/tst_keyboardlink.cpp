#include "device/datathread.h"
#include "device/devicetiming.h"
#include "device/downloadprogress.h"
#include "device/emulatorserver.h"
#include "device/keyboardaccess.h"
#include "device/keyboardprotocol.h"
#include "device/previewthread.h"
#include "device/sockettransport.h"
#include "device/virtualkeyboard.h"
#include "device/virtualtransport.h"
#include "testsupport.h"


#include <atomic>
#include <QTemporaryDir>
#include <QtTest>

// The road between the keyboard and its users: replies paired with their requests whatever
// comes late, a keyboard busy for a moment, and one job at a time on the keyboard however
// searches, downloads and previews are asked for.

using namespace KeyboardProtocol;

namespace {

QByteArray randomImage(quint32 seed)
{
    return TestSupport::randomBytes(ImageSize, seed);
}

void addFault(VirtualKeyboard *keyboard, const QString &text)
{
    QString error;
    QVERIFY2(TestSupport::addFaults(keyboard, {text}, &error), qPrintable(error));
}

// Runs a download on `device` while this thread serves the event loop (and any socket).
struct Outcome
{
    bool succeeded = false;
    DataThread::Failure failure = DataThread::Failure::None;
    QList<int> progress;
};

Outcome download(HidDevice *device, const QByteArray &image)
{
    DataThread thread;
    thread.setData(image);
    thread.setDevice(device);
    Outcome outcome;
    DownloadProgress::Tracker tracker;
    using Event = DownloadProgress::Event;
    const auto take = [&](Event event, int page = 0, int number = 0) {
        const DownloadProgress::Step step = tracker.take(event, page, number);
        outcome.progress.append(step.progress);
        outcome.succeeded = step.outcome == DownloadProgress::Outcome::Succeeded;
    };
    static const QHash<QString, Event> events = {{QStringLiteral("clearSuccess"), Event::ClearSuccess},
        {QStringLiteral("writeSuccess"), Event::WriteSuccess}, {QStringLiteral("checkSuccess"), Event::CheckSuccess},
        {QStringLiteral("clearError"), Event::ClearError}, {QStringLiteral("writeError"), Event::WriteError},
        {QStringLiteral("checkError"), Event::CheckError}, {QStringLiteral("downSuccess"), Event::DownSuccess}};
    TestSupport::watchDownload(&thread, [&](const QString &name, int page, int number) {
        take(events.value(name), qMax(page, 0), qMax(number, 0));
    });
    QEventLoop loop;
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread.start();
    loop.exec();
    QCoreApplication::sendPostedEvents();
    outcome.failure = thread.failure();
    return outcome;
}

} // namespace

class TestKeyboardLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void lateReplyIsNotTakenForTheNext_data();
    void lateReplyIsNotTakenForTheNext();
    void keyboardFaults_data();
    void keyboardFaults();
    void socketEmulatorSeesTwoHandles();
    void searchDuringDownloadWaitsItsTurn();
    void downloadEndsARunningPreview();

private:
    VirtualKeyboard *keyboard() const { return VirtualTransport::keyboard(); }
};

void TestKeyboardLink::initTestCase()
{
    qputenv("ZELT_HID_BACKEND", "virtual");
    QVERIFY(VirtualTransport::active());
    DeviceTiming::setPauseScale(0);
}

void TestKeyboardLink::init()
{
    VirtualTransport::active()->reset();
    DeviceTiming::setReadTimeout(50);
}

void TestKeyboardLink::cleanupTestCase()
{
    DeviceTiming::setReadTimeout(0);
}

void TestKeyboardLink::lateReplyIsNotTakenForTheNext_data()
{
    QTest::addColumn<bool>("socket");
    // The virtual interface keeps replies in an input queue as hidapi does; the socket carries
    // a late reply as a separate message.
    QTest::newRow("input queue (hidapi)") << false;
    QTest::newRow("socket") << true;
}

void TestKeyboardLink::lateReplyIsNotTakenForTheNext()
{
    QFETCH(bool, socket);
    const QByteArray image = randomImage(7);
    // One chunk's reply comes after the host gave up on it: the resend absorbs the time-out, and
    // every later reply must still be paired with its own chunk.
    const auto prepare = [](VirtualKeyboard *keyboard) {
        keyboard->setLateDelay(120);
        addFault(keyboard, QStringLiteral("write-late@5"));
    };
    std::shared_ptr<VirtualKeyboard> emulated;
    Outcome outcome;
    if (socket) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kb.sock"));
        emulated = std::make_shared<VirtualKeyboard>();
        prepare(emulated.get());
        EmulatorServer server(emulated);
        QString error;
        QVERIFY2(server.listen(path, &error), qPrintable(error));
        SocketTransport transport(path);
        DeviceHandle handle = transport.openPath(QFile::encodeName(path));
        QVERIFY(handle);
        outcome = download(handle.get(), image);
    } else {
        VirtualTransport transport;
        emulated = transport.keyboards().first();
        prepare(emulated.get());
        DeviceHandle handle;
        for (const HidDeviceInfo &info : transport.enumerate(0xC5D9, 0x4001)) {
            if (info.path.contains("MI_02"))
                handle = transport.openPath(info.path);
        }
        QVERIFY(handle);
        outcome = download(handle.get(), image);
    }
    QVERIFY(outcome.succeeded);
    QCOMPARE(emulated->memory(), image);
    // The late chunk was sent twice, every other chunk once.
    QCOMPARE(emulated->reportCount(VirtualKeyboard::Exchange::WriteChunk), ChunkCount + 1);
}

void TestKeyboardLink::keyboardFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<int>("failure");
    // The pause before the resend outlasts a keyboard that is busy for a moment.
    QTest::newRow("refuses writes for 100 ms") << "write-busy@100" << true << int(DataThread::Failure::None);
    // Verification covers the whole image, not just the chunk that ends it.
    QTest::newRow("verifies only the last chunk")
        << "verify-last-only" << false << int(DataThread::Failure::Incomplete);
}

void TestKeyboardLink::keyboardFaults()
{
    QFETCH(QString, fault);
    QFETCH(bool, succeeds);
    QFETCH(int, failure);
    addFault(keyboard(), fault);
    DeviceHandle handle;
    const QByteArray image = randomImage(11);
    const auto transport = VirtualTransport::active();
    for (const HidDeviceInfo &info : transport->enumerate(0xC5D9, 0x4001)) {
        if (info.path.contains("MI_02"))
            handle = transport->openPath(info.path);
    }
    QVERIFY(handle);
    const Outcome outcome = download(handle.get(), image);
    QCOMPARE(outcome.succeeded, succeeds);
    QCOMPARE(int(outcome.failure), failure);
    QCOMPARE(keyboard()->isFinished(), succeeds);
    if (succeeds)
        QCOMPARE(keyboard()->memory(), image);
    // The bar never goes back, in whatever order the keyboard verifies, and keeps its value on failure.
    for (int i = 1; i < outcome.progress.size(); ++i)
        QVERIFY2(outcome.progress.at(i) >= outcome.progress.at(i - 1), qPrintable(QString::number(i)));
    QCOMPARE(outcome.progress.last(), succeeds ? 100 : 64);
}

void TestKeyboardLink::socketEmulatorSeesTwoHandles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kb.sock"));
    auto emulated = std::make_shared<VirtualKeyboard>();
    EmulatorServer server(emulated);
    QSignalSpy twoHandles(&server, &EmulatorServer::twoHandles);
    QString error;
    QVERIFY2(server.listen(path, &error), qPrintable(error));
    SocketTransport transport(path);
    const QByteArray identify = report(Command, GroupIdentify, Identify);
    const auto send = [&](HidDevice *device) {
        device->write(reinterpret_cast<const unsigned char *>(identify.constData()), ReportSize);
    };
    {
        // One after the other is fine, and so is a probe that only connects.
        QVERIFY(!transport.enumerate(SocketTransport::VendorId, SocketTransport::ProductId).isEmpty());
        DeviceHandle first = transport.openPath(QFile::encodeName(path));
        send(first.get());
        QTRY_COMPARE(emulated->reportCount(VirtualKeyboard::Exchange::Identify), 1);
    }
    QTRY_COMPARE(emulated->maxOpenHandles(), 1);
    DeviceHandle first = transport.openPath(QFile::encodeName(path));
    send(first.get());
    QTRY_COMPARE(emulated->reportCount(VirtualKeyboard::Exchange::Identify), 2);
    QCOMPARE(twoHandles.count(), 0);
    DeviceHandle second = transport.openPath(QFile::encodeName(path));
    send(second.get());
    QTRY_COMPARE(twoHandles.count(), 1);
    QCOMPARE(emulated->maxOpenHandles(), 2);
}

void TestKeyboardLink::searchDuringDownloadWaitsItsTurn()
{
    KeyboardAccess access;
    const QByteArray image = randomImage(5);
    QStringList order;
    auto *thread = new DataThread;
    thread->setData(image);
    thread->setDeviceName(QStringLiteral("VARNOK Tamor"));
    connect(thread, &DataThread::downSuccess, this, [&] { order << QStringLiteral("downloaded"); });
    connect(&access, &KeyboardAccess::searchStarted, this, [&] { order << QStringLiteral("search"); });
    connect(&access, &KeyboardAccess::devicesFound, this, [&] { order << QStringLiteral("found"); });
    access.download(thread);
    // A burst of plug notices during the download: they fold into one search after it.
    access.search();
    access.search();
    access.search();
    QTRY_VERIFY_WITH_TIMEOUT(!access.isBusy(), 30000);
    QCOMPARE(order, (QStringList {QStringLiteral("downloaded"), QStringLiteral("search"), QStringLiteral("found")}));
    QCOMPARE(keyboard()->memory(), image);
    QCOMPARE(keyboard()->maxOpenHandles(), 1);
    QCOMPARE(access.devices().size(), 1);
}

void TestKeyboardLink::downloadEndsARunningPreview()
{
    KeyboardAccess access;
    keyboard()->setLatency(5);
    auto *preview = new PreviewThread;
    preview->setDeviceName(QStringLiteral("VARNOK Tamor"));
    preview->setFrame(QByteArray(PreviewFrameSize, '\x11'));
    QSignalSpy previewEnded(preview, &PreviewThread::writeFinish);
    std::atomic<bool> interrupted {false};
    connect(preview, &PreviewThread::writeFinish, preview, [&interrupted, preview] { interrupted = preview->wasInterrupted(); },
        Qt::DirectConnection);
    access.preview(preview);
    QTRY_VERIFY(keyboard()->reportCount(VirtualKeyboard::Exchange::Preview) >= 3);

    const QByteArray image = randomImage(9);
    auto *thread = new DataThread;
    thread->setData(image);
    thread->setDeviceName(QStringLiteral("VARNOK Tamor"));
    QSignalSpy downloaded(thread, &DataThread::downSuccess);
    access.download(thread);
    QTRY_COMPARE(previewEnded.count(), 1);
    // The preview stopped after the slice it was sending; the keyboard then went to the download.
    QVERIFY(keyboard()->reportCount(VirtualKeyboard::Exchange::Preview) < PreviewSliceCount);
    QVERIFY(interrupted);
    keyboard()->setLatency(0);
    QTRY_VERIFY_WITH_TIMEOUT(!access.isBusy(), 30000);
    QCOMPARE(downloaded.count(), 1);
    QCOMPARE(keyboard()->memory(), image);
    QCOMPARE(keyboard()->maxOpenHandles(), 1);
}

QTEST_GUILESS_MAIN(TestKeyboardLink)
#include "tst_keyboardlink.moc"
