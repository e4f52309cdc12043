/*
 * Checks EditHistory, where each recorded step keeps a name plus the value before and after an
 * edit. Undo returns a step's before value and redo its after value, a new record after an undo
 * discards what could be redone, and a constructor capacity drops the oldest steps.
 */
#include "edit/edithistory.h"

#include <QTest>

// The history restores whole values in order, forgets the redo branch on a new edit and keeps
// only the newest steps once full.
class TestEditHistory : public QObject
{
    Q_OBJECT

private slots:
    void undoRedoRestoreTheValuesInOrder()
    {
        EditHistory<QString> history;
        QVERIFY(!history.canUndo());
        QVERIFY(history.undoName().isEmpty());
        history.record(QStringLiteral("Add A"), QStringLiteral(""), QStringLiteral("A"));
        history.record(QStringLiteral("Add B"), QStringLiteral("A"), QStringLiteral("AB"));
        // The names follow the cursor: after one undo, "Add B" moves from the undo side to the
        // redo side.
        QCOMPARE(history.undoName(), QStringLiteral("Add B"));
        QCOMPARE(history.undo(), QStringLiteral("A"));
        QCOMPARE(history.redoName(), QStringLiteral("Add B"));
        QCOMPARE(history.undo(), QStringLiteral(""));
        QVERIFY(!history.canUndo());
        QCOMPARE(history.redo(), QStringLiteral("A"));
        QCOMPARE(history.redo(), QStringLiteral("AB"));
        QVERIFY(!history.canRedo());
    }

    void newEditAfterUndoDropsTheRedoBranch()
    {
        EditHistory<int> history;
        history.record(QStringLiteral("one"), 0, 1);
        history.record(QStringLiteral("two"), 1, 2);
        QCOMPARE(history.undo(), 1);
        // Recording after undoing "two" drops it, so the steps are one and three and undo walks
        // back through their before values, 1 then 0.
        history.record(QStringLiteral("three"), 1, 3);
        QVERIFY(!history.canRedo());
        QCOMPARE(history.size(), 2);
        QCOMPARE(history.undo(), 1);
        QCOMPARE(history.undo(), 0);
    }

    void fullHistoryKeepsTheNewestSteps()
    {
        // With capacity 3, records 1 to 5 store the pairs 0→1 through 4→5, and steps 1 and 2 fall
        // off. The before values of steps 5, 4 and 3 are therefore 4, 3 and 2, and step "3" is
        // next to redo.
        EditHistory<int> history(3);
        for (int i = 0; i < 5; ++i)
            history.record(QString::number(i + 1), i, i + 1);
        QCOMPARE(history.size(), 3);
        QCOMPARE(history.undo(), 4);
        QCOMPARE(history.undo(), 3);
        QCOMPARE(history.undo(), 2);
        QVERIFY(!history.canUndo());
        QCOMPARE(history.redoName(), QStringLiteral("3"));
    }
};

QTEST_GUILESS_MAIN(TestEditHistory)
#include "tst_edithistory.moc"
