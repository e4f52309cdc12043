/*
 * Tests that drive the edit page of the real main window through a ProjectWindow, then check the
 * project file, the project list, the macro store and the prompts the user got. initTestCase swaps
 * every question and notice box for a lambda that logs the text and answers with m_answer. init
 * clears that log and resets the answer to no before each test, and cleanup drops the file and
 * folder choosers a test installed. A typical test clicks widgets by object name, then reads the
 * project back with saved(), savedNames() or bytes() and compares it with what it expects.
 */
#include "app/pagewelcome.h"
#include "app/projectdialog.h"
#include "device/writedialog.h"
#include "edit/macroeditor.h"
#include "keys/functioncatalogue.h"
#include "macro/pagemacro.h"
#include "shell/language.h"
#include "projectwindowfixture.h"

#include <QDirIterator>
#include <QListView>
#include <QPushButton>

using namespace FunctionCatalogue;

namespace {

// Layout indices of two keys. They are passed to clickKey, used as keys of a profile's key1() map,
// and turned into display names by keyName.
constexpr int keyA = 64;
constexpr int keyS = 65;

Macro macro(int index, const QString &name)
{
    return TestSupport::letterMacro(index, name);
}

// The copies kept beside a file that could not be read.
QStringList keptCopies(const QString &path)
{
    // Matches files in the same folder as path whose names are its file name plus ".unreadable-*",
    // sorted by name. For Tamor_68.zelt the pattern is Tamor_68.zelt.unreadable-*.
    const QFileInfo info(path);
    return QDir(info.absolutePath())
        .entryList({info.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files, QDir::Name);
}

// Linear search over the layout of the open project; gives an empty string when no key carries the
// index.
QString keyName(const ProjectWindow &w, int index)
{
    for (const LayoutKey &key : w.edit()->matching().keys()) {
        if (key.index() == index)
            return key.name();
    }
    return QString();
}

void assignFirstMacro(const ProjectWindow &w, int key)
{
    // The key is clicked first so that the type and macro choices that follow apply to it; index 0
    // in boxMacro is the first macro offered.
    w.clickKey(key);
    w.choose("boxType", MacroKey);
    w.choose("boxMacro", 0);
}

// Build's file dialog answers with a file of the test.
QString chooseImageFile(const ProjectWindow &w)
{
    // The image goes into the test's own data folder. The save chooser returns it without showing
    // a dialog, and the path is handed back so the caller can check whether a build wrote it.
    const QString image = w.data.path() + QStringLiteral("/out.hd");
    ShellPrompts::setSaveFileChooser(
        [image](QWidget *, const QString &, const QString &, const QString &) { return image; });
    return image;
}

} // namespace

// A user's road through the edit page of the real main window, checked against the files the
// program leaves behind: nothing is lost, and the user is told where a step cannot go on.
class TestJourneyProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newProjectOntoAnExistingFileAsks();
    void unreadableProjectIsKeptAndNotOpened_data();
    void unreadableProjectIsKeptAndNotOpened();
    void unreadableProjectListIsKept();
    void renameThenDeleteActOnTheRightProfile();
    void pasteNeverErasesAFunction();
    void leavingTheLightingPageEndsTheColourEditor();
    void leavingTheLightingPageEndsOverlayAndCentrePick();
    void fieldsHoldWhatTheyStoreAndNamesStayApart();
    void keysWithoutTheirMacroAreNamedBeforeWriting();
    void emptyDownloadSlotIsNamedBeforeWriting();
    void keyEditorFollowsTheMacroPage();

private:
    // What every stubbed question returns; init sets it back to no so each test starts with the
    // answer that keeps things.
    bool m_answer = false;
    // Texts of the questions and notices shown so far in the current test, used to count prompts
    // and check what they name.
    QStringList m_questions;
    QStringList m_notices;
};

void TestJourneyProject::initTestCase()
{
    ShellPrompts::setQuestion([this](QWidget *, const QString &, const QString &text) {
        m_questions.append(text);
        return m_answer;
    });
    ShellPrompts::setNotice(
        [this](QWidget *, const QString &, const QString &text) { m_notices.append(text); });
}

void TestJourneyProject::init()
{
    m_answer = false;
    m_questions.clear();
    m_notices.clear();
}

void TestJourneyProject::cleanup()
{
    // Choosers installed by one test are removed so a later test never gets a path chosen for an
    // earlier one.
    ShellPrompts::setSaveFileChooser({});
    ShellPrompts::setFolderChooser({});
}

void TestJourneyProject::newProjectOntoAnExistingFileAsks()
{
    ProjectWindow w;
    w.open();
    w.click("btnAdd");
    // After one Add the file holds two profiles; these bytes must survive a refused overwrite.
    const QByteArray kept = w.bytes();
    const QString folder = QFileInfo(w.path).absolutePath();

    // Runs the create dialog the way a user would, with the folder chooser pointed at the open
    // project's folder and the Tamor model chosen. The result is a new project at the same path as
    // w.path.
    const auto createOver = [&w, &folder] {
        w.action("actionCreate")->trigger();
        ProjectDialog *dialog = w.window->findChild<PageWelcome *>()->projectDialog();
        QVERIFY(dialog);
        ShellPrompts::setFolderChooser([folder](QWidget *, const QString &, const QString &) { return folder; });
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnPath")), Qt::LeftButton);
        dialog->findChild<QLineEdit *>(QStringLiteral("editName"))->setText(QStringLiteral("journey"));
        // Takes the last matching row whose device is the Tamor; stays -1 if none matches.
        int tamorRow = -1;
        for (int row = 0; row < w.window->matchings().size(); ++row) {
            if (w.window->matchings().at(row).device() == QLatin1String("VARNOK Tamor"))
                tamorRow = row;
        }
        auto *models = dialog->findChild<QListView *>(QStringLiteral("listView"));
        QMetaObject::invokeMethod(
            dialog, "on_listView_clicked", Q_ARG(QModelIndex, models->model()->index(tamorRow, 0)));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    };

    // The safe answer keeps the file and its two profiles.
    createOver();
    // Only one question, and it names the existing file in native separators.
    QCOMPARE(m_questions.size(), 1);
    QVERIFY(m_questions.first().contains(QDir::toNativeSeparators(w.path)));
    QCOMPARE(w.bytes(), kept);

    m_answer = true;
    createOver();
    // Saying yes replaces the file with a fresh project holding one profile.
    QCOMPARE(w.savedNames(), QStringList {QStringLiteral("1:Profile1")});
    QStringList listed;
    // The project list must name the path once, first, rather than adding a second entry for the
    // replaced file.
    const QDomElement root = XmlStore::readRoot(DataPaths::projectListPath());
    for (QDomElement item = root.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
        listed.append(item.attribute(QStringLiteral("path")));
    QCOMPARE(listed.count(w.path), 1);
    QCOMPARE(listed.first(), w.path);
}

void TestJourneyProject::unreadableProjectIsKeptAndNotOpened_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray seed
        = TestSupport::readAll(TestSupport::seedFolder() + QStringLiteral("/project/Tamor_68.zelt"));
    // Drops the last 20 bytes, so the XML is cut off before its end.
    QTest::newRow("truncated") << seed.left(seed.size() - 20);
    QTest::newRow("not XML") << QByteArray("these are not the profiles you are looking for");
}

void TestJourneyProject::unreadableProjectIsKeptAndNotOpened()
{
    QFETCH(QByteArray, content);
    ProjectWindow w;
    QVERIFY(TestSupport::writeAll(w.path, content));
    w.window->on_pageWelcome_openProject(w.path);
    // Opening fails without replacing anything. One notice names both the file and the single copy
    // kept of it, and that copy holds exactly the bad bytes.
    QVERIFY(!w.window->isProjectOpen());
    QCOMPARE(m_notices.size(), 1);
    QVERIFY2(m_notices.first().contains(w.path), qPrintable(m_notices.first()));
    const QStringList copies = keptCopies(w.path);
    QCOMPARE(copies.size(), 1);
    QVERIFY(m_notices.first().contains(copies.first()));
    QCOMPARE(TestSupport::readAll(QFileInfo(w.path).absolutePath() + QLatin1Char('/') + copies.first()), content);

    // Clicking on through the page writes nothing over it.
    w.click("btnAdd");
    // An add followed by its undo on the page must still leave the unreadable file untouched.
    w.action("actionUndo")->trigger();
    QCOMPARE(w.bytes(), content);
    // Trying again tells the user again without another copy.
    w.window->on_pageWelcome_openProject(w.path);
    QCOMPARE(m_notices.size(), 2);
    // A second attempt gives a second notice, but keptCopies still finds one file.
    QCOMPARE(keptCopies(w.path).size(), 1);
}

void TestJourneyProject::unreadableProjectListIsKept()
{
    // MainWindow is built by hand here, so the test sets up its own data folder and language
    // setting file.
    TempDataFolder data;
    QTemporaryDir config;
    DataPaths::setLanguageSettingFileOverride(config.filePath(QStringLiteral("language/language.ini")));
    const QByteArray broken = "<projects><item path=\"/somewhere/mine.zelt\"";
    QVERIFY(TestSupport::writeAll(DataPaths::projectListPath(), broken));
    {
        MainWindow window;
        // Polled, because the notice may arrive after the constructor has returned.
        QTRY_COMPARE(m_notices.size(), 1);
        const QStringList copies = keptCopies(DataPaths::projectListPath());
        QCOMPARE(copies.size(), 1);
        QVERIFY(m_notices.first().contains(copies.first()));
        QCOMPARE(TestSupport::readAll(QFileInfo(DataPaths::projectListPath()).absolutePath() + QLatin1Char('/')
                     + copies.first()),
            broken);
        // The defaults stand in for this run; the list file holds them now.
        QVERIFY(!window.projects().isEmpty());
        QVERIFY(!XmlStore::readRoot(DataPaths::projectListPath()).isNull());
    }
    DataPaths::setLanguageSettingFileOverride(QString());
}

void TestJourneyProject::renameThenDeleteActOnTheRightProfile()
{
    ProjectWindow w;
    w.open();
    w.click("btnAdd");
    w.click("btnAdd");
    // The rename editor is still open when Delete is pressed.
    w.typeProfileName(1, QStringLiteral("Gaming"));
    w.click("btnDelete");
    QCOMPARE(w.savedNames(), QStringList({QStringLiteral("1:Profile1"), QStringLiteral("3:Profile3")}));
    QCOMPARE(w.treeItem(1)->text(), QStringLiteral("Profile3"));
    w.action("actionUndo")->trigger();
    QCOMPARE(w.savedNames(),
        QStringList({QStringLiteral("1:Profile1"), QStringLiteral("2:Gaming"), QStringLiteral("3:Profile3")}));
    w.action("actionUndo")->trigger();
    QCOMPARE(w.savedNames(),
        QStringList({QStringLiteral("1:Profile1"), QStringLiteral("2:Profile2"), QStringLiteral("3:Profile3")}));

    // The arrow keys move the row the page acts on: the shown profile follows, Delete takes it.
    w.clickProfile(0);
    w.tree()->setFocus();
    // Reads the profile position stored under Qt::UserRole + 1 on the current tree item. Down is
    // pressed until that position leaves 0, at most four times.
    const auto shownPosition = [&w] { return w.tree()->currentIndex().data(Qt::UserRole + 1).toInt(); };
    for (int press = 0; press < 4 && shownPosition() == 0; ++press)
        QTest::keyClick(w.tree(), Qt::Key_Down);
    QCOMPARE(shownPosition(), 1);
    QCOMPARE(w.control()->profile().name(), QStringLiteral("Profile2"));
    w.click("btnDelete");
    QCOMPARE(w.savedNames(), QStringList({QStringLiteral("1:Profile1"), QStringLiteral("3:Profile3")}));
}

void TestJourneyProject::pasteNeverErasesAFunction()
{
    ProjectWindow w;
    w.open();
    w.clickKey(keyA);
    w.choose("boxType", ProfileSwitching);
    w.choose("boxProfile", 1);
    w.click("btnCopy");
    // Key A switches to profile 1; this assignment is what the key clipboard holds from now on.
    const Keyboard assigned = w.saved().profiles().first().key1().value(keyA);
    QCOMPARE(assigned.mode(), int(ProfileSwitching));

    // A copy in the custom colour mode carries a colour, not a blank key.
    w.openLighting(0);
    // A colour copied on the lighting page (mode 10, key 22) must not replace the key clipboard.
    // The paste onto A restores its function, and the paste onto S carries the same value.
    w.choose("boxLight1", 10);
    w.clickKey(22);
    w.click("btnCopy");
    w.clickPage(0, 0);

    w.clickKey(keyA);
    w.click("btnPaste");
    QCOMPARE(w.saved().profiles().first().key1().value(keyA), assigned);
    // The key clipboard still holds the function copied on the key page.
    w.clickKey(keyS);
    w.click("btnPaste");
    QCOMPARE(w.saved().profiles().first().key1().value(keyS).value(), assigned.value());
}

void TestJourneyProject::leavingTheLightingPageEndsTheColourEditor()
{
    ProjectWindow w;
    w.open();
    auto *palette = w.child<QWidget>("palette");
    // Clicks palette swatch defColorN; the numbers used here are 1, 4 and 6.
    const auto pick = [palette](int swatch) {
        QTest::mouseClick(palette->findChild<QWidget *>(QStringLiteral("defColor%1").arg(swatch)), Qt::LeftButton);
    };
    w.openLighting(0);
    w.choose("boxLight1", 10);
    for (int key : {21, 22, 23})
        w.clickKey(key);
    pick(1); // red
    w.click("btnApply");
    const QList<LightItem> red = {LightItem(21, QColor(255, 0, 0)), LightItem(22, QColor(255, 0, 0)),
        LightItem(23, QColor(255, 0, 0))};
    QCOMPARE(w.saved().profiles().first().lights().first().keys(), red);

    // Away to the key page and back: the editor ended as Cancel, the picture assigns keys.
    w.openLighting(0);
    w.clickKey(24);
    pick(4);
    // Leaving mid-edit ends the colour editor as if cancelled. Light mode is off, and the pending
    // colour for key 24 is never saved.
    w.clickPage(0, 0);
    QVERIFY(!w.lighting()->isEditing());
    QVERIFY(!w.view()->inLightMode());
    w.clickPage(0, 1);
    QVERIFY(!w.lighting()->isEditing());
    QCOMPARE(w.saved().profiles().first().lights().first().keys(), red);

    // A new colour paints only the caps chosen since the last one.
    w.openLighting(0);
    // Each pick paints only the caps chosen since the last pick. Green reaches 21 alone and blue
    // reaches 24 alone, while 22 and 23 keep red.
    w.clickKey(21);
    pick(4); // green
    w.clickKey(24);
    pick(6); // blue
    w.click("btnApply");
    QCOMPARE(w.saved().profiles().first().lights().first().keys(),
        (QList<LightItem> {LightItem(21, QColor(0, 255, 0)), LightItem(22, QColor(255, 0, 0)),
            LightItem(23, QColor(255, 0, 0)), LightItem(24, QColor(0, 0, 255))}));
}

void TestJourneyProject::leavingTheLightingPageEndsOverlayAndCentrePick()
{
    ProjectWindow w;
    w.open();
    const QByteArray before = w.bytes();
    w.openLighting(0);
    auto *center = w.child<QAbstractButton>("btnCenter");
    // Goes through the key-area modes until one shows the centre button, up to KeyAreaModeCount of
    // them.
    for (int mode = 0; mode < LightingRules::KeyAreaModeCount && !center->isVisibleTo(w.lighting()); ++mode)
        w.choose("boxLight1", mode);
    QVERIFY(center->isVisibleTo(w.lighting()));
    w.click("btnCenter");
    QVERIFY(w.lighting()->overlay()->isVisible());

    // Leaving the page hides the overlay and unchecks the centre pick. A click on key A then
    // selects it as a normal key, and the file is never written.
    w.clickPage(0, 0);
    QVERIFY(!w.lighting()->overlay()->isVisible());
    QVERIFY(!center->isChecked());
    w.clickKey(keyA);
    QVERIFY(w.control()->keySelected());
    QCOMPARE(w.view()->selectedIndex(), keyA);
    QCOMPARE(w.bytes(), before);
}

void TestJourneyProject::fieldsHoldWhatTheyStoreAndNamesStayApart()
{
    ProjectWindow w({macro(3, QStringLiteral("Greeting"))});
    w.open();
    assignFirstMacro(w, keyA);
    // Macro type 1 brings up the repeat count field. Typing 999 and pressing Return clamps it to
    // KeyAssign::maxMacroCount, and the key's repeat is stored with that value.
    w.choose("boxMacroType", 1);
    auto *count = w.child<QLineEdit>("macroEdit");
    QVERIFY(count->toolTip().contains(QString::number(KeyAssign::maxMacroCount)));
    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("999"));
    QTest::keyClick(count, Qt::Key_Return);
    QCOMPARE(count->text(), QString::number(KeyAssign::maxMacroCount));
    QCOMPARE(w.saved().profiles().first().key1().value(keyA).repeat(), KeyAssign::maxMacroCount);

    // A name another profile has gets a suffix; an empty one is refused.
    w.click("btnAdd");
    // Profile 1 renamed to Profile1 clashes with profile 0 and is stored as "Profile1 (2)".
    // Renaming profile 0 to a blank name is refused, so it keeps Profile1.
    w.renameProfile(1, QStringLiteral("Profile1"));
    w.renameProfile(0, QStringLiteral(" "));
    QCOMPARE(w.savedNames(), QStringList({QStringLiteral("1:Profile1"), QStringLiteral("2:Profile1 (2)")}));
    QCOMPARE(w.treeItem(1)->text(), QStringLiteral("Profile1 (2)"));
    QCOMPARE(w.treeItem(0)->text(), QStringLiteral("Profile1"));
}

void TestJourneyProject::keysWithoutTheirMacroAreNamedBeforeWriting()
{
    ProjectWindow w({macro(3, QStringLiteral("Greeting"))});
    w.open();
    // A key plays macro 3; the macro store knows it, so deleting that macro would ask first.
    assignFirstMacro(w, keyS);
    // The macro editor lists S as a user of macro 3, which is what makes deleting that macro ask
    // first.
    QVERIFY(!w.window->findChild<PageMacro *>()->editor()->macroUsers(3).isEmpty());
    QVERIFY(w.window->findChild<PageMacro *>()->editor()->macroUsers(3).first().contains(keyName(w, keyS)));

    // Another key names macro 9, which this store does not hold.
    Project project = w.edit()->project();
    QList<Profile> profiles = project.profiles();
    QMap<int, Keyboard> keys = profiles.first().key1();
    Keyboard orphan;
    orphan.setIndex(keyA);
    orphan.setMode(MacroKey);
    orphan.setValue(QStringLiteral("9"));
    keys.insert(keyA, orphan);
    profiles.first().setKey1(keys);
    project.setProfiles(profiles);
    QVERIFY(XmlStore::writeProject(project));
    w.window->on_pageWelcome_openProject(w.path);
    QCOMPARE(w.view()->button(keyA)->toolTip(), langText(QStringLiteral("missingMacro")));

    const QString image = chooseImageFile(w);
    // Build asks once and names only key A, the key without its macro. With the answer no, no
    // image is written, and Write asks as well and opens no write dialog.
    w.click("btnCompile");
    QCOMPARE(m_questions.size(), 1);
    QVERIFY(m_questions.first().contains(QStringLiteral("Profile1: ") + keyName(w, keyA)));
    QVERIFY(!m_questions.first().contains(keyName(w, keyS)));
    QVERIFY(!QFile::exists(image));
    w.click("btnWrite");
    QCOMPARE(m_questions.size(), 2);
    QVERIFY(!w.window->findChild<WriteDialog *>());

    // With yes, the same build goes ahead and writes the image.
    m_answer = true;
    w.click("btnCompile");
    QVERIFY(QFile::exists(image));
}

void TestJourneyProject::emptyDownloadSlotIsNamedBeforeWriting()
{
    ProjectWindow w;
    w.open();
    w.click("btnAdd");
    w.click("btnAdd");
    w.clickProfile(2);
    // Deleting the third profile leaves p3 at 3, a slot whose profile is gone. The build question
    // names P3 and leaves out P2, which still has its profile.
    w.click("btnDelete");
    QCOMPARE(w.saved().p3(), 3);
    const QString image = chooseImageFile(w);
    w.click("btnCompile");
    QCOMPARE(m_questions.size(), 1);
    QVERIFY(m_questions.first().contains(QStringLiteral("P3")));
    QVERIFY(!m_questions.first().contains(QStringLiteral("P2")));
    QVERIFY(!QFile::exists(image));
    w.click("btnWrite");
    QCOMPARE(m_questions.size(), 2);
    QVERIFY(!w.window->findChild<WriteDialog *>());
}

void TestJourneyProject::keyEditorFollowsTheMacroPage()
{
    ProjectWindow w({macro(3, QStringLiteral("Greeting"))});
    w.open();
    MacroEditor *macros = w.window->findChild<PageMacro *>()->editor();
    auto *box = w.child<QComboBox>("boxMacro");
    // offered reads the key editor's macro box; table reads the macro editor's own list, so each
    // check compares the two views of the store.
    auto offered = [box] {
        QStringList names;
        for (int row = 0; row < box->count(); ++row)
            names.append(box->itemText(row));
        return names;
    };
    auto table = [macros] {
        QStringList names;
        for (const Macro &m : macros->macros())
            names.append(m.name());
        return names;
    };
    assignFirstMacro(w, keyS);
    QCOMPARE(offered(), QStringList {QStringLiteral("Greeting")});

    // Each change on the macro page shows in the key editor at once, an undo too.
    w.click("btnMacro");
    QTRY_VERIFY(w.child<PageMacro>("pageMacro")->isVisible());
    w.click("macroAdd");
    QCOMPARE(macros->macros().size(), 2);
    QCOMPARE(offered(), table());
    QList<Macro> renamed = macros->macros();
    renamed.first().setName(QStringLiteral("Hello"));
    // A change made straight on the editor also reaches the box, and the key keeps showing the
    // macro it plays. The two undos take back the rename and the add.
    QVERIFY(macros->change(QStringLiteral("Rename"), renamed));
    QCOMPARE(offered(), table());
    QCOMPARE(box->currentIndex(), 0); // the key still shows the macro it plays
    w.action("actionUndo")->trigger();
    w.action("actionUndo")->trigger();
    QCOMPARE(offered(), QStringList {QStringLiteral("Greeting")});

    // An unreadable store is said to be one, not offered as empty, until the first change
    // (which keeps a copy of it) replaces it.
    QVERIFY(TestSupport::writeAll(DataPaths::macroStorePath(), "<macros><macro name=\"cut"));
    QVERIFY(!macros->open(DataPaths::macroStorePath()));
    QCOMPARE(box->count(), 1);
    QVERIFY(!box->isEnabled());
    QVERIFY2(box->itemText(0).contains(DataPaths::macroStorePath()), qPrintable(box->itemText(0)));
    // The first add keeps a copy of the broken store and enables the box again. The new store
    // holds only the added macro.
    w.click("macroAdd");
    QVERIFY(!macros->keptCopy().isEmpty());
    QVERIFY(box->isEnabled());
    QCOMPARE(offered(), table());
    QCOMPARE(table().size(), 1);
}

QTEST_MAIN(TestJourneyProject)
#include "tst_journey_project.moc"
