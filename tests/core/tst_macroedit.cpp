#include "macro/macroeventlist.h"
#include "macro/recordingdelay.h"

#include <QSignalSpy>
#include <QtTest>

// The event-list rules of the macro page: pairs, moves and delays.
class TestMacroEdit : public QObject
{
    Q_OBJECT

private slots:
    void findPartner_data();
    void findPartner();
    void insertPairOnEmptyMacroSelectsTheRelease();
    void insertPairAfterSelectionSelectsThePress();
    void removeWithPartner_data();
    void removeWithPartner();
    void moves_data();
    void moves();
    void setKeyChangesThePairKeepingStates();
    void recordingDelay_data();
    void recordingDelay();
    void parseDelay_data();
    void parseDelay();
};

// A compact event list: "A+ B+ A- B-" is A down, B down, A up, B up (the letter is the code).
static QList<MacroEvent> events(const QString &text)
{
    QList<MacroEvent> list;
    const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        const QString state = token.at(1) == QLatin1Char('+') ? QStringLiteral("down") : QStringLiteral("up");
        list.append(MacroEvent(0, QStringLiteral("key"), token.left(1), token.at(0).unicode(), state));
    }
    return list;
}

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
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("partner");

    QTest::newRow("press finds later release") << "A+ B+ A- B-" << 0 << 2;
    QTest::newRow("release finds earlier press") << "A+ B+ A- B-" << 3 << 1;
    QTest::newRow("press without later looks back") << "A- B+ A+" << 2 << 0;
    QTest::newRow("release without earlier") << "A- B+ B-" << 0 << -1;
    QTest::newRow("lone press") << "A+ B+ B-" << 0 << -1;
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

void TestMacroEdit::insertPairOnEmptyMacroSelectsTheRelease()
{
    MacroEventList model;
    QCOMPARE(model.insertPair(-1), 1);
    const QList<MacroEvent> expected
        = {MacroEvent(0, QStringLiteral("key"), QString(), 0, QStringLiteral("down")),
            MacroEvent(0, QStringLiteral("key"), QString(), 0, QStringLiteral("up"))};
    QCOMPARE(model.events(), expected);
    QCOMPARE(model.rowCount(), 2);
}

void TestMacroEdit::insertPairAfterSelectionSelectsThePress()
{
    MacroEventList model;
    model.setEvents(events(QStringLiteral("A+ A- B+ B-")));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QCOMPARE(model.insertPair(1), 2);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(model.count(), 6);
    QCOMPARE(model.at(2).keyCode(), 0);
    QCOMPARE(model.at(2).state(), QStringLiteral("down"));
    QCOMPARE(model.at(3).state(), QStringLiteral("up"));
    QCOMPARE(model.at(4).name(), QStringLiteral("B"));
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
    QVERIFY(!model.removeWithPartner(model.count()));
}

void TestMacroEdit::moves_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("after"); // unchanged list when the move is refused

    QTest::newRow("release right below its press stays") << "A+ A- B+" << 1 << true << "A+ A- B+";
    QTest::newRow("release moves up past another") << "A+ B+ A-" << 2 << true << "A+ A- B+";
    QTest::newRow("press moves up") << "B+ A+ A- B-" << 1 << true << "A+ B+ A- B-";
    QTest::newRow("press with earlier partner stays") << "A- B+ A+" << 2 << true << "A- B+ A+";
    QTest::newRow("first row stays") << "A+ A-" << 0 << true << "A+ A-";
    QTest::newRow("press right above its release stays") << "B+ A+ A-" << 1 << false << "B+ A+ A-";
    QTest::newRow("press moves down past another") << "A+ B+ A-" << 0 << false << "B+ A+ A-";
    QTest::newRow("release always moves down") << "A+ A- B+" << 1 << false << "A+ B+ A-";
    QTest::newRow("last row stays") << "A+ A-" << 1 << false << "A+ A-";
    QTest::newRow("lone press stays") << "B+ A+ B-" << 1 << false << "B+ A+ B-";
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
    const bool allowed = up ? model.canMoveUp(row) : model.canMoveDown(row);
    QCOMPARE(up ? model.moveUp(row) : model.moveDown(row), allowed);
    QCOMPARE(text(model.events()), after);
    QCOMPARE(allowed, after != list);
    QCOMPARE(moved.count(), allowed ? 1 : 0);
}

void TestMacroEdit::setKeyChangesThePairKeepingStates()
{
    MacroEventList model;
    model.setEvents(events(QStringLiteral("A+ B+ A- B-")));
    const QList<int> rows = model.setKey(2, QStringLiteral("mouse"), QStringLiteral("Right"), 241);
    QCOMPARE(rows, QList<int>({2, 0}));
    QCOMPARE(model.at(0),
        MacroEvent(0, QStringLiteral("mouse"), QStringLiteral("Right"), 241, QStringLiteral("down")));
    QCOMPARE(model.at(2),
        MacroEvent(0, QStringLiteral("mouse"), QStringLiteral("Right"), 241, QStringLiteral("up")));
    QCOMPARE(model.at(1).name(), QStringLiteral("B"));
    QVERIFY(model.setKey(9, QStringLiteral("key"), QStringLiteral("X"), 88).isEmpty());
}

void TestMacroEdit::recordingDelay_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("first");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<int>("delay");

    const int recorded = int(RecordingDelay::Option::Recorded);
    const int none = int(RecordingDelay::Option::None);
    const int fixed = int(RecordingDelay::Option::Fixed);
    QTest::newRow("first recorded event waits nothing") << recorded << true << qint64(5000) << "100" << 0;
    QTest::newRow("later recorded event waits the pause") << recorded << false << qint64(734) << "100" << 734;
    QTest::newRow("long pause is shortened") << recorded << false << qint64(200000) << "100" << 60000;
    QTest::newRow("no delay") << none << false << qint64(734) << "100" << 0;
    QTest::newRow("fixed delay") << fixed << false << qint64(734) << "250" << 250;
    QTest::newRow("fixed delay on the first event") << fixed << true << qint64(734) << "250" << 250;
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

QTEST_GUILESS_MAIN(TestMacroEdit)
#include "tst_macroedit.moc"
