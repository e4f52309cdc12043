/*
 * Runs the lighting editor against the virtual keyboard backend and compares what the emulated
 * keyboard received with the frame LightingTables builds from the editor's working copies.
 * initTestCase picks the backend through an environment variable before the transport is first
 * used, then loads the seeded model description. init resets the transport and opens a new editor
 * for each test. open loads a profile and starts editing row 1, which each preview test does
 * before pressing the preview button.
 */
#include "compiler/lightingtables.h"
#include "device/virtualkeyboard.h"
#include "device/virtualtransport.h"
#include "lighting/lightingcontrol.h"
#include "lighting/lightmodetitle.h"
#include "model/modelrules.h"
#include "model/xmlstore.h"
#include "shell/language.h"
#include "testsupport.h"

#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

// Preview from the lighting editor to the keyboard emulator: what the keyboard receives is the
// frame a download's tables would hold for the two settings being edited.
class TestPreviewEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void previewSendsEditedPreset();
    void customKeyColoursLeadTheFrame();
    void noKeyboardIsTold_data();
    void noKeyboardIsTold();
    void brokenStreamStillEnablesButton();

private:
    // The button is disabled while a preview runs, so its return to enabled marks the end of each
    // run.
    QPushButton *previewButton() const
    {
        return m_control->findChild<QPushButton *>(QStringLiteral("btnPreview"));
    }
    void open(const Profile &profile, const Matching &matching);

    Matching m_matching;
    LightingControl *m_control = nullptr;
};

void TestPreviewEditor::initTestCase()
{
    // Set before VirtualTransport::active() is first called, so the virtual backend is the one
    // chosen.
    qputenv("ZELT_HID_BACKEND", "virtual");
    QVERIFY(VirtualTransport::active());
    m_matching
        = XmlStore::readMatching(TestSupport::seedFolder() + QStringLiteral("/matching/VARNOK Tamor.xml"));
    QCOMPARE(m_matching.device(), QStringLiteral("VARNOK Tamor"));
}

void TestPreviewEditor::init()
{
    VirtualTransport::active()->reset();
    m_control = new LightingControl;
    m_control->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_control));
}

void TestPreviewEditor::cleanup()
{
    delete m_control;
}

void TestPreviewEditor::open(const Profile &profile, const Matching &matching)
{
    m_control->setProfile(profile, matching);
    // Clicking row 1's edit button enters editing, which creates the copies the preview reads.
    QTest::mouseClick(m_control->rows().at(1)->editButton(), Qt::LeftButton);
    QVERIFY(m_control->isEditing());
}

void TestPreviewEditor::previewSendsEditedPreset()
{
    Profile profile = ModelRules::newProfile(1, m_matching);
    QList<LightSetting> lights = profile.lights();
    lights[6].setMode(3);
    lights[6].setRgb1(QColor(1, 2, 3));
    // These changes go into the profile itself, before the editor opens and copies it.
    profile.setLights(lights);
    open(profile, m_matching);
    // Edited but not applied: the preview shows the copies.
    auto *box = m_control->findChild<QComboBox *>(QStringLiteral("boxLight1"));
    box->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is raised by hand, as a user's choice
    // would raise it.
    emit box->activated(1);
    m_control->findChild<QSlider *>(QStringLiteral("widthSlider"))->setValue(3);

    QTest::mouseClick(previewButton(), Qt::LeftButton);
    QVERIFY(!previewButton()->isEnabled());
    // The preview runs asynchronously; the wait is bounded at 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(previewButton()->isEnabled(), 20000);
    QVERIFY(!m_control->previewRunning());

    VirtualKeyboard *keyboard = VirtualTransport::keyboard();
    // A full preview takes 55 reports on the preview exchange.
    QCOMPARE(keyboard->reportCount(VirtualKeyboard::Exchange::Preview), 55);
    const QByteArray expected
        = LightingTables::previewFrame(m_control->keyAreaCopy(), m_control->stripCopy(), m_matching);
    QCOMPARE(expected.size(), 1760);
    QCOMPARE(keyboard->previewFrame(), expected);
    QCOMPARE(int(quint8(expected.at(1728))), 1); // wave
    QCOMPARE(int(quint8(expected.at(1728 + 9))), 3); // strip breath
    QCOMPARE(int(quint8(expected.at(1728 + 11))), 1);
    // The editor is still open and a second preview goes out in full.
    QVERIFY(m_control->isEditing());
    QTest::mouseClick(previewButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(previewButton()->isEnabled(), 20000);
    // The count doubles to 110: the second preview sends all 55 reports again.
    QCOMPARE(keyboard->reportCount(VirtualKeyboard::Exchange::Preview), 110);
}

void TestPreviewEditor::customKeyColoursLeadTheFrame()
{
    Profile profile = ModelRules::newProfile(1, m_matching);
    QList<LightSetting> lights = profile.lights();
    lights[1].setMode(10);
    // Keys 21 and 64 get their own colours; each key takes three bytes starting at offset 3 × key.
    lights[1].setKeys({LightItem(21, QColor(10, 20, 30)), LightItem(64, QColor(250, 0, 5))});
    profile.setLights(lights);
    open(profile, m_matching);
    QTest::mouseClick(previewButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(previewButton()->isEnabled(), 20000);
    const QByteArray frame = VirtualTransport::keyboard()->previewFrame();
    // 3 × 21 = 63, and the three bytes there are the red, green and blue of QColor(10, 20, 30).
    QCOMPARE(frame.mid(3 * 21, 3), QByteArray("\x0a\x14\x1e", 3));
    // 3 × 64 = 192, which holds 250, 0, 5.
    QCOMPARE(frame.mid(3 * 64, 3), QByteArray("\xfa\x00\x05", 3));
    // The mode set on light 1 appears at the offset the first test also checks.
    QCOMPARE(int(quint8(frame.at(1728))), 10);
}

void TestPreviewEditor::noKeyboardIsTold_data()
{
    QTest::addColumn<bool>("otherModel");
    // A connected keyboard of another model and no keyboard at all must both give the same
    // message.
    QTest::newRow("keyboard of another model") << true;
    QTest::newRow("no keyboard at all") << false;
}

void TestPreviewEditor::noKeyboardIsTold()
{
    QFETCH(bool, otherModel);
    // English is set so that the message prefix can be compared.
    m_control->setLanguage(Language::languageText(QStringLiteral("en")));
    Matching matching = m_matching;
    if (otherModel)
        matching.setDevice(QStringLiteral("VARNOK Sorel"));
    else
        VirtualTransport::active()->removeAllKeyboards();
    open(ModelRules::newProfile(1, matching), matching);
    QSignalSpy told(m_control, &LightingControl::deviceMessage);
    QTest::mouseClick(previewButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(previewButton()->isEnabled(), 20000);
    QVERIFY(!m_control->previewRunning());
    // Exactly one message is sent, and the run still ends with the button enabled.
    QCOMPARE(told.count(), 1);
    QVERIFY2(told.at(0).at(0).toString().startsWith(QStringLiteral("No keyboard found.")),
        qPrintable(told.at(0).at(0).toString()));
}

void TestPreviewEditor::brokenStreamStillEnablesButton()
{
    VirtualKeyboard *keyboard = VirtualTransport::keyboard();
    // The emulator is given a wrong-sequence answer on the preview exchange.
    keyboard->addFault(
        TestSupport::fault(VirtualKeyboard::FaultKind::WrongSequence, VirtualKeyboard::Exchange::Preview, 3));
    open(ModelRules::newProfile(1, m_matching), m_matching);
    QSignalSpy told(m_control, &LightingControl::deviceMessage);
    QTest::mouseClick(previewButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(previewButton()->isEnabled(), 20000);
    // The slice with the wrong answer was the last one sent, and the user is told.
    QCOMPARE(keyboard->reportCount(VirtualKeyboard::Exchange::Preview), 4);
    // The failed stream gives a single message.
    QCOMPARE(told.count(), 1);
}

QTEST_MAIN(TestPreviewEditor)
#include "tst_preview_editor.moc"
