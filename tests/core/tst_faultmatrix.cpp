// Every way a keyboard can let a download down, at every step of it: a time-out, a refusal, a
// wrong reply and an unplug, at the erase, the first, a middle and the last chunk, the start,
// middle and end of verification, and the finish. Whatever happens, the host reports success
// only with the image in the keyboard, ends with the one signal that names the failed step, and
// sends nothing after it.
#include "device/datathread.h"
#include "device/devicediscovery.h"
#include "device/devicetiming.h"
#include "device/virtualtransport.h"
#include "faultmatrix.h"
#include "testsupport.h"

#include <QtTest>

using namespace KeyboardProtocol;
using FaultMatrix::Phase;
using Kind = VirtualKeyboard::FaultKind;

class TestFaultMatrix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyFaultAtEveryPhase_data();
    void everyFaultAtEveryPhase();

private:
    struct Outcome
    {
        QStringList endings; // ending signals in the order they came
        int reportsAtEnd = -1; // reports the keyboard had received when the first ending came
        bool cleared = false;
    };
    Outcome download(const QByteArray &image);

    VirtualKeyboard *m_keyboard = nullptr;
    DeviceHandle m_handle;
};

void TestFaultMatrix::initTestCase()
{
    qputenv("ZELT_HID_BACKEND", "virtual");
    QVERIFY(VirtualTransport::active());
    DeviceTiming::setPauseScale(0);
    // Every time-out cell waits out the read bound once or twice.
    DeviceTiming::setReadTimeout(20);
}

void TestFaultMatrix::cleanupTestCase()
{
    m_handle.reset();
    DeviceTiming::setReadTimeout(0);
}

TestFaultMatrix::Outcome TestFaultMatrix::download(const QByteArray &image)
{
    Outcome outcome;
    DataThread thread;
    thread.setData(image);
    thread.setDevice(m_handle.get());
    // Direct connections run on the worker, at the moment of the signal.
    TestSupport::watchDownload(&thread, [&](const QString &name, int page, int) {
        if (name == QLatin1String("clearSuccess")) {
            outcome.cleared = true;
        } else if (page < 0) {
            if (outcome.endings.isEmpty())
                outcome.reportsAtEnd = m_keyboard->reports().size();
            outcome.endings << name;
        }
    });
    thread.start();
    if (!thread.wait(60000))
        qFatal("the download did not end");
    return outcome;
}

void TestFaultMatrix::everyFaultAtEveryPhase_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("ending");
    for (const FaultMatrix::Cell &cell : FaultMatrix::cells())
        QTest::newRow(qPrintable(cell.name)) << cell.phase << cell.kind << cell.ending;
}

void TestFaultMatrix::everyFaultAtEveryPhase()
{
    QFETCH(Phase, phase);
    QFETCH(Kind, kind);
    QFETCH(QString, ending);

    m_handle.reset();
    VirtualTransport::active()->reset();
    m_keyboard = VirtualTransport::keyboard();
    QVERIFY(DeviceDiscovery::findDevice(QStringLiteral("VARNOK Tamor"), &m_handle));
    // Discovery's identify exchange is not part of the download.
    m_keyboard->reset();
    for (const VirtualKeyboard::Fault &f : FaultMatrix::faultsAt(phase, kind))
        m_keyboard->addFault(f);

    const QByteArray image = TestSupport::randomBytes(ImageSize, 11);
    const Outcome outcome = download(image);

    QCOMPARE(outcome.endings, QStringList {ending});
    QCOMPARE(m_keyboard->reports().size(), outcome.reportsAtEnd);
    if (ending == QLatin1String("downSuccess")) {
        QVERIFY2(m_keyboard->memory() == image, "success reported with another image in the keyboard");
    } else {
        QVERIFY(!m_keyboard->isFinished());
        // The failure came where the fault was, not earlier.
        QCOMPARE(outcome.cleared, phase != Phase::Erase);
    }
}

QTEST_GUILESS_MAIN(TestFaultMatrix)
#include "tst_faultmatrix.moc"
