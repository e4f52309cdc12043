/*
 * Drives the profile page of an EditPageFixture with real mouse and key events, then checks both
 * the widgets and the project as re-read from disk through edit.saved(). Each test builds its own
 * fixture, which starts from a Tamor_68 project with one profile, so the tests share no state. The
 * helpers below locate the profile tree, address profile rows under its single project row, and
 * click buttons by object name. Export and import go through the page's file chooser, which each
 * test replaces with a lambda that returns a fixed path or an empty string to cancel.
 */
#include "editpagefixture.h"
#include "keyedit/fnview.h"
#include "keyedit/zeltradio.h"
#include "profile/treeitem.h"
#include "shell/language.h"
#include "shell/savequeue.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

namespace {

// Keeps the stored indices in list order, so a refilled gap shows up as {1, 3, 2} rather than a
// sorted list.
QList<int> indices(const Project &project)
{
    QList<int> result;
    for (const Profile &profile : project.profiles())
        result.append(profile.index());
    return result;
}

QTreeView *tree(const EditPageFixture &edit)
{
    return edit.page->findChild<QTreeView *>(QStringLiteral("treeView"));
}

// The tree has one top-level row for the project, and the profiles are its children. Position 0 is
// therefore the first profile under index(0, 0), and position 1 is the second.
QModelIndex profileRow(const EditPageFixture &edit, int position)
{
    QAbstractItemModel *model = tree(edit)->model();
    return model->index(position, 0, model->index(0, 0));
}

// Scrolls first so that visualRect describes an on-screen rectangle; a row outside the viewport
// would give a point the click misses.
void clickRow(const EditPageFixture &edit, const QModelIndex &row)
{
    QTreeView *view = tree(edit);
    view->scrollTo(row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
}

// Warns with the object name and returns null when no such child exists, so the log names the
// widget the page lacks.
template<typename T> T *child(const EditPageFixture &edit, const QString &name)
{
    T *found = edit.page->findChild<T *>(name);
    if (!found)
        qWarning("no child %s", qPrintable(name));
    return found;
}

// Clicks 6 pixels from the left edge at mid-height, where a check box or radio button draws its
// indicator. A failed QVERIFY here returns from this helper only, but the test is already marked
// failed.
void click(const EditPageFixture &edit, const QString &name)
{
    auto *button = child<QAbstractButton>(edit, name);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Gives profile positions 1..n of the open project (n - 1 new ones).
void addProfiles(EditPageFixture &edit, int count)
{
    // The loop starts at 1, so a count of 3 clicks twice and a count of 1 or less clicks nothing.
    for (int i = 1; i < count; ++i)
        click(edit, QStringLiteral("btnAdd"));
}

} // namespace

// The profile page: the profile tree, download slots and lamps, exchange files and saving.
class TestPageEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void treeShowsProfilesAndPages();
    void deleteWithOneProfileDoesNothing();
    void deleteCurrentProfile();
    void addFillsTheGap();
    void selectingAProfileMakesItCurrent();
    void renameInPlace_data();
    void renameInPlace();
    void lampsOfTheModel();
    void downloadSlots();
    void exportAndImport();
    void importNothing_data();
    void importNothing();
    void failedSaveIsShown();
};

// Runs once, before any test function builds a fixture.
void TestPageEdit::initTestCase()
{
    KeyTable::loadKeyTable();
}

void TestPageEdit::treeShowsProfilesAndPages()
{
    EditPageFixture edit;
    addProfiles(edit, 2);
    QAbstractItemModel *model = tree(edit)->model();
    QCOMPARE(model->rowCount(), 1);
    // The only top-level row is the project, named after the project file.
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("Tamor_68"));
    QCOMPARE(model->rowCount(model->index(0, 0)), 2);
    // Profile names are drawn by a TreeItem set as the row's index widget, so the text is read
    // from that widget and not from the model data.
    auto *item = qobject_cast<TreeItem *>(tree(edit)->indexWidget(profileRow(edit, 1)));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("Profile2"));
    // Tamor has key and strip lighting: both pages are offered.
    QCOMPARE(model->rowCount(profileRow(edit, 0)), 2);
    QCOMPARE(
        model->index(0, 0, profileRow(edit, 0)).data().toString(), langText(QStringLiteral("customize")));
    QCOMPARE(model->index(1, 0, profileRow(edit, 0)).data().toString(), langText(QStringLiteral("lighting")));

    // Clicking a page row switches the device control between its Lighting and Keys pages.
    clickRow(edit, model->index(1, 0, profileRow(edit, 0)));
    QCOMPARE(edit.control()->page(), DeviceControl::Page::Lighting);
    clickRow(edit, model->index(0, 0, profileRow(edit, 0)));
    QCOMPARE(edit.control()->page(), DeviceControl::Page::Keys);
}

void TestPageEdit::deleteWithOneProfileDoesNothing()
{
    EditPageFixture edit;
    const QByteArray before = TestSupport::readAll(edit.projectPath());
    click(edit, QStringLiteral("btnDelete"));
    // A byte-for-byte comparison shows that the last profile survives the delete and the file is
    // left as it was.
    QCOMPARE(TestSupport::readAll(edit.projectPath()), before);
    QCOMPARE(edit.page->project().profiles().size(), 1);
}

void TestPageEdit::deleteCurrentProfile()
{
    EditPageFixture edit;
    addProfiles(edit, 3);
    clickRow(edit, profileRow(edit, 1));
    // Profile indices count from 1, so the second row is profile 2.
    QCOMPARE(edit.saved().current(), 2);
    click(edit, QStringLiteral("btnDelete"));

    const Project saved = edit.saved();
    // The remaining profiles keep their indices; nothing is renumbered to close the gap.
    QCOMPARE(indices(saved), (QList<int> {1, 3}));
    // Once the current profile is deleted, profile 1 becomes current, both in the file and in the
    // device control.
    QCOMPARE(saved.current(), 1);
    QCOMPARE(edit.control()->profile().index(), 1);
    // The slots are left as they were.
    QCOMPARE(saved.p2(), 2);
    QCOMPARE(saved.p3(), 3);
}

void TestPageEdit::addFillsTheGap()
{
    EditPageFixture edit;
    addProfiles(edit, 3);
    clickRow(edit, profileRow(edit, 1));
    click(edit, QStringLiteral("btnDelete"));
    QCOMPARE(indices(edit.saved()), (QList<int> {1, 3}));
    auto *check = child<QCheckBox>(edit, QStringLiteral("checkBoxP2"));
    // Turning slot P2 off first lets the test see the new profile claim it: p2 goes from 0 back to
    // 2.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    QCOMPARE(edit.saved().p2(), 0);

    click(edit, QStringLiteral("btnAdd"));
    const Project saved = edit.saved();
    // The add reuses the lowest free index, 2, but appends the profile to the end of the list,
    // after profile 3.
    QCOMPARE(indices(saved), (QList<int> {1, 3, 2}));
    QCOMPARE(saved.profiles().last().name(), QStringLiteral("Profile2"));
    QCOMPARE(saved.p2(), 2);
    // The new profile gets its ten lighting presets.
    QCOMPARE(saved.profiles().last().lights().size(), 10);
    // The profile being edited stays the same.
    QCOMPARE(saved.current(), 1);
}

void TestPageEdit::selectingAProfileMakesItCurrent()
{
    EditPageFixture edit;
    addProfiles(edit, 2);
    QCOMPARE(edit.saved().current(), 1);
    clickRow(edit, profileRow(edit, 1));
    QCOMPARE(edit.saved().current(), 2);
    QCOMPARE(edit.control()->profile().name(), QStringLiteral("Profile2"));
    // The selected profile is expanded, and its first page row becomes the tree's current index.
    QVERIFY(tree(edit)->isExpanded(profileRow(edit, 1)));
    QCOMPARE(tree(edit)->currentIndex(), tree(edit)->model()->index(0, 0, profileRow(edit, 1)));
}

void TestPageEdit::renameInPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::newRow("text") << QStringLiteral("Gaming") << QStringLiteral("Gaming");
    // Leading and trailing spaces are dropped before storing.
    QTest::newRow("trimmed") << QStringLiteral("  Gaming ") << QStringLiteral("Gaming");
    // No profile is left without a name: the row shows the name it keeps.
    QTest::newRow("empty") << QString() << QStringLiteral("Profile1");
    QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("Profile1");
}

void TestPageEdit::renameInPlace()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    EditPageFixture edit;
    const QModelIndex row = profileRow(edit, 0);
    const QPoint where = tree(edit)->visualRect(row).center();
    // A single click before the double click, as the platform sends them, so the TreeItem enters
    // its editing state.
    QTest::mouseClick(tree(edit)->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(tree(edit)->viewport(), Qt::LeftButton, {}, where);
    auto *item = qobject_cast<TreeItem *>(tree(edit)->indexWidget(row));
    QVERIFY(item && item->isEditing());
    QLineEdit *field = item->lineEdit();
    // selectAll followed by Backspace empties the field, so the empty and blank rows really start
    // from nothing.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, name);
    QTest::keyClick(field, Qt::Key_Return);

    QCOMPARE(edit.saved().profiles().first().name(), stored);
    // The row widget is checked as well as the file, so a rejected name must also be restored on
    // screen.
    QCOMPARE(qobject_cast<TreeItem *>(tree(edit)->indexWidget(profileRow(edit, 0)))->text(), stored);
}

void TestPageEdit::lampsOfTheModel()
{
    EditPageFixture edit;
    // The Tamor model has three lamps, so only btnLamp1 to btnLamp3 are shown out of five buttons.
    QCOMPARE(edit.page->project().lampSize(), 3);
    for (int n = 1; n <= 5; ++n)
        QCOMPARE(child<QPushButton>(edit, QStringLiteral("btnLamp%1").arg(n))->isVisible(), n <= 3);
    QVERIFY(child<QPushButton>(edit, QStringLiteral("btnLamp1"))->isChecked());

    click(edit, QStringLiteral("btnLamp2"));
    // The lamp buttons are exclusive: choosing lamp 2 unchecks lamp 1.
    QVERIFY(!child<QPushButton>(edit, QStringLiteral("btnLamp1"))->isChecked());
    click(edit, QStringLiteral("radioButton2"));
    const QList<LampItem> lamps = edit.saved().lamps();
    // Stored lamps count from 0, so btnLamp2 is entry 1. It takes the value of radioButton2, while
    // lamp 1 keeps 0.
    QCOMPARE(lamps.at(1), LampItem(1, 2));
    QCOMPARE(lamps.at(0), LampItem(0, 0));

    // Each lamp button shows what its lamp shows.
    click(edit, QStringLiteral("btnLamp1"));
    QVERIFY(child<QRadioButton>(edit, QStringLiteral("radioButton8"))->isChecked());
    click(edit, QStringLiteral("btnLamp2"));
    QVERIFY(child<QRadioButton>(edit, QStringLiteral("radioButton2"))->isChecked());
}

void TestPageEdit::downloadSlots()
{
    EditPageFixture edit;
    addProfiles(edit, 2);
    auto *check = child<QCheckBox>(edit, QStringLiteral("checkBoxP2"));
    auto *box = child<QComboBox>(edit, QStringLiteral("comboBoxP2"));
    QVERIFY(check->isChecked());
    // Profile 2 starts in slot P2, shown as combo row 1. Rows are profile positions counted from
    // 0.
    QCOMPARE(box->currentIndex(), 1);

    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    QCOMPARE(edit.saved().p2(), 0);
    // A row chosen while the slot is off changes nothing.
    EditPageFixture::choose(edit.page.get(), "comboBoxP2", 0);
    QCOMPARE(edit.saved().p2(), 0);

    // Reloading the saved project shows that an off slot comes back unchecked, with the combo on
    // row 0.
    edit.page->loadProject(edit.saved(), edit.matching);
    QVERIFY(!check->isChecked());
    QCOMPARE(box->currentIndex(), 0);

    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    // Re-enabling the slot stores combo row + 1: row 0 gives p2 = 1, and choosing row 1 then gives
    // p2 = 2. A value of 0 means the slot is off.
    QCOMPARE(edit.saved().p2(), 1);
    EditPageFixture::choose(edit.page.get(), "comboBoxP2", 1);
    QCOMPARE(edit.saved().p2(), 2);
}

void TestPageEdit::exportAndImport()
{
    QTemporaryDir exchange;
    const QString file = exchange.filePath(QStringLiteral("gaming"));
    Profile exported;
    {
        EditPageFixture source;
        addProfiles(source, 3);
        clickRow(source, profileRow(source, 2));
        // Profile 3 gets an Fn1 key and a mouse key.
        source.clickKey(116);
        EditPageFixture::choose(source.control(), "boxType", 7);
        QTest::mouseClick(
            source.control()->findChild<FnView *>()->radio(1), Qt::LeftButton, {}, QPoint(6, 8));
        source.clickKey(64);
        EditPageFixture::choose(source.control(), "boxType", 6);
        EditPageFixture::choose(source.control(), "boxProfile", 1);
        exported = source.savedCurrent();
        QCOMPARE(exported.index(), 3);
        QVERIFY(exported.fn1());
        // Answers only a save request with the *.hp filter; any other request gets an empty
        // string, as if cancelled. The export itself appends ".hp" to the returned path.
        source.page->setFileChooser([&file](bool save, const QString &, const QString &filter) {
            return save && filter == QLatin1String("*.hp") ? file : QString();
        });
        click(source, QStringLiteral("btnExport"));
    }
    QVERIFY(QFile::exists(file + QStringLiteral(".hp")));

    EditPageFixture target;
    addProfiles(target, 2);
    // The target answers only open requests, with the file the source wrote.
    target.page->setFileChooser([&file](bool save, const QString &, const QString &) {
        return save ? QString() : file + QStringLiteral(".hp");
    });
    // The three slot values are joined into one string so they can be compared in a single step
    // after the imports.
    const QByteArray slotsBefore = QByteArray::number(target.saved().p1())
        + QByteArray::number(target.saved().p2()) + QByteArray::number(target.saved().p3());
    click(target, QStringLiteral("btnImport"));
    // The same file is imported twice, to test name clashes.
    click(target, QStringLiteral("btnImport"));

    const Project saved = target.saved();
    // Both imports are appended and get the next free indices, 3 and 4, while profile 1 stays
    // current.
    QCOMPARE(indices(saved), (QList<int> {1, 2, 3, 4}));
    QCOMPARE(saved.current(), 1);
    for (int position : {2, 3}) {
        const Profile imported = saved.profiles().at(position);
        // The second copy finds the name taken and gets a suffix.
        QCOMPARE(imported.name(), position == 2 ? exported.name() : exported.name() + QStringLiteral(" (2)"));
        QCOMPARE(imported.key1(), exported.key1());
        QCOMPARE(imported.lights(), exported.lights());
    }
    // Importing a profile does not put it into any download slot.
    QCOMPARE(QByteArray::number(saved.p1()) + QByteArray::number(saved.p2()) + QByteArray::number(saved.p3()),
        slotsBefore);

    // The imported Fn1 key brings its layer tab.
    clickRow(target, profileRow(target, 2));
    QVERIFY(target.control()->findChild<QPushButton *>(QStringLiteral("btnTab2"))->isVisible());
}

void TestPageEdit::importNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("cancel");
    // The cancelled row writes an empty file, but the chooser returns an empty path, so that file
    // is never opened.
    QTest::newRow("cancelled") << QByteArray() << true;
    QTest::newRow("no profile element")
        << QByteArray("<?xml version=\"1.0\"?><Parameters><light/></Parameters>") << false;
    QTest::newRow("broken XML") << QByteArray("<Parameters><profile name=\"x\">") << false;
}

void TestPageEdit::importNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, cancel);
    QTemporaryDir exchange;
    const QString file = exchange.filePath(QStringLiteral("broken.hp"));
    QVERIFY(TestSupport::writeAll(file, content));
    EditPageFixture edit;
    const QByteArray before = TestSupport::readAll(edit.projectPath());
    edit.page->setFileChooser(
        [&](bool, const QString &, const QString &) { return cancel ? QString() : file; });
    click(edit, QStringLiteral("btnImport"));
    QCOMPARE(TestSupport::readAll(edit.projectPath()), before);
    QCOMPARE(edit.page->project().profiles().size(), 1);
    // A file that could not be read is named, with what is wrong in it; a cancel says nothing.
    const QLabel *status = child<QLabel>(edit, QStringLiteral("labStatus"));
    QCOMPARE(status->isHidden(), cancel);
    if (!cancel) {
        const QString shown = status->text();
        // The message must name the file and carry more after it than colons and spaces, that is,
        // a reason. section(file, 1) is the text after the path's first occurrence.
        QVERIFY2(shown.contains(file) && !shown.section(file, 1).remove(QLatin1Char(':')).trimmed().isEmpty(),
            qPrintable(shown));
    }
}

void TestPageEdit::failedSaveIsShown()
{
    ZELT_SKIP_WITHOUT_FULL_DISK();
    EditPageFixture edit;
    QSignalSpy failures(edit.page.get(), &PageEdit::saveFailed);
    const QByteArray before = TestSupport::readAll(edit.projectPath());
    {
        // The size limit holds only inside this block, so only the save caused by this add fails.
        FileSizeLimit full(64);
        click(edit, QStringLiteral("btnAdd"));
    }
    // One failed save emits saveFailed exactly once.
    QCOMPARE(failures.count(), 1);
    QVERIFY(edit.page->saveFailedShown());
    QVERIFY(
        child<QLabel>(edit, QStringLiteral("labStatus"))->text().contains(QStringLiteral("Tamor_68.zelt")));
    // The file is untouched and the change is kept for the next save.
    QCOMPARE(TestSupport::readAll(edit.projectPath()), before);
    QCOMPARE(edit.page->project().profiles().size(), 2);
    // Any later change queues a new save; flushing the queue forces it to run now, and a success
    // hides the failure.
    click(edit, QStringLiteral("btnLamp1"));
    click(edit, QStringLiteral("radioButton1"));
    SaveQueue::instance().flush();
    QVERIFY(!edit.page->saveFailedShown());
    // The profile added during the failed save now reaches the file together with the later
    // change.
    QCOMPARE(edit.saved().profiles().size(), 2);
}

QTEST_MAIN(TestPageEdit)
#include "tst_pageedit.moc"
