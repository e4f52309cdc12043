/*
 * Starts a real MainWindow, with the virtual HID backend and no update check, on a project of its
 * own: the Tamor seed copied to mine/journey.zelt with its name changed to "journey". The language
 * setting is sent to a temporary config folder, and the override is cleared again in the
 * destructor. The constructor only shows the window; `open()` has to be called before the edit
 * page, device control, tree or lighting helpers find anything. The tree helpers treat rows under
 * the root item as profiles, and rows 0 and 1 under each profile as its key and lighting pages.
 * `saved()` and `bytes()` read the file back after edits.
 */
#pragma once

// The real main window on a project of its own (a copy of the Tamor seed) in a temporary data
// folder, for the journeys that edit a project and read the saved file back.

#include "app/mainwindow.h"
#include "app/shellprompts.h"
#include "edit/projecteditor.h"
#include "keyedit/devicecontrol.h"
#include "keyedit/deviceview.h"
#include "keyedit/zeltbutton.h"
#include "lighting/lightingcontrol.h"
#include "lighting/lightmodetitle.h"
#include "macro/macrostore.h"
#include "model/xmlstore.h"
#include "profile/pageedit.h"
#include "profile/treeitem.h"
#include "shell/datapaths.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

class ProjectWindow
{
public:
    // Macros, when given, make the macro store the window starts with.
    explicit ProjectWindow(const QList<Macro> &macros = {})
    {
        // Both variables are set on the test process before the window is created, so the window
        // reads them during construction.
        qputenv("ZELT_NO_UPDATE_CHECK", "1");
        qputenv("ZELT_HID_BACKEND", "virtual");
        DataPaths::setLanguageSettingFileOverride(config.filePath(QStringLiteral("language/language.ini")));
        path = data.path() + QStringLiteral("/mine/journey.zelt");
        QDir().mkpath(data.path() + QStringLiteral("/mine"));
        QByteArray bytes
            = TestSupport::readAll(TestSupport::seedFolder() + QStringLiteral("/project/Tamor_68.zelt"));
        // Only the project's name attribute changes, so `savedNames` and the saved project report
        // "journey" and not the seed's name.
        bytes.replace("name=\"Tamor_68\"", "name=\"journey\"");
        TestSupport::writeAll(path, bytes);
        // Saved before the window is built, so the window starts with these macros.
        if (!macros.isEmpty())
            QVERIFY(MacroStore::saveMacros(DataPaths::macroStorePath(), macros));
        window = std::make_unique<MainWindow>();
        window->resize(1400, 900);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // The override is process-wide, so it is cleared to keep it from reaching later tests.
    // `window` is declared last and destroyed first, before the folders it uses are removed.
    ~ProjectWindow() { DataPaths::setLanguageSettingFileOverride(QString()); }

    void open() const
    {
        // Opens the project the way the welcome page does, through its slot rather than a file
        // dialog.
        window->on_pageWelcome_openProject(path);
        QVERIFY(window->isProjectOpen());
    }

    PageEdit *edit() const { return window->findChild<PageEdit *>(); }
    DeviceControl *control() const { return edit()->deviceControl(); }
    DeviceView *view() const { return control()->deviceView(); }
    LightingControl *lighting() const { return control()->findChild<LightingControl *>(); }
    QAction *action(const char *name) const { return window->findChild<QAction *>(QLatin1String(name)); }
    template<typename T = QWidget> T *child(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }
    QByteArray bytes() const { return TestSupport::readAll(path); }
    Project saved() const
    {
        // A project listing with only device and path, which is enough for XmlStore::readProject
        // to read the file as the window saved it.
        Project listed;
        listed.setDevice(QStringLiteral("VARNOK Tamor"));
        listed.setPath(path);
        return XmlStore::readProject(listed);
    }
    QStringList savedNames() const
    {
        QStringList names;
        for (const Profile &profile : saved().profiles())
            names.append(QStringLiteral("%1:%2").arg(profile.index()).arg(profile.name()));
        return names;
    }

    void click(const char *name) const
    {
        auto *widget = child<QAbstractButton>(name);
        QVERIFY2(widget, name);
        // Clicked at (4, 4), just inside the corner, instead of the centre.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4));
    }
    void clickKey(int index) const
    {
        ZeltButton *cap = view()->button(index);
        QVERIFY(cap);
        QTest::mouseClick(cap, Qt::LeftButton, {}, QPoint(5, 5));
    }
    // What a user's pick from a drop-down list does.
    void choose(const char *name, int row) const
    {
        auto *box = child<QComboBox>(name);
        QVERIFY2(box && row < box->count(), name);
        box->setCurrentIndex(row);
        emit box->activated(row);
    }
    QTreeView *tree() const { return child<QTreeView>("treeView"); }
    QModelIndex profileRow(int position) const
    {
        // Profiles are the children of the tree's first top-level row, so position 0 is the first
        // profile under it.
        return tree()->model()->index(position, 0, tree()->model()->index(0, 0));
    }
    // Counts only the profiles under that first top-level row.
    int profileRows() const { return tree()->model()->rowCount(tree()->model()->index(0, 0)); }
    TreeItem *treeItem(int position) const
    {
        // The profile row is drawn by an index widget. This returns null if the row has none or if
        // the widget is not a TreeItem.
        return qobject_cast<TreeItem *>(tree()->indexWidget(profileRow(position)));
    }
    void clickProfile(int position) const
    {
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualRect(profileRow(position)).center());
    }
    // The key page (row 0) or the lighting page (row 1) of a profile, from the tree.
    void clickPage(int position, int page) const
    {
        // Row `page` under the profile's row, so 0 is its key page and 1 its lighting page.
        const QModelIndex row = tree()->model()->index(page, 0, profileRow(position));
        QVERIFY(row.isValid());
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualRect(row).center());
    }
    // Opens the rename editor of a profile and types the name; the edit is left open.
    void typeProfileName(int position, const QString &name) const
    {
        const QPoint where = tree()->visualRect(profileRow(position)).center();
        // The single click selects the row first; the double click on the same point then opens
        // the rename editor.
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, where);
        TreeItem *item = treeItem(position);
        QVERIFY(item && item->isEditing());
        item->lineEdit()->setText(name);
    }
    void renameProfile(int position, const QString &name) const
    {
        typeProfileName(position, name);
        // Return commits the typed name. Without it the edit stays open, as `typeProfileName`
        // leaves it.
        QTest::keyClick(treeItem(position)->lineEdit(), Qt::Key_Return);
    }
    // The lighting page of the shown profile, its first preset opened in the editor.
    void openLighting(int preset = 0) const
    {
        // Switches pages directly, then clicks the edit button of row `preset`. `isEditing()`
        // confirms the editor actually opened.
        control()->showPage(DeviceControl::Page::Lighting);
        QTest::mouseClick(lighting()->rows().at(preset)->editButton(), Qt::LeftButton);
        QVERIFY(lighting()->isEditing());
    }

    // Declared before `window`, so the folders are still present while the window is destroyed.
    TempDataFolder data;
    QTemporaryDir config;
    QString path;
    std::unique_ptr<MainWindow> window;
};
