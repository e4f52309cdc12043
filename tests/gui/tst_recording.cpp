/*
 * Drives a real MainWindow through macro recording. Each test writes a one-macro store into a
 * fresh temporary data folder and opens the macro page. The first test toggles recording by
 * clicking the record button and feeds synthetic key, mouse and wheel events to the window handle.
 * It then reads the store back from disk, compares each event's type, name, code and state to an
 * expected list, and checks that keys reach widgets again once recording stops. The second test
 * focuses the key field of a selected event and checks that the typed key is written into the
 * stored events.
 */
#include "app/mainwindow.h"
#include "macro/macrostore.h"
#include "macro/pagemacro.h"
#include "shell/datapaths.h"
#include "testsupport.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <QWheelEvent>

#include <memory>

// Recording in the running main window: synthetic key events with X11 key codes and mouse
// clicks go through the platform's input capture, the main window's dispatch and the macro
// page into the macro store.
class TestRecording : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void recordsKeysAndButtonsThroughTheCapture();
    void keyFieldTakesTheTypedKey();

private:
    // The store holds one macro with these events; the window reads it when it is made.
    static void writeStore(const QList<MacroEvent> &events);
    void openMacroPage(MainWindow &window);
    // Sends the event synchronously to the top-level window handle rather than to a focused
    // widget; the scan code is the X11 key code, and the native virtual key and native modifiers
    // are zero.
    static void key(QWindow *window, QEvent::Type type, int qtKey, quint32 scanCode, bool repeat = false,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier, ulong time = 0)
    {
        QKeyEvent event(type, qtKey, modifiers, scanCode, 0, 0, QString(), repeat);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(window, &event);
    }
    // QTest mouse functions on a QWindow take window coordinates, so the widget's centre is mapped
    // up to the main window.
    static QPoint centreIn(const MainWindow &window, const QWidget *widget)
    {
        return widget->mapTo(&window, widget->rect().center());
    }

    std::unique_ptr<TempDataFolder> m_data;
    std::unique_ptr<QTemporaryDir> m_config;
    PageMacro *m_page = nullptr;
};

void TestRecording::initTestCase()
{
#ifndef Q_OS_LINUX
    QSKIP("the synthetic key events carry X11 key codes, which only the Linux capture reads");
#endif
    // Set once for the whole run, before the first test builds a window.
    qputenv("ZELT_NO_UPDATE_CHECK", "1");
    qputenv("ZELT_HID_BACKEND", "virtual");
}

void TestRecording::init()
{
    m_data = std::make_unique<TempDataFolder>();
    m_config = std::make_unique<QTemporaryDir>();
    // Points the language setting file at the per-test folder; cleanup clears the override before
    // that folder is deleted.
    DataPaths::setLanguageSettingFileOverride(m_config->filePath(QStringLiteral("language.ini")));
}

void TestRecording::cleanup()
{
    DataPaths::setLanguageSettingFileOverride(QString());
    m_config.reset();
    m_data.reset();
}

void TestRecording::writeStore(const QList<MacroEvent> &events)
{
    Macro macro;
    macro.setIndex(1);
    macro.setName(QStringLiteral("Recorded"));
    macro.setEvents(events);
    // A fresh data folder may lack the store folder. A failing QVERIFY here returns only from this
    // helper, but the failure is still recorded for the test.
    QDir().mkpath(DataPaths::xmlFolder());
    QVERIFY(MacroStore::saveMacros(DataPaths::macroStorePath(), {macro}));
}

void TestRecording::openMacroPage(MainWindow &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    m_page = window.findChild<PageMacro *>();
    QVERIFY(m_page);
    // The page has to be the visible page of the stack before its buttons can be clicked.
    window.findChild<QStackedWidget *>(QStringLiteral("pageWidget"))->setCurrentWidget(m_page);
    // Index 0 is the only macro that writeStore saved.
    m_page->selectMacro(0);
}

void TestRecording::recordsKeysAndButtonsThroughTheCapture()
{
    // Empty, so every stored event comes from this run.
    writeStore({});
    MainWindow window;
    openMacroPage(window);
    QWindow *handle = window.windowHandle();
    auto *record = m_page->findChild<QPushButton *>(QStringLiteral("btnRecord"));
    auto *events = m_page->findChild<QListWidget *>(QStringLiteral("macroItemList"));
    auto *fixedDelay = m_page->findChild<QLineEdit *>(QStringLiteral("lineEdit3"));

    QTest::mouseMove(handle, centreIn(window, record));
    QTest::mouseClick(handle, Qt::LeftButton, {}, centreIn(window, record));
    QCOMPARE(window.recording(), QStringLiteral("macro"));
    QVERIFY(m_page->isRecording());
    // The pointer rests over the event list and the focus sits in the fixed-delay field, so a key
    // that leaked to a widget would change that field's text.
    QTest::mouseMove(handle, centreIn(window, events));
    fixedDelay->setFocus();
    QTest::qWait(30); // Record was pressed a while before the first key

    // A held A: the platform's marked repeats and an unmarked repeated press give nothing.
    key(handle, QEvent::KeyPress, Qt::Key_A, 38);
    // Marked auto-repeats of the held A.
    for (int i = 0; i < 3; ++i)
        key(handle, QEvent::KeyPress, Qt::Key_A, 38, true);
    // A second press without a release in between, which must not add another down event.
    key(handle, QEvent::KeyPress, Qt::Key_A, 38);
    key(handle, QEvent::KeyRelease, Qt::Key_A, 38);
    // A held B as an X server repeats it: release and press pairs with one time stamp.
    for (const ulong time : {1000ul, 1500ul, 1533ul}) {
        // The first press at 1000 has no release before it; each later pair shares one time stamp
        // and counts as a repeat.
        if (time > 1000)
            key(handle, QEvent::KeyRelease, Qt::Key_B, 56, false, Qt::NoModifier, time);
        key(handle, QEvent::KeyPress, Qt::Key_B, 56, false, Qt::NoModifier, time);
    }
    // The real release comes later, so B records one down and one up.
    key(handle, QEvent::KeyRelease, Qt::Key_B, 56, false, Qt::NoModifier, 1800);
    key(handle, QEvent::KeyPress, Qt::Key_Control, 105); // right Ctrl
    key(handle, QEvent::KeyRelease, Qt::Key_Control, 105);
    // Keypad Enter carries KeypadModifier and is expected back with code 108.
    key(handle, QEvent::KeyPress, Qt::Key_Enter, 104, false, Qt::KeypadModifier);
    key(handle, QEvent::KeyRelease, Qt::Key_Enter, 104, false, Qt::KeypadModifier);
    key(handle, QEvent::KeyPress, Qt::Key_Launch0, 0); // a key the table lacks
    key(handle, QEvent::KeyRelease, Qt::Key_Launch0, 0);
    QTest::mouseClick(handle, Qt::RightButton, {}, centreIn(window, events));
    // One wheel notch of 120 over the event list; the expected list has no wheel entry, so
    // scrolling is not recorded.
    QWheelEvent wheel(QPointF(centreIn(window, events)),
        QPointF(window.mapToGlobal(centreIn(window, events))), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(handle, &wheel);

    // The keys reached no widget of the program.
    QCOMPARE(fixedDelay->text(), QStringLiteral("100"));

    QTest::mouseMove(handle, centreIn(window, record));
    QTest::mouseClick(handle, Qt::LeftButton, {}, centreIn(window, record));
    QVERIFY(!m_page->isRecording());
    QVERIFY(window.recording().isEmpty());

    const QList<MacroEvent> stored = MacroStore::loadMacros(DataPaths::xmlFolder()).at(0).events();
    // The key the table lacks is stored with an empty name and code -1, which the format string
    // turns into "key  -1".
    const QStringList expected = {QStringLiteral("key A 65 down"), QStringLiteral("key A 65 up"),
        QStringLiteral("key B 66 down"), QStringLiteral("key B 66 up"), QStringLiteral("key Ctrl 163 down"),
        QStringLiteral("key Ctrl 163 up"), QStringLiteral("key Enter 108 down"),
        QStringLiteral("key Enter 108 up"), QStringLiteral("key  -1 down"), QStringLiteral("key  -1 up"),
        QStringLiteral("mouse Right 241 down"), QStringLiteral("mouse Right 241 up")};
    QStringList actual;
    for (const MacroEvent &event : stored) {
        actual.append(QStringLiteral("%1 %2 %3 %4")
                          .arg(event.type(), event.name(), QString::number(event.keyCode()), event.state()));
    }
    QCOMPARE(actual, expected);
    // The first event's delay is 0 even though 30 ms passed between the start of recording and the
    // first key.
    QCOMPARE(stored.at(0).delay(), 0);
    // The event list shows one row per stored event.
    QCOMPARE(events->count(), expected.size());

    // After the stop nothing is captured any more: keys reach widgets again.
    fixedDelay->setFocus();
    fixedDelay->selectAll();
    QTest::keyClicks(fixedDelay, QStringLiteral("250"));
    QCOMPARE(fixedDelay->text(), QStringLiteral("250"));
    // Typing after the stop adds nothing to the saved macro.
    QCOMPARE(MacroStore::loadMacros(DataPaths::xmlFolder()).at(0).events().size(), expected.size());
}

void TestRecording::keyFieldTakesTheTypedKey()
{
    // Delays 0, 5, 7 and 9; the A pair encloses the B press.
    const QList<MacroEvent> events
        = {MacroEvent(0, QStringLiteral("key"), QStringLiteral("A"), 65, QStringLiteral("down")),
            MacroEvent(5, QStringLiteral("key"), QStringLiteral("B"), 66, QStringLiteral("down")),
            MacroEvent(7, QStringLiteral("key"), QStringLiteral("A"), 65, QStringLiteral("up")),
            MacroEvent(9, QStringLiteral("key"), QStringLiteral("B"), 66, QStringLiteral("up"))};
    writeStore(events);
    MainWindow window;
    openMacroPage(window);
    // Event 2 is the A release.
    m_page->selectEvent(2);
    auto *field = m_page->findChild<QLineEdit *>(QStringLiteral("lineEdit2"));
    field->setFocus();
    // Focusing the key field starts the "editMacro" capture; QTRY waits for the focus change to
    // take effect.
    QTRY_COMPARE(window.recording(), QStringLiteral("editMacro"));

    key(window.windowHandle(), QEvent::KeyPress, Qt::Key_Z, 52);
    key(window.windowHandle(), QEvent::KeyRelease, Qt::Key_Z, 52);
    QCOMPARE(field->text(), QStringLiteral("Z"));

    // Moving the focus away ends the capture, and the edit is then saved.
    m_page->findChild<QLineEdit *>(QStringLiteral("lineEdit1"))->setFocus();
    QTRY_VERIFY(window.recording().isEmpty());
    const QList<MacroEvent> stored = MacroStore::loadMacros(DataPaths::xmlFolder()).at(0).events();
    // Both A events become Z with code 90 and keep their delays, while the B event in between
    // stays as it was.
    QCOMPARE(stored.size(), 4);
    QCOMPARE(
        stored.at(0), MacroEvent(0, QStringLiteral("key"), QStringLiteral("Z"), 90, QStringLiteral("down")));
    QCOMPARE(
        stored.at(2), MacroEvent(7, QStringLiteral("key"), QStringLiteral("Z"), 90, QStringLiteral("up")));
    QCOMPARE(stored.at(1), events.at(1));
}

QTEST_MAIN(TestRecording)
#include "tst_recording.moc"
