#include "app/mainwindow.h"
#include "app/shellprompts.h"
#include "edit/macroeditor.h"
#include "macro/macroitem.h"
#include "macro/macrorules.h"
#include "macro/macrostore.h"
#include "macro/pagemacro.h"
#include "shell/datapaths.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// The macro page in the running main window, driven with the mouse and keyboard as a user
// would, with the macro store read back from disk after every step.
class TestJourneyMacro : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void undoRedoRoundTrip_data();
    void undoRedoRoundTrip();
    void unreadableStoreIsKeptBeforeItIsWritten();
    void keyboardMovesTheRowThePageActsOn();
    void recordingEndsWithThePage_data();
    void recordingEndsWithThePage();
    void fieldsHoldWhatTheyStore();
    void deletingAMacroKeysPlayAsksFirst();
    void eventEditingKeepsPairsWhole();
    void eventCountAndRecordingLimit();
    void overLongMacroIsMarkedWhereItIsBound();

private:
    void openWindow();
    template<typename T> T *child(const char *name) const
    {
        T *widget = m_page->findChild<T *>(QLatin1String(name));
        Q_ASSERT(widget);
        return widget;
    }
    QListWidget *macroList() const { return child<QListWidget>("macroList"); }
    QListWidget *eventList() const { return child<QListWidget>("macroItemList"); }
    QPoint centreIn(const QWidget *widget) const
    {
        return widget->mapTo(m_window.get(), widget->rect().center());
    }
    // A click as the window receives it, so that the recording capture sees it too.
    void click(const char *name)
    {
        auto *button = child<QPushButton>(name);
        QTest::mouseMove(m_window->windowHandle(), centreIn(button));
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, centreIn(button));
    }
    void clickRow(QListWidget *list, int row)
    {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
    }
    // A key as the X server delivers it to the window: Qt key and X key code.
    void key(QEvent::Type type, int qtKey, quint32 scanCode)
    {
        QKeyEvent event(type, qtKey, Qt::NoModifier, scanCode, 0, 0);
        QCoreApplication::sendEvent(m_window->windowHandle(), &event);
    }
    void tap(int qtKey, quint32 scanCode)
    {
        key(QEvent::KeyPress, qtKey, scanCode);
        key(QEvent::KeyRelease, qtKey, scanCode);
        QTest::qWait(20); // the capture holds a release back to tell it from a repeat
    }
    static QByteArray storeBytes() { return TestSupport::readAll(DataPaths::macroStorePath()); }
    static QList<Macro> stored() { return MacroStore::loadMacros(DataPaths::xmlFolder()); }
    // The page shows the store: one row per macro with its name and count, and the events
    // of the selected macro.
    void verifyPageShowsStore() const;

    std::unique_ptr<TempDataFolder> m_data;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<MainWindow> m_window;
    PageMacro *m_page = nullptr;
};

namespace {

// "A+ B+ A- B-": the keys A, B, C... by their letters (the letter's code is the key's code).
QList<MacroEvent> keys(const QString &text)
{
    QList<MacroEvent> events;
    for (const QString &token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        events.append(MacroEvent(10, QStringLiteral("key"), token.left(1), token.at(0).unicode(),
            token.at(1) == QLatin1Char('+') ? QStringLiteral("down") : QStringLiteral("up")));
    }
    return events;
}

QString states(const QList<MacroEvent> &events)
{
    QStringList tokens;
    for (const MacroEvent &event : events)
        tokens.append(
            event.name() + (event.state() == QLatin1String("down") ? QLatin1Char('+') : QLatin1Char('-')));
    return tokens.join(QLatin1Char(' '));
}

Macro macro(int index, const QString &name, const QString &events = QString())
{
    Macro m;
    m.setIndex(index);
    m.setName(name);
    m.setEvents(keys(events));
    return m;
}

void writeStore(const QList<Macro> &macros)
{
    QDir().mkpath(DataPaths::xmlFolder());
    QVERIFY(MacroStore::saveMacros(DataPaths::macroStorePath(), macros));
}

} // namespace

void TestJourneyMacro::initTestCase()
{
    qputenv("ZELT_NO_UPDATE_CHECK", "1");
    qputenv("ZELT_HID_BACKEND", "virtual");
}

void TestJourneyMacro::init()
{
    m_data = std::make_unique<TempDataFolder>();
    m_config = std::make_unique<QTemporaryDir>();
    DataPaths::setLanguageSettingFileOverride(m_config->filePath(QStringLiteral("language.ini")));
}

void TestJourneyMacro::cleanup()
{
    m_window.reset();
    m_page = nullptr;
    ShellPrompts::setQuestion({});
    ShellPrompts::setOpenFileChooser({});
    DataPaths::setLanguageSettingFileOverride(QString());
    m_config.reset();
    m_data.reset();
}

void TestJourneyMacro::openWindow()
{
    m_window = std::make_unique<MainWindow>();
    m_window->menuLanguageEnglish();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_page = m_window->findChild<PageMacro *>();
    QVERIFY(m_page);
    auto *macroButton = m_window->findChild<QPushButton *>(QStringLiteral("btnMacro"));
    QTest::mouseClick(macroButton, Qt::LeftButton);
    QTRY_VERIFY(m_page->isVisible());
}

void TestJourneyMacro::verifyPageShowsStore() const
{
    const QList<Macro> macros = stored();
    QCOMPARE(m_page->macroList(), macros);
    QCOMPARE(macroList()->count(), macros.size());
    for (int row = 0; row < macros.size(); ++row) {
        auto *item = qobject_cast<MacroItem *>(macroList()->itemWidget(macroList()->item(row)));
        QCOMPARE(item->name(), macros.at(row).name());
        QCOMPARE(item->eventCountText(),
            QStringLiteral("%1/%2").arg(macros.at(row).events().size()).arg(MacroRules::maxEvents()));
    }
    const int selected = m_page->selectedMacroRow();
    QCOMPARE(m_page->events(), selected >= 0 ? macros.at(selected).events() : QList<MacroEvent>());
    QCOMPARE(eventList()->count(), m_page->events().size());
}

void TestJourneyMacro::undoRedoRoundTrip_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("event"); // the event row clicked first, or -1
    QTest::addColumn<QString>("step"); // the name the Edit menu shows
    QTest::newRow("add") << "add" << -1 << "Add Macro3";
    QTest::newRow("delete") << "delete" << -1 << "Delete Greeting";
    QTest::newRow("rename") << "rename" << -1 << "Rename Greeting";
    QTest::newRow("copy as") << "copyAs" << -1 << "Copy As Macro3";
    QTest::newRow("import") << "import" << -1 << "Import Sample";
    QTest::newRow("insert") << "insert" << 1 << "Insert Event in Greeting";
    QTest::newRow("delete event") << "deleteEvent" << 0 << "Delete Event in Greeting";
    QTest::newRow("move up") << "moveUp" << 3 << "Move Event Up in Greeting";
    QTest::newRow("move down") << "moveDown" << 0 << "Move Event Down in Greeting";
    QTest::newRow("edit delay") << "editDelay" << 0 << "Edit Event in Greeting";
    QTest::newRow("edit kind") << "editKind" << 2 << "Edit Event in Greeting";
    QTest::newRow("delete all events") << "clear" << -1 << "Delete All Events of Greeting";
    QTest::newRow("record") << "record" << -1 << "Record Greeting";
}

void TestJourneyMacro::undoRedoRoundTrip()
{
    QFETCH(QString, action);
    QFETCH(int, event);
    QFETCH(QString, step);
    QTemporaryDir exchange;
    const QString sample = exchange.filePath(QStringLiteral("sample.hm"));
    QVERIFY(MacroStore::exportMacro(sample, macro(0, QStringLiteral("Sample"), QStringLiteral("S+ S-"))));
    writeStore({macro(1, QStringLiteral("Greeting"), QStringLiteral("A+ B+ A- B-")),
        macro(2, QStringLiteral("Other"), QStringLiteral("C+ C-"))});
    const QByteArray a = storeBytes();
    openWindow();
    MacroEditor *editor = m_page->editor();
    QVERIFY(!editor->canUndo());
    clickRow(macroList(), 0);
    QCOMPARE(m_page->selectedMacroRow(), 0);
    if (event >= 0)
        clickRow(eventList(), event);

    if (action == QLatin1String("add")) {
        click("macroAdd");
    } else if (action == QLatin1String("delete")) {
        click("macroDelete");
    } else if (action == QLatin1String("rename")) {
        const QRect rect = macroList()->visualRect(macroList()->model()->index(0, 0));
        QTest::mouseDClick(macroList()->viewport(), Qt::LeftButton, {}, rect.center());
        auto *edit = macroList()->itemWidget(macroList()->item(0))->findChild<QLineEdit *>();
        QTRY_VERIFY(edit->isVisible());
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Login"));
        QTest::keyClick(edit, Qt::Key_Return);
    } else if (action == QLatin1String("copyAs")) {
        click("macroCopy");
    } else if (action == QLatin1String("import")) {
        ShellPrompts::setOpenFileChooser(
            [&](QWidget *, const QString &, const QString &, const QString &) { return sample; });
        click("macroImport");
    } else if (action == QLatin1String("insert")) {
        click("itemAdd");
        // The new pair waits for a key until the user turns to another row.
        QTRY_COMPARE(m_window->recording(), QStringLiteral("editMacro"));
        clickRow(eventList(), 0);
        QTRY_VERIFY(m_window->recording().isEmpty());
    } else if (action == QLatin1String("deleteEvent")) {
        click("itemDelete");
    } else if (action == QLatin1String("moveUp")) {
        click("itemUp");
    } else if (action == QLatin1String("moveDown")) {
        click("itemDown");
    } else if (action == QLatin1String("editDelay")) {
        auto *delay = child<QLineEdit>("lineEdit1");
        delay->setFocus();
        delay->selectAll();
        QTest::keyClicks(delay, QStringLiteral("250"));
        QTest::keyClick(delay, Qt::Key_Return);
    } else if (action == QLatin1String("editKind")) {
        auto *kind = child<QComboBox>("comboBox1");
        kind->setCurrentIndex(1);
        emit kind->activated(1);
    } else if (action == QLatin1String("clear")) {
        click("itemClear");
    } else if (action == QLatin1String("record")) {
        click("btnRecord");
        QCOMPARE(m_window->recording(), QStringLiteral("macro"));
        tap(Qt::Key_Q, 24);
        tap(Qt::Key_W, 25);
        click("btnRecord");
        QVERIFY(m_window->recording().isEmpty());
    }

    const QByteArray b = storeBytes();
    QVERIFY(b != a);
    verifyPageShowsStore();
    // Every kind of change is one step, even one that took several keys.
    QVERIFY(editor->canUndo());
    QCOMPARE(editor->undoName(), step);

    editor->undo();
    QCOMPARE(storeBytes(), a);
    verifyPageShowsStore();
    QVERIFY(!editor->canUndo());
    QCOMPARE(editor->redoName(), step);

    editor->redo();
    QCOMPARE(storeBytes(), b);
    verifyPageShowsStore();
}

void TestJourneyMacro::unreadableStoreIsKeptBeforeItIsWritten()
{
    writeStore({macro(1, QStringLiteral("Greeting"), QStringLiteral("A+ B+ A- B-")),
        macro(2, QStringLiteral("Other"), QStringLiteral("C+ C-"))});
    QByteArray bytes = storeBytes();
    bytes.chop(20);
    QVERIFY(TestSupport::writeAll(DataPaths::macroStorePath(), bytes));
    openWindow();
    // The user is told which file could not be read, and why; nothing is written yet.
    const QString notice = m_page->statusText();
    QVERIFY2(notice.contains(QStringLiteral("could not be read")), qPrintable(notice));
    QVERIFY2(notice.contains(DataPaths::macroStorePath()), qPrintable(notice));
    QVERIFY(child<QLabel>("labStatus")->isVisible());
    QCOMPARE(macroList()->count(), 0);
    QCOMPARE(storeBytes(), bytes);

    click("macroAdd");
    const QStringList copies
        = QDir(DataPaths::xmlFolder()).entryList({QStringLiteral("macro.xml.unreadable-*")}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    const QString copy = QDir(DataPaths::xmlFolder()).filePath(copies.first());
    QCOMPARE(TestSupport::readAll(copy), bytes);
    QVERIFY2(m_page->statusText().contains(copy), qPrintable(m_page->statusText()));
    QCOMPARE(stored().size(), 1);

    // One copy is enough: later changes write the store as usual.
    click("macroAdd");
    QCOMPARE(stored().size(), 2);
    QCOMPARE(QDir(DataPaths::xmlFolder()).entryList({QStringLiteral("macro.xml.unreadable-*")}).size(), 1);
    QVERIFY(m_page->statusText().isEmpty());
}

void TestJourneyMacro::keyboardMovesTheRowThePageActsOn()
{
    writeStore({macro(1, QStringLiteral("One"), QStringLiteral("A+ A- B+ B-")),
        macro(2, QStringLiteral("Two")), macro(3, QStringLiteral("Three"))});
    openWindow();
    clickRow(macroList(), 0);
    QTest::keyClick(macroList(), Qt::Key_Down);
    QTest::keyClick(macroList(), Qt::Key_Down);
    QCOMPARE(m_page->selectedMacroRow(), 2);
    click("macroDelete");
    QCOMPARE(MacroRules::namesOf(stored()), QStringList({QStringLiteral("One"), QStringLiteral("Two")}));

    QTest::keyClick(macroList(), Qt::Key_Up);
    QCOMPARE(m_page->selectedMacroRow(), 0);
    QCOMPARE(eventList()->count(), 4);
    clickRow(eventList(), 0);
    QTest::keyClick(eventList(), Qt::Key_Down);
    QTest::keyClick(eventList(), Qt::Key_Down);
    QCOMPARE(m_page->selectedEventRow(), 2);
    // The property editor shows the row the keyboard reached, with its partner selected.
    QCOMPARE(child<QLineEdit>("lineEdit2")->text(), QStringLiteral("B"));
    QTRY_VERIFY(eventList()->item(3)->isSelected());
    click("itemDelete");
    QCOMPARE(states(stored().at(0).events()), QStringLiteral("A+ A-"));
    verifyPageShowsStore();
}

void TestJourneyMacro::recordingEndsWithThePage_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("kept");
    QTest::newRow("another page") << "page"
                                  << "A+ A- Q+ Q- W+ W-";
    QTest::newRow("the program quits") << "quit"
                                       << "A+ A- Q+ Q- W+ W-";
    QTest::newRow("an undo") << "undo"
                             << "A+ A-";
}

void TestJourneyMacro::recordingEndsWithThePage()
{
    QFETCH(QString, end);
    QFETCH(QString, kept);
    writeStore({macro(1, QStringLiteral("Greeting"), QStringLiteral("A+ A-"))});
    openWindow();
    clickRow(macroList(), 0);
    click("btnRecord");
    tap(Qt::Key_Q, 24);
    key(QEvent::KeyPress, Qt::Key_W, 25); // still held when the recording ends
    QCOMPARE(m_page->events().size(), 5);
    if (end == QLatin1String("quit")) {
        QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection);
    } else if (end == QLatin1String("undo")) {
        m_page->editor()->undo();
    } else {
        // The click that leaves the page is not part of the macro.
        auto *welcome = m_window->findChild<QPushButton *>(QStringLiteral("btnWelcome"));
        QTest::mouseClick(welcome, Qt::LeftButton);
        QTRY_VERIFY(!m_page->isVisible());
    }
    QVERIFY(!m_page->isRecording());
    QVERIFY(m_window->recording().isEmpty());
    // What was recorded is kept as one step, the held key released at its end; an undo takes
    // that step back.
    QCOMPARE(states(stored().at(0).events()), kept);
    if (end == QLatin1String("undo")) {
        QCOMPARE(m_page->editor()->redoName(), QStringLiteral("Record Greeting"));
        verifyPageShowsStore();
    } else {
        QCOMPARE(m_page->editor()->undoName(), QStringLiteral("Record Greeting"));
    }
    // Keys are no longer captured.
    const QByteArray saved = storeBytes();
    tap(Qt::Key_E, 26);
    QCOMPARE(storeBytes(), saved);
}

void TestJourneyMacro::fieldsHoldWhatTheyStore()
{
    writeStore({macro(1, QStringLiteral("Macro2"), QStringLiteral("A+ A-"))});
    openWindow();
    clickRow(macroList(), 0);
    clickRow(eventList(), 0);

    // A delay beyond the range cannot be typed; the field says what the range is.
    auto *delay = child<QLineEdit>("lineEdit1");
    QCOMPARE(delay->toolTip(), QStringLiteral("0 to 60000 ms"));
    delay->setFocus();
    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("70000"));
    QCOMPARE(delay->text(), QStringLiteral("7000"));
    QTest::keyClick(delay, Qt::Key_Return);
    QCOMPARE(stored().at(0).events().at(0).delay(), 7000);
    // An emptied field shows and stores nothing but the bottom of the range.
    delay->selectAll();
    QTest::keyClick(delay, Qt::Key_Delete);
    clickRow(eventList(), 1);
    QCOMPARE(stored().at(0).events().at(0).delay(), 0);
    clickRow(eventList(), 0);
    QCOMPARE(delay->text(), QStringLiteral("0"));

    // An empty name is refused and the user is told.
    const QRect rect = macroList()->visualRect(macroList()->model()->index(0, 0));
    QTest::mouseDClick(macroList()->viewport(), Qt::LeftButton, {}, rect.center());
    auto *edit = macroList()->itemWidget(macroList()->item(0))->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(stored().at(0).name(), QStringLiteral("Macro2"));
    QCOMPARE(m_page->statusText(), QStringLiteral("A macro needs a name. The old name is kept."));

    // Copy As names the copy after its index, "Macro2", which the first macro carries.
    click("macroCopy");
    QCOMPARE(
        MacroRules::namesOf(stored()), QStringList({QStringLiteral("Macro2"), QStringLiteral("Macro2 (2)")}));
    verifyPageShowsStore();
}

void TestJourneyMacro::deletingAMacroKeysPlayAsksFirst()
{
    writeStore(
        {macro(1, QStringLiteral("Greeting"), QStringLiteral("A+ A-")), macro(2, QStringLiteral("Other"))});
    const QByteArray a = storeBytes();
    openWindow();
    m_page->editor()->setMacroUsers({{1, {QStringLiteral("Profile1: F1"), QStringLiteral("Gaming: Esc")}},
        {3, {QStringLiteral("Profile1: F2")}}});
    QString asked;
    bool answer = false;
    ShellPrompts::setQuestion([&](QWidget *, const QString &, const QString &text) {
        asked = text;
        return answer;
    });

    clickRow(macroList(), 0);
    click("macroDelete");
    for (const char *part : {"Greeting", "Profile1: F1", "Gaming: Esc"})
        QVERIFY2(asked.contains(QLatin1String(part)), qPrintable(asked));
    QCOMPARE(storeBytes(), a);

    // In the real question box the safe answer is the default: Enter keeps the macro.
    ShellPrompts::setQuestion({});
    QTimer enter;
    connect(&enter, &QTimer::timeout, &enter, [&enter] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            enter.stop();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    enter.start(10);
    click("macroDelete");
    QVERIFY(!enter.isActive());
    QCOMPARE(storeBytes(), a);
    ShellPrompts::setQuestion([&](QWidget *, const QString &, const QString &text) {
        asked = text;
        return answer;
    });

    answer = true;
    click("macroDelete");
    QCOMPARE(MacroRules::namesOf(stored()), QStringList {QStringLiteral("Other")});
    // A macro no key plays goes without a question.
    asked.clear();
    clickRow(macroList(), 0);
    click("macroDelete");
    QVERIFY(asked.isEmpty());
    QVERIFY(stored().isEmpty());

    // A new macro skips the numbers keys of the project name.
    click("macroAdd");
    QCOMPARE(stored().at(0).index(), 2);
    click("macroAdd");
    QCOMPARE(stored().at(1).index(), 4);

    // Undo brings the deleted macro back under its own number.
    for (int i = 0; i < 4; ++i)
        m_page->editor()->undo();
    QCOMPARE(storeBytes(), a);
    verifyPageShowsStore();
}

void TestJourneyMacro::eventEditingKeepsPairsWhole()
{
    writeStore({macro(1, QStringLiteral("Greeting"), QStringLiteral("A+ B+ B- A-"))});
    openWindow();
    clickRow(macroList(), 0);

    // Insert on a press lands after its release, not between them.
    clickRow(eventList(), 0);
    click("itemAdd");
    QTRY_COMPARE(m_window->recording(), QStringLiteral("editMacro"));
    // Enter is a key like any other for the new pair. The user turns to another row while
    // still holding it, so its release comes after the capture has ended.
    key(QEvent::KeyPress, Qt::Key_Return, 36);
    QCOMPARE(states(stored().at(0).events()), QStringLiteral("A+ B+ B- A- Enter+ Enter-"));
    QCOMPARE(stored().at(0).events().at(4).keyCode(), 13);
    clickRow(eventList(), 1);
    QTRY_VERIFY(m_window->recording().isEmpty());
    key(QEvent::KeyRelease, Qt::Key_Return, 36);

    // The key field takes the next Enter all the same.
    child<QLineEdit>("lineEdit2")->setFocus();
    QTRY_COMPARE(m_window->recording(), QStringLiteral("editMacro"));
    tap(Qt::Key_Return, 36);
    QCOMPARE(child<QLineEdit>("lineEdit2")->text(), QStringLiteral("Enter"));
    QCOMPARE(states(stored().at(0).events()), QStringLiteral("A+ Enter+ Enter- A- Enter+ Enter-"));

    // A new mouse event is the button its field shows.
    clickRow(eventList(), 0);
    QTRY_VERIFY(m_window->recording().isEmpty());
    auto *kind = child<QComboBox>("comboBox1");
    kind->setCurrentIndex(1);
    emit kind->activated(1);
    QVERIFY(child<QComboBox>("comboBox2")->isVisible());
    QCOMPARE(child<QComboBox>("comboBox2")->currentText(), QStringLiteral("Mouse Left"));
    const QList<MacroEvent> events = stored().at(0).events();
    QCOMPARE(events.at(0),
        MacroEvent(10, QStringLiteral("mouse"), QStringLiteral("Left"), 240, QStringLiteral("down")));
    QCOMPARE(events.at(3),
        MacroEvent(10, QStringLiteral("mouse"), QStringLiteral("Left"), 240, QStringLiteral("up")));
    verifyPageShowsStore();
}

void TestJourneyMacro::eventCountAndRecordingLimit()
{
    const int limit = MacroRules::maxEvents();
    // Pairs and one lone release: an odd count, so that the recording can fill the macro.
    QString pairs;
    for (int i = 0; i < (limit - 5) / 2; ++i)
        pairs += QStringLiteral("C+ C- ");
    writeStore({macro(1, QStringLiteral("Long"), pairs + QStringLiteral("D-"))});
    openWindow();
    clickRow(macroList(), 0);
    QCOMPARE(m_page->eventCountText(), QStringLiteral("%1/%2").arg(limit - 4).arg(limit));

    click("btnRecord");
    tap(Qt::Key_A, 38);
    key(QEvent::KeyPress, Qt::Key_S, 39);
    key(QEvent::KeyPress, Qt::Key_F, 41);
    // With the release S still needs the macro is full: the recording stops with a notice,
    // S is released in the macro and F is not taken.
    QVERIFY(!m_page->isRecording());
    QVERIFY(m_window->recording().isEmpty());
    QCOMPARE(m_page->statusText(),
        QStringLiteral("Recording stopped: a macro holds at most %1 events.").arg(limit));
    const QList<MacroEvent> events = stored().at(0).events();
    QCOMPARE(events.size(), limit);
    QCOMPARE(states(events.mid(limit - 5)), QStringLiteral("D- A+ A- S+ S-"));
    QVERIFY(MacroRules::fitsImage(stored().at(0)));
    QCOMPARE(m_page->eventCountText(), QStringLiteral("%1/%1").arg(limit));

    // A full macro does not start recording.
    click("btnRecord");
    QVERIFY(!m_page->isRecording());
    QVERIFY(!m_page->statusText().isEmpty());
}

void TestJourneyMacro::overLongMacroIsMarkedWhereItIsBound()
{
    const int limit = MacroRules::maxEvents();
    QString events;
    for (int i = 0; i < (limit + 1) / 2; ++i)
        events += QStringLiteral("C+ C- ");
    writeStore({macro(1, QStringLiteral("Long"), events),
        macro(2, QStringLiteral("Short"), QStringLiteral("A+ A-"))});
    openWindow();
    clickRow(macroList(), 0);
    QCOMPARE(m_page->eventCountText(), QStringLiteral("%1/%2").arg(limit + 1).arg(limit));

    // The key editor's macro list marks the macro the keyboard cannot hold.
    m_window->on_pageWelcome_openProject(
        QDir(DataPaths::projectFolder()).filePath(QStringLiteral("Tamor_68.zelt")));
    QVERIFY(m_window->isProjectOpen());
    QComboBox *box = nullptr;
    QTRY_VERIFY((box = m_window->findChild<QComboBox *>(QStringLiteral("boxMacro"))));
    QCOMPARE(box->count(), 2);
    const QString warning = box->itemData(0, Qt::ToolTipRole).toString();
    QVERIFY2(warning.contains(QStringLiteral("Long has %1 events").arg(limit + 1)), qPrintable(warning));
    QVERIFY(box->itemData(0, Qt::ForegroundRole).isValid());
    QVERIFY(!box->itemData(1, Qt::ToolTipRole).isValid());
}

QTEST_MAIN(TestJourneyMacro)
#include "tst_journey_macro.moc"
