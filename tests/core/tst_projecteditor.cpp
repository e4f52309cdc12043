/*
 * Exercises ProjectEditor's saving and undo history, and the ModelRules and MacroUse functions
 * that edit or inspect a project's profiles, download slots, lamps and macro keys. The editor
 * tests write a real file in a temporary folder, so each undo or redo is checked against the bytes
 * saved after the matching step. Save errors are seen through signal spies after SaveQueue is
 * flushed. The rule tests build projects in memory with the helpers below, then check each call's
 * return value and that refused calls leave the project as it was.
 */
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

// The Matching is empty and the name is p; the device is set afterwards, so every project here
// carries the same device name.
Project projectAt(const QString &path)
{
    Matching matching;
    Project project = ModelRules::newProject(matching, QStringLiteral("p"), path);
    project.setDevice(QStringLiteral("VARNOK Tamor"));
    return project;
}

// Profiles with the given indexes and names; the first is current.
Project projectWith(const QList<QPair<int, QString>> &profiles)
{
    // Needs at least one entry, because list.first() supplies the current index; slots p1 to p3
    // are set to 0, which the slot tests treat as unused.
    Project project = projectAt(QString());
    QList<Profile> list;
    for (const auto &entry : profiles) {
        Profile profile;
        profile.setIndex(entry.first);
        profile.setName(entry.second);
        list.append(profile);
    }
    project.setProfiles(list);
    project.setCurrent(list.first().index());
    project.setP1(0);
    project.setP2(0);
    project.setP3(0);
    return project;
}

QStringList profileNames(const Project &project)
{
    QStringList names;
    for (const Profile &profile : project.profiles())
        names.append(profile.name());
    return names;
}

// The macro number goes into the value as decimal text, so macro 4 is stored as "4".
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
        // The file is written before open, so first holds the bytes that undo must return to.
        QVERIFY(XmlStore::writeProject(project));
        editor.open(project);
        QVERIFY(!editor.canUndo());
        const QByteArray first = TestSupport::readAll(path);

        // An unchanged value is no step and writes nothing.
        QVERIFY(!editor.change(project, QStringLiteral("nothing")));
        QCOMPARE(editor.historySize(), 0);

        // More steps than the history keeps: the newest 200 can all be taken back.
        QList<QByteArray> files {first};
        // Each step changes the name and p1, which cycles 2, 3, 1 (i = 1 gives 2), so no step
        // repeats the one before it; files[i] is the file after step i.
        for (int i = 1; i <= 205; ++i) {
            project.setP1(i % 3 + 1);
            project.setName(QStringLiteral("name %1").arg(i));
            QVERIFY(editor.change(project, QStringLiteral("step %1").arg(i)));
            files.append(TestSupport::readAll(path));
        }
        // Only 200 steps are kept, so steps 1 to 5 are gone and undo can reach files[5] at the
        // earliest.
        QCOMPARE(editor.historySize(), 200);
        QCOMPARE(editor.undoName(), QStringLiteral("step 205"));
        QSignalSpy restored(&editor, &ProjectEditor::restored);
        // Undoing 200 times walks from files[204] down to files[5], with one restored signal for
        // each.
        for (int i = 204; i >= 5; --i) {
            editor.undo();
            QCOMPARE(TestSupport::readAll(path), files.at(i));
        }
        QVERIFY(!editor.canUndo());
        QCOMPARE(restored.size(), 200);
        // Redo re-applies step 6, the oldest step still held, which gives files[6].
        editor.redo();
        QCOMPARE(TestSupport::readAll(path), files.at(6));
        QCOMPARE(editor.project().name(), QStringLiteral("name 6"));

        // Which profile is shown is saved without a step; closing ends the history.
        Project shown = editor.project();
        shown.setCurrent(7);
        // changeWithoutStep writes the file but adds nothing to the history, so the undo name is
        // still step 6 while the saved current attribute is 7.
        editor.changeWithoutStep(shown);
        QCOMPARE(editor.undoName(), QStringLiteral("step 6"));
        QCOMPARE(XmlStore::readRoot(path).attribute(QStringLiteral("current")), QStringLiteral("7"));
        editor.close();
        QVERIFY(!editor.canUndo() && !editor.canRedo());
        // After close, change refuses and records nothing.
        QVERIFY(!editor.change(project, QStringLiteral("closed")));
    }

    void failedSaveIsReportedAndKeptForTheNextSave()
    {
        QTemporaryDir dir;
        // The folder "missing" does not exist, so the queued save fails.
        const QString path = dir.filePath(QStringLiteral("missing/p.zelt"));
        ProjectEditor editor;
        Project project = projectAt(path);
        editor.open(project);
        QSignalSpy failed(&editor, &ProjectEditor::saveFailedAt);
        QSignalSpy again(&editor, &ProjectEditor::savedAgain);
        const int slot = project.p2();
        // The new slot always differs from the old one (2 if it was 3, otherwise 3), so the change
        // is a real step.
        project.setP2(slot == 3 ? 2 : 3);
        QVERIFY(editor.change(project, QStringLiteral("slot")));
        // Saves are queued; flushing runs them now, so the spies have signals to count.
        SaveQueue::instance().flush();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), path);
        QVERIFY(editor.saveFailed());
        // The in-memory project keeps the change even though the save failed.
        QVERIFY(editor.project().p2() != slot);

        // Once the folder exists, the save that follows the undo succeeds, emits savedAgain,
        // clears the failed state and writes the original slot back.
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
        // Profiles Work (index 1) and Work (2) (index 2) exist, so a taken Work skips (2) and
        // becomes Work (3); excepting index 1 lets that profile keep its own name.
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
        // Removing position 2 leaves slot 3 naming a profile that is gone, so emptyCheckedSlots
        // reports 3 alone; once slot 3 is 0, it is no longer checked.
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
        // Macro 4 is used by key 10 of the first profile and by key 12 in Fn1 of the second. Key
        // 10 shows its layout name Esc, and keys without a layout entry show as # followed by
        // their index.
        const QMap<int, QStringList> users = MacroUse::keysByMacro(project, matching);
        QCOMPARE(users.keys(), QList<int>({4, 6}));
        QCOMPARE(users.value(4), QStringList({QStringLiteral("Profile1: Esc"), QStringLiteral("Profile2 Fn1: #12")}));
        // With only macro 4 known, key 11, which points at macro 6, is the one reported.
        QCOMPARE(MacroUse::keysWithMissingMacro(project, {4}, matching), QStringList {QStringLiteral("Profile1: #11")});
    }
    void deletingKeepsOneProfileAndACurrentOne()
    {
        Project project = projectWith({{1, QStringLiteral("A")}, {3, QStringLiteral("B")}, {4, QStringLiteral("C")}});
        project.setCurrent(3);
        project.setP3(3);
        // The second argument is a list position: with three profiles, position 3 is out of range
        // and nothing is removed.
        QVERIFY(!ModelRules::removeProfile(project, 3));
        // The current profile goes: the first remaining one is current, the slot still names 3.
        QVERIFY(ModelRules::removeProfile(project, 1));
        QCOMPARE(profileNames(project), QStringList({QStringLiteral("A"), QStringLiteral("C")}));
        QCOMPARE(project.current(), 1);
        QCOMPARE(project.p3(), 3);
        // Another profile goes: the current one stays.
        project.setCurrent(4);
        QVERIFY(ModelRules::removeProfile(project, 0));
        QCOMPARE(project.current(), 4);
        const Project last = project;
        // With one profile left, removal is refused and the project still equals the copy taken
        // before.
        QVERIFY(!ModelRules::removeProfile(project, 0));
        QCOMPARE(project, last);
    }

    void renamingRefusesBlankAndDuplicateNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("new name") << " Games " << "Games";
        QTest::newRow("blank") << "   " << "A";
        QTest::newRow("other's name") << "B" << "B (2)";
    }
    void renamingRefusesBlankAndDuplicateNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Project project = projectWith({{1, QStringLiteral("A")}, {2, QStringLiteral("B")}});
        // The second argument is a profile index, so 1 is A. Typed text is trimmed, blank text
        // keeps the old name, and B's name becomes B (2); index 9 does not exist and gives a null
        // string.
        QCOMPARE(ModelRules::renameProfile(project, 1, typed), stored);
        QCOMPARE(profileNames(project), QStringList({stored, QStringLiteral("B")}));
        QVERIFY(ModelRules::renameProfile(project, 9, typed).isNull());
    }

    void importedProfileGetsAFreeIndexAndAName()
    {
        Project project = projectWith({{1, QStringLiteral("A")}, {3, QStringLiteral("B")}});
        Keyboard fn;
        fn.setIndex(20);
        fn.setMode(FunctionCatalogue::FnKey);
        // This Fn key on key1, with value 2, is what makes fn2 true on the added profile.
        fn.setValue(QStringLiteral("2"));
        Profile read;
        read.setIndex(3);
        read.setName(QStringLiteral(" "));
        read.setKey1({{20, fn}});
        const Profile added = ModelRules::addImportedProfile(project, read);
        // Index 3 is taken, so the import gets 2; the blank name becomes Profile2, built from that
        // index.
        QCOMPARE(added.index(), 2);
        QCOMPARE(added.name(), QStringLiteral("Profile2"));
        // The file's flags are not trusted: they follow the keys.
        QVERIFY(added.fn2());
        QCOMPARE(project.profiles().last(), added);

        read.setName(QStringLiteral("B"));
        // B is already used, so this import becomes B (2), and with 1, 2 and 3 in use it gets
        // index 4.
        QCOMPARE(ModelRules::addImportedProfile(project, read).name(), QStringLiteral("B (2)"));
        QCOMPARE(project.profiles().last().index(), 4);
    }

    void slotsLampsAndEditsChangeOnlyTheirPart()
    {
        Project project = projectWith({{1, QStringLiteral("A")}, {2, QStringLiteral("B")}});
        // Setting slot 2 to profile 2 leaves p1 and p3 at 0.
        ModelRules::setDownloadSlot(project, 2, 2);
        QCOMPARE(QList<int>({project.p1(), project.p2(), project.p3()}), QList<int>({0, 2, 0}));
        QCOMPARE(ModelRules::downloadSlot(project, 2), 2);

        project.setLamps({LampItem(0, 1), LampItem(1, 2)});
        // Lamp 1 is listed, so its value changes in place from 2 to 64.
        ModelRules::setLampValue(project, 1, 64);
        // A lamp the file does not list is added, not lost.
        ModelRules::setLampValue(project, 3, 8);
        QCOMPARE(project.lamps(), QList<LampItem>({LampItem(0, 1), LampItem(1, 64), LampItem(3, 8)}));

        // An edit from the key editor takes everything but the name.
        Profile edited = project.profiles().at(1);
        edited.setName(QStringLiteral("stale"));
        edited.setKey1({{10, macroKey(10, 4)}});
        // The profile is found by index 2: it gets the new keys but keeps its stored name B. Index
        // 7, which no profile has, makes the call return false and change nothing.
        QVERIFY(ModelRules::replaceProfileContent(project, edited));
        QCOMPARE(project.profiles().at(1).name(), QStringLiteral("B"));
        QCOMPARE(project.profiles().at(1).key1(), edited.key1());
        edited.setIndex(7);
        const Project before = project;
        QVERIFY(!ModelRules::replaceProfileContent(project, edited));
        QCOMPARE(project, before);
    }
};

// QTEST_MAIN creates the application object that matches the Qt modules the test links, rather
// than the core-only one QTEST_GUILESS_MAIN gives.
QTEST_MAIN(TestProjectEditor)
#include "tst_projecteditor.moc"
