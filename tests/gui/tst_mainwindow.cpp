/*
 * Drives a real MainWindow through Qt Test to check which menu actions each state enables, page
 * switching, the quit question, live language switching and its persistence, the known-project
 * list, opening, creating and saving projects under a new name, building image files, and macro
 * recording. Each test gets a fresh temporary data folder and language-settings file from init,
 * and cleanup removes the file and folder choosers that single tests install. initTestCase
 * replaces the question prompt with a lambda that counts calls, keeps the title and text, and
 * answers with m_answer, so a test sets m_answer before any step that asks. The helpers in the
 * anonymous namespace read action states, welcome-list rows and the stored project list.
 */
#include "app/mainbutton.h"
#include "app/mainwindow.h"
#include "app/pagewelcome.h"
#include "app/projectdialog.h"
#include "app/projectitem.h"
#include "app/shellprompts.h"
#include "compiler/hdfile.h"
#include "inputcapture.h"
#include "macro/pagemacro.h"
#include "model/xmlstore.h"
#include "shell/datapaths.h"
#include "shell/language.h"
#include "shell/shellsettings.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The order matters: enabledEditingActions returns names in this order, and tests compare against
// slices of it. Indices 0 to 11 are the project actions up to actionPaste, so mid(12) yields the
// ten actions from actionMAdd to actionIClear.
const QStringList editingActions = {QStringLiteral("actionCreate"), QStringLiteral("actionOpen"),
    QStringLiteral("actionClose"), QStringLiteral("actionSaveAs"), QStringLiteral("actionCompile"),
    QStringLiteral("actionDownload"), QStringLiteral("actionAdd"), QStringLiteral("actionDelete"),
    QStringLiteral("actionImport"), QStringLiteral("actionExport"), QStringLiteral("actionCopy"),
    QStringLiteral("actionPaste"), QStringLiteral("actionMAdd"), QStringLiteral("actionMDelete"),
    QStringLiteral("actionMCopy"), QStringLiteral("actionMImport"), QStringLiteral("actionMExport"),
    QStringLiteral("actionIInsert"), QStringLiteral("actionIDelete"), QStringLiteral("actionIUp"),
    QStringLiteral("actionIDown"), QStringLiteral("actionIClear")};

QAction *action(const MainWindow &window, const QString &name)
{
    // Looks the action up by object name, and callers use the result directly, so each name passed
    // here must match an object name in the window.
    return window.findChild<QAction *>(name);
}

QStringList enabledEditingActions(const MainWindow &window)
{
    // Collects names in editingActions order, not menu order, so the comparisons in the tests
    // depend on that order.
    QStringList enabled;
    for (const QString &name : editingActions) {
        if (action(window, name)->isEnabled())
            enabled.append(name);
    }
    return enabled;
}

QStringList projectRows(const MainWindow &window)
{
    auto *view = window.findChild<QListView *>(QStringLiteral("proListView"));
    QStringList rows;
    // Reads the welcome-page list row by row.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        // Each row's text comes from the ProjectItem set as the row's index widget, not from the
        // model's data; qobject_cast yields null for a row without one.
        auto *item = qobject_cast<ProjectItem *>(view->indexWidget(view->model()->index(row, 0)));
        // Builds each entry as index, a space, then name, e.g. "1 Tamor 68".
        rows.append(item->indexText() + QLatin1Char(' ') + item->nameText());
    }
    return rows;
}

QStringList listedPaths(const QString &listFile)
{
    QStringList paths;
    // One path per child element of the root, in file order; an element without a path attribute
    // contributes an empty string.
    const QDomElement root = XmlStore::readRoot(listFile);
    for (QDomElement item = root.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
        paths.append(item.attribute(QStringLiteral("path")));
    return paths;
}

// A project file of the Tamor model with its own name, in a folder of the test.
QString makeProject(const QString &folder, const QString &name)
{
    // The Project only assembles the target path folder/name.zelt; the bytes written are the seed
    // file with its name attribute swapped.
    Project project;
    project.setDevice(QStringLiteral("VARNOK Tamor"));
    project.setName(name);
    project.setPath(folder + QLatin1Char('/') + name + QStringLiteral(".zelt"));
    const QByteArray seed
        = TestSupport::readAll(TestSupport::seedFolder() + QStringLiteral("/project/Tamor_68.zelt"));
    QByteArray bytes = seed;
    // A literal byte match on the seed's name attribute; the new name goes in as raw UTF-8, so
    // names that would need XML escaping must not be used.
    bytes.replace("name=\"Tamor_68\"", "name=\"" + name.toUtf8() + '"');
    TestSupport::writeAll(project.path(), bytes);
    return project.path();
}

} // namespace

// Qt Test runs each private slot as a test in declaration order, calling init before each and
// cleanup after it.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuStates_data();
    void menuStates();
    void copyPasteFollowKeySelection();
    void editPageNeedsProject();
    void closeQuestion_data();
    void closeQuestion();
    void languageSwitchRecaptionsAndPersists();
    void knownProjectsAtStart();
    void openKeepsOrderChooseMovesFirst();
    void newProjectFromDialog();
    void saveAs();
    void buildWritesImageFile();
    void recordingDropsRepeats();

private:
    // Recreated in init and destroyed in cleanup, so files written by one test never reach the
    // next.
    std::unique_ptr<TempDataFolder> m_data;
    // Holds the language settings file that init points DataPaths at.
    std::unique_ptr<QTemporaryDir> m_config;
    // The last title seen by the fake question prompt.
    QString m_questionTitle;
    QString m_questionText;
    bool m_answer = false;
    // Reset in init; m_answer is not, so it keeps whatever value a previous test set.
    int m_questions = 0;
};

void TestMainWindow::initTestCase()
{
    // Set once, before the first MainWindow is built, so every window in the run is created with
    // these values.
    qputenv("ZELT_NO_UPDATE_CHECK", "1");
    qputenv("ZELT_HID_BACKEND", "virtual");
    // Every question the window asks during the run goes through this lambda instead of a dialog.
    ShellPrompts::setQuestion([this](QWidget *, const QString &title, const QString &text) {
        ++m_questions;
        m_questionTitle = title;
        m_questionText = text;
        return m_answer;
    });
    // Reports success without opening anything.
    ShellPrompts::setUrlOpener([](const QUrl &) { return true; });
}

void TestMainWindow::init()
{
    // The fresh data folder holds the default projects, project/Tamor_68.zelt and one more, as
    // knownProjectsAtStart relies on.
    m_data = std::make_unique<TempDataFolder>();
    m_config = std::make_unique<QTemporaryDir>();
    // Redirects the language file into this test's own folder, so a language written by one test
    // cannot change the next test's startup language.
    DataPaths::setLanguageSettingFileOverride(m_config->filePath(QStringLiteral("language/language.ini")));
    m_questions = 0;
}

void TestMainWindow::cleanup()
{
    // The choosers installed by tests capture locals such as saves, target and answer by
    // reference; clearing them here stops a later test from calling a lambda whose variables are
    // gone.
    ShellPrompts::setSaveFileChooser({});
    ShellPrompts::setFolderChooser({});
    // The override is cleared before m_config deletes the folder it points into.
    DataPaths::setLanguageSettingFileOverride(QString());
    m_data.reset();
    m_config.reset();
}

void TestMainWindow::menuStates_data()
{
    // Each row gives the state passed to updateMenu and the editing actions expected to be enabled
    // afterwards.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("enabled");
    QTest::newRow("main") << "main"
                          << QStringList {QStringLiteral("actionCreate"), QStringLiteral("actionOpen"),
                                 QStringLiteral("actionDownload")};
    QTest::newRow("project") << "project"
                             << QStringList {QStringLiteral("actionCreate"), QStringLiteral("actionOpen"),
                                    QStringLiteral("actionClose"), QStringLiteral("actionSaveAs"),
                                    QStringLiteral("actionCompile"), QStringLiteral("actionDownload"),
                                    QStringLiteral("actionAdd"), QStringLiteral("actionDelete"),
                                    QStringLiteral("actionImport"), QStringLiteral("actionExport")};
    // The macro state enables exactly the ten macro and event actions.
    QTest::newRow("macro") << "macro" << QStringList(editingActions.mid(12));
    // An unknown state leaves every editing action disabled, even Create and Open.
    QTest::newRow("unknown") << "nonsense" << QStringList {};
}

void TestMainWindow::menuStates()
{
    QFETCH(QString, state);
    QFETCH(QStringList, enabled);
    MainWindow window;
    // A project state first, so that every state is seen switching actions off as well as on.
    window.updateMenu(QStringLiteral("macro"));
    // Key selection on would enable Copy and Paste; no expected list has them, so updateMenu
    // clears them in every state.
    window.on_pageEdit_keyCheckState(true);
    window.updateMenu(state);
    QCOMPARE(enabledEditingActions(window), enabled);
    // Help and language actions stay enabled in every state, the unknown one included.
    for (const char *help : {"actionGuidance", "actionAbout", "actionChinese", "actionEnglish"})
        QVERIFY2(action(window, QLatin1String(help))->isEnabled(), help);
    // Offered only where the build names an update server and a home page.
    QCOMPARE(action(window, QStringLiteral("actionUpdate"))->isEnabled(), ShellSettings::hasUpdateSource());
    QCOMPARE(action(window, QStringLiteral("actionSupport"))->isEnabled(), !ShellSettings::contactPage().isEmpty());
}

void TestMainWindow::copyPasteFollowKeySelection()
{
    MainWindow window;
    // Copy starts disabled in the project state and then follows the key selection signal.
    window.updateMenu(QStringLiteral("project"));
    QVERIFY(!action(window, QStringLiteral("actionCopy"))->isEnabled());
    window.on_pageEdit_keyCheckState(true);
    QVERIFY(action(window, QStringLiteral("actionCopy"))->isEnabled());
    QVERIFY(action(window, QStringLiteral("actionPaste"))->isEnabled());
    window.on_pageEdit_keyCheckState(false);
    QVERIFY(!action(window, QStringLiteral("actionPaste"))->isEnabled());
    window.on_pageEdit_keyCheckState(true);
    // A later updateMenu disables Copy again even though a key is still selected.
    window.updateMenu(QStringLiteral("project"));
    QVERIFY(!action(window, QStringLiteral("actionCopy"))->isEnabled());
}

void TestMainWindow::editPageNeedsProject()
{
    MainWindow window;
    // Shown and exposed first, so that the mouse clicks below reach the buttons.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *pages = window.findChild<QStackedWidget *>(QStringLiteral("pageWidget"));
    auto *btnEdit = window.findChild<MainButton *>(QStringLiteral("btnEdit"));
    auto *btnMacro = window.findChild<MainButton *>(QStringLiteral("btnMacro"));
    auto *btnWelcome = window.findChild<MainButton *>(QStringLiteral("btnWelcome"));
    QVERIFY(btnWelcome->isChecked());

    int saves = 0;
    // Counts save-file dialog calls; returning an empty path stands for a cancelled dialog.
    ShellPrompts::setSaveFileChooser([&saves](QWidget *, const QString &, const QString &, const QString &) {
        ++saves;
        return QString();
    });
    // Without an open project the Edit button stays unchecked and the welcome page stays current.
    QTest::mouseClick(btnEdit, Qt::LeftButton);
    QVERIFY(!btnEdit->isChecked());
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("pageWelcome"));
    // Build and Save As without a project ask nothing.
    window.on_btnCompile_clicked();
    window.saveAs_project();
    QCOMPARE(saves, 0);

    // The macro page needs no project.
    QTest::mouseClick(btnMacro, Qt::LeftButton);
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("pageMacro"));
    QVERIFY(btnMacro->isChecked());
    QVERIFY(!btnWelcome->isChecked());
    // The checked button shows its "1" icon and the unchecked one its "2" icon.
    QCOMPARE(btnMacro->iconPath(), QStringLiteral(":/image/icon_macro1.png"));
    QCOMPARE(btnWelcome->iconPath(), QStringLiteral(":/image/icon_welcome2.png"));
    // The macro page enables the same actions as the "macro" state in menuStates.
    QCOMPARE(enabledEditingActions(window), QStringList(editingActions.mid(12)));

    // Toggling from code (not a click on the focused button) switches nothing.
    btnWelcome->setChecked(true);
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("pageMacro"));
}

void TestMainWindow::closeQuestion_data()
{
    // All four pairs of language and answer; the expected title and text depend only on the
    // language.
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("zh no") << "zh" << false << QStringLiteral("警告") << QStringLiteral("是否退出?");
    QTest::newRow("zh yes") << "zh" << true << QStringLiteral("警告") << QStringLiteral("是否退出?");
    QTest::newRow("en no") << "en" << false << "Warning" << QStringLiteral("Are you sure you want to quit?");
    QTest::newRow("en yes") << "en" << true << "Warning" << QStringLiteral("Are you sure you want to quit?");
}

void TestMainWindow::closeQuestion()
{
    QFETCH(QString, language);
    QFETCH(bool, answer);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // Written before the window exists, because the window's language is fixed when it is built,
    // as languageSwitchRecaptionsAndPersists checks.
    Language::writeLanguageSetting(language);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Set after the window exists and before close, so it answers the quit question.
    m_answer = answer;
    // Closing asks exactly once; a false answer keeps the window visible and a true one lets it
    // close.
    window.close();
    QCOMPARE(m_questions, 1);
    QCOMPARE(m_questionTitle, title);
    QCOMPARE(m_questionText, text);
    QCOMPARE(window.isVisible(), !answer);
}

void TestMainWindow::languageSwitchRecaptionsAndPersists()
{
    QVERIFY(Language::writeLanguageSetting(QStringLiteral("zh")));
    {
        MainWindow window;
        QCOMPARE(window.currentLanguage(), QStringLiteral("zh"));
        QCOMPARE(
            window.findChild<MainButton *>(QStringLiteral("btnWelcome"))->caption(), QStringLiteral("欢迎"));
        // Switches the language live, without rebuilding the window.
        action(window, QStringLiteral("actionEnglish"))->trigger();

        QCOMPARE(window.findChild<MainButton *>(QStringLiteral("btnWelcome"))->caption(),
            QStringLiteral("Welcome"));
        QCOMPARE(
            window.findChild<MainButton *>(QStringLiteral("btnCompile"))->caption(), QStringLiteral("Build"));
        QCOMPARE(
            window.findChild<QMenu *>(QStringLiteral("menuProject"))->title(), QStringLiteral("Project"));
        QCOMPARE(
            window.findChild<QMenu *>(QStringLiteral("menu2"))->title(), QStringLiteral("Macro Recording"));
        QCOMPARE(action(window, QStringLiteral("actionIClear"))->text(), QStringLiteral("Delete All Events"));
        QCOMPARE(action(window, QStringLiteral("actionChinese"))->text(), QStringLiteral("简体中文"));
        QStringList tray;
        // Separators are skipped, leaving three tray entries.
        for (QAction *entry : window.trayContextMenu()->actions()) {
            if (!entry->isSeparator())
                tray.append(entry->text());
        }
        QCOMPARE(tray,
            QStringList({QStringLiteral("Check for Updates"), QStringLiteral("Bring to foreground"),
                QStringLiteral("Quit")}));
        // The help menu's minimum width is 150 in English and 80 in Chinese, times the window
        // scale; at a scale of 1.5 that gives 225 and 120.
        QCOMPARE(
            window.findChild<QMenu *>(QStringLiteral("menuHelp"))->minimumWidth(), int(150 * window.scale()));
        // The pages are re-captioned too.
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("btnCreate"))->text(),
            QStringLiteral("New Project"));
        QVERIFY(!window.findChild<QWidget *>(QStringLiteral("labTip"))->isHidden());
    }
    // Read after the first window is destroyed: the switch itself stored "en" under
    // language/language.
    QSettings stored(DataPaths::languageSettingFile(), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("language/language")).toString(), QStringLiteral("en"));

    // A new window starts in the stored language.
    MainWindow restarted;
    QCOMPARE(restarted.currentLanguage(), QStringLiteral("en"));
    QCOMPARE(restarted.findChild<QMenu *>(QStringLiteral("menuHelp"))->title(), QStringLiteral("Help"));
    action(restarted, QStringLiteral("actionChinese"))->trigger();
    QCOMPARE(restarted.findChild<QMenu *>(QStringLiteral("menuHelp"))->title(), QStringLiteral("帮助"));
    QCOMPARE(restarted.findChild<QMenu *>(QStringLiteral("menuHelp"))->minimumWidth(),
        int(80 * restarted.scale()));
    QVERIFY(restarted.findChild<QWidget *>(QStringLiteral("labTip"))->isHidden());
}

void TestMainWindow::knownProjectsAtStart()
{
    const QString listFile = DataPaths::projectListPath();
    {
        // Nothing known yet: the two default projects of the data folder.
        MainWindow window;
        // With no stored list, the two default projects are shown and their paths are written to
        // the list file in the same order.
        QCOMPARE(projectRows(window),
            QStringList({QStringLiteral("1 Tamor 68"), QStringLiteral("2 VARNOK Sorel")}));
        QCOMPARE(listedPaths(listFile),
            QStringList({m_data->path() + QStringLiteral("/project/Tamor_68.zelt"),
                m_data->path() + QStringLiteral("/project/VARNOK Sorel.zelt")}));
    }
    // A known project whose file vanished drops out of the window and of the file.
    const QString kept = makeProject(m_data->path() + QStringLiteral("/mine"), QStringLiteral("kept"));
    // Only a path is set, and no file is ever created there.
    Project gone;
    gone.setPath(m_data->path() + QStringLiteral("/mine/gone.zelt"));
    Project keptProject;
    keptProject.setPath(kept);
    keptProject.setName(QStringLiteral("kept"));
    // The stored list puts the missing project first.
    QVERIFY(XmlStore::writeProjectList(listFile, {gone, keptProject}));
    {
        MainWindow window;
        // The missing entry drops out of both the window and the list file, and the numbering
        // starts again at 1.
        QCOMPARE(projectRows(window), QStringList {QStringLiteral("1 kept")});
        QCOMPARE(listedPaths(listFile), QStringList {kept});
    }
    // Defaults whose files are gone are not offered either.
    QFile::remove(kept);
    QFile::remove(m_data->path() + QStringLiteral("/project/Tamor_68.zelt"));
    MainWindow window;
    QCOMPARE(projectRows(window), QStringList {QStringLiteral("1 VARNOK Sorel")});
}

void TestMainWindow::openKeepsOrderChooseMovesFirst()
{
    const QString folder = m_data->path() + QStringLiteral("/mine");
    QList<Project> known;
    // Three projects stored in the order alpha, beta, gamma.
    for (const char *name : {"alpha", "beta", "gamma"}) {
        Project project;
        project.setDevice(QStringLiteral("VARNOK Tamor"));
        project.setName(QLatin1String(name));
        project.setPath(makeProject(folder, QLatin1String(name)));
        known.append(project);
    }
    QVERIFY(XmlStore::writeProjectList(DataPaths::projectListPath(), known));
    MainWindow window;
    auto *pages = window.findChild<QStackedWidget *>(QStringLiteral("pageWidget"));

    // Opening a known project by path switches to the edit page, adds " - beta" to the title, and
    // leaves the list order as it was.
    window.on_pageWelcome_openProject(known.at(1).path());
    QVERIFY(window.isProjectOpen());
    QCOMPARE(window.windowTitle(), QStringLiteral("Varnok Zelt Compiler - beta"));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("pageEdit"));
    QVERIFY(action(window, QStringLiteral("actionSaveAs"))->isEnabled());
    QCOMPARE(projectRows(window),
        QStringList({QStringLiteral("1 alpha"), QStringLiteral("2 beta"), QStringLiteral("3 gamma")}));

    // An unreadable file changes nothing.
    TestSupport::writeAll(folder + QStringLiteral("/broken.zelt"), "<Parameters");
    // The failed open leaves the list at three entries and beta still open.
    window.on_pageWelcome_openProject(folder + QStringLiteral("/broken.zelt"));
    QCOMPARE(window.projects().size(), 3);
    QCOMPARE(window.windowTitle(), QStringLiteral("Varnok Zelt Compiler - beta"));

    // Choosing the third project on the welcome page puts it first, in the window and the file.
    window.close_project();
    QVERIFY(!window.isProjectOpen());
    QCOMPARE(window.windowTitle(), QStringLiteral("Varnok Zelt Compiler"));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("pageWelcome"));
    auto *view = window.findChild<QListView *>(QStringLiteral("proListView"));
    // Called through the meta-object system by name; the name and the QModelIndex argument must
    // match the slot exactly, or nothing is called.
    QMetaObject::invokeMethod(window.findChild<PageWelcome *>(), "on_proListView_clicked",
        Q_ARG(QModelIndex, view->model()->index(2, 0)));
    // Row 2 (gamma) moves to the front and the others keep their relative order, both in the
    // window and in the stored list.
    QCOMPARE(projectRows(window),
        QStringList({QStringLiteral("1 gamma"), QStringLiteral("2 alpha"), QStringLiteral("3 beta")}));
    QCOMPARE(window.windowTitle(), QStringLiteral("Varnok Zelt Compiler - gamma"));
    QCOMPARE(listedPaths(DataPaths::projectListPath()),
        QStringList({known.at(2).path(), known.at(0).path(), known.at(1).path()}));

    // Opening a file not yet known puts it first.
    const QString other = makeProject(folder, QStringLiteral("delta"));
    // A project not yet known is put at the head of the list.
    window.on_pageWelcome_openProject(other);
    QCOMPARE(window.projects().first().path(), other);
}

void TestMainWindow::newProjectFromDialog()
{
    QTemporaryDir target;
    MainWindow window;
    auto *welcome = window.findChild<PageWelcome *>();
    // The Create action opens the dialog that the welcome page keeps.
    action(window, QStringLiteral("actionCreate"))->trigger();
    ProjectDialog *dialog = welcome->projectDialog();
    QVERIFY(dialog);
    // Answers only for the path title. The trailing slash is deliberate: the expected path below
    // has a single slash, so the dialog copes with it.
    ShellPrompts::setFolderChooser([&target](QWidget *, const QString &title, const QString &) {
        return title == langText(QStringLiteral("path")) ? target.path() + QLatin1Char('/') : QString();
    });
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnPath")), Qt::LeftButton);
    dialog->findChild<QLineEdit *>(QStringLiteral("editName"))->setText(QStringLiteral("demo"));
    auto *models = dialog->findChild<QListView *>(QStringLiteral("listView"));
    // Assumes the dialog's list rows follow window.matchings() order; if several rows match, the
    // last one is used.
    int tamorRow = -1;
    for (int row = 0; row < window.matchings().size(); ++row) {
        if (window.matchings().at(row).device() == QLatin1String("VARNOK Tamor"))
            tamorRow = row;
    }
    QVERIFY(tamorRow >= 0);
    QMetaObject::invokeMethod(
        dialog, "on_listView_clicked", Q_ARG(QModelIndex, models->model()->index(tamorRow, 0)));
    auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("btnOk"));
    // With path, name and device model all set, OK is enabled.
    QVERIFY(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);

    const QString expected = target.path() + QStringLiteral("/demo.zelt");
    QVERIFY(QFileInfo(expected).isFile());
    // The new project is first in the window and in the stored list, and it is open.
    QCOMPARE(window.projects().first().path(), expected);
    QCOMPARE(listedPaths(DataPaths::projectListPath()).first(), expected);
    QVERIFY(window.isProjectOpen());
    QCOMPARE(window.windowTitle(), QStringLiteral("Varnok Zelt Compiler - demo"));
    // The written file's root carries the chosen device.
    QCOMPARE(
        XmlStore::readRoot(expected).attribute(QStringLiteral("device")), QStringLiteral("VARNOK Tamor"));
}

void TestMainWindow::saveAs()
{
    const QString folder = m_data->path() + QStringLiteral("/mine");
    const QString source = makeProject(folder, QStringLiteral("source"));
    const QByteArray content = TestSupport::readAll(source);
    MainWindow window;
    window.on_pageWelcome_openProject(source);
    QVERIFY(window.isProjectOpen());

    // Answers only for the saveAs title and the *.zelt filter. The first answer is the open
    // project's own file.
    QString answer = source;
    ShellPrompts::setSaveFileChooser(
        [&answer](QWidget *, const QString &title, const QString &, const QString &filter) {
            return title == langText(QStringLiteral("saveAs")) && filter == QLatin1String("*.zelt") ? answer
                                                                                                   : QString();
        });
    // Saving onto the open file leaves its bytes and modification time untouched.
    const QDateTime before = QFileInfo(source).lastModified();
    window.saveAs_project();
    QCOMPARE(TestSupport::readAll(source), content);
    QCOMPARE(QFileInfo(source).lastModified(), before);

    // An existing file the user agreed to replace is replaced; the copy is not listed.
    answer = folder + QStringLiteral("/existing.zelt");
    TestSupport::writeAll(answer, "old content that is longer than nothing");
    window.saveAs_project();
    QCOMPARE(TestSupport::readAll(answer), content);
    // Three: the two defaults plus the opened source; the copy is not added.
    QCOMPARE(window.projects().size(), 3);

    // The status line reads the saveAsDone text, a space, then the target path.
    QCOMPARE(window.statusBar()->currentMessage(), langText(QStringLiteral("saveAsDone")) + QLatin1Char(' ') + answer);

    // A name typed without the suffix gets it, and the status line says where the copy went.
    answer = folder + QStringLiteral("/plain");
    // The suffix is added, and no file appears at the bare name.
    window.saveAs_project();
    QCOMPARE(TestSupport::readAll(answer + QStringLiteral(".zelt")), content);
    QVERIFY(!QFileInfo::exists(answer));
    QCOMPARE(window.statusBar()->currentMessage(),
        langText(QStringLiteral("saveAsDone")) + QLatin1Char(' ') + answer + QStringLiteral(".zelt"));

    // The dialog only confirmed "plain"; replacing "plain.zelt" needs its own answer.
    TestSupport::writeAll(answer + QStringLiteral(".zelt"), "keep me");
    // The dialog confirmed only "plain", so replacing plain.zelt asks its own question, the first
    // in this test; answering no keeps the old content.
    m_answer = false;
    window.saveAs_project();
    QCOMPARE(m_questions, 1);
    QVERIFY(m_questionText.contains(answer + QStringLiteral(".zelt")));
    QCOMPARE(TestSupport::readAll(answer + QStringLiteral(".zelt")), QByteArray("keep me"));

    // A target that cannot be written is reported on the status line.
    answer = folder + QStringLiteral("/no/such/folder/x.zelt");
    window.saveAs_project();
    QVERIFY(window.statusBar()->currentMessage().startsWith(langText(QStringLiteral("saveFail"))));
    QVERIFY(window.statusBar()->currentMessage().contains(answer));
}

void TestMainWindow::buildWritesImageFile()
{
    const QString folder = m_data->path() + QStringLiteral("/mine");
    const QString source = makeProject(folder, QStringLiteral("built"));
    MainWindow window;
    window.on_pageWelcome_openProject(source);
    // Answers only for the build title and the *.hd filter.
    QString answer = folder + QStringLiteral("/built.hd");
    ShellPrompts::setSaveFileChooser([&answer](QWidget *, const QString &title, const QString &,
                                         const QString &filter) {
        return title == langText(QStringLiteral("build")) && filter == QLatin1String("*.hd") ? answer : QString();
    });
    window.on_btnCompile_clicked();
    const HdFile::ReadResult image = HdFile::read(answer);
    // The image's own error text is shown if reading fails.
    QVERIFY2(image.ok, qPrintable(image.error));
    QCOMPARE(image.device, QStringLiteral("VARNOK Tamor"));
    // Fewer zero bytes than bytes means at least one byte is nonzero, so the image is not blank.
    QVERIFY(image.image.bytes().count('\0') < image.image.bytes().size());
    QCOMPARE(window.statusBar()->currentMessage(), langText(QStringLiteral("buildDone")) + QLatin1Char(' ') + answer);

    // Without the suffix the download dialog's "*.hd" browser could not see the file.
    answer = folder + QStringLiteral("/nosuffix");
    // The suffix is added, as for Save As, and the status line ends with the full name.
    window.on_btnCompile_clicked();
    QVERIFY(HdFile::read(answer + QStringLiteral(".hd")).ok);
    QVERIFY(!QFileInfo::exists(answer));
    QVERIFY(window.statusBar()->currentMessage().endsWith(answer + QStringLiteral(".hd")));

    // A target that cannot be written is reported.
    answer = folder + QStringLiteral("/missing/built.hd");
    // The status line names the path that could not be written.
    window.on_btnCompile_clicked();
    QVERIFY(window.statusBar()->currentMessage().contains(answer));
}

void TestMainWindow::recordingDropsRepeats()
{
    MainWindow window;
    auto *macro = window.findChild<PageMacro *>();
    macro->on_macroAdd_clicked(); // the page records into the selected macro
    // Recording starts under the name "macro", which recording() then returns.
    macro->on_btnRecord_clicked();
    window.on_pageMacro_recordStart(QStringLiteral("macro"));
    QCOMPARE(window.recording(), QStringLiteral("macro"));
    // Input arrives the way the platform layer delivers it.
    auto *capture = window.findChild<InputCapture *>();
    QVERIFY(capture);
    // Five presses of the same key with no release in between yield a single down event.
    for (int i = 0; i < 5; ++i)
        capture->reportKey(true, 0x41); // held A repeats its press
    capture->reportKey(false, 0x41);
    capture->reportMouseButton(true, InputCapture::LeftButtonCode);
    capture->reportMouseButton(false, InputCapture::LeftButtonCode);
    // An unknown button code is dropped, as the event count of four shows.
    capture->reportMouseButton(true, 243); // no button of a macro
    // Stopping clears recording(), so the inputs below are ignored.
    window.on_pageMacro_recordStop();
    capture->reportKey(true, 0x42); // after the stop: not recorded
    window.keyPressed(0x43); // nor when told directly

    const QList<MacroEvent> events = macro->recordedEvents();
    // Four events: A down, A up, left button down and left button up; the button event is named
    // Left and carries key code 240.
    QCOMPARE(events.size(), 4);
    QCOMPARE(events.at(0).keyCode(), 0x41);
    QCOMPARE(events.at(0).state(), QStringLiteral("down"));
    QCOMPARE(events.at(1).state(), QStringLiteral("up"));
    QCOMPARE(events.at(2).name(), QStringLiteral("Left"));
    QCOMPARE(events.at(2).keyCode(), 240);
    QCOMPARE(events.at(3).state(), QStringLiteral("up"));
    QVERIFY(window.recording().isEmpty());
}

// QTEST_MAIN creates the QApplication and runs the slots. The .moc include is needed because this
// Q_OBJECT class is defined in the .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
