/*
 * Runs the zeltc command-line tool against an emulated keyboard, with each zeltc call and each
 * `zeltc emulate` in its own process. `environment` points both sides at the same local socket
 * through ZELT_HID_BACKEND. `zeltc` runs one command to completion and collects its exit code and
 * output. `Emulator` keeps an emulator alive for one test and lets the test read its memory file
 * once the emulator has stopped. `init` gives every test a fresh temporary folder, a random image
 * and that image written as an .hd file for "VARNOK Tamor".
 */
#include "compiler/downloadimage.h"
#include "compiler/hdfile.h"
#include "testsupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// zeltc devices, download and emulate, each in its own process, talking over a local socket.

namespace {

// What one zeltc run left behind. The defaults stay in place when the run times out, so a hang
// shows up as exit code -1 with empty output.
struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

QProcessEnvironment environment(const QString &socketPath)
{
    // Starts from the system environment so the child still finds its libraries and paths. Only
    // the two zeltc variables are overridden.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The backend string is "socket:" followed by the path. For example "/tmp/x/kb.sock" becomes
    // "socket:/tmp/x/kb.sock", the same path the emulator is given with --socket.
    env.insert(QStringLiteral("ZELT_HID_BACKEND"), QStringLiteral("socket:") + socketPath);
    env.insert(QStringLiteral("ZELT_PAUSE_SCALE"), QStringLiteral("0"));
    return env;
}

Result zeltc(const QStringList &args, const QString &socketPath)
{
    QProcess process;
    process.setProcessEnvironment(environment(socketPath));
    process.start(QStringLiteral(ZELTC_TESTING_PATH), args);
    Result result;
    // A 60 s bound keeps a stuck zeltc from hanging the whole test run. After kill, the second
    // wait reaps the process before `process` is destroyed.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash counts as -1 rather than the meaningless exit code Qt reports for a crashed process.
    // The tests compare against 0, 1 or 2, so a crash can never pass.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// A `zeltc emulate` for the length of one test.
class Emulator
{
public:
    // Blocks until the emulator prints its first line or stops running, whichever comes first.
    // That first line becomes the banner, which lets a test tell a ready emulator from one that
    // refused its options.
    Emulator(const QString &socketPath, const QString &memoryPath, const QStringList &extra)
    {
        m_process.setProcessEnvironment(environment(socketPath));
        m_process.start(QStringLiteral(ZELTC_PATH),
            QStringList {QStringLiteral("emulate"), QStringLiteral("--socket"), socketPath,
                QStringLiteral("--memory"), memoryPath}
                + extra);
        m_process.waitForStarted();
        // Each wait is bounded to 5 s, and the loop ends as soon as a whole line is buffered or
        // the process has exited.
        while (m_process.state() == QProcess::Running && !m_process.canReadLine())
            m_process.waitForReadyRead(5000);
        m_banner = QString::fromUtf8(m_process.readLine());
    }
    // Makes sure no emulator outlives its test, even when a QVERIFY returns early. It terminates
    // the emulator, escalates to kill after 5 s, then reaps it. After `stop()` the process is no
    // longer running, so only the final wait happens.
    ~Emulator()
    {
        if (m_process.state() == QProcess::Running) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
        }
        m_process.waitForFinished();
    }
    // The emulator reports readiness with a banner that begins with "emulating". Anything else,
    // including an empty line from an emulator that exited, means it did not start.
    bool started() const { return m_banner.startsWith(QLatin1String("emulating")); }
    QString banner() const { return m_banner; }
    // Stops the emulator and returns its exit code; its memory file is then final.
    int stop()
    {
        // The tests compare the result with 0, so the emulator must exit normally on terminate.
        // Only after that exit do the tests read the memory file.
        m_process.terminate();
        m_process.waitForFinished(5000);
        return m_process.exitCode();
    }

private:
    // Lives in the emulator for the whole test; the destructor relies on it to find out whether
    // the emulator is still running.
    QProcess m_process;
    // The first line the emulator printed; empty if it printed nothing before exiting.
    QString m_banner;
};

QByteArray randomImage()
{
    // A full-size image of DownloadImage::Size bytes. Tests compare the emulator's memory file
    // with it byte for byte.
    return TestSupport::randomBytes(DownloadImage::Size, 11);
}

} // namespace

class TestZeltcDevice : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void devicesListsTheEmulatedKeyboard();
    void devicesWithoutKeyboard();
    void downloadWritesImageIntoKeyboard();
    void downloadCompilesAProject();
    void downloadRidesOutPassingFaults_data();
    void downloadRidesOutPassingFaults();
    void downloadFailsUnderFaults_data();
    void downloadFailsUnderFaults();
    void downloadForAnotherModelFindsNoKeyboard();
    void usageErrors_data();
    void usageErrors();

private:
    // Recreated by `init` before each test, so every test gets its own socket, memory file and
    // image file. The old folder is removed when the pointer is reassigned.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_socket;
    QString m_memory;
    QString m_imageFile;
    QByteArray m_image;
};

void TestZeltcDevice::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The same socket path goes to the emulator and to every zeltc call of a test. That match is
    // how the two processes find each other.
    m_socket = m_dir->filePath(QStringLiteral("kb.sock"));
    m_memory = m_dir->filePath(QStringLiteral("memory.bin"));
    m_imageFile = m_dir->filePath(QStringLiteral("tamor.hd"));
    m_image = randomImage();
    // The device name inside the .hd file decides which keyboard zeltc looks for.
    // `downloadForAnotherModelFindsNoKeyboard` relies on this by writing the same bytes under
    // another name.
    QVERIFY(HdFile::write(m_imageFile, QStringLiteral("VARNOK Tamor"), DownloadImage(m_image)));
}

void TestZeltcDevice::devicesListsTheEmulatedKeyboard()
{
    Emulator emulator(m_socket, m_memory, {QStringLiteral("--model"), QStringLiteral("PLX68C")});
    QVERIFY2(emulator.started(), qPrintable(emulator.banner()));
    const Result result = zeltc({QStringLiteral("devices")}, m_socket);
    QCOMPARE(result.exitCode, 0);
    // `devices` prints one line per keyboard that answered, with the device name and nothing else.
    QCOMPARE(result.out, QStringLiteral("VARNOK Tamor\n"));
}

void TestZeltcDevice::devicesWithoutKeyboard()
{
    // No emulator is started here, so nothing listens on the socket. zeltc must exit with 1 and
    // report only on stderr.
    const Result result = zeltc({QStringLiteral("devices")}, m_socket);
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.contains(QLatin1String("No keyboard found")), qPrintable(result.err));
}

void TestZeltcDevice::downloadWritesImageIntoKeyboard()
{
    Emulator emulator(m_socket, m_memory, {QStringLiteral("--verify-seed"), QStringLiteral("5")});
    QVERIFY(emulator.started());
    const Result result = zeltc({QStringLiteral("download"), m_imageFile}, m_socket);
    QCOMPARE(result.exitCode, 0);
    // Empty pieces are skipped so a trailing newline does not leave an empty last line. Progress
    // lines use a right-aligned percentage, as in "  0%" and "100%".
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), QStringLiteral("  0%  Erasing..."));
    QCOMPARE(lines.last(), QStringLiteral("100%  Download complete!"));
    QVERIFY(result.out.contains(QLatin1String("Written. Verifying")));
    // The emulator is stopped before its memory is read, because its memory file is final only
    // after it exits.
    QCOMPARE(emulator.stop(), 0);
    QCOMPARE(TestSupport::readAll(m_memory), m_image);
}

void TestZeltcDevice::downloadRidesOutPassingFaults_data()
{
    // Each row is a list of extra options for `zeltc emulate`. In every row the download must
    // still end with exit code 0 and the full image in memory.
    QTest::addColumn<QStringList>("options");
    // A reply that comes after the 2,000 ms bound must not be taken for the next chunk's.
    QTest::newRow("late reply") << QStringList {QStringLiteral("--fault"), QStringLiteral("write-late@5"),
        QStringLiteral("--late-ms"), QStringLiteral("2100")};
    // The device reports busy for a while. zeltc has to wait it out rather than count it as a
    // failure.
    QTest::newRow("busy for 100 ms") << QStringList {QStringLiteral("--fault"), QStringLiteral("write-busy@100")};
}

void TestZeltcDevice::downloadRidesOutPassingFaults()
{
    QFETCH(QStringList, options);
    Emulator emulator(m_socket, m_memory, options);
    QVERIFY2(emulator.started(), qPrintable(emulator.banner()));
    const Result result = zeltc({QStringLiteral("download"), m_imageFile}, m_socket);
    // On failure, zeltc's stderr is shown as the message so the cause is visible.
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(result.out.endsWith(QLatin1String("100%  Download complete!\n")));
    QCOMPARE(emulator.stop(), 0);
    QCOMPARE(TestSupport::readAll(m_memory), m_image);
}

void TestZeltcDevice::downloadCompilesAProject()
{
    TempDataFolder data;
    const QString project = data.path() + QStringLiteral("/project/Tamor_68.zelt");
    // Built into the per-test folder, not the data folder, so it cannot collide with project
    // files.
    const QString built = m_dir->filePath(QStringLiteral("built.hd"));
    // `build` makes no use of the socket; the path is passed only because `zeltc` always sets the
    // same environment.
    const Result build = zeltc({QStringLiteral("build"), project, QStringLiteral("--data"), data.path(),
                                   QStringLiteral("-o"), built},
        m_socket);
    QCOMPARE(build.exitCode, 0);

    Emulator emulator(m_socket, m_memory, {});
    QVERIFY(emulator.started());
    // Here `download` is given the project file itself, not an .hd file, so it has to compile the
    // project before it writes anything.
    const Result result
        = zeltc({QStringLiteral("download"), project, QStringLiteral("--data"), data.path()}, m_socket);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(emulator.stop(), 0);
    // What went into the keyboard is what Build writes into the image file.
    const HdFile::ReadResult file = HdFile::read(built);
    QVERIFY(file.ok);
    QCOMPARE(TestSupport::readAll(m_memory), file.image.bytes());
}

void TestZeltcDevice::downloadFailsUnderFaults_data()
{
    // One row per way the emulator can misbehave. `faults` are the values for `--fault`, and
    // `message` is text that zeltc's stderr must contain.
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("message");
    QTest::newRow("erase refused") << QStringList {QStringLiteral("erase-refused")}
                                   << QStringLiteral("Erase failed!");
    QTest::newRow("erase unanswered")
        << QStringList {QStringLiteral("erase-no-reply")} << QStringLiteral("Erase failed!");
    QTest::newRow("two chunk refusals")
        << QStringList {QStringLiteral("write-refused@3"), QStringLiteral("write-refused@700")}
        << QStringLiteral("Write failed!");
    QTest::newRow("no all-taken after the last chunk")
        << QStringList {QStringLiteral("no-all-taken")} << QStringLiteral("Write failed!");
    QTest::newRow("corrupted middle chunk")
        << QStringList {QStringLiteral("corrupt@40.3")} << QStringLiteral("Verification failed!");
    QTest::newRow("corrupted last chunk")
        << QStringList {QStringLiteral("corrupt@99.15")} << QStringLiteral("Verification failed!");
    QTest::newRow("verify names a page outside the image")
        << QStringList {QStringLiteral("verify-page-out-of-range@10")} << QStringLiteral("Verification failed!");
    QTest::newRow("verify wrong leading bytes")
        << QStringList {QStringLiteral("verify-wrong-header@0")} << QStringLiteral("Verification failed!");
    QTest::newRow("unplugged while writing")
        << QStringList {QStringLiteral("unplug@500")} << QStringLiteral("Write failed!");
    QTest::newRow("verifies only the last chunk")
        << QStringList {QStringLiteral("verify-last-only")} << QStringLiteral("Verification failed! The keyboard did not read back all");
    QTest::newRow("silent interface")
        << QStringList {QStringLiteral("silent")} << QStringLiteral("No keyboard found");
    QTest::newRow("identify refused")
        << QStringList {QStringLiteral("identify-wrong-header@*")} << QStringLiteral("No keyboard found");
}

void TestZeltcDevice::downloadFailsUnderFaults()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, message);
    QStringList extra;
    // Each fault becomes its own option pair. For example {"write-refused@3", "write-refused@700"}
    // turns into --fault write-refused@3 --fault write-refused@700.
    for (const QString &fault : faults)
        extra << QStringLiteral("--fault") << fault;
    Emulator emulator(m_socket, m_memory, extra);
    QVERIFY2(emulator.started(), qPrintable(emulator.banner()));
    const Result result = zeltc({QStringLiteral("download"), m_imageFile}, m_socket);
    // Every fault row expects exit code 1, the code for a run that was used correctly but failed.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    // A failed download must not also claim success on stdout, even when the fault comes after the
    // last chunk.
    QVERIFY(!result.out.contains(QLatin1String("Download complete!")));
}

void TestZeltcDevice::downloadForAnotherModelFindsNoKeyboard()
{
    // Same image bytes, but written under the device name "VARNOK Sorel", which the emulator does
    // not answer to.
    const QString other = m_dir->filePath(QStringLiteral("sorel.hd"));
    QVERIFY(HdFile::write(other, QStringLiteral("VARNOK Sorel"), DownloadImage(m_image)));
    Emulator emulator(m_socket, m_memory, {});
    QVERIFY(emulator.started());
    // The snapshot is taken after the emulator has started, so whatever the emulator itself writes
    // at start-up is already part of the baseline.
    const QByteArray before = TestSupport::readAll(m_memory);
    const Result result = zeltc({QStringLiteral("download"), other}, m_socket);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QLatin1String("No keyboard found: no \"VARNOK Sorel\" answered")), qPrintable(result.err));
    QCOMPARE(emulator.stop(), 0);
    // Finding no matching keyboard must leave the emulator's memory exactly as it was. This is
    // compared after `stop()` so the file is final.
    QCOMPARE(TestSupport::readAll(m_memory), before);
}

void TestZeltcDevice::usageErrors_data()
{
    // Exit code 2 marks a command line zeltc rejects. Exit code 1 marks a valid command that
    // failed, such as a file that does not exist.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("download without file") << QStringList {QStringLiteral("download")} << 2;
    QTest::newRow("download two files")
        << QStringList {QStringLiteral("download"), QStringLiteral("a.hd"), QStringLiteral("b.hd")} << 2;
    QTest::newRow("download missing file")
        << QStringList {QStringLiteral("download"), QStringLiteral("/nonexistent/a.hd")} << 1;
    QTest::newRow("devices with argument")
        << QStringList {QStringLiteral("devices"), QStringLiteral("x")} << 2;
    QTest::newRow("emulate without socket") << QStringList {QStringLiteral("emulate")} << 2;
    // The socket path does not have to exist, because these options are rejected before any socket
    // is opened.
    QTest::newRow("emulate bad fault") << QStringList {QStringLiteral("emulate"), QStringLiteral("--socket"),
        QStringLiteral("/tmp/x"), QStringLiteral("--fault"), QStringLiteral("melt")}
                                       << 2;
    QTest::newRow("emulate bad latency") << QStringList {QStringLiteral("emulate"),
        QStringLiteral("--socket"), QStringLiteral("/tmp/x"), QStringLiteral("--latency-ms"),
        QStringLiteral("-1")} << 2;
}

void TestZeltcDevice::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    // No emulator is started. Every row has to fail, from its arguments or from its file, without
    // reaching a device.
    const Result result = zeltc(args, m_socket);
    QCOMPARE(result.exitCode, exitCode);
    // Every usage error has to explain itself on stderr, whatever the exit code.
    QVERIFY(!result.err.isEmpty());
}

QTEST_GUILESS_MAIN(TestZeltcDevice)
#include "tst_zeltc_device.moc"
