/*
 * Drives the real project window through the ProjectWindow fixture to check that each kind of
 * project change can be undone and redone. In each roundTrip row, prepare sets the scene and the
 * test records the project file bytes and the history size. Then apply makes one change, and the
 * test walks Ctrl+Z, Ctrl+Shift+Z, the Undo action and Ctrl+Y. After each step it compares the
 * file with the before or after snapshot and checks that the page agrees with the file. Two more
 * tests check the Undo and Redo texts and their enabling on each page, and that closing a project
 * drops its history. initTestCase runs first: it makes every question prompt answer yes and writes
 * the profile file that the import row picks.
 */
#include "keys/functioncatalogue.h"
#include "projectwindowfixture.h"

#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>

using namespace FunctionCatalogue;

namespace {

// Two different key indices: keyA is assigned and copied, and keyS receives the paste.
constexpr int keyA = 64;
constexpr int keyS = 65;

// Clicks the key first, then sets its type box and its profile box. KeyAssignment uses slot 2
// while the Paste setup uses slot 1, so the two rows write different values.
void assignProfileSwitch(const ProjectWindow &w, int key, int slot)
{
    w.clickKey(key);
    w.choose("boxType", ProfileSwitching);
    w.choose("boxProfile", slot);
}

// One value per roundTrip row. prepare and apply switch on it.
enum Change { KeyAssignment, Paste, LightingOk, AddProfile, DeleteProfile, RenameProfile, ImportProfile,
    DownloadSlot, Lamp };

} // namespace
// Lets QTest::addColumn<Change> and QFETCH carry the enum as row data.
Q_DECLARE_METATYPE(Change)

// Undo and Redo of every kind of project change, through the Edit menu's shortcuts of the real
// main window, checked against the bytes of the project file and the page shown.
class TestUndoProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void menuNamesStepAndFollowsPage();
    void historyEndsWithProject();

private:
    // Everything before the change the row undoes.
    static void prepare(const ProjectWindow &w, Change change);
    // Makes exactly the change the row undoes. roundTrip requires it to add exactly one history
    // step and to change the file's bytes.
    static void apply(const ProjectWindow &w, Change change);
    // The page shows what the editor holds, and the editor holds what the file holds.
    static void checkScreenMatchesFile(const ProjectWindow &w);
    // Path of the profile file written in initTestCase. The file chooser in roundTrip returns it,
    // so ImportProfile reads this file.
    QString m_importFile;
    // Owns the imported profile file for the whole test case.
    QTemporaryDir m_files;
};

void TestUndoProject::initTestCase()
{
    // Every question the shell asks is answered yes, so no confirmation prompt stops a row.
    ShellPrompts::setQuestion([](QWidget *, const QString &, const QString &) { return true; });
    // The profile to import holds one key, keyA, switching to profile "2". Importing it therefore
    // changes the project's bytes.
    Profile imported;
    imported.setName(QStringLiteral("Imported"));
    Keyboard key;
    key.setIndex(keyA);
    key.setMode(ProfileSwitching);
    key.setValue(QStringLiteral("2"));
    imported.setKey1({{keyA, key}});
    m_importFile = m_files.filePath(QStringLiteral("imported.hp"));
    QVERIFY(XmlStore::writeProfileFile(m_importFile, imported));
}

void TestUndoProject::prepare(const ProjectWindow &w, Change change)
{
    // Paste copies keyA's assignment and selects keyS, so apply only has to paste. Delete and
    // rename first add a second profile and select it. As menuNamesStepAndFollowsPage shows,
    // clickProfile(1) selects Profile2, so the first profile is left alone.
    switch (change) {
    case Paste:
        assignProfileSwitch(w, keyA, 1);
        w.click("btnCopy");
        w.clickKey(keyS);
        break;
    case DeleteProfile:
    case RenameProfile:
        w.click("btnAdd");
        w.clickProfile(1);
        break;
    // Every other change acts directly on the freshly opened project.
    default: break;
    }
}

void TestUndoProject::apply(const ProjectWindow &w, Change change)
{
    switch (change) {
    case KeyAssignment: assignProfileSwitch(w, keyA, 2); break;
    case Paste: w.click("btnPaste"); break;
    case LightingOk:
        w.openLighting(0);
        w.choose("boxLight1", 3);
        w.click("btnApply");
        break;
    case AddProfile: w.click("btnAdd"); break;
    case DeleteProfile: w.click("btnDelete"); break;
    case RenameProfile: w.renameProfile(1, QStringLiteral("Gaming")); break;
    case ImportProfile: w.click("btnImport"); break;
    // checkScreenMatchesFile compares this box with p1() > 0.
    case DownloadSlot: w.click("checkBoxP1"); break;
    case Lamp: w.click("radioButton2"); break;
    }
}

// Writes the editor's project to a separate file, reads it back and compares it with the saved
// project file. The tree, the control page, the download checkbox and the lighting page must then
// all agree with the editor.
void TestUndoProject::checkScreenMatchesFile(const ProjectWindow &w)
{
    const Project shown = w.edit()->project();
    Project copy = shown;
    copy.setPath(w.data.path() + QStringLiteral("/editor-value.zelt"));
    QVERIFY(XmlStore::writeProject(copy));
    Project fromCopy = copy;
    // readProject takes a project carrying the path to read, so fromCopy starts as a copy of copy.
    fromCopy = XmlStore::readProject(fromCopy);
    fromCopy.setPath(w.path);
    QCOMPARE(fromCopy, w.saved());

    const QList<Profile> profiles = shown.profiles();
    for (int position = 0; position < profiles.size(); ++position) {
        QVERIFY(w.treeItem(position));
        QCOMPARE(w.treeItem(position)->text(), profiles.at(position).name());
    }
    // The loop checks each profile's row, and this line rules out extra rows.
    QCOMPARE(w.profileRows(), profiles.size());
    for (const Profile &profile : profiles) {
        // Only the current profile must be the one shown on the control page.
        if (profile.index() == shown.current())
            QCOMPARE(w.control()->profile(), profile);
    }
    QCOMPARE(w.child<QCheckBox>("checkBoxP1")->isChecked(), shown.p1() > 0);
    QCOMPARE(w.lighting()->profile().lights(), w.control()->profile().lights());
}

void TestUndoProject::roundTrip_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("key assignment") << KeyAssignment;
    QTest::newRow("paste") << Paste;
    QTest::newRow("lighting OK") << LightingOk;
    QTest::newRow("add profile") << AddProfile;
    QTest::newRow("delete profile") << DeleteProfile;
    QTest::newRow("rename profile") << RenameProfile;
    QTest::newRow("import profile") << ImportProfile;
    QTest::newRow("download slot") << DownloadSlot;
    QTest::newRow("lamp") << Lamp;
}

void TestUndoProject::roundTrip()
{
    QFETCH(Change, change);
    ProjectWindow w;
    w.open();
    // The chooser ignores its arguments and always returns the imported file.
    w.edit()->setFileChooser([this](bool, const QString &, const QString &) { return m_importFile; });
    prepare(w, change);
    // Snapshots are taken after prepare, so undo must return exactly to the prepared state.
    const QByteArray before = w.bytes();
    const int steps = w.edit()->editor()->historySize();

    apply(w, change);
    const QByteArray after = w.bytes();
    QVERIFY(after != before);
    QCOMPARE(w.edit()->editor()->historySize(), steps + 1);
    checkScreenMatchesFile(w);

    // Shortcuts go to the main window, where the Edit menu's actions live.
    QWidget *focus = w.window.get();
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.bytes(), before);
    checkScreenMatchesFile(w);
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.bytes(), after);
    checkScreenMatchesFile(w);
    // The action itself, then Ctrl+Y as the second redo shortcut. The file bytes are compared
    // after every step, so each undo and redo must reach the file.
    w.action("actionUndo")->trigger();
    QCOMPARE(w.bytes(), before);
    QTest::keyClick(focus, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w.bytes(), after);
    checkScreenMatchesFile(w);
}

void TestUndoProject::menuNamesStepAndFollowsPage()
{
    ProjectWindow w;
    // English is chosen so the action texts can be compared with English strings.
    w.action("actionEnglish")->trigger();
    QAction *undo = w.action("actionUndo");
    QAction *redo = w.action("actionRedo");
    QVERIFY(undo && redo);
    auto *editMenu = w.child<QMenu>("menuEdit");
    QVERIFY(editMenu->actions().contains(undo) && editMenu->actions().contains(redo));
    // With no project open, Undo is disabled and carries no step name.
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("Undo"));

    w.open();
    w.click("btnAdd");
    // The undo text names the step, and the added profile is named Profile2.
    QCOMPARE(undo->text(), QStringLiteral("Undo Add Profile2"));
    w.clickProfile(1);
    w.click("btnDelete");
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("Undo Delete Profile2"));
    undo->trigger();
    // After the undo, the saved file lists both profiles again as index:name.
    QCOMPARE(w.savedNames(), QStringList({QStringLiteral("1:Profile1"), QStringLiteral("2:Profile2")}));
    // Redo names the step just undone, and Undo falls back to the step before it.
    QCOMPARE(redo->text(), QStringLiteral("Redo Delete Profile2"));
    QCOMPARE(undo->text(), QStringLiteral("Undo Add Profile2"));

    // On the macro page the actions work on the macro store's history, apart from the project's.
    const QByteArray kept = w.bytes();
    auto *pages = w.window->findChild<QStackedWidget *>(QStringLiteral("pageWidget"));
    pages->setCurrentWidget(w.child<QWidget>("pageMacro"));
    // The macro page has its own history, which is still empty here.
    QVERIFY(!undo->isEnabled());
    w.action("actionMAdd")->trigger();
    QVERIFY(undo->isEnabled());
    QVERIFY(undo->text().startsWith(QStringLiteral("Undo Add ")));
    const QByteArray storeWithMacro = TestSupport::readAll(DataPaths::macroStorePath());
    QTest::keyClick(w.window.get(), Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z changes the macro store file while the project file stays as kept.
    QVERIFY(TestSupport::readAll(DataPaths::macroStorePath()) != storeWithMacro);
    QCOMPARE(w.bytes(), kept);

    // Elsewhere the project's history is out of reach too.
    pages->setCurrentWidget(w.child<QWidget>("pageWelcome"));
    QVERIFY(!undo->isEnabled());
    QTest::keyClick(w.window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.bytes(), kept);
}

void TestUndoProject::historyEndsWithProject()
{
    ProjectWindow w;
    w.open();
    // Choosing a lamp makes one undoable step.
    w.click("radioButton3");
    QVERIFY(w.action("actionUndo")->isEnabled());
    w.action("actionClose")->trigger();
    QVERIFY(!w.action("actionUndo")->isEnabled());
    // Reopening starts with an empty history; nothing from before the close comes back.
    w.open();
    QVERIFY(!w.action("actionUndo")->isEnabled());
    QCOMPARE(w.edit()->editor()->historySize(), 0);
}

QTEST_MAIN(TestUndoProject)
#include "tst_undo_project.moc"
