// The download fault matrix once more, seen from the download dialog: every cell ends in the text
// of the step that failed (or in success with the image in the keyboard), and leaves a window
// that downloads again once the keyboard behaves.
#include "../core/faultmatrix.h"
#include "compiler/compiler.h"
#include "device/devicediscovery.h"
#include "device/devicetiming.h"
#include "device/virtualtransport.h"
#include "device/writedialog.h"
#include "model/xmlstore.h"
#include "shell/language.h"
#include "testsupport.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <memory>

using FaultMatrix::Phase;
using Kind = VirtualKeyboard::FaultKind;

// Runs one row per fault-matrix cell against a WriteDialog built directly with the default
// project, without a main window.
class TestFaultMatrixDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyFaultAtEveryPhase_data();
    void everyFaultAtEveryPhase();

private:
    // Looks up a child of the current dialog, so it is valid only while m_dialog holds one.
    template<typename T = QWidget> T *child(const char *name) const
    {
        return m_dialog->findChild<T *>(QLatin1String(name));
    }
    void press(const char *button) const { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    bool waitUntilIdle() const
    {
        return QTest::qWaitFor([this] { return !m_dialog->isBusy(); }, 60000);
    }
    QString status() const { return child<QLabel>("labStatus")->text(); }

    // Number of reports the keyboard receives while the dialog identifies it; faultsAt uses it so
    // that each fault lands in the download phase of its row.
    int m_identifyReports = 0;
    std::unique_ptr<WriteDialog> m_dialog;
};

void TestFaultMatrixDialog::initTestCase()
{
    qputenv("ZELT_HID_BACKEND", "virtual");
    // A short read timeout lets rows whose fault leaves a read unanswered end quickly.
    DeviceTiming::setReadTimeout(20);
    QVERIFY(VirtualTransport::active());
    // The dialog finds the keyboard before it downloads; those reports come first.
    VirtualTransport::active()->reset();
    DeviceHandle handle;
    // Counts the reports of one discovery run on a freshly reset keyboard, the same run the dialog
    // makes before downloading.
    QVERIFY(DeviceDiscovery::findDevice(QStringLiteral("VARNOK Tamor"), &handle));
    m_identifyReports = VirtualTransport::keyboard()->reports().size();
    QVERIFY(m_identifyReports > 0);
}

void TestFaultMatrixDialog::everyFaultAtEveryPhase_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("text");
    // Maps each cell's ending name to the status text the dialog shows for it.
    const QHash<QString, QString> texts = {
        {QStringLiteral("clearError"), QStringLiteral("Erase failed!")},
        {QStringLiteral("writeError"), QStringLiteral("Write failed!")},
        {QStringLiteral("checkError"), QStringLiteral("Verification failed!")},
        {QStringLiteral("downSuccess"), QStringLiteral("Download complete!")},
    };
    for (const FaultMatrix::Cell &cell : FaultMatrix::cells())
        QTest::newRow(qPrintable(cell.name)) << cell.phase << cell.kind << texts.value(cell.ending);
}

void TestFaultMatrixDialog::everyFaultAtEveryPhase()
{
    QFETCH(Phase, phase);
    QFETCH(Kind, kind);
    QFETCH(QString, text);

    TempDataFolder data;
    VirtualTransport::active()->reset();
    VirtualKeyboard *keyboard = VirtualTransport::keyboard();
    const Matching matching
        = XmlStore::readMatching(data.path() + QStringLiteral("/matching/VARNOK Tamor.xml"));
    Project listed;
    listed.setDevice(QStringLiteral("VARNOK Tamor"));
    listed.setPath(data.path() + QStringLiteral("/project/Tamor_68.zelt"));
    const Project project = XmlStore::readProject(listed);
    QByteArray image;
    // Reference image compiled with no macros, as the dialog is given below; a successful row must
    // leave exactly this in the keyboard.
    QVERIFY(Compiler().compile(project, matching, {}, image));

    // Assigning a new dialog destroys the previous row's dialog, including one left behind when a
    // check returned early.
    m_dialog = std::make_unique<WriteDialog>();
    // English texts and captions keep the status comparisons below valid.
    QSettings *texts = Language::languageText(QStringLiteral("en"));
    m_dialog->setLanguage(texts, QStringLiteral("en"));
    m_dialog->setButtonCaptions(
        langText(texts, QStringLiteral("download")), langText(texts, QStringLiteral("cancel")));
    m_dialog->setProject(project, matching, {});
    m_dialog->setProjectOpen(true);
    m_dialog->show();

    // Faults are added after the dialog is up and before OK is pressed, so they hit the download
    // and not the setup.
    for (const VirtualKeyboard::Fault &f : FaultMatrix::faultsAt(phase, kind, m_identifyReports))
        keyboard->addFault(f);
    press("btnOk");
    QVERIFY(waitUntilIdle());
    // A failure goes on to say what happened and what to try.
    QVERIFY2(status() == text || status().startsWith(text + QLatin1Char(' ')), qPrintable(status()));
    if (text == QLatin1String("Download complete!")) {
        QVERIFY2(keyboard->memory() == image, "success shown with another image in the keyboard");
        QCOMPARE(child<QProgressBar>("progressBar")->value(), 100);
        press("btnOk");
        QVERIFY(!m_dialog->isVisible());
        m_dialog.reset();
        return;
    }

    // Usable: nothing is left running, the buttons answer, and once the keyboard behaves the
    // same window downloads the image.
    QVERIFY(!keyboard->isFinished());
    QVERIFY(child<QPushButton>("btnOk")->isEnabled());
    QVERIFY(child<QPushButton>("btnCancel")->isEnabled());
    // Clearing the faults alone is not enough: a fault may have unplugged the keyboard, so it is
    // plugged back in before the retry.
    keyboard->clearFaults();
    keyboard->setPlugged(true);
    press("btnOk");
    QVERIFY(waitUntilIdle());
    QCOMPARE(status(), QStringLiteral("Download complete!"));
    QCOMPARE(keyboard->memory(), image);
    press("btnOk");
    QVERIFY(!m_dialog->isVisible());
    m_dialog.reset();
}

QTEST_MAIN(TestFaultMatrixDialog)
#include "tst_faultmatrix_dialog.moc"
