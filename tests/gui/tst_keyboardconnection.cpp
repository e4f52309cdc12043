/*
 * Checks that the main window's connection label and status bar report whether a keyboard is
 * present, using the virtual HID transport in place of real hardware. initTestCase must run first.
 * It selects the virtual backend through the environment before anything asks for the transport,
 * and it redirects the language settings file into a temporary directory. Each test resets the
 * virtual transport and builds its own MainWindow. Expected texts are looked up in the current
 * language table. Plugging and unplugging are simulated by changing the virtual keyboard and then
 * handing the window a device-interface notice by hand.
 */
#include "app/mainwindow.h"
#include "device/keyboardaccess.h"
#include "device/virtualkeyboard.h"
#include "device/virtualtransport.h"
#include "lighting/lightingcontrol.h"
#include "lighting/lightmodetitle.h"
#include "shell/datapaths.h"
#include "shell/language.h"
#include "testsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The main window names the keyboard that is connected, or none, and follows plug and unplug as
// the platform's notices report them.
class TestKeyboardConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void followsPlugAndUnplug();
    void previewWithoutKeyboardIsTold();

private:
    std::unique_ptr<TempDataFolder> m_data;
    QTemporaryDir m_config;
};

void TestKeyboardConnection::initTestCase()
{
    qputenv("ZELT_NO_UPDATE_CHECK", "1");
    // Both variables are set before VirtualTransport::active() is first queried; the QVERIFY below
    // fails if the virtual backend was not picked up.
    qputenv("ZELT_HID_BACKEND", "virtual");
    QVERIFY(VirtualTransport::active());
    m_data = std::make_unique<TempDataFolder>();
    // m_config is a member, so the temporary directory holding language.ini lasts for the whole
    // run.
    DataPaths::setLanguageSettingFileOverride(m_config.filePath(QStringLiteral("language/language.ini")));
}

void TestKeyboardConnection::followsPlugAndUnplug()
{
    // Starts from the transport's default state, which this test expects to contain exactly one
    // keyboard.
    VirtualTransport::active()->reset();
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *label = window.findChild<QLabel *>(QStringLiteral("connectionLabel"));
    QVERIFY(label);
    QVERIFY(label->isVisible());
    const QString connected
        = langText(Language::languageText(window.currentLanguage()), QStringLiteral("keyboardConnected"))
              .arg(QStringLiteral("VARNOK Tamor"));
    const QString none = langText(Language::languageText(window.currentLanguage()), QStringLiteral("keyboardNone"));
    // QTRY_COMPARE polls until the label matches or the timeout passes, because detection may
    // finish after the window is shown.
    QTRY_COMPARE(label->text(), connected);
    QCOMPARE(window.devices().size(), 1);

    const QString keyboardNotice = QStringLiteral("\\\\?\\HID#VID_C5D9&PID_4001&MI_02#8&1&0&0000#{4d1e55b2}");
    // The keyboard is unplugged before the notice arrives, so the search the notice starts finds
    // nothing.
    VirtualTransport::keyboard()->setPlugged(false);
    window.deviceInterfaceChanged(keyboardNotice);
    QTRY_COMPARE(label->text(), none);
    QVERIFY(window.devices().isEmpty());

    // A notice about some other device is not the keyboard's business.
    QSignalSpy searches(KeyboardAccess::instance(), &KeyboardAccess::searchStarted);
    VirtualTransport::keyboard()->setPlugged(true);
    window.deviceInterfaceChanged(QStringLiteral("\\\\?\\HID#VID_046D&PID_C52B&MI_02#7&2&0&0000#{4d1e55b2}"));
    // A fixed wait is used because the check is that nothing happens, which a polling compare
    // cannot prove.
    QTest::qWait(400);
    QCOMPARE(searches.count(), 0);
    QCOMPARE(label->text(), none);

    window.deviceInterfaceChanged(keyboardNotice);
    QTRY_COMPARE(label->text(), connected);
    // The matching notice starts exactly one search, and the replugged keyboard is found again.
    QCOMPARE(searches.count(), 1);
}

void TestKeyboardConnection::previewWithoutKeyboardIsTold()
{
    VirtualTransport::active()->reset();
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.on_pageWelcome_openProject(m_data->path() + QStringLiteral("/project/Tamor_68.zelt"));
    QVERIFY(window.isProjectOpen());
    auto *lighting = window.findChild<LightingControl *>(QStringLiteral("lightingControl"));
    QVERIFY(lighting);
    // Opens the editor of lighting row 1, which must put the control into editing mode.
    QTest::mouseClick(lighting->rows().at(1)->editButton(), Qt::LeftButton);
    QVERIFY(lighting->isEditing());
    // The keyboards are removed only after editing has begun, so the preview click is the first
    // thing to meet their absence.
    VirtualTransport::active()->removeAllKeyboards();
    auto *preview = lighting->findChild<QPushButton *>(QStringLiteral("btnPreview"));
    QTest::mouseClick(preview, Qt::LeftButton);
    const QString told = langText(Language::languageText(window.currentLanguage()), QStringLiteral("noKeyboard"));
    QTRY_COMPARE(window.statusBar()->currentMessage(), told);
    // After the message is shown, the preview button is still enabled.
    QVERIFY(preview->isEnabled());
}

QTEST_MAIN(TestKeyboardConnection)
#include "tst_keyboardconnection.moc"
