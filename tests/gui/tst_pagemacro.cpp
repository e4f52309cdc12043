/*
 * Drives the macro page as a user would and checks the macro store on disk after each step. Each
 * test gets a fresh temporary data folder from init, writes a starting store with writeStore when
 * it needs one, and only then builds and shows the page with newPage, which loads those macros.
 * Results are read back with MacroStore::loadMacros instead of trusting the page's copy. The keys
 * and states helpers turn a short "A+ B+ A-" notation into key events and back, so pair rules can
 * be compared as strings. cleanup destroys the page before its data folder and clears the
 * ShellPrompts file-chooser overrides, so one test's answers never reach the next.
 */
#include "app/shellprompts.h"
#include "keys/keytable.h"
#include "macro/macroitem.h"
#include "macro/macrorecorditem.h"
#include "macro/macrostore.h"
#include "macro/pagemacro.h"
#include "shell/datapaths.h"
#include "shell/language.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The macro page driven as a user would, with the macro store checked after every step.
class TestPageMacro : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addDeleteAddReusesTheFreeIndex();
    void copyKeepsEventsButNotTheName();
    void renameInPlace();
    void importAndExport();
    void insertOnEmptyMacroStartsKeyCapture();
    void deleteTakesThePartner_data();
    void deleteTakesThePartner();
    void moveFollowsThePairRules();
    void deleteAllEvents();
    void propertyEditorChangesThePair();
    void delayFieldStaysInBounds();
    void keyFieldCapturesAndReplacesThePair();
    void keyEditOfARowCapturesKeys();
    void recordingDelayOptions_data();
    void recordingDelayOptions();
    void recordingNeedsAMacroAndSavesAtStop();
    void failedSaveIsShown();

private:
    QListWidget *macroList() const { return m_page->findChild<QListWidget *>(QStringLiteral("macroList")); }
    QListWidget *eventList() const
    {
        return m_page->findChild<QListWidget *>(QStringLiteral("macroItemList"));
    }
    template<typename T> T *child(const char *name) const
    {
        // Q_ASSERT is compiled out in release builds; there a missing child gives null.
        T *widget = m_page->findChild<T *>(QLatin1String(name));
        Q_ASSERT(widget);
        return widget;
    }
    // A double click as the platform delivers it: press, release, then the double click.
    static void doubleClick(QListWidget *list, const QPoint &pos)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, pos);
    }
    void click(const char *button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    // Reads the store file as saved, not the page's in-memory list.
    QList<Macro> stored() const { return MacroStore::loadMacros(DataPaths::xmlFolder()); }
    void writeStore(const QList<Macro> &macros) const
    {
        // Creates the xml folder before saving, since a fresh data folder may not have it. A
        // failed QVERIFY here returns only from this helper.
        QDir().mkpath(DataPaths::xmlFolder());
        QVERIFY(MacroStore::saveMacros(DataPaths::macroStorePath(), macros));
    }
    void newPage()
    {
        // Tests that seed the store call writeStore before this, so the page starts from those
        // macros. Waiting for exposure makes the list geometry valid before any click at a
        // computed position.
        m_page = std::make_unique<PageMacro>();
        m_page->setLanguage(Language::languageText(QStringLiteral("en")), QStringLiteral("en"));
        m_page->resize(1100, 640);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }

    std::unique_ptr<TempDataFolder> m_data;
    std::unique_ptr<PageMacro> m_page;
};

static MacroEvent key(const QString &name, int code, const QString &state, int delay = 0)
{
    // Delay defaults to 0; every event made here has type "key".
    return MacroEvent(delay, QStringLiteral("key"), name, code, state);
}

static QString states(const QList<MacroEvent> &events)
{
    QStringList tokens;
    for (const MacroEvent &event : events)
        tokens.append(
            event.name() + (event.state() == QLatin1String("down") ? QLatin1Char('+') : QLatin1Char('-')));
    return tokens.join(QLatin1Char(' '));
}

// "A+ B+ A-": the keys A, B, C... by their letters.
static QList<MacroEvent> keys(const QString &text)
{
    QList<MacroEvent> events;
    for (const QString &token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The code is the letter's Unicode value, so "A" gets 65. Any second character other than
        // '+' makes an up event.
        events.append(key(token.left(1), token.at(0).unicode(),
            token.at(1) == QLatin1Char('+') ? QStringLiteral("down") : QStringLiteral("up")));
    }
    return events;
}

static Macro macro(int index, const QString &name, const QList<MacroEvent> &events)
{
    Macro m;
    m.setIndex(index);
    m.setName(name);
    m.setEvents(events);
    return m;
}

void TestPageMacro::initTestCase()
{
    KeyTable::loadKeyTable();
}

void TestPageMacro::init()
{
    // A new data folder for each test, so no test sees another's store.
    m_data = std::make_unique<TempDataFolder>(false);
}

void TestPageMacro::cleanup()
{
    // The page goes first, before the folder it writes into is removed.
    m_page.reset();
    m_data.reset();
    ShellPrompts::setOpenFileChooser({});
    ShellPrompts::setSaveFileChooser({});
}

void TestPageMacro::addDeleteAddReusesTheFreeIndex()
{
    newPage();
    for (int i = 0; i < 3; ++i)
        click("macroAdd");
    QList<Macro> macros = stored();
    QCOMPARE(macros.size(), 3);
    // Three adds give indices 1 to 3, with default names Macro1 to Macro3.
    QCOMPARE(macros.at(2).index(), 3);
    QCOMPARE(macros.at(2).name(), QStringLiteral("Macro3"));
    QCOMPARE(macroList()->count(), 3);

    // Deleting position 1 removes index 2 and leaves {1, 3}.
    m_page->selectMacro(1);
    click("macroDelete");
    macros = stored();
    QCOMPARE(macros.size(), 2);
    QCOMPARE(macros.at(1).index(), 3);
    QCOMPARE(macroList()->count(), 2);

    click("macroAdd");
    macros = stored();
    QCOMPARE(macros.size(), 3);
    // The next add reuses the free index 2 and its name, Macro2, but appends the macro at the end
    // of the list.
    QCOMPARE(macros.at(2).index(), 2);
    QCOMPARE(macros.at(2).name(), QStringLiteral("Macro2"));
    QCOMPARE(m_page->macroList(), macros);
}

void TestPageMacro::copyKeepsEventsButNotTheName()
{
    writeStore({macro(1, QStringLiteral("Greeting"), keys(QStringLiteral("H+ H- I+ I-")))});
    newPage();
    click("macroCopy"); // nothing selected: nothing copied
    QCOMPARE(stored().size(), 1);
    m_page->selectMacro(0);
    click("macroCopy");
    const QList<Macro> macros = stored();
    QCOMPARE(macros.size(), 2);
    QCOMPARE(macros.at(1).index(), 2);
    // A copy takes the next free index and a default name, not "Greeting", while its events match
    // the original's.
    QCOMPARE(macros.at(1).name(), QStringLiteral("Macro2"));
    QCOMPARE(macros.at(1).events(), macros.at(0).events());
}

void TestPageMacro::renameInPlace()
{
    writeStore({macro(1, QStringLiteral("Old"), {}), macro(4, QStringLiteral("Other"), {})});
    newPage();
    // Row 1 is "Other", whose index 4 must survive the rename.
    const QModelIndex index = macroList()->model()->index(1, 0);
    doubleClick(macroList(), macroList()->visualRect(index).center());
    auto *row = qobject_cast<MacroItem *>(macroList()->indexWidget(index));
    QVERIFY(row && row->isRenaming());
    auto *edit = row->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Copy and paste"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(!row->isRenaming());
    QCOMPARE(stored().at(1).name(), QStringLiteral("Copy and paste"));
    QCOMPARE(stored().at(1).index(), 4);

    // An empty name is not taken.
    row->startRename();
    edit->clear();
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(row->name(), QStringLiteral("Copy and paste"));
    QCOMPARE(stored().at(1).name(), QStringLiteral("Copy and paste"));
}

void TestPageMacro::importAndExport()
{
    QList<MacroEvent> events = keys(QStringLiteral("A+ A-"));
    // An event with no name, code -1 and a 12 ms delay must survive the round trip unchanged.
    events.append(MacroEvent(12, QStringLiteral("key"), QString(), -1, QStringLiteral("down")));
    writeStore({macro(1, QStringLiteral("Sample"), events)});
    newPage();
    m_page->selectMacro(0);

    QTemporaryDir exchange;
    const QString file = exchange.filePath(QStringLiteral("sample"));
    // Answers only a titled save request with the *.hm filter; anything else gets an empty string,
    // meaning cancel. The export appends ".hm" to the returned path.
    ShellPrompts::setSaveFileChooser(
        [&](QWidget *, const QString &title, const QString &, const QString &filter) {
            return !title.isEmpty() && filter == QLatin1String("*.hm") ? file : QString();
        });
    click("macroExport");
    QVERIFY(QFileInfo::exists(file + QStringLiteral(".hm")));

    ShellPrompts::setOpenFileChooser([&](QWidget *, const QString &title, const QString &, const QString &) {
        return !title.isEmpty() ? file + QStringLiteral(".hm") : QString();
    });
    click("macroImport");
    QList<Macro> macros = stored();
    QCOMPARE(macros.size(), 2);
    QCOMPARE(macros.at(1).index(), 2);
    // The same name twice could not be told apart.
    QCOMPARE(macros.at(1).name(), QStringLiteral("Sample (2)"));
    QCOMPARE(macros.at(1).events(), events);

    // A file without a macro imports nothing and says so.
    const QString broken = exchange.filePath(QStringLiteral("broken.hm"));
    TestSupport::writeAll(broken, "<Parameters><macro");
    QVERIFY(!m_page->importMacroFile(broken));
    QVERIFY2(m_page->statusText().contains(broken), qPrintable(m_page->statusText()));
    // The failed import leaves the store exactly as it was.
    QCOMPARE(stored(), macros);
}

void TestPageMacro::insertOnEmptyMacroStartsKeyCapture()
{
    writeStore({macro(1, QStringLiteral("Empty"), {})});
    newPage();
    click("itemAdd"); // no macro selected
    QCOMPARE(stored().at(0).events().size(), 0);

    m_page->selectMacro(0);
    QSignalSpy starts(m_page.get(), &PageMacro::recordStart);
    click("itemAdd");
    // With no key yet, the new pair is a down and an up with code 0, no name and no delay.
    const QList<MacroEvent> expected
        = {MacroEvent(0, QStringLiteral("key"), QString(), 0, QStringLiteral("down")),
            MacroEvent(0, QStringLiteral("key"), QString(), 0, QStringLiteral("up"))};
    QCOMPARE(stored().at(0).events(), expected);
    // Row 1, the release of the new pair, is left selected, and capture starts with the
    // "editMacro" source.
    QCOMPARE(m_page->selectedEventRow(), 1);
    QCOMPARE(eventList()->count(), 2);
    QCOMPARE(starts.count(), 1);
    QCOMPARE(starts.at(0).at(0).toString(), QStringLiteral("editMacro"));

    // The key typed next fills the new pair.
    m_page->setEditedKey(KeyTable::keyByVk(13));
    QCOMPARE(stored().at(0).events().at(0).keyCode(), 13);
    QCOMPARE(stored().at(0).events().at(1).keyCode(), 13);
    QCOMPARE(stored().at(0).events().at(1).name(), QStringLiteral("Enter"));
}

void TestPageMacro::deleteTakesThePartner_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("after");
    // In "A+ B+ A- B-", row 0 (A+) takes its release A- with it, and row 3 (B-) takes B+. A press
    // with no release is removed alone.
    QTest::newRow("press and its release") << "A+ B+ A- B-" << 0 << "B+ B-";
    QTest::newRow("release and its press") << "A+ B+ A- B-" << 3 << "A+ A-";
    QTest::newRow("lone press") << "A+ B+ B-" << 0 << "B+ B-";
}

void TestPageMacro::deleteTakesThePartner()
{
    QFETCH(QString, events);
    QFETCH(int, row);
    QFETCH(QString, after);
    writeStore({macro(1, QStringLiteral("M"), keys(events))});
    newPage();
    m_page->selectMacro(0);
    const QModelIndex index = eventList()->model()->index(row, 0);
    QTest::mouseClick(eventList()->viewport(), Qt::LeftButton, {}, eventList()->visualRect(index).center());
    QCOMPARE(m_page->selectedEventRow(), row);
    click("itemDelete");
    QCOMPARE(states(stored().at(0).events()), after);
    // The list redraws to match the store after the delete.
    QCOMPARE(eventList()->count(), stored().at(0).events().size());
}

void TestPageMacro::moveFollowsThePairRules()
{
    writeStore({macro(1, QStringLiteral("M"), keys(QStringLiteral("A+ A- B+ B-")))});
    newPage();
    m_page->selectMacro(0);
    const QByteArray before = TestSupport::readAll(DataPaths::macroStorePath());

    m_page->selectEvent(1); // the first pair cannot move up
    click("itemUp");
    QCOMPARE(TestSupport::readAll(DataPaths::macroStorePath()), before);
    // The refused move writes nothing and keeps the selection.
    QCOMPARE(m_page->selectedEventRow(), 1);

    click("itemDown"); // the release takes its press along
    QCOMPARE(states(stored().at(0).events()), QStringLiteral("B+ A+ A- B-"));
    // The A pair moves below B+ as one block. The selection follows the release to row 2, and its
    // press in row 1 stays selected with it.
    QCOMPARE(m_page->selectedEventRow(), 2);
    QVERIFY(eventList()->item(1)->isSelected() && eventList()->item(2)->isSelected());

    click("itemDown");
    QCOMPARE(states(stored().at(0).events()), QStringLiteral("B+ B- A+ A-"));
    click("itemUp");
    click("itemUp");
    // Two moves up restore the original order, with the selection back on row 1.
    QCOMPARE(states(stored().at(0).events()), QStringLiteral("A+ A- B+ B-"));
    QCOMPARE(m_page->selectedEventRow(), 1);
}

void TestPageMacro::deleteAllEvents()
{
    writeStore({macro(1, QStringLiteral("M"), keys(QStringLiteral("A+ A-"))),
        macro(2, QStringLiteral("N"), keys(QStringLiteral("B+ B-")))});
    newPage();
    m_page->selectMacro(0);
    click("itemClear");
    QVERIFY(stored().at(0).events().isEmpty());
    // Only the selected macro is cleared; macro N keeps its pair.
    QCOMPARE(stored().at(1).events().size(), 2);
    QCOMPARE(eventList()->count(), 0);
}

void TestPageMacro::propertyEditorChangesThePair()
{
    writeStore({macro(1, QStringLiteral("M"), keys(QStringLiteral("A+ B+ A- B-")))});
    newPage();
    m_page->selectMacro(0);
    m_page->selectEvent(2);
    // The partner row is selected with the event.
    QVERIFY(eventList()->item(0)->isSelected());
    QVERIFY(eventList()->item(2)->isSelected());
    QVERIFY(!eventList()->item(1)->isSelected());
    // The key field shows the name of the selected event's key.
    QCOMPARE(child<QLineEdit>("lineEdit2")->text(), QStringLiteral("A"));

    auto *kind = child<QComboBox>("comboBox1");
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // signal is emitted by hand to reach the page's handler.
    kind->setCurrentIndex(1);
    emit kind->activated(1);
    QCOMPARE(child<QLabel>("labKey")->text(), QStringLiteral("Button"));
    auto *button = child<QComboBox>("comboBox2");
    QVERIFY(button->isVisible());
    button->setCurrentIndex(1);
    emit button->activated(1);
    const QList<MacroEvent> events = stored().at(0).events();
    // Both events of the A pair become the same mouse button, each keeping its own state; the B
    // press between them is untouched.
    QCOMPARE(events.at(0),
        MacroEvent(0, QStringLiteral("mouse"), QStringLiteral("Right"), 241, QStringLiteral("down")));
    QCOMPARE(events.at(2),
        MacroEvent(0, QStringLiteral("mouse"), QStringLiteral("Right"), 241, QStringLiteral("up")));
    QCOMPARE(events.at(1).name(), QStringLiteral("B"));
}

void TestPageMacro::delayFieldStaysInBounds()
{
    writeStore({macro(1, QStringLiteral("M"), keys(QStringLiteral("A+ A-")))});
    newPage();
    m_page->selectMacro(0);
    m_page->selectEvent(0);
    auto *delay = child<QLineEdit>("lineEdit1");
    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("60000"));
    QTest::keyClick(delay, Qt::Key_Return);
    QCOMPARE(stored().at(0).events().at(0).delay(), 60000);

    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("-7x90000"));
    QTest::keyClick(delay, Qt::Key_Return);
    // The page stores some value inside 0 to 60000 from mixed, negative and over-range input.
    const int value = stored().at(0).events().at(0).delay();
    QVERIFY2(value >= 0 && value <= 60000, qPrintable(QString::number(value)));
    // The delay belongs to one event; the partner's delay is not changed.
    QCOMPARE(stored().at(0).events().at(1).delay(), 0);

    // The same bounds in place, in the row's own delay edit.
    const QModelIndex index = eventList()->model()->index(1, 0);
    auto *row = qobject_cast<MacroRecordItem *>(eventList()->indexWidget(index));
    row->startDelayEdit();
    auto *edit = row->findChild<QLineEdit *>(QStringLiteral("delayEdit"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1234"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(stored().at(0).events().at(1).delay(), 1234);

    auto *fixed = child<QLineEdit>("lineEdit3");
    // The fixed-delay field starts at 100, and its validator does not accept 99999 as a complete
    // value.
    QCOMPARE(fixed->text(), QStringLiteral("100"));
    QString text = QStringLiteral("99999");
    int pos = 0;
    QCOMPARE(fixed->validator()->validate(text, pos) == QValidator::Acceptable, false);
}

void TestPageMacro::keyFieldCapturesAndReplacesThePair()
{
    writeStore({macro(1, QStringLiteral("M"), keys(QStringLiteral("A+ B+ A- B-")))});
    newPage();
    m_page->selectMacro(0);
    m_page->selectEvent(0);
    QSignalSpy starts(m_page.get(), &PageMacro::recordStart);
    QSignalSpy stops(m_page.get(), &PageMacro::recordStop);
    auto *field = child<QLineEdit>("lineEdit2");
    field->setFocus();
    // Focus reaches the field through the event loop, so the start of capture is waited for.
    QTRY_COMPARE(starts.count(), 1);
    QCOMPARE(starts.at(0).at(0).toString(), QStringLiteral("editMacro"));

    m_page->setEditedKey(KeyTable::keyByVk(163)); // Right Ctrl
    QCOMPARE(field->text(), QStringLiteral("Ctrl"));
    const QList<MacroEvent> events = stored().at(0).events();
    // Right Ctrl is stored under the name "Ctrl" with its own code 163, on both halves of the
    // pair.
    QCOMPARE(events.at(0), key(QStringLiteral("Ctrl"), 163, QStringLiteral("down")));
    QCOMPARE(events.at(2), key(QStringLiteral("Ctrl"), 163, QStringLiteral("up")));
    QCOMPARE(events.at(1).keyCode(), int('B'));

    // Moving focus to another field ends capture.
    child<QLineEdit>("lineEdit1")->setFocus();
    QTRY_COMPARE(stops.count(), 1);
}

void TestPageMacro::keyEditOfARowCapturesKeys()
{
    writeStore({macro(1, QStringLiteral("M"), keys(QStringLiteral("A+ A- B+ B-")))});
    newPage();
    m_page->selectMacro(0);
    QSignalSpy starts(m_page.get(), &PageMacro::recordStart);
    QSignalSpy stops(m_page.get(), &PageMacro::recordStop);
    const QModelIndex index = eventList()->model()->index(3, 0);
    const QRect rect = eventList()->visualRect(index);
    // Double-clicks 40 pixels in from the row's left edge, on row 3, the B release.
    doubleClick(eventList(), QPoint(rect.left() + 40, rect.center().y()));
    QCOMPARE(m_page->selectedEventRow(), 3);
    QCOMPARE(starts.count(), 1);

    m_page->setEditedKey(KeyTable::keyByVk(108)); // keypad Enter
    // Both events of the B pair get keypad Enter; the A pair keeps its codes.
    QCOMPARE(stored().at(0).events().at(2).keyCode(), 108);
    QCOMPARE(stored().at(0).events().at(3).keyCode(), 108);
    QCOMPARE(stored().at(0).events().at(0).keyCode(), int('A'));

    auto *row = qobject_cast<MacroRecordItem *>(eventList()->indexWidget(index));
    // The row's return signal ends capture.
    emit row->keyEdit_on_returnPressed(108);
    QCOMPARE(stops.count(), 1);
}

void TestPageMacro::recordingDelayOptions_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("later"); // -1: the pause the test made
    QTest::newRow("recorded") << "recordDelay"
                              << "100" << 0 << -1;
    QTest::newRow("none") << "noDelay"
                          << "100" << 0 << 0;
    QTest::newRow("fixed") << "defaultDelay"
                           << "250" << 250 << 250;
    // An empty fixed field gives no delay at all.
    QTest::newRow("fixed, no number") << "defaultDelay"
                                      << "" << 0 << 0;
}

void TestPageMacro::recordingDelayOptions()
{
    QFETCH(QString, option);
    QFETCH(QString, fixed);
    QFETCH(int, first);
    QFETCH(int, later);
    writeStore({macro(1, QStringLiteral("M"), {})});
    newPage();
    QVERIFY(child<QRadioButton>("recordDelay")->isChecked());
    // Chooses the option before Record is pressed.
    m_page->findChild<QRadioButton *>(option)->setChecked(true);
    child<QLineEdit>("lineEdit3")->setText(fixed);
    m_page->selectMacro(0);
    click("btnRecord");
    QVERIFY(m_page->isRecording());
    QTest::qWait(40); // Record was pressed a while before the first key
    m_page->addKeyEvent(QStringLiteral("key"), KeyTable::keyByVk(65), QStringLiteral("down"));
    QTest::qWait(40);
    m_page->addKeyEvent(QStringLiteral("key"), KeyTable::keyByVk(65), QStringLiteral("up"));
    click("btnRecord");
    const QList<MacroEvent> events = stored().at(0).events();
    QCOMPARE(events.size(), 2);
    QCOMPARE(events.at(0).delay(), first);
    // For recorded timing, the second event's delay must cover the 40 ms wait and stay below the
    // 60000 upper bound.
    if (later < 0)
        QVERIFY2(events.at(1).delay() >= 40 && events.at(1).delay() < 60000,
            qPrintable(QString::number(events.at(1).delay())));
    else
        QCOMPARE(events.at(1).delay(), later);
}

void TestPageMacro::recordingNeedsAMacroAndSavesAtStop()
{
    writeStore({macro(1, QStringLiteral("M"), keys(QStringLiteral("A+ A-")))});
    newPage();
    QSignalSpy starts(m_page.get(), &PageMacro::recordStart);
    QSignalSpy stops(m_page.get(), &PageMacro::recordStop);
    click("btnRecord");
    // Without a selected macro, Record neither starts recording nor emits recordStart.
    QVERIFY(!m_page->isRecording());
    QCOMPARE(starts.count(), 0);

    m_page->selectMacro(0);
    click("btnRecord");
    QCOMPARE(starts.count(), 1);
    // Recording from the button reports the source "macro", and the button reads "Stop" while
    // recording.
    QCOMPARE(starts.at(0).at(0).toString(), QStringLiteral("macro"));
    QCOMPARE(child<QPushButton>("btnRecord")->text(), QStringLiteral("Stop"));
    m_page->addKeyEvent(QStringLiteral("key"), KeyTable::keyByVk(66), QStringLiteral("down"));
    m_page->addMouseEvent(QStringLiteral("mouse"), QStringLiteral("Middle"), 242, QStringLiteral("down"));
    // The macro's two events plus the two new presses: 2 + 2 = 4 rows.
    QCOMPARE(eventList()->count(), 4);
    click("btnRecord");
    QCOMPARE(stops.count(), 1);
    QCOMPARE(child<QPushButton>("btnRecord")->text(), QStringLiteral("Record"));
    // New events follow the ones the macro had; what was still held is released at the end.
    QCOMPARE(states(stored().at(0).events()), QStringLiteral("A+ A- B+ Middle+ Middle- B-"));
    // Position 4 is the release added at stop for the middle button, with its code 242.
    QCOMPARE(stored().at(0).events().at(4).keyCode(), 242);
    QCOMPARE(eventList()->count(), 6);

    // Not recording: events are not taken.
    m_page->addKeyEvent(QStringLiteral("key"), KeyTable::keyByVk(67), QStringLiteral("down"));
    QCOMPARE(m_page->events().size(), 6);
}

void TestPageMacro::failedSaveIsShown()
{
    newPage();
    // A folder where the store file should be makes every write fail.
    QVERIFY(QDir().mkpath(DataPaths::macroStorePath()));
    // The add changes the page's table right away; only the save to disk fails.
    click("macroAdd");
    // The writer thread's answer comes back through the event loop.
    QTRY_VERIFY(m_page->statusText().contains(QStringLiteral("Could not save the file:")));
    QVERIFY(child<QLabel>("labStatus")->isVisible());
    QCOMPARE(m_page->macroList().size(), 1); // the table keeps the change

    QVERIFY(QDir(DataPaths::macroStorePath()).removeRecursively());
    // With the folder gone, the next save writes both macros, including the one added while saving
    // failed, and clears the status.
    click("macroAdd");
    QVERIFY(m_page->statusText().isEmpty());
    QCOMPARE(stored().size(), 2);
}

QTEST_MAIN(TestPageMacro)
#include "tst_pagemacro.moc"
