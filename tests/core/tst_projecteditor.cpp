#include "edit/macrouse.h"
#include "edit/projecteditor.h"
#include "keys/functioncatalogue.h"
#include "model/modelrules.h"
#include "model/xmlstore.h"
#include "shell/savequeue.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

Project projectAt(const QString &path)
{
    Matching matching;
    Project project = ModelRules::newProject(matching, QStringLiteral("p"), path);
    project.setDevice(QStringLiteral("VARNOK Tamor"));
    return project;
}

Keyboard macroKey(int keyIndex, int macro)
{
    Keyboard key;
    key.setIndex(keyIndex);
    key.setMode(FunctionCatalogue::MacroKey);
    key.setValue(QString::number(macro));
    return key;
}

} // namespace

// The editing object of the open project: every change is saved at once and can be taken back
// and done again, byte for byte; the rules that name profiles, slots and macro keys.
class TestProjectEditor : public QObject
{
    Q_OBJECT

private slots:
    void changesSaveAndUndoRestoresTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.zelt"));
        ProjectEditor editor;
        Project project = projectAt(path);
        QVERIFY(XmlStore::writeProject(project));
        editor.open(project);
        QVERIFY(!editor.canUndo());
        const QByteArray first = TestSupport::readAll(path);

        // An unchanged value is no step and writes nothing.
        QVERIFY(!editor.change(project, QStringLiteral("nothing")));
        QCOMPARE(editor.historySize(), 0);

        // More steps than the history keeps: the newest 200 can all be taken back.
        QList<QByteArray> files {first};
        for (int i = 1; i <= 205; ++i) {
            project.setP1(i % 3 + 1);
            project.setName(QStringLiteral("name %1").arg(i));
            QVERIFY(editor.change(project, QStringLiteral("step %1").arg(i)));
            files.append(TestSupport::readAll(path));
        }
        QCOMPARE(editor.historySize(), 200);
        QCOMPARE(editor.undoName(), QStringLiteral("step 205"));
        QSignalSpy restored(&editor, &ProjectEditor::restored);
        for (int i = 204; i >= 5; --i) {
            editor.undo();
            QCOMPARE(TestSupport::readAll(path), files.at(i));
        }
        QVERIFY(!editor.canUndo());
        QCOMPARE(restored.size(), 200);
        editor.redo();
        QCOMPARE(TestSupport::readAll(path), files.at(6));
        QCOMPARE(editor.project().name(), QStringLiteral("name 6"));

        // Which profile is shown is saved without a step; closing ends the history.
        Project shown = editor.project();
        shown.setCurrent(7);
        editor.changeWithoutStep(shown);
        QCOMPARE(editor.undoName(), QStringLiteral("step 6"));
        QCOMPARE(XmlStore::readRoot(path).attribute(QStringLiteral("current")), QStringLiteral("7"));
        editor.close();
        QVERIFY(!editor.canUndo() && !editor.canRedo());
        QVERIFY(!editor.change(project, QStringLiteral("closed")));
    }

    void failedSaveIsReportedAndKeptForTheNextSave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing/p.zelt"));
        ProjectEditor editor;
        Project project = projectAt(path);
        editor.open(project);
        QSignalSpy failed(&editor, &ProjectEditor::saveFailedAt);
        QSignalSpy again(&editor, &ProjectEditor::savedAgain);
        const int slot = project.p2();
        project.setP2(slot == 3 ? 2 : 3);
        QVERIFY(editor.change(project, QStringLiteral("slot")));
        SaveQueue::instance().flush();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), path);
        QVERIFY(editor.saveFailed());
        QVERIFY(editor.project().p2() != slot);

        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("missing"))));
        editor.undo();
        SaveQueue::instance().flush();
        QCOMPARE(again.size(), 1);
        QVERIFY(!editor.saveFailed());
        QCOMPARE(XmlStore::readRoot(path).attribute(QStringLiteral("p2")), QString::number(slot));
    }

    void uniqueProfileNames_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<int>("except");
        QTest::addColumn<QString>("given");
        QTest::newRow("free") << "Gaming" << -1 << "Gaming";
        QTest::newRow("taken") << "Work" << -1 << "Work (3)";
        QTest::newRow("own name") << "Work" << 1 << "Work";
    }
    void uniqueProfileNames()
    {
        QFETCH(QString, wanted);
        QFETCH(int, except);
        QFETCH(QString, given);
        QList<Profile> profiles;
        for (const QString &name : {QStringLiteral("Work"), QStringLiteral("Work (2)")}) {
            Profile profile;
            profile.setIndex(profiles.size() + 1);
            profile.setName(name);
            profiles.append(profile);
        }
        QCOMPARE(ModelRules::uniqueProfileName(profiles, wanted, except), given);
    }

    void emptySlotsAndMacroKeysAreNamed()
    {
        Project project = projectAt(QString());
        Matching matching;
        ModelRules::addProfile(project, matching);
        ModelRules::addProfile(project, matching);
        QList<Profile> profiles = project.profiles();
        profiles[0].setKey1({{10, macroKey(10, 4)}, {11, macroKey(11, 6)}});
        profiles[1].setKey2({{12, macroKey(12, 4)}});
        profiles.removeAt(2);
        project.setProfiles(profiles);
        project.setP1(1);
        // Slot 2 names profile 2, slot 3 the deleted profile 3.
        QCOMPARE(ModelRules::emptyCheckedSlots(project), QList<int> {3});
        project.setP3(0);
        QVERIFY(ModelRules::emptyCheckedSlots(project).isEmpty());

        LayoutKey esc;
        esc.setIndex(10);
        esc.setName(QStringLiteral("Esc"));
        matching.setKeys({esc});
        const QMap<int, QStringList> users = MacroUse::keysByMacro(project, matching);
        QCOMPARE(users.keys(), QList<int>({4, 6}));
        QCOMPARE(users.value(4), QStringList({QStringLiteral("Profile1: Esc"), QStringLiteral("Profile2 Fn1: #12")}));
        QCOMPARE(MacroUse::keysWithMissingMacro(project, {4}, matching), QStringList {QStringLiteral("Profile1: #11")});
    }
};

QTEST_MAIN(TestProjectEditor)
#include "tst_projecteditor.moc"
