/*
 * Tests the editing rules of the macro page with Qt Test. It covers how MacroEventList pairs,
 * inserts, removes, moves and re-keys down and up events, how RecordingDelay picks and parses
 * delays, how MacroRules handles names and size limits, how MacroEditor saves and undoes each
 * change of the store, and how MacroRecording closes keys that are still held. Each data row
 * writes its event lists in the compact letter form that events() builds and text() prints back,
 * so a row shows a list before and after in a few tokens. Editor tests work in a temporary
 * directory and flush the SaveQueue singleton before reading the store file, because saves go
 * through that queue.
 */
#include "edit/macroeditor.h"
#include "macro/macroeventlist.h"
#include "macro/macrorecording.h"
#include "macro/macrorules.h"
#include "macro/macrostore.h"
#include "macro/recordingdelay.h"
#include "shell/savequeue.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The editing rules of the macro page: event pairs, moves and delays, names and limits, and
// the editor that saves every change of the store and takes it back.
class TestMacroEdit : public QObject
{
    Q_OBJECT

private slots:
    void findPartner_data();
    void findPartner();
    void insertPair_data();
    void insertPair();
    void removeWithPartner_data();
    void removeWithPartner();
    void moves_data();
    void moves();
    void setKeyChangesThePairKeepingStates();
    void recordingDelay_data();
    void recordingDelay();
    void parseDelay_data();
    void parseDelay();
    void uniqueName_data();
    void uniqueName();
    void fitsImage();
    void editorSavesEachStepAndTakesItBack();
    void editorKeepsAChangeItCouldNotSave();
    void newIndexAvoidsMacrosAndKeysOfTheProject();
    void newAndRenamedMacrosTakeFreeNames();
    void recordingClosesHeldKeys_data();
    void recordingClosesHeldKeys();
    void recordingStopsBeforeAHeldKeyCannotBeReleased();
};

// A compact event list: "A+ B+ A- B-" is A down, B down, A up, B up (the letter is the code).
static QList<MacroEvent> events(const QString &text)
{
    QList<MacroEvent> list;
    const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        // Any second character other than '+' makes a release, and each token needs at least two
        // characters because at(1) is read.
        const QString state = token.at(1) == QLatin1Char('+') ? QStringLiteral("down") : QStringLiteral("up");
        // The key code is the letter's Unicode value, so 'A' gives 65, and the delay is always 0.
        list.append(MacroEvent(0, QStringLiteral("key"), token.left(1), token.at(0).unicode(), state));
    }
    return list;
}

// Prints only the name and state of each event, dropping delay, type and code, so a pair with an
// empty name prints as "+ -".
static QString text(const QList<MacroEvent> &list)
{
    QStringList tokens;
    for (const MacroEvent &event : list)
        tokens.append(
            event.name() + (event.state() == QLatin1String("down") ? QLatin1Char('+') : QLatin1Char('-')));
    return tokens.join(QLatin1Char(' '));
}

void TestMacroEdit::findPartner_data()
{
    // A row of -1 names no event, and a partner of -1 means none was found.
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("partner");

    QTest::newRow("press finds later release") << "A+ B+ A- B-" << 0 << 2;
    QTest::newRow("release finds earlier press") << "A+ B+ A- B-" << 3 << 1;
    // A press with no later release of its key falls back to an earlier one, so A+ at row 2 pairs
    // with A- at row 0.
    QTest::newRow("press without later looks back") << "A- B+ A+" << 2 << 0;
    QTest::newRow("release without earlier") << "A- B+ B-" << 0 << -1;
    QTest::newRow("lone press") << "A+ B+ B-" << 0 << -1;
    // Among several candidates the nearest is taken, so the A- at row 3 pairs with the A+ at row
    // 2, not the one at row 0.
    QTest::newRow("nearest earlier for release") << "A+ A- A+ A-" << 3 << 2;
    QTest::newRow("first later for press") << "A+ A- A+ A-" << 0 << 1;
    QTest::newRow("no row") << "A+ A-" << -1 << -1;
}

void TestMacroEdit::findPartner()
{
    QFETCH(QString, list);
    QFETCH(int, row);
    QFETCH(int, partner);
    MacroEventList model;
    model.setEvents(events(list));
    QCOMPARE(model.findPartner(row), partner);
}

void TestMacroEdit::insertPair_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("after"); // the new pair shows as "+ -"
    QTest::addColumn<int>("select");

    // select is the row chosen after the insert. With no selection it is the new release, and with
    // a selection it is the new press. It lands after the selected press's release, or right after
    // a press that has no partner (row 0 gives 1).
    QTest::newRow("empty macro selects the release") << "" << -1 << "+ -" << 1;
    QTest::newRow("nothing selected appends") << "A+ A-" << -1 << "A+ A- + -" << 3;
    QTest::newRow("after a release") << "A+ A- B+ B-" << 1 << "A+ A- + - B+ B-" << 2;
    QTest::newRow("a press: after its release") << "A+ B+ B- A-" << 0 << "A+ B+ B- A- + -" << 4;
    QTest::newRow("inner press: after its release") << "A+ B+ B- A-" << 1 << "A+ B+ B- + - A-" << 3;
    QTest::newRow("lone press") << "A+ B+ B-" << 0 << "A+ + - B+ B-" << 1;
}

void TestMacroEdit::insertPair()
{
    QFETCH(QString, list);
    QFETCH(int, selected);
    QFETCH(QString, after);
    QFETCH(int, select);
    MacroEventList model;
    model.setEvents(events(list));
    // Exactly one rowsInserted is expected, so both rows of the pair arrive in a single insertion.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QCOMPARE(model.insertPair(selected), select);
    QCOMPARE(text(model.events()), after);
    QCOMPARE(inserted.count(), 1);
    // The new pair is an empty key press and release.
    const int press = selected < 0 ? select - 1 : select;
    QCOMPARE(model.at(press), MacroEvent(0, QStringLiteral("key"), QString(), 0, QStringLiteral("down")));
    QCOMPARE(model.at(press + 1), MacroEvent(0, QStringLiteral("key"), QString(), 0, QStringLiteral("up")));
}

void TestMacroEdit::removeWithPartner_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("after");

    QTest::newRow("press takes its release") << "A+ B+ A- B-" << 0 << "B+ B-";
    QTest::newRow("release takes its press") << "A+ B+ A- B-" << 3 << "A+ A-";
    QTest::newRow("no partner") << "A+ B+ B-" << 0 << "B+ B-";
    QTest::newRow("neighbours") << "A+ A- B+ B-" << 2 << "A+ A-";
}

void TestMacroEdit::removeWithPartner()
{
    QFETCH(QString, list);
    QFETCH(int, row);
    QFETCH(QString, after);
    MacroEventList model;
    model.setEvents(events(list));
    QVERIFY(model.removeWithPartner(row));
    QCOMPARE(text(model.events()), after);
    // A row one past the end is refused and returns false.
    QVERIFY(!model.removeWithPartner(model.count()));
}

void TestMacroEdit::moves_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("after"); // unchanged list when the move is refused

    QTest::newRow("pair side by side moves up as one") << "B+ A+ A-" << 1 << true << "A+ A- B+";
    QTest::newRow("release takes its press up") << "B+ A+ A-" << 2 << true << "A+ A- B+";
    // A pair whose events are apart moves up one row as a whole: A+ goes from 1 to 0 and A- from 3
    // to 2, each passing a B event.
    QTest::newRow("spread pair moves up one row") << "B+ A+ B- A-" << 3 << true << "A+ B+ A- B-";
    QTest::newRow("first pair stays") << "A+ A- B+" << 1 << true << "A+ A- B+";
    QTest::newRow("pair side by side moves down as one") << "A+ A- B+" << 0 << false << "B+ A+ A-";
    QTest::newRow("spread pair moves down one row") << "A+ B+ A- B-" << 0 << false << "B+ A+ B- A-";
    QTest::newRow("last pair stays") << "B+ A+ A-" << 1 << false << "B+ A+ A-";
    // Moving the second A pair up would carry it past the first pair's A-, so the move is refused
    // and the list stays as it was.
    QTest::newRow("pair does not pass its own key") << "A+ A- A+ A-" << 2 << true << "A+ A- A+ A-";
    // C+ has no release, so only it moves, passing the A+ below it.
    QTest::newRow("lone press moves alone") << "C+ A+ A-" << 0 << false << "A+ C+ A-";
}

void TestMacroEdit::moves()
{
    QFETCH(QString, list);
    QFETCH(int, row);
    QFETCH(bool, up);
    QFETCH(QString, after);
    MacroEventList model;
    model.setEvents(events(list));
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    // The can-move answer is taken before the move, so it speaks for the original list.
    const bool allowed = up ? model.canMoveUp(row) : model.canMoveDown(row);
    QCOMPARE(up ? model.moveUp(row) : model.moveDown(row), allowed);
    QCOMPARE(text(model.events()), after);
    // A refused move leaves the list untouched and an allowed one always changes it, which is why
    // refused rows repeat the list as after.
    QCOMPARE(allowed, after != list);
    // The check accepts one or more rowsMoved signals for an allowed move and requires none for a
    // refused one.
    QCOMPARE(moved.count() > 0, allowed);
}

void TestMacroEdit::setKeyChangesThePairKeepingStates()
{
    MacroEventList model;
    model.setEvents(events(QStringLiteral("A+ B+ A- B-")));
    // Setting the key on the release at row 2 rewrites its press at row 0 as well. The returned
    // rows list the row asked for first, then its partner.
    const QList<int> rows = model.setKey(2, QStringLiteral("mouse"), QStringLiteral("Right"), 241);
    QCOMPARE(rows, QList<int>({2, 0}));
    QCOMPARE(model.at(0),
        MacroEvent(0, QStringLiteral("mouse"), QStringLiteral("Right"), 241, QStringLiteral("down")));
    QCOMPARE(model.at(2),
        MacroEvent(0, QStringLiteral("mouse"), QStringLiteral("Right"), 241, QStringLiteral("up")));
    // The B press between them keeps its key.
    QCOMPARE(model.at(1).name(), QStringLiteral("B"));
    // A row past the end changes nothing and returns an empty list.
    QVERIFY(model.setKey(9, QStringLiteral("key"), QStringLiteral("X"), 88).isEmpty());
}

void TestMacroEdit::recordingDelay_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("first");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<int>("delay");

    // The option travels as an int because the data column is int, and it is cast back in the
    // call.
    const int recorded = int(RecordingDelay::Option::Recorded);
    const int none = int(RecordingDelay::Option::None);
    const int fixed = int(RecordingDelay::Option::Fixed);
    // For the first recorded event the elapsed 5000 ms is ignored and the delay is 0.
    QTest::newRow("first recorded event waits nothing") << recorded << true << qint64(5000) << "100" << 0;
    QTest::newRow("later recorded event waits the pause") << recorded << false << qint64(734) << "100" << 734;
    // A pause of 200000 ms is cut to 60000.
    QTest::newRow("long pause is shortened") << recorded << false << qint64(200000) << "100" << 60000;
    QTest::newRow("no delay") << none << false << qint64(734) << "100" << 0;
    QTest::newRow("fixed delay") << fixed << false << qint64(734) << "250" << 250;
    // A fixed delay applies even to the first event, unlike the recorded option.
    QTest::newRow("fixed delay on the first event") << fixed << true << qint64(734) << "250" << 250;
    // An empty fixed text gives 0.
    QTest::newRow("fixed delay no number") << fixed << false << qint64(734) << "" << 0;
}

void TestMacroEdit::recordingDelay()
{
    QFETCH(int, option);
    QFETCH(bool, first);
    QFETCH(qint64, elapsed);
    QFETCH(QString, fixed);
    QFETCH(int, delay);
    QCOMPARE(RecordingDelay::delayFor(RecordingDelay::Option(option), first, elapsed, fixed), delay);
}

void TestMacroEdit::parseDelay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delay");
    // Results are clamped to 0..60000, and text that is not a number gives 0.
    QTest::newRow("number") << "1500" << 1500;
    QTest::newRow("upper bound") << "60000" << 60000;
    QTest::newRow("above bound") << "60001" << 60000;
    QTest::newRow("negative") << "-5" << 0;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestMacroEdit::parseDelay()
{
    QFETCH(QString, text);
    QFETCH(int, delay);
    QCOMPARE(RecordingDelay::parseDelay(text), delay);
}

void TestMacroEdit::uniqueName_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("name");
    QTest::newRow("free") << "Login" << QStringList {QStringLiteral("Macro1")} << "Login";
    QTest::newRow("taken") << "Login" << QStringList {QStringLiteral("Login")} << "Login (2)";
    // Suffix counting starts at (2) and rises until a free name is found, so with Login and Login
    // (2) taken the result is Login (3).
    QTest::newRow("suffix taken too")
        << "Login" << QStringList {QStringLiteral("Login"), QStringLiteral("Login (2)")} << "Login (3)";
}

void TestMacroEdit::uniqueName()
{
    QFETCH(QString, wanted);
    QFETCH(QStringList, taken);
    QFETCH(QString, name);
    QCOMPARE(MacroRules::uniqueName(wanted, taken), name);
}

void TestMacroEdit::fitsImage()
{
    Macro macro;
    QList<MacroEvent> list;
    // Exactly maxEvents events must still fit, and one more must not.
    for (int i = 0; i < MacroRules::maxEvents(); ++i)
        list.append(MacroEvent(10, QStringLiteral("key"), QStringLiteral("A"), 65, QStringLiteral("down")));
    macro.setEvents(list);
    QVERIFY(MacroRules::fitsImage(macro));
    list.append(list.first());
    macro.setEvents(list);
    QVERIFY(!MacroRules::fitsImage(macro));
    // A single event with a 70000 delay is refused though the count is small, so fitsImage checks
    // delays as well as the count.
    macro.setEvents(
        {MacroEvent(70000, QStringLiteral("key"), QStringLiteral("A"), 65, QStringLiteral("down"))});
    QVERIFY(!MacroRules::fitsImage(macro));
}

// Builds a Macro from an index, a name and compact event text; empty text gives no events.
static Macro macro(int index, const QString &name, const QString &list = QString())
{
    Macro m;
    m.setIndex(index);
    m.setName(name);
    m.setEvents(events(list));
    return m;
}

static QByteArray fileBytes(const QString &path)
{
    // Saves are queued, so the queue is flushed before reading. A file that cannot be opened reads
    // as empty bytes.
    SaveQueue::instance().flush();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestMacroEdit::editorSavesEachStepAndTakesItBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("xml/macro.xml"));
    MacroEditor editor;
    QVERIFY(editor.open(path)); // a missing store is an empty one
    QVERIFY(editor.macros().isEmpty() && !editor.canUndo());
    QSignalSpy history(&editor, &MacroEditor::historyChanged);
    QSignalSpy changed(&editor, &MacroEditor::changed);

    // Each change is a named undo step that is saved at once, so the file loads back to exactly
    // the editor's table.
    QVERIFY(editor.change(QStringLiteral("Add Macro1"), {macro(1, QStringLiteral("Macro1"))}));
    const QByteArray a = fileBytes(path);
    QCOMPARE(MacroStore::loadMacroFile(path), editor.macros());
    QVERIFY(editor.change(
        QStringLiteral("Record Macro1"), {macro(1, QStringLiteral("Macro1"), QStringLiteral("A+ A-"))}));
    const QByteArray b = fileBytes(path);
    // The two saves differ, which lets undo and redo be checked by comparing file bytes.
    QVERIFY(a != b);
    // Each real step emits historyChanged and changed once.
    QCOMPARE(history.count(), 2);
    QCOMPARE(changed.count(), 2);
    // The same table again is no step.
    QVERIFY(editor.change(QStringLiteral("Nothing"), editor.macros()));
    // The call with an unchanged table still returns true, but the top undo step stays Record
    // Macro1.
    QCOMPARE(editor.undoName(), QStringLiteral("Record Macro1"));

    editor.undo();
    // Undo rewrites the file to the bytes of the first save.
    QCOMPARE(fileBytes(path), a);
    QCOMPARE(editor.redoName(), QStringLiteral("Record Macro1"));
    QCOMPARE(editor.undoName(), QStringLiteral("Add Macro1"));
    editor.redo();
    QCOMPARE(fileBytes(path), b);
    // The count is two steps plus one each for undo and redo, so 4.
    QCOMPARE(changed.count(), 4);

    // A new step after an undo drops what could have been redone.
    editor.undo();
    editor.change(QStringLiteral("Rename Macro1"), {macro(1, QStringLiteral("Login"))});
    QVERIFY(!editor.canRedo());
    // Two undos go past Rename Macro1 and Add Macro1 back to the empty table the store was opened
    // with.
    editor.undo();
    editor.undo();
    QVERIFY(!editor.canUndo());
    QCOMPARE(MacroStore::loadMacroFile(path), QList<Macro>());

    // Opening the store again starts a new history.
    editor.redo();
    QVERIFY(editor.open(path));
    QVERIFY(!editor.canUndo() && !editor.canRedo());
    QCOMPARE(editor.macros().size(), 1);
}

void TestMacroEdit::editorKeepsAChangeItCouldNotSave()
{
    QTemporaryDir dir;
    // A folder where the store should be makes every write fail.
    const QString path = dir.filePath(QStringLiteral("macro.xml"));
    // mkpath makes a directory at the store path itself.
    QVERIFY(QDir().mkpath(path));
    MacroEditor editor;
    editor.open(path);
    QSignalSpy failed(&editor, &MacroEditor::saveFailed);
    editor.change(QStringLiteral("Add Macro1"), {macro(1, QStringLiteral("Macro1"))});
    // Flushing runs the queued write, after which saveFailed has fired once with the store path as
    // its first argument.
    SaveQueue::instance().flush();
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), path);
    // The change stays in the table and in the history even though it was not written.
    QCOMPARE(editor.macros().size(), 1);
    QVERIFY(editor.canUndo());
}

void TestMacroEdit::newIndexAvoidsMacrosAndKeysOfTheProject()
{
    QTemporaryDir dir;
    MacroEditor editor;
    editor.open(dir.filePath(QStringLiteral("macro.xml")));
    // Indices 1 and 3 are used, so the first free one is 2.
    editor.change(QStringLiteral("x"), {macro(1, QStringLiteral("a")), macro(3, QStringLiteral("b"))});
    QCOMPARE(editor.nextIndex(), 2);
    // setMacroUsers maps indices to the bindings that use them. With 2 and 4 also taken, the first
    // free index past the macros is 5.
    editor.setMacroUsers({{2, {QStringLiteral("Profile1: A")}}, {4, {QStringLiteral("Profile1: B")}}});
    QCOMPARE(editor.nextIndex(), 5);
    QCOMPARE(editor.macroUsers(2), QStringList {QStringLiteral("Profile1: A")});
    QVERIFY(editor.macroUsers(1).isEmpty());
    // Clearing the users frees index 2 again.
    editor.setMacroUsers({});
    QCOMPARE(editor.nextIndex(), 2);
}

void TestMacroEdit::newAndRenamedMacrosTakeFreeNames()
{
    QTemporaryDir dir;
    MacroEditor editor;
    editor.open(dir.filePath(QStringLiteral("macro.xml")));
    editor.change(QStringLiteral("x"),
        {macro(1, QStringLiteral("Macro2")), macro(3, QStringLiteral("Login")), macro(4, QStringLiteral("Mail"))});

    // An unnamed macro is named for the free index it takes, which another macro may carry.
    const Macro unnamed = editor.newMacro(Macro(), QStringLiteral("Macro"));
    QCOMPARE(unnamed.index(), 2);
    QCOMPARE(unnamed.name(), QStringLiteral("Macro2 (2)"));
    Macro imported;
    imported.setName(QStringLiteral("Login"));
    imported.setIndex(9);
    imported.setEvents(events(QStringLiteral("A+ A-")));
    // The imported index 9 is replaced by the free index 2, because unnamed was never added. The
    // name takes a suffix since Login is taken, and the events are kept.
    const Macro added = editor.newMacro(imported, QStringLiteral("Macro"));
    QCOMPARE(added.index(), 2);
    QCOMPARE(added.name(), QStringLiteral("Login (2)"));
    QCOMPARE(added.events(), imported.events());

    // A rename may keep the macro's own name; only the other macros' names are taken.
    QCOMPARE(editor.renamed(0, QStringLiteral("  Login ")), QStringLiteral("Login (2)"));
    // Row 1 is already Login, and a macro's own name does not count as taken.
    QCOMPARE(editor.renamed(1, QStringLiteral("Login")), QStringLiteral("Login"));
}

void TestMacroEdit::recordingClosesHeldKeys_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<QString>("closing");

    QTest::newRow("nothing held") << "" << "A+ A- B+ B-" << "";
    // Releases come in reverse order of pressing: C, held last, is released first, then A. B was
    // already released.
    QTest::newRow("last pressed released first") << "" << "A+ B+ C+ B-" << "C- A-";
    QTest::newRow("a repeated press is one key") << "" << "A+ A+" << "A-";
    // Only events from the start row on belong to the recording, so the B+ before it needs no
    // release.
    QTest::newRow("events before the start are not the recording's") << "B+" << "A+" << "A-";
    // The A- releases a key pressed before the start, so it closes nothing.
    QTest::newRow("a release before the start closes nothing") << "A+" << "A-" << "";
}

void TestMacroEdit::recordingClosesHeldKeys()
{
    QFETCH(QString, before);
    QFETCH(QString, recorded);
    QFETCH(QString, closing);
    QList<MacroEvent> list = events(before);
    MacroRecording recording;
    // start takes the number of events already in the list, so counting begins at that row.
    recording.start(list.size());
    QVERIFY(recording.isActive());
    list += events(recorded);
    const QList<MacroEvent> releases = recording.closingReleases(list);
    QCOMPARE(text(releases), closing);
    for (const MacroEvent &release : releases)
        QCOMPARE(release.delay(), 0);
    // With the releases appended, no key is left held.
    QVERIFY(recording.heldKeys(list + releases).isEmpty());
}

void TestMacroEdit::recordingStopsBeforeAHeldKeyCannotBeReleased()
{
    const int limit = MacroRules::maxEvents();
    // pairs whole key strokes, then B pressed and still held.
    auto recorded = [](int pairs) {
        QList<MacroEvent> list;
        for (int i = 0; i < pairs; ++i)
            list += events(QStringLiteral("A+ A-"));
        return list + events(QStringLiteral("B+"));
    };
    MacroRecording recording;
    recording.start(0);
    // A press needs room for itself, its release and B's release.
    const int lastFitting = (limit - 4) / 2;
    QVERIFY(recording.pressFits(recorded(lastFitting)));
    QVERIFY(!recording.pressFits(recorded(lastFitting + 1)));

    // Recording as the page does, key strokes while B is held: whether it stops at a press or
    // once full, the releases that close it still fit, and no more than a press's room is left.
    QList<MacroEvent> list = events(QStringLiteral("B+"));
    // The loop checks pressFits before each press and isFull after each added event.
    while (recording.pressFits(list)) {
        list += events(QStringLiteral("A+"));
        if (recording.isFull(list))
            break;
        list += events(QStringLiteral("A-"));
        if (recording.isFull(list))
            break;
    }
    // The list plus its closing releases must fit the limit and leave at most one row spare.
    const int total = list.size() + recording.closingReleases(list).size();
    QVERIFY2(total <= limit && total >= limit - 1, qPrintable(QString::number(total)));
}

QTEST_GUILESS_MAIN(TestMacroEdit)
#include "tst_macroedit.moc"
