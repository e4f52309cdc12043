/*
 * Checks how ProjectDialog validates the name, folder and model, how it handles a preselected
 * device, how it uses the folder chooser hook, and its captions. Form gathers the dialog's widgets
 * by object name. clickRow calls the dialog's list click slot by name, so a model choice goes
 * through the same slot a click would. Rows 0 and 1 of the dialog's list follow the order of
 * models.
 */
#include "app/projectdialog.h"
#include "app/shellprompts.h"
#include "shell/language.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A model entry that carries just a device name.
Matching model(const QString &device)
{
    Matching matching;
    matching.setDevice(device);
    return matching;
}

// The indices passed to clickRow and the devices expected back rely on this order.
const QList<Matching> models {model(QStringLiteral("VARNOK Sorel")), model(QStringLiteral("VARNOK Tamor"))};

struct Form
{
    // A pointer is null if the dialog has no child of that name, and none is checked before use.
    explicit Form(ProjectDialog &dialog)
        : name(dialog.findChild<QLineEdit *>(QStringLiteral("editName"))),
          path(dialog.findChild<QLineEdit *>(QStringLiteral("editPath"))),
          list(dialog.findChild<QListView *>(QStringLiteral("listView"))),
          tip(dialog.findChild<QLabel *>(QStringLiteral("labTip"))),
          ok(dialog.findChild<QPushButton *>(QStringLiteral("btnOk")))
    { }
    QLineEdit *name;
    QLineEdit *path;
    QListView *list;
    QLabel *tip;
    QPushButton *ok;
};

void clickRow(ProjectDialog &dialog, QListView *list, int row)
{
    // Invoked by name through the meta-object, so the slot name must match exactly; with a wrong
    // name invokeMethod returns false and no click happens.
    QMetaObject::invokeMethod(
        &dialog, "on_listView_clicked", Q_ARG(QModelIndex, list->model()->index(row, 0)));
}

} // namespace

class TestProjectDialog : public QObject
{
    Q_OBJECT

private slots:
    void checkOrders_data();
    void checkOrders();
    void folderMustBeAFolder_data();
    void folderMustBeAFolder();
    void preselectedDeviceLocksTheList();
    void browseAndOk();
    void captionsFromLanguageFile();
};

// Each edit runs the three checks in its own order; the first failing one speaks.
void TestProjectDialog::checkOrders_data()
{
    QTest::addColumn<QString>("trigger"); // the field the user changes last
    QTest::addColumn<bool>("nameOk");
    QTest::addColumn<bool>("pathOk");
    QTest::addColumn<bool>("modelOk");
    // The key handed to langText for the tip the dialog should show; it is empty when all checks
    // pass.
    QTest::addColumn<QString>("tipKey");
    QTest::addColumn<bool>("okEnabled");
    // When the name is edited and fails, its tip1 speaks even though the other two checks fail
    // too.
    QTest::newRow("name: name first") << "name" << false << false << false << "tip1" << false;
    QTest::newRow("name: then path") << "name" << true << false << false << "tip2" << false;
    QTest::newRow("name: then model") << "name" << true << true << false << "tip3" << false;
    // An edit to the path checks the path first, so tip2 wins over the failing name.
    QTest::newRow("path: path first") << "path" << false << false << false << "tip2" << false;
    QTest::newRow("path: then name") << "path" << false << true << false << "tip1" << false;
    QTest::newRow("path: then model") << "path" << true << true << false << "tip3" << false;
    // A model click checks the model, then the name, then the path, so a bad name shows tip1
    // before the bad path.
    QTest::newRow("model: then name") << "model" << false << false << true << "tip1" << false;
    QTest::newRow("model: then path") << "model" << true << false << true << "tip2" << false;
    QTest::newRow("all pass") << "name" << true << true << true << "" << true;
    QTest::newRow("all pass by model") << "model" << true << true << true << "" << true;
}

void TestProjectDialog::checkOrders()
{
    QFETCH(QString, trigger);
    QFETCH(bool, nameOk);
    QFETCH(bool, pathOk);
    QFETCH(bool, modelOk);
    QFETCH(QString, tipKey);
    QFETCH(bool, okEnabled);
    // Lives until the test ends, so its path is an existing folder and "missing" under it does not
    // exist.
    QTemporaryDir folder;
    ProjectDialog dialog;
    dialog.setLanguage(Language::languageText(QStringLiteral("en")), QStringLiteral("en"));
    dialog.setMatchingList(models, QString());
    Form form(dialog);
    QVERIFY(!form.ok->isEnabled());

    // Put the fields in place without running the checks, then make the one edit.
    const QString name = nameOk ? QStringLiteral("demo") : QString();
    const QString path = pathOk ? folder.path() : folder.filePath(QStringLiteral("missing"));
    {
        const QSignalBlocker nameBlock(form.name);
        const QSignalBlocker pathBlock(form.path);
        // The trigger field gets "x" first, so the edit below always changes the text, even when
        // the real value is empty.
        form.name->setText(trigger == QLatin1String("name") ? QStringLiteral("x") : name);
        form.path->setText(trigger == QLatin1String("path") ? QStringLiteral("x") : path);
    }
    if (modelOk && trigger != QLatin1String("model")) {
        // Blocking the dialog's signals keeps this preparatory click from being observed outside.
        const QSignalBlocker block(&dialog);
        clickRow(dialog, form.list, 1);
        // A click runs the checks too; they are run again by the edit below.
    }
    if (trigger == QLatin1String("name"))
        form.name->setText(name);
    else if (trigger == QLatin1String("path"))
        form.path->setText(path);
    else
        clickRow(dialog, form.list, 1);

    // The tip is compared with the English language text for the expected key.
    QCOMPARE(form.tip->text(), langText(Language::languageText(QStringLiteral("en")), tipKey));
    QCOMPARE(form.ok->isEnabled(), okEnabled);
}

void TestProjectDialog::folderMustBeAFolder_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("ok");
    // An empty relative name stands for the temporary folder itself.
    QTest::newRow("folder") << "" << true;
    QTest::newRow("file") << "file.txt" << false;
    QTest::newRow("missing") << "nowhere" << false;
}

void TestProjectDialog::folderMustBeAFolder()
{
    QFETCH(QString, relative);
    QFETCH(bool, ok);
    QTemporaryDir folder;
    // A real file, so the file case fails for being a file and not for being absent.
    QFile file(folder.filePath(QStringLiteral("file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    ProjectDialog dialog;
    dialog.setLanguage(Language::languageText(QStringLiteral("zh")), QStringLiteral("zh"));
    // Preselecting a listed device passes the model check and leaves only the path to decide.
    dialog.setMatchingList(models, QStringLiteral("VARNOK Tamor"));
    Form form(dialog);
    form.name->setText(QStringLiteral("demo"));
    form.path->setText(relative.isEmpty() ? folder.path() : folder.filePath(relative));
    QCOMPARE(form.ok->isEnabled(), ok);
    // Chinese is set, so a rejected path shows the Chinese tip.
    QCOMPARE(form.tip->text(), ok ? QString() : QStringLiteral("路径不合法"));
}

void TestProjectDialog::preselectedDeviceLocksTheList()
{
    QTemporaryDir folder;
    ProjectDialog dialog;
    // A device name found in the list selects its row (1) and disables the list.
    dialog.setMatchingList(models, QStringLiteral("VARNOK Tamor"));
    Form form(dialog);
    QVERIFY(!form.list->isEnabled());
    QCOMPARE(form.list->currentIndex().row(), 1);
    QCOMPARE(dialog.selectedMatching().device(), QStringLiteral("VARNOK Tamor"));
    form.name->setText(QStringLiteral("demo"));
    // A name alone is not enough while the folder field is empty.
    QVERIFY(!form.ok->isEnabled());
    form.path->setText(folder.path());
    QVERIFY(form.ok->isEnabled());

    // A keyboard without a description file leaves the choice to the user.
    ProjectDialog unknown;
    // A device name with no entry leaves the list enabled and nothing selected.
    unknown.setMatchingList(models, QStringLiteral("Mystery 99"));
    Form other(unknown);
    QVERIFY(other.list->isEnabled());
    QVERIFY(unknown.selectedMatching().device().isEmpty());
}

void TestProjectDialog::browseAndOk()
{
    QTemporaryDir folder;
    QString answer = folder.path();
    // The chooser is replaced by a lambda that returns answer by reference, so changing answer
    // later changes what Browse gets.
    ShellPrompts::setFolderChooser([&answer](QWidget *, const QString &, const QString &) { return answer; });
    ProjectDialog dialog;
    dialog.setMatchingList(models, QString());
    Form form(dialog);
    QStringList accepted;
    connect(&dialog, &ProjectDialog::proOk, this,
        [&accepted](const QString &name, const QString &path, const Matching &matching) {
            accepted << name << path << matching.device();
        });
    QSignalSpy finished(&dialog, &QDialog::finished);

    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnPath")), Qt::LeftButton);
    QCOMPARE(form.path->text(), folder.path());
    form.name->setText(QStringLiteral("demo"));
    // Row 0 picks the first model, which proOk reports back.
    clickRow(dialog, form.list, 0);
    QVERIFY(form.ok->isEnabled());
    QTest::mouseClick(form.ok, Qt::LeftButton);
    // proOk gives the name, the folder joined with the name plus ".zelt", and the chosen device.
    QCOMPARE(accepted,
        QStringList({QStringLiteral("demo"), folder.path() + QStringLiteral("/demo.zelt"),
            QStringLiteral("VARNOK Sorel")}));
    // After proOk the dialog finishes with Accepted.
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));

    // Cancelling the folder chooser empties the field.
    answer.clear();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnPath")), Qt::LeftButton);
    QVERIFY(form.path->text().isEmpty());
    QVERIFY(!form.ok->isEnabled());
    // Restores the default chooser so that later code does not get the stub.
    ShellPrompts::setFolderChooser({});
}

void TestProjectDialog::captionsFromLanguageFile()
{
    ProjectDialog dialog;
    dialog.setLanguage(Language::languageText(QStringLiteral("en")), QStringLiteral("en"));
    // Captions come from the English language text passed to setLanguage.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("New Project"));
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("btnPath"))->text(), QStringLiteral("View..."));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label1"))->text(), QStringLiteral("Name"));
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("btnCancel"))->text(), QStringLiteral("Cancel"));
    dialog.setScale(0.5);
    QCOMPARE(dialog.minimumSize(), QSize(340, 185));
}

QTEST_MAIN(TestProjectDialog)
#include "tst_projectdialog.moc"
