#include "app/mainwindow.h"
#include "app/updatedialog.h"
#include "shell/datapaths.h"
#include "shell/language.h"
#include "shell/shellsettings.h"
#include "shell/versioncompare.h"
#include "testsupport.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

// An update server on 127.0.0.1 that answers every request with one canned reply and counts
// the requests it saw.
class UpdateServer
{
public:
    explicit UpdateServer(const QByteArray &reply) : m_reply(reply)
    {
        // A connection may deliver its request in several reads. Bytes are collected until the
        // blank line that ends the HTTP headers, and only then is the request counted and
        // answered.
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    ++m_requests;
                    socket->write(m_reply);
                    // The server closes after replying, which matches the "Connection: close"
                    // header of `ok`. Each socket deletes itself once disconnected.
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // No port is given, so the system picks a free one; `base` reports it.
        m_server.listen(QHostAddress::LocalHost);
    }

    static QByteArray ok(const QByteArray &body)
    {
        // Content-Length is the body's byte count. For example "<html>hello</html>" is 18 bytes
        // and gives "Content-Length: 18".
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body;
    }

    QByteArray base() const { return "http://127.0.0.1:" + QByteArray::number(m_server.serverPort()); }
    int requests() const { return m_requests; }

private:
    QTcpServer m_server;
    QByteArray m_reply;
    QByteArray m_request;
    int m_requests = 0;
};

QByteArray offer(const QString &version)
{
    // An offer of a single version whose download address uses https.
    return UpdateServer::ok(
        "{\"version\":[{\"versionName\":\"" + version.toUtf8() + "\",\"download\":\"https://h/setup.exe\"}]}");
}

// A port nothing listens on: bound, then released.
quint16 closedPort()
{
    // The probe is destroyed on return, which frees the port again. Connections to it are then
    // refused rather than left hanging.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

QMessageBox *notice(const MainWindow &window, const QString &name)
{
    // Notices are found by object name, such as "updateAnswer" or "modelMissing". The result is
    // null when no such box exists.
    return window.findChild<QMessageBox *>(name);
}

} // namespace

// What the program answers a user with: Qt's own buttons in the user's language, the update
// check the user asked for, a start-up that contacts no server it was not built with, and a
// project whose keyboard model is missing.
class TestAnswers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void qtButtonsFollowTheLanguage();
    void checkTheUserAskedForAlwaysAnswers_data();
    void checkTheUserAskedForAlwaysAnswers();
    void startupCheckOnlyWithASource();
    void missingModelIsNamed();

private:
    std::unique_ptr<TempDataFolder> m_data;
    std::unique_ptr<QTemporaryDir> m_config;
};

void TestAnswers::initTestCase()
{
    // The virtual backend keeps every MainWindow in this test away from real devices.
    qputenv("ZELT_HID_BACKEND", "virtual");
    // The build under test names no update server or addresses.
    QVERIFY(!ShellSettings::hasUpdateSource());
    QCOMPARE(ShellSettings::homePage(), QString());
}

void TestAnswers::init()
{
    m_data = std::make_unique<TempDataFolder>();
    m_config = std::make_unique<QTemporaryDir>();
    DataPaths::setLanguageSettingFileOverride(m_config->filePath(QStringLiteral("language/language.ini")));
    // The start-up update check is off by default. Only `startupCheckOnlyWithASource` turns it
    // back on.
    qputenv("ZELT_NO_UPDATE_CHECK", "1");
    qunsetenv("ZELT_UPDATE_URL");
}

void TestAnswers::cleanup()
{
    qunsetenv("ZELT_UPDATE_URL");
    // The language is process-wide, so it is set back to English after every test whatever the
    // test switched it to.
    Language::setLanguage(QStringLiteral("en"));
    DataPaths::setLanguageSettingFileOverride(QString());
    m_data.reset();
    m_config.reset();
}

void TestAnswers::qtButtonsFollowTheLanguage()
{
    // "是" and "否" are Qt's Chinese texts for Yes and No. Finding them shows the Qt catalogue for
    // that language was loaded.
    QVERIFY(Language::setLanguage(QStringLiteral("zh")));
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
            QMessageBox::Yes | QMessageBox::No);
        QVERIFY2(box.button(QMessageBox::Yes)->text().contains(QStringLiteral("是")),
            qPrintable(box.button(QMessageBox::Yes)->text()));
        QVERIFY2(box.button(QMessageBox::No)->text().contains(QStringLiteral("否")),
            qPrintable(box.button(QMessageBox::No)->text()));
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    }
    // Switching back drops the catalogue.
    QVERIFY(Language::setLanguage(QStringLiteral("en")));
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"), QMessageBox::Yes | QMessageBox::No);
    // Back in English, the button shows Qt's untranslated text with its mnemonic.
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));

    // The window switches them with its own texts.
    QVERIFY(Language::writeLanguageSetting(QStringLiteral("en")));
    MainWindow window;
    // Picking Chinese from the window's menu must load Qt's catalogue too. A new button box then
    // shows "打开" for Open.
    window.findChild<QAction *>(QStringLiteral("actionChinese"))->trigger();
    QDialogButtonBox buttons(QDialogButtonBox::Open);
    QCOMPARE(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("打开"));
}

void TestAnswers::checkTheUserAskedForAlwaysAnswers_data()
{
    QTest::addColumn<QString>("language");
    // An empty reply makes the test point ZELT_UPDATE_URL at a closed port instead of the server.
    QTest::addColumn<QByteArray>("reply"); // empty: nothing listens
    QTest::addColumn<QString>("answerKey"); // empty: the update dialog opens instead
    QTest::newRow("up to date") << "en" << offer(VersionCompare::applicationVersion())
                                << QStringLiteral("upToDate");
    // An offer older than the running version is also answered as up to date, here with the
    // Chinese texts.
    QTest::newRow("older on offer") << "zh" << offer(QStringLiteral("0.0.0.1")) << QStringLiteral("upToDate");
    QTest::newRow("newer") << "en" << offer(QStringLiteral("999.0.0.0")) << QString();
    QTest::newRow("unreachable") << "en" << QByteArray() << QStringLiteral("updateUnreachable");
    QTest::newRow("unreachable in Chinese") << "zh" << QByteArray() << QStringLiteral("updateUnreachable");
    QTest::newRow("server error") << "en"
                                  << QByteArray("HTTP/1.1 500 Oops\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
                                  << QStringLiteral("updateUnreachable");
    // Same version as "newer", but the download address is plain http; the answer expected is
    // updateUnreadable.
    QTest::newRow("newer but offered in clear")
        << "en"
        << UpdateServer::ok("{\"version\":[{\"versionName\":\"999.0.0.0\",\"download\":\"http://h/setup.exe\"}]}")
        << QStringLiteral("updateUnreadable");
    QTest::newRow("not an update description") << "en" << UpdateServer::ok("<html>hello</html>")
                                               << QStringLiteral("updateUnreadable");
}

void TestAnswers::checkTheUserAskedForAlwaysAnswers()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, reply);
    QFETCH(QString, answerKey);
    UpdateServer server(reply);
    // For the "unreachable" rows the URL names a port that refuses connections. Every other row
    // gets the server's own address.
    qputenv("ZELT_UPDATE_URL",
        reply.isEmpty() ? "http://127.0.0.1:" + QByteArray::number(closedPort()) : server.base());
    QVERIFY(Language::writeLanguageSetting(language));
    MainWindow window;
    QVERIFY(window.findChild<QAction *>(QStringLiteral("actionUpdate"))->isVisible());

    window.findChild<QAction *>(QStringLiteral("actionUpdate"))->trigger();
    // A newer version opens the update dialog, and no answer box may appear alongside it.
    if (answerKey.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(window.updateDialog(), 10000);
        QVERIFY(!notice(window, QStringLiteral("updateAnswer")));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(notice(window, QStringLiteral("updateAnswer")), 10000);
    const QString text = notice(window, QStringLiteral("updateAnswer"))->text();
    // The expected text is looked up in the language's own text table by key, so the row's
    // language decides which text is compared.
    const QString expected = langText(Language::languageText(language), answerKey);
    if (answerKey == QLatin1String("upToDate"))
        QCOMPARE(text, expected.arg(VersionCompare::applicationVersion()));
    else
        QVERIFY2(text.startsWith(expected), qPrintable(text));
    // An answer box and the update dialog never appear together.
    QVERIFY(!window.updateDialog());
}

void TestAnswers::startupCheckOnlyWithASource()
{
    qunsetenv("ZELT_NO_UPDATE_CHECK");
    UpdateServer server(offer(QStringLiteral("0.0.0.1")));
    {
        // With a source the start-up check asks it, and says nothing about an older offer.
        qputenv("ZELT_UPDATE_URL", server.base());
        MainWindow window;
        // One request shows the start-up check asked the configured source. The extra 200 ms gives
        // a notice time to appear if one were going to.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests(), 1, 10000);
        QTest::qWait(200);
        QVERIFY(!notice(window, QStringLiteral("updateAnswer")));
    }
    // Without one nothing is asked, and there is nothing to ask for.
    qunsetenv("ZELT_UPDATE_URL");
    MainWindow window;
    // With no source, both the update and support actions are hidden, and so is any "update" entry
    // in the tray menu.
    QVERIFY(!window.findChild<QAction *>(QStringLiteral("actionUpdate"))->isVisible());
    QVERIFY(!window.findChild<QAction *>(QStringLiteral("actionSupport"))->isVisible());
    for (QAction *entry : window.trayContextMenu()->actions()) {
        if (entry->objectName() == QLatin1String("update"))
            QVERIFY(!entry->isVisible());
    }
    // Even a direct call must ask nothing. The count stays at 1, the request from the first
    // window.
    window.actionUpdate();
    QTest::qWait(2000); // past the start-up check's delay
    QCOMPARE(server.requests(), 1);
    QVERIFY(!notice(window, QStringLiteral("updateAnswer")));
    QVERIFY(!window.updateDialog());
    // No empty contact lines either.
    QVERIFY(window.findChild<QWidget *>(QStringLiteral("labService"))->isHidden());
    QVERIFY(window.findChild<QWidget *>(QStringLiteral("labSupport"))->isHidden());
}

void TestAnswers::missingModelIsNamed()
{
    const QString path = m_data->path() + QStringLiteral("/elsewhere.zelt");
    QByteArray bytes
        = TestSupport::readAll(TestSupport::seedFolder() + QStringLiteral("/project/Tamor_68.zelt"));
    QVERIFY(bytes.contains("device=\"VARNOK Tamor\""));
    // The device attribute is checked first so the replace cannot silently do nothing. The new
    // model name is one the program does not know.
    bytes.replace("device=\"VARNOK Tamor\"", "device=\"VARNOK Nowhere\"");
    QVERIFY(TestSupport::writeAll(path, bytes));
    QVERIFY(Language::writeLanguageSetting(QStringLiteral("en")));
    MainWindow window;
    window.on_pageWelcome_openProject(path);
    // The project must not open, and the "modelMissing" box must name both the unknown model and
    // the file path.
    QVERIFY(!window.isProjectOpen());
    QMessageBox *box = notice(window, QStringLiteral("modelMissing"));
    QVERIFY(box);
    QVERIFY2(box->text().contains(QStringLiteral("VARNOK Nowhere")), qPrintable(box->text()));
    QVERIFY(box->text().contains(path));
    // The welcome page stays; no empty edit page is shown.
    QCOMPARE(window.findChild<QStackedWidget *>(QStringLiteral("pageWidget"))->currentWidget()->objectName(),
        QStringLiteral("pageWelcome"));
}

QTEST_MAIN(TestAnswers)
#include "tst_answers.moc"
