/*
 * Exercises the update path against servers on the loopback interface: version comparison, parsing
 * of the update reply, the URL allow-list, the background check in VersionThread and the installer
 * download in UpdateDownload. LocalHttpServer replays a fixed raw HTTP response per path, so each
 * case controls the status, headers and truncation. StreamingServer drives the endless, slow and
 * silent cases. Each network test starts its server first, then the object under test. It then
 * waits on a QSignalSpy with a timeout before checking the signal arguments and the files left in
 * a temporary folder.
 */
#include "shell/shellsettings.h"
#include "shell/updatedownload.h"
#include "shell/versioncompare.h"
#include "shell/versionthread.h"
#include "streamingserver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A one-shot HTTP server on 127.0.0.1: answers each GET with the raw bytes registered for its
// path (404 otherwise) and closes the connection, which lets a test cut a body short.
class LocalHttpServer : public QObject
{
public:
    LocalHttpServer()
    {
        // One newConnection signal can stand for several queued sockets, so the loop drains all of
        // them before returning.
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        // No port is given, so a free one is chosen; url() and base() read it back through
        // serverPort() rather than storing it.
        m_server.listen(QHostAddress::LocalHost);
    }

    // Bytes are sent verbatim, headers included. An empty array makes the server close without
    // answering, which is how the "connection dropped" rows are built.
    void setRaw(const QString &path, const QByteArray &raw) { m_routes.insert(path, raw); }
    void setBody(const QString &path, const QByteArray &body, int status = 200)
    {
        // Content-Length is taken from the body, e.g. a 10-byte body gives "Content-Length: 10".
        // The reason phrase "X" is a placeholder that no test checks.
        setRaw(path,
            QByteArray("HTTP/1.1 ") + QByteArray::number(status) + " X\r\nContent-Length: "
                + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    // There is no trailing slash, so a caller that needs one appends it, as
    // checkUsesEnvironmentEndpoint does.
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    void serve(QTcpSocket *socket)
    {
        // The buffer is held by shared pointer so the lambda's copy keeps collecting across
        // several readyRead calls for the same socket.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // Nothing is answered until the blank line that ends the request headers arrives; a
            // request body is never read.
            if (!buffer->contains("\r\n\r\n"))
                return;
            // The request line "GET /path HTTP/1.1" split on spaces has the path at position 1. A
            // malformed line yields an empty path, which matches no route and gets the 404.
            const QString path = QString::fromLatin1(buffer->split(' ').value(1));
            const QByteArray notFound(
                "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->write(m_routes.value(path, notFound));
            // Closing after the write ends the transfer. A response whose Content-Length exceeds
            // the bytes sent therefore reaches the client as a cut-short body.
            socket->disconnectFromHost();
        });
        // Sockets are freed once the peer is gone, so a test's many connections do not pile up
        // until the server is destroyed.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer m_server;
    // Maps a request path, exact and including any query, to the full raw response bytes.
    QHash<QString, QByteArray> m_routes;
};

QByteArray updateJson(const QString &version, const QString &download, const QString &sha = QString())
{
    QByteArray json = "{\"version\":[{\"versionName\":\"" + version.toUtf8() + "\",\"download\":\""
        + download.toUtf8() + "\"";
    if (!sha.isEmpty())
        json += ",\"sha256\":\"" + sha.toUtf8() + "\"";
    return json + "}]}";
}

} // namespace

class TestVersionCheck : public QObject
{
    Q_OBJECT

private slots:
    void compare_data();
    void compare();
    void parseReply_data();
    void parseReply();
    void allowedUrls_data();
    void allowedUrls();
    void check_data();
    void check();
    void checkUsesEnvironmentEndpoint();
    void installerFileName_data();
    void installerFileName();
    void download_data();
    void download();
    void downloadRefusesPlainHttpElsewhere();
    void hostileServersAreCutOff_data();
    void hostileServersAreCutOff();
    void downloadCanBeCancelledWhileItRuns();
};

void TestVersionCheck::compare_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("running");
    QTest::addColumn<bool>("newer");
    QTest::newRow("padded equal") << "1.0.2"
                                  << "1.0.2.0" << false;
    QTest::newRow("numeric not textual") << "1.0.10.0"
                                         << "1.0.9.9" << true;
    QTest::newRow("older major") << "0.9.9.9"
                                 << "1.0.0.0" << false;
    QTest::newRow("identical") << "1.0.2.5"
                               << "1.0.2.5" << false;
    QTest::newRow("last part") << "1.0.2.6"
                               << "1.0.2.5" << true;
    QTest::newRow("first part decides") << "2.0.0.0"
                                        << "1.9.9.9" << true;
    QTest::newRow("empty offer") << ""
                                 << "1.0.0.0" << false;
    QTest::newRow("garbage counts as zero") << "x.y.z.w"
                                            << "0.0.0.1" << false;
    QTest::newRow("garbage part is zero") << "1.a.0.1"
                                          << "1.0.0.0" << true;
}

void TestVersionCheck::compare()
{
    QFETCH(QString, offered);
    QFETCH(QString, running);
    QFETCH(bool, newer);
    // The comparison is strict: equal versions report false, so an identical offer is not treated
    // as an update.
    QCOMPARE(VersionCompare::isNewer(offered, running), newer);
}

// Rows separate a reply that parses but holds no offer (empty fields, no error) from one that does
// not parse at all (error text set). A JSON array root is valid JSON and so reports no error.
void TestVersionCheck::parseReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("download");
    QTest::addColumn<bool>("parseError");
    QTest::newRow("offer") << updateJson(QStringLiteral("1.2.3.4"), QStringLiteral("https://h/a.exe"))
                           << "1.2.3.4"
                           << "https://h/a.exe" << false;
    QTest::newRow("empty array") << QByteArray("{\"version\":[]}") << ""
                                 << "" << false;
    QTest::newRow("no version member") << QByteArray("{\"other\":1}") << ""
                                       << "" << false;
    QTest::newRow("array root") << QByteArray("[1,2]") << ""
                                << "" << false;
    QTest::newRow("malformed") << QByteArray("{\"version\":[{\"versionName\":") << ""
                               << "" << true;
    QTest::newRow("html error page") << QByteArray("<html>502</html>") << ""
                                     << "" << true;
}

void TestVersionCheck::parseReply()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, version);
    QFETCH(QString, download);
    QFETCH(bool, parseError);
    QString error;
    const UpdateOffer offer = VersionThread::parseReply(body, &error);
    QCOMPARE(offer.versionName, version);
    QCOMPARE(offer.download, download);
    // Error text is expected exactly when the body could not be parsed, never for a well-formed
    // reply that lacks an offer.
    QCOMPARE(!error.isEmpty(), parseError);
}

void TestVersionCheck::allowedUrls_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://updates.example.invalid/zelt/update.html" << true;
    QTest::newRow("http remote") << "http://updates.example.invalid/zelt/update.html" << false;
    QTest::newRow("http loopback") << "http://127.0.0.1:8080/x" << true;
    QTest::newRow("http localhost") << "http://localhost/x" << true;
    QTest::newRow("http ipv6 loopback") << "http://[::1]/x" << true;
    QTest::newRow("http private net") << "http://192.168.1.2/x" << false;
    QTest::newRow("file") << "file:///tmp/setup.exe" << false;
    QTest::newRow("ftp") << "ftp://example.invalid/setup.exe" << false;
    QTest::newRow("garbage") << "not a url" << false;
}

void TestVersionCheck::allowedUrls()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(ShellSettings::isAllowedUrl(QUrl(url)), allowed);
}

// "signalled" says whether VersionThread emits request. Every 200 reply does, even one with an
// empty array or malformed JSON, while a 500 status or a dropped connection does not. The expected
// sha256 is lower case: "ABCDEF" in the reply must arrive as "abcdef".
void TestVersionCheck::check_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("signalled");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("sha256");
    const QByteArray ok = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: ";
    // Completes the shared header with the body's length, so each row's Content-Length always
    // matches what is sent.
    auto reply = [&ok](const QByteArray &body) -> QByteArray {
        return ok + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    };
    QTest::newRow("offer") << reply(
        updateJson(QStringLiteral("9.0.0.1"), QStringLiteral("https://h/s.exe"), QStringLiteral("ABCDEF")))
                           << true << "9.0.0.1"
                           << "abcdef";
    QTest::newRow("empty version array") << reply("{\"version\":[]}") << true << ""
                                         << "";
    QTest::newRow("malformed") << reply("{{{") << true << ""
                               << "";
    QTest::newRow("server error") << QByteArray("HTTP/1.1 500 Oops\r\nContent-Length: 2\r\n\r\n{}") << false
                                  << ""
                                  << "";
    QTest::newRow("connection dropped") << QByteArray() << false << ""
                                        << "";
}

void TestVersionCheck::check()
{
    QFETCH(QByteArray, raw);
    QFETCH(bool, signalled);
    QFETCH(QString, version);
    QFETCH(QString, sha256);
    LocalHttpServer server;
    server.setRaw(QStringLiteral("/zelt/update.html"), raw);

    VersionThread thread(server.url(QStringLiteral("/zelt/update.html")));
    QSignalSpy requests(&thread, &VersionThread::request);
    // Waits on QThread::finished rather than on request, so rows that emit nothing still end the
    // wait.
    QSignalSpy finished(&thread, &QThread::finished);
    thread.start();
    QVERIFY(finished.wait(10000));
    // Runs pending events so anything delivered through the event loop is recorded before the
    // spies are counted.
    QCoreApplication::processEvents();
    QCOMPARE(requests.count(), signalled ? 1 : 0);
    if (signalled) {
        // Argument 0 carries the version and argument 2 the checksum; argument 1 is not checked
        // here.
        QCOMPARE(requests.at(0).at(0).toString(), version);
        QCOMPARE(requests.at(0).at(2).toString(), sha256);
    }
}

void TestVersionCheck::checkUsesEnvironmentEndpoint()
{
    LocalHttpServer server;
    server.setBody(QStringLiteral("/zelt/update.html"),
        updateJson(QStringLiteral("1.0.0.7"), QStringLiteral("https://h/s.exe")));
    // A base URL with a trailing slash must resolve to "<base>/zelt/update.html", which the next
    // line checks before any request is made.
    qputenv("ZELT_UPDATE_URL", server.base().toUtf8() + '/');
    QCOMPARE(ShellSettings::updateUrl(), server.url(QStringLiteral("/zelt/update.html")));
    // Built without a URL, so it has to take its endpoint from the environment variable set above.
    VersionThread thread;
    QSignalSpy requests(&thread, &VersionThread::request);
    thread.start();
    QVERIFY(requests.wait(10000));
    QCOMPARE(requests.at(0).at(0).toString(), QStringLiteral("1.0.0.7"));
    // Joins the thread before it goes out of scope; destroying a QThread that is still running
    // aborts the program.
    thread.wait();

    // A plain-http server elsewhere is never asked.
    qputenv("ZELT_UPDATE_URL", "http://192.0.2.1");
    VersionThread refused;
    QSignalSpy none(&refused, &VersionThread::request);
    refused.start();
    // wait() returns true only if the thread ends within 2 s, so the refusal must be quick and not
    // sit in a network timeout.
    QVERIFY(refused.wait(2000));
    QCoreApplication::processEvents();
    QCOMPARE(none.count(), 0);
    // Cleared so later tests and later runs fall back to the default endpoint.
    qunsetenv("ZELT_UPDATE_URL");
}

// The name comes from the decoded last path segment. Text before an encoded slash (%2F) or
// backslash (%5C) is dropped, so "..%2F..%2Fevil.sh" becomes "evil.sh". A leading dot is stripped
// and the query is ignored. An empty name falls back to "update-installer".
void TestVersionCheck::installerFileName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "https://h/files/Setup-1.2.exe"
                           << "Setup-1.2.exe";
    QTest::newRow("query ignored") << "https://h/files/setup.exe?x=1"
                                   << "setup.exe";
    QTest::newRow("encoded slash") << "https://h/files/..%2F..%2Fevil.sh"
                                   << "evil.sh";
    QTest::newRow("encoded backslash") << "https://h/files/..%5C..%5Cevil.bat"
                                       << "evil.bat";
    QTest::newRow("hidden") << "https://h/.bashrc"
                            << "bashrc";
    QTest::newRow("no name") << "https://h/"
                             << "update-installer";
}

void TestVersionCheck::installerFileName()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    QCOMPARE(UpdateDownload::fileNameFor(QUrl(url)), name);
}

// The body is 70000 bytes of 'i'. The good checksum is passed in upper case to show the comparison
// ignores case, while 64 zeros never match. "truncated" announces 140000 bytes but sends 70000 and
// closes. A 0-byte body counts as a failure too.
void TestVersionCheck::download_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("sha256");
    QTest::addColumn<bool>("ok");
    const QByteArray body(70000, 'i');
    const QString goodSha
        = QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
    const QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: ";
    const QByteArray whole = head + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    QTest::newRow("whole, no checksum") << whole << QString() << true;
    QTest::newRow("whole, checksum matches") << whole << goodSha.toUpper() << true;
    QTest::newRow("checksum mismatch") << whole << QString(64, QLatin1Char('0')) << false;
    QTest::newRow("truncated") << QByteArray(head + "140000\r\n\r\n" + body) << QString() << false;
    QTest::newRow("not found") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found")
                               << QString() << false;
    QTest::newRow("empty body") << QByteArray(head + "0\r\n\r\n") << QString() << false;
    QTest::newRow("connection dropped") << QByteArray() << QString() << false;
}

void TestVersionCheck::download()
{
    QFETCH(QByteArray, raw);
    QFETCH(QString, sha256);
    QFETCH(bool, ok);
    LocalHttpServer server;
    server.setRaw(QStringLiteral("/files/setup.bin"), raw);
    // Seeded with "old" so a failed download can be shown to leave the earlier installer exactly
    // as it was.
    QTemporaryDir folder;
    // A previous installer of the same name must survive a failed download untouched.
    const QString target = folder.filePath(QStringLiteral("setup.bin"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    UpdateDownload download;
    QSignalSpy finished(&download, &UpdateDownload::finished);
    // start() only reports whether the download was accepted; the outcome arrives later as the
    // bool argument of finished.
    QVERIFY(download.start(server.url(QStringLiteral("/files/setup.bin")), folder.path(), sha256));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(0).toBool(), ok);
    // The target path is set even when the download fails: the folder plus the name derived from
    // the URL, here "setup.bin".
    QCOMPARE(download.fileName(), target);
    QFile result(target);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(result.readAll(), ok ? QByteArray(70000, 'i') : QByteArray("old"));
    // No temporary file is left behind either way.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList {QStringLiteral("setup.bin")});
    // Error text is empty exactly on success and set on every failing row.
    QCOMPARE(download.errorText().isEmpty(), ok);
}

void TestVersionCheck::downloadRefusesPlainHttpElsewhere()
{
    QTemporaryDir folder;
    UpdateDownload download;
    // Refused synchronously: start() returns false and not a single file is created in the folder.
    QVERIFY(!download.start(QUrl(QStringLiteral("http://192.0.2.1/setup.exe")), folder.path(), QString()));
    QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}


// Each row gives the streaming server a header, a chunk, the interval between chunks and a count,
// plus the error the download must report. The limits set below are 1 MiB, 1500 ms and 700 ms. 64
// KiB every 1 ms passes 1 MiB after about 16 chunks. A 10^12-byte announcement exceeds it
// outright. One byte per 50 ms cannot deliver 500000 bytes in 1500 ms. A head with no chunks falls
// silent past 700 ms.
void TestVersionCheck::hostileServersAreCutOff_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("reason");
    const QByteArray endless = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
    const QByteArray announced = "HTTP/1.1 200 OK\r\nContent-Length: 500000\r\n\r\n";
    QTest::newRow("endless stream") << endless << QByteArray(64 * 1024, 'e') << 1 << -1 << "file too large";
    QTest::newRow("larger than allowed, announced")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1000000000000\r\n\r\n") << QByteArray("x") << 1000 << 1
        << "file too large";
    QTest::newRow("trickle") << announced << QByteArray("t") << 50 << -1 << "took too long";
    QTest::newRow("stall") << announced << QByteArray() << 50 << 0 << "the server stopped sending";
}

// The update check and the download end on an endless, trickling or silent server within their
// limits, holding little in memory and leaving nothing on disk.
void TestVersionCheck::hostileServersAreCutOff()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, chunk);
    QFETCH(int, intervalMs);
    QFETCH(int, count);
    QFETCH(QString, reason);
    StreamingServer server(head, chunk, intervalMs, count);

    // The same server also serves the update check; it must end without an offer on every row,
    // within its own 1500 ms timeout.
    VersionThread check(QUrl(server.url(QStringLiteral("/zelt/update.html"))));
    check.setTimeout(1500);
    QSignalSpy offers(&check, &VersionThread::request);
    QSignalSpy checked(&check, &QThread::finished);
    check.start();
    QVERIFY(checked.wait(10000));
    QCoreApplication::processEvents();
    QCOMPARE(offers.count(), 0);

    QTemporaryDir folder;
    UpdateDownload download;
    download.setLimits(1024 * 1024, 1500, 700);
    QSignalSpy finished(&download, &UpdateDownload::finished);
    QVERIFY(download.start(QUrl(server.url(QStringLiteral("/setup.bin"))), folder.path(), QString()));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(download.errorText(), reason);
    // Hidden is included so a dot-named partial file would also make the folder non-empty.
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The server was read only a little past the limit: the reader holds back, not buffers.
    QVERIFY2(server.sent() < 64 * 1024 * 1024, qPrintable(QString::number(server.sent())));
}

// 5000 announced bytes at one byte per 100 ms would take about 500 s, so the download is surely
// still running after 300 ms. Cancelling must emit finished synchronously (counted with no wait)
// with "cancelled" and remove the partial file.
void TestVersionCheck::downloadCanBeCancelledWhileItRuns()
{
    StreamingServer server("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n", "c", 100, -1);
    QTemporaryDir folder;
    UpdateDownload download;
    QSignalSpy finished(&download, &UpdateDownload::finished);
    QVERIFY(download.start(QUrl(server.url(QStringLiteral("/setup.bin"))), folder.path(), QString()));
    QTest::qWait(300);
    QVERIFY(download.isRunning());
    download.cancel();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(download.errorText(), QStringLiteral("cancelled"));
    QVERIFY(!download.isRunning());
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A QCoreApplication is enough here: the tests need an event loop for sockets and signals but no
// GUI.
QTEST_GUILESS_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
