/*
 * Drives the welcome page through its public slots and setters and checks what its two list views
 * show and what it emits. Project rows are read back through the ProjectItem widgets set as index
 * widgets, so each check goes through the same widgets the user sees. The tests cover reordering
 * after a click, device rows opening a preset project dialog, labels that depend on the language,
 * plain-text display of names taken from files and devices, middle shortening of long paths and
 * the version caption.
 */
#include "app/pagewelcome.h"
#include "app/projectdialog.h"
#include "app/projectitem.h"
#include "shell/language.h"
#include "shell/shellsettings.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QtTest>

namespace {

// Builds a project whose path is derived from its name, e.g. name "a" gives "/p/a.zelt". The
// device is fixed, so every test project belongs to the same model.
Project project(const QString &name)
{
    Project p;
    p.setDevice(QStringLiteral("VARNOK Tamor"));
    p.setName(name);
    p.setPath(QStringLiteral("/p/") + name + QStringLiteral(".zelt"));
    return p;
}

// Flattens the project list into "index name path" strings, e.g. "1 a /p/a.zelt", by reading the
// ProjectItem widget placed on each row. The view and every row widget are used without null
// checks, so a wrong object name crashes the test instead of failing it.
QStringList rows(const PageWelcome &page)
{
    auto *view = page.findChild<QListView *>(QStringLiteral("proListView"));
    QStringList result;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        auto *item = qobject_cast<ProjectItem *>(view->indexWidget(view->model()->index(row, 0)));
        result.append(
            item->indexText() + QLatin1Char(' ') + item->nameText() + QLatin1Char(' ') + item->pathText());
    }
    return result;
}

} // namespace

class TestPageWelcome : public QObject
{
    Q_OBJECT

private slots:
    void clickedProjectMovesFirst();
    void devicesStartPreselectedProjects();
    void languageShowsEnglishOnlyParts_data();
    void languageShowsEnglishOnlyParts();
    void versionLine();
    void namesFromFilesAndKeyboardsAreNotMarkup();
    void longPathShortenedInTheMiddle();
};

void TestPageWelcome::clickedProjectMovesFirst()
{
    PageWelcome page;
    page.setProjectList(
        {project(QStringLiteral("a")), project(QStringLiteral("b")), project(QStringLiteral("c"))});
    // Rows are numbered from 1 in the order given to setProjectList.
    QCOMPARE(rows(page),
        QStringList({QStringLiteral("1 a /p/a.zelt"), QStringLiteral("2 b /p/b.zelt"),
            QStringLiteral("3 c /p/c.zelt")}));
    QStringList emitted;
    QString chosen;
    // The signal carries the chosen project and the whole reordered list; both are captured here
    // by name.
    connect(&page, &PageWelcome::selectProject, this, [&](const Project &p, const QList<Project> &list) {
        chosen = p.name();
        for (const Project &entry : list)
            emitted.append(entry.name());
    });
    auto *view = page.findChild<QListView *>(QStringLiteral("proListView"));
    // Clicking row 2 ("c") moves it to the front, so the list becomes c, a, b and the numbering
    // restarts from 1.
    page.on_proListView_clicked(view->model()->index(2, 0));
    QCOMPARE(chosen, QStringLiteral("c"));
    QCOMPARE(emitted, QStringList({QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(rows(page),
        QStringList({QStringLiteral("1 c /p/c.zelt"), QStringLiteral("2 a /p/a.zelt"),
            QStringLiteral("3 b /p/b.zelt")}));
    // A row outside the list does nothing.
    page.on_proListView_clicked(QModelIndex());
    // emitted still holds the three names of the first signal; a second signal would have appended
    // more.
    QCOMPARE(emitted.size(), 3);
}

void TestPageWelcome::devicesStartPreselectedProjects()
{
    PageWelcome page;
    Matching tamor;
    tamor.setDevice(QStringLiteral("VARNOK Tamor"));
    page.setMatchingList({tamor});
    // Only the device whose flag is true gets a row; "gone" is dropped, so the view has one row.
    page.setDeviceList(
        {DeviceItem(QStringLiteral("gone"), false), DeviceItem(QStringLiteral("VARNOK Tamor"), true)});
    auto *view = page.findChild<QListView *>(QStringLiteral("devListView"));
    QCOMPARE(view->model()->rowCount(), 1);
    // Device rows are QLabel index widgets holding the device name.
    QCOMPARE(qobject_cast<QLabel *>(view->indexWidget(view->model()->index(0, 0)))->text(),
        QStringLiteral("VARNOK Tamor"));

    // Clicking a device opens the project dialog with the model from setMatchingList already
    // chosen and its model list locked.
    page.on_devListView_clicked(view->model()->index(0, 0));
    ProjectDialog *dialog = page.projectDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->selectedMatching().device(), QStringLiteral("VARNOK Tamor"));
    QVERIFY(!dialog->findChild<QListView *>(QStringLiteral("listView"))->isEnabled());
    dialog->close();

    // No keyboard attached: an empty list; New still opens an unlocked dialog.
    page.setDeviceList({});
    QCOMPARE(view->model()->rowCount(), 0);
    // With no device clicked, the dialog opens with its model list enabled and leaves the choice
    // to the user.
    page.on_btnCreate_clicked();
    QVERIFY(page.projectDialog()->findChild<QListView *>(QStringLiteral("listView"))->isEnabled());
}

void TestPageWelcome::languageShowsEnglishOnlyParts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("service");
    // Each row gives the language code, whether the English-only QR code and tip labels appear,
    // and the service caption expected in that language.
    QTest::newRow("zh") << "zh" << false << QStringLiteral("客户服务邮箱");
    QTest::newRow("en") << "en" << true << "Customer Service Email";
}

void TestPageWelcome::languageShowsEnglishOnlyParts()
{
    QFETCH(QString, language);
    QFETCH(bool, shown);
    QFETCH(QString, service);
    PageWelcome page;
    page.setLanguage(Language::languageText(language), language);
    // isHidden is used rather than isVisible because the page is never shown, and isVisible would
    // be false in both rows.
    QCOMPARE(!page.findChild<QLabel *>(QStringLiteral("labQRcode"))->isHidden(), shown);
    QCOMPARE(!page.findChild<QLabel *>(QStringLiteral("labTip"))->isHidden(), shown);
    // The service label is the caption, a newline, then the configured service address.
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("labService"))->text(),
        service + QLatin1Char('\n') + ShellSettings::serviceEmail());
    QVERIFY(page.findChild<QLabel *>(QStringLiteral("labSupport"))
                ->text()
                .endsWith(ShellSettings::supportEmail()));
    // A build without the maker's mailboxes shows no contact lines at all.
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("labService"))->isHidden(),
        ShellSettings::serviceEmail().isEmpty());
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("labSupport"))->isHidden(),
        ShellSettings::supportEmail().isEmpty());
}

void TestPageWelcome::namesFromFilesAndKeyboardsAreNotMarkup()
{
    PageWelcome page;
    // Shown so the list lays out its rows and the row widgets reach their final width.
    page.show();
    const QString markup = QStringLiteral("<b>big</b><img src=\"/etc/x.png\">");
    // The same markup serves as the project name, and so also sits inside the path
    // "/p/<markup>.zelt", and as the device name.
    page.setProjectList({project(markup)});
    page.setDeviceList({DeviceItem(markup, true)});
    auto *projects = page.findChild<QListView *>(QStringLiteral("proListView"));
    auto *item = qobject_cast<ProjectItem *>(projects->indexWidget(projects->model()->index(0, 0)));
    // Waits until the row widget is stretched to the viewport, so the label size hints reflect the
    // final layout.
    QTRY_COMPARE(item->width(), projects->viewport()->width());
    const QList<QLabel *> labels = item->findChildren<QLabel *>();
    auto *devices = page.findChild<QListView *>(QStringLiteral("devListView"));
    auto *device = qobject_cast<QLabel *>(devices->indexWidget(devices->model()->index(0, 0)));
    int shown = 0;
    // Labels of the project row and the device label are checked together; only those whose text
    // contains the markup are counted.
    for (QLabel *label : labels + QList<QLabel *> {device}) {
        if (!label->text().contains(markup))
            continue;
        ++shown;
        // PlainText stops Qt from treating the angle brackets as rich text.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Shown as text, the markup takes the room of its characters.
        QVERIFY(label->sizeHint().width() > label->fontMetrics().horizontalAdvance(QStringLiteral("<b>big</b>")));
        // A tooltip that shows the raw string must carry it escaped, since tooltip text may be
        // read as rich text.
        if (!label->toolTip().isEmpty())
            QVERIFY(label->toolTip().contains(markup.toHtmlEscaped()));
    }
    QCOMPARE(shown, 3); // project name, path and model code
}

void TestPageWelcome::longPathShortenedInTheMiddle()
{
    PageWelcome page;
    // A fixed size gives the path label a known width to shorten against.
    page.resize(1000, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    Project deep = project(QStringLiteral("Deep"));
    // The path is 14 + 40 × 7 + 9 = 303 characters, far wider than a row of a 1000-pixel page.
    const QString path = QStringLiteral("/home/someone/") + QStringLiteral("folder/").repeated(40) + QStringLiteral("Deep.zelt");
    deep.setPath(path);
    page.setProjectList({deep, project(QStringLiteral("Short"))});
    auto *projects = page.findChild<QListView *>(QStringLiteral("proListView"));
    // Returns the path label inside the ProjectItem of the given row.
    auto labelOf = [projects](int row) {
        auto *item = qobject_cast<ProjectItem *>(projects->indexWidget(projects->model()->index(row, 0)));
        return item->findChild<QLabel *>(QStringLiteral("labPath"));
    };
    QLabel *shortened = labelOf(0);
    // Rows take the list's width once it has laid them out.
    QTRY_COMPARE(shortened->parentWidget()->width(), projects->viewport()->width());
    QVERIFY(shortened->text() != path);
    // Both ends stay, the middle gives way, and what is left fits the row.
    const QString shown = shortened->text();
    QVERIFY(shown.startsWith(QStringLiteral("/home/someone/")));
    QVERIFY(shown.endsWith(QStringLiteral("Deep.zelt")));
    // U+2026 is the ellipsis character that marks the removed middle.
    QVERIFY(shown.contains(QChar(0x2026)));
    QVERIFY(shortened->fontMetrics().horizontalAdvance(shown) <= shortened->contentsRect().width());
    // The full path stays reachable through the tooltip.
    QVERIFY(shortened->toolTip().contains(path));
    // pathText still returns the full path, so the shortening affects only what the label shows.
    QCOMPARE(rows(page).first(), QStringLiteral("1 Deep ") + path);
    // A path with room is shown whole.
    QCOMPARE(labelOf(1)->text(), QStringLiteral("/p/Short.zelt"));
}

void TestPageWelcome::versionLine()
{
    // A four-part version is shown as given, after the fixed product prefix.
    QCOMPARE(PageWelcome::versionLine(QStringLiteral("1.0.2.5")),
        QStringLiteral("Varnok Zelt Compiler Beta 1.0.2.5"));
    QCOMPARE(
        PageWelcome::versionLine(QStringLiteral("1.0")), QStringLiteral("Varnok Zelt Compiler Beta 1.0.0.0"));
    PageWelcome page;
    // A new page fills its version label with the same prefix.
    QVERIFY(page.findChild<QLabel *>(QStringLiteral("labVersion"))
                ->text()
                .startsWith(QStringLiteral("Varnok Zelt Compiler Beta ")));
}

QTEST_MAIN(TestPageWelcome)
#include "tst_pagewelcome.moc"
