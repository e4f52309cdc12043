/*
 * Checks the guide viewer, the about dialog and the update downloader as widgets. The guide PDFs
 * built into the data folder of the build are rendered, counted against a page budget per language
 * and checked for printed content. Guide lookup prefers the data folder over the program's folder,
 * and the main window's Guidance action opens a guide only when one exists. Update downloads are
 * fed by local HTTP servers, and the installer launcher is replaced by a recorder, so a test sees
 * whether a launch happened without starting anything. Program-folder and language-setting
 * overrides are set and cleared inside the test that uses them.
 */
#include "app/aboutdialog.h"
#include "app/guidedialog.h"
#include "app/mainwindow.h"
#include "app/updatedialog.h"
#include "streamingserver.h"
#include "shell/datapaths.h"
#include "shell/language.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

QString builtGuide(const QString &name)
{
    // Path of a guide as the build places it, used as the source for every copy and render below.
    return QStringLiteral(ZELT_BUILD_DATA_DIR) + QStringLiteral("/pdf/") + name;
}

// Serves one fixed HTTP answer to every connection on 127.0.0.1.
class OneAnswerServer
{
public:
    // Every connection reads whatever request has arrived, writes the whole fixed answer and
    // disconnects, so the client sees the status and Content-Length of the answer regardless of
    // what it asked for.
    explicit OneAnswerServer(const QByteArray &answer)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, answer] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, answer] {
                socket->readAll();
                socket->write(answer);
                socket->disconnectFromHost();
            });
        });
        // Listens on a free local port; url() reads that port back.
        m_server.listen(QHostAddress::LocalHost);
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

private:
    QTcpServer m_server;
};

// The dialog downloads into folder and, instead of starting an installer, notes it.
void prepareUpdate(UpdateDialog &dialog, const QString &folder, const QString &url, QStringList *launched)
{
    // Records the file and reports success, so the dialog carries on as if an installer had
    // started.
    dialog.setLauncher([launched](const QString &file) {
        launched->append(file);
        return true;
    });
    dialog.setTargetFolder(folder);
    dialog.setUrl(url);
}

} // namespace

class TestGuide : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void guidesFitTheirPageBudget_data();
    void guidesFitTheirPageBudget();
    void guideFoundInDataFolderThenBesideProgram();
    void windowOpensGuideFromBesideProgram();
    void dialogScales();
    void aboutShowsVersion();
    void updateDownloadStartsOnlyWholeFiles_data();
    void updateDownloadStartsOnlyWholeFiles();
    void cancelEndsATrickleAtOnce();
};

void TestGuide::initTestCase()
{
    qputenv("ZELT_NO_UPDATE_CHECK", "1");
    qputenv("ZELT_HID_BACKEND", "virtual");
}

void TestGuide::guidesFitTheirPageBudget_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("maxPages");
    // Most pages each guide may have.
    QTest::newRow("en") << "guide_en.pdf" << 12;
    QTest::newRow("zh") << "guide.pdf" << 10;
}

void TestGuide::guidesFitTheirPageBudget()
{
    QFETCH(QString, file);
    QFETCH(int, maxPages);
    GuideDialog dialog;
    // Asking for more pages than any guide has shows all of them.
    const int pages = dialog.renderPages(builtGuide(file), 100);
    QVERIFY2(pages >= 3, qPrintable(builtGuide(file)));
    QVERIFY(pages <= maxPages);
    // Every page carries print, not an empty sheet (a missing CJK font would leave boxes or nothing).
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        const QImage image = label->pixmap(Qt::ReturnByValue).toImage();
        int dark = 0;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2)
                dark += qGray(image.pixel(x, y)) < 128;
        }
        QVERIFY2(dark > 500, qPrintable(QStringLiteral("%1: page with %2 dark pixels").arg(file).arg(dark)));
    }
}

void TestGuide::guideFoundInDataFolderThenBesideProgram()
{
    QTemporaryDir data;
    QTemporaryDir app;
    QDir().mkpath(app.filePath(QStringLiteral("pdf")));
    QFile::copy(builtGuide(QStringLiteral("guide_en.pdf")), app.filePath(QStringLiteral("pdf/guide_en.pdf")));
    // Only the program's folder has a guide: English is found there, and Chinese, whose file is
    // absent, gives an empty path.
    QCOMPARE(GuideDialog::guidePath(data.path(), app.path(), QStringLiteral("en")),
        app.path() + QStringLiteral("/pdf/guide_en.pdf"));
    QVERIFY(GuideDialog::guidePath(data.path(), app.path(), QStringLiteral("zh")).isEmpty());
    QDir().mkpath(data.filePath(QStringLiteral("pdf")));
    QFile::copy(
        builtGuide(QStringLiteral("guide_en.pdf")), data.filePath(QStringLiteral("pdf/guide_en.pdf")));
    // Once the data folder holds the same guide, it wins over the program's folder.
    QCOMPARE(GuideDialog::guidePath(data.path(), app.path(), QStringLiteral("en")),
        data.path() + QStringLiteral("/pdf/guide_en.pdf"));

    GuideDialog dialog;
    dialog.setScale(1.0);
    // Rendering stops at the page count asked for, and each page shown is one label.
    QCOMPARE(dialog.renderPages(data.filePath(QStringLiteral("pdf/guide_en.pdf")), 2), 2);
    QCOMPARE(dialog.findChildren<QLabel *>().size(), dialog.pagesShown());

    // A file that is not a PDF opens an empty dialog.
    TestSupport::writeAll(data.filePath(QStringLiteral("pdf/broken.pdf")), "not a pdf");
    GuideDialog empty;
    QCOMPARE(empty.renderPages(data.filePath(QStringLiteral("pdf/broken.pdf")), 10), 0);
}

void TestGuide::windowOpensGuideFromBesideProgram()
{
    TempDataFolder data(false); // no guide in the data folder
    // The program's folder is the test's own, not the build folder other tests run from.
    QTemporaryDir program;
    // The main window looks for the guide in this temporary program folder.
    DataPaths::setProgramFolderOverride(program.path());
    const QString besideFolder = program.filePath(QStringLiteral("pdf"));
    const QString beside = besideFolder + QStringLiteral("/guide.pdf");
    QDir().mkpath(besideFolder);
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(beside);
    QVERIFY(QFile::copy(builtGuide(QStringLiteral("guide.pdf")), beside));
    QTemporaryDir config;
    DataPaths::setLanguageSettingFileOverride(config.filePath(QStringLiteral("language.ini")));
    // With Chinese chosen, the window looks for guide.pdf and titles its dialog in Chinese.
    QVERIFY(Language::writeLanguageSetting(QStringLiteral("zh")));
    {
        // The window lives in its own block, so it and its dialog are gone before the guide file
        // is removed.
        MainWindow window;
        window.findChild<QAction *>(QStringLiteral("actionGuidance"))->trigger();
        auto *dialog = window.findChild<GuideDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->pagesShown() > 0);
        QVERIFY(dialog->pagesShown() <= 10);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("用户指南"));
        QVERIFY(dialog->isModal() || dialog->windowModality() == Qt::ApplicationModal);
    }
    QFile::remove(beside);
    QDir().rmdir(besideFolder);
    // Without any guide nothing opens.
    MainWindow window;
    window.findChild<QAction *>(QStringLiteral("actionGuidance"))->trigger();
    QVERIFY(!window.findChild<GuideDialog *>());
    DataPaths::setLanguageSettingFileOverride(QString());
    DataPaths::setProgramFolderOverride(QString());
}

void TestGuide::dialogScales()
{
    GuideDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("GuideDialog"));
    QCOMPARE(dialog.size(), QSize(400, 300));
    dialog.setScale(0.5);
    // setScale changes the dialog's size from the 400 by 300 default.
    QCOMPARE(dialog.size(), QSize(430, 250));
    dialog.renderPages(builtGuide(QStringLiteral("guide_en.pdf")), 1);
    // One A4 page at 50 dots per inch is about 413 pixels wide.
    const QList<QLabel *> pages = dialog.findChildren<QLabel *>();
    QCOMPARE(pages.size(), 1);
    // A4 is 210 mm, about 8.27 inches, wide; 8.27 × 50 gives about 413 pixels, with 2 pixels
    // allowed for rounding.
    QVERIFY(qAbs(pages.first()->pixmap(Qt::ReturnByValue).width() - 413) <= 2);
}

void TestGuide::aboutShowsVersion()
{
    AboutDialog dialog;
    dialog.setVersion(QStringLiteral("1.0.2.5"));
    QCOMPARE(dialog.versionText(), QStringLiteral("1.0.2.5"));
    QCOMPARE(dialog.size(), QSize(549, 305));

    // Links only where the build names a home page; never an empty or placeholder link.
    auto shown = [&dialog](const char *name) { return !dialog.findChild<QWidget *>(QLatin1String(name))->isHidden(); };
    // Empty links hide both labels and the separator line between them.
    dialog.setLinks(QString(), QString());
    QVERIFY(!shown("labWeb") && !shown("labPhone") && !shown("line"));
    dialog.setLinks(QStringLiteral("<a href='https://h'>Home</a>"), QStringLiteral("<a href='https://h/Contact'>C</a>"));
    QVERIFY(shown("labWeb") && shown("labPhone") && shown("line"));
}

void TestGuide::updateDownloadStartsOnlyWholeFiles_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("started");
    // Whole sends all 5000 bytes it promises, truncated promises 9000 but closes after 5000, and
    // failed answers with status 503.
    const QByteArray body(5000, 'x');
    QTest::newRow("whole") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + body) << true;
    QTest::newRow("truncated") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 9000\r\n\r\n" + body)
                               << false;
    QTest::newRow("failed") << QByteArray("HTTP/1.1 503 Busy\r\nContent-Length: 4\r\n\r\nbusy") << false;
}

void TestGuide::updateDownloadStartsOnlyWholeFiles()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, started);
    OneAnswerServer server(answer);
    QTemporaryDir folder;
    UpdateDialog dialog;
    QStringList launched;
    prepareUpdate(dialog, folder.path(), server.url(QStringLiteral("/files/setup.run")), &launched);
    dialog.setFailureText(QStringLiteral("download failed"));
    QSignalSpy quit(&dialog, &UpdateDialog::closeApp);
    dialog.show();
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btnOk"));
    QTest::mouseClick(ok, Qt::LeftButton);
    // The button is disabled as soon as the download starts.
    QVERIFY(!ok->isEnabled());
    // Either outcome ends the wait: the button comes back after a failure, and closeApp is emitted
    // after a launch.
    QTRY_VERIFY_WITH_TIMEOUT(ok->isEnabled() || quit.count() > 0, 10000);

    const QString file = folder.filePath(QStringLiteral("setup.run"));
    QCOMPARE(quit.count(), started ? 1 : 0);
    QCOMPARE(launched, started ? QStringList {file} : QStringList {});
    QCOMPARE(QFile::exists(file), started);
    if (!started) {
        QCOMPARE(
            dialog.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("download failed"));
        QVERIFY(dialog.isVisible());
        // A failed download leaves no file behind in the target folder.
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    }
}

// A server that trickles keeps the bar near 0 %; Cancel must still end it and leave nothing.
void TestGuide::cancelEndsATrickleAtOnce()
{
    // The header promises 100000 bytes, far more than arrive before Cancel is pressed.
    StreamingServer server("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", "t", 100, -1);
    QTemporaryDir folder;
    UpdateDialog dialog;
    QStringList launched;
    prepareUpdate(dialog, folder.path(), server.url(QStringLiteral("/files/setup.run")), &launched);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    // Gives the download time to get under way before Cancel is pressed.
    QTest::qWait(300);
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("btnCancel"));
    QVERIFY(cancel->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The dialog closes as soon as Cancel is clicked, without waiting for the server.
    QVERIFY(!dialog.isVisible());
    // A further wait lets any late data arrive; still nothing is launched and no file, hidden ones
    // included, is left in the folder.
    QTest::qWait(200);
    QVERIFY(launched.isEmpty());
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

QTEST_MAIN(TestGuide)
#include "tst_guide.moc"
