// Saves run on one writer thread: the disk only ever moves forward to the latest value of a file,
// a failed save still comes back, closing a project waits for its saves, and a process killed
// at any moment leaves a file that is one of the states it saved, whole.
#include "edit/projecteditor.h"
#include "model/modelrules.h"
#include "model/xmlstore.h"
#include "shell/atomicfile.h"
#include "shell/savequeue.h"
#include "testsupport.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

namespace {

const char *const childVariable = "ZELT_SAVEQUEUE_CHILD";

Project projectVersion(const QString &path, int version)
{
    Matching matching;
    Project project = ModelRules::newProject(matching, QStringLiteral("p"), path);
    project.setDevice(QStringLiteral("VARNOK Tamor"));
    project.setName(QStringLiteral("Edit %1").arg(version));
    return project;
}

QByteArray bytesOf(const QString &folder, int version)
{
    const QString path = folder + QStringLiteral("/reference.zelt");
    if (!XmlStore::writeProject(projectVersion(path, version)))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes on disk, read without waiting for the writer.
QByteArray rawBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Which saved version the file holds, whole and readable; -1 when it is none of them.
int versionIn(const QString &path, const QString &scratch)
{
    Project listed;
    listed.setDevice(QStringLiteral("VARNOK Tamor"));
    listed.setPath(path);
    ReadError error;
    const std::optional<Project> read = XmlStore::loadProject(listed, &error);
    if (!read)
        return -1;
    bool ok = false;
    const int version = read->name().mid(QStringLiteral("Edit ").size()).toInt(&ok);
    return ok && rawBytes(path) == bytesOf(scratch, version) ? version : -1;
}

} // namespace

class TestSaveQueue : public QObject
{
    Q_OBJECT

private slots:
    void savesOfOneFileKeepOrderAndCoalesce();
    void failedSaveComesBackThroughTheEventLoop();
    void closingAProjectWaitsForItsSaves();
    void killedProcessLeavesASavedState_data();
    void killedProcessLeavesASavedState();
    // Not a test of its own: the child process that killedProcessLeavesASavedState runs.
    void editingChild();
};

void TestSaveQueue::savesOfOneFileKeepOrderAndCoalesce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file"));
    QObject context;
    QSemaphore started;
    QSemaphore gate;
    std::mutex mutex;
    QList<int> written;
    QList<bool> told;
    auto submit = [&](int value) {
        SaveQueue::instance().submit(
            path,
            [&, value] {
                if (value == 0) {
                    started.release();
                    gate.acquire();
                }
                const bool ok = AtomicFile::write(path, QByteArray::number(value));
                std::lock_guard<std::mutex> lock(mutex);
                written.append(value);
                return ok;
            },
            &context, [&](bool ok) { told.append(ok); });
    };
    // The first save is being written while twenty more come: only the latest of them follows.
    submit(0);
    started.acquire();
    for (int value = 1; value <= 20; ++value)
        submit(value);
    gate.release();
    SaveQueue::instance().flush();
    QCOMPARE(written, (QList<int> {0, 20}));
    QCOMPARE(told, (QList<bool> {true, true}));
    QCOMPARE(rawBytes(path), QByteArray("20"));
}

void TestSaveQueue::failedSaveComesBackThroughTheEventLoop()
{
    QObject context;
    QList<bool> told;
    SaveQueue::instance().submit(
        QStringLiteral("/nonexistent/file"), [] { return false; }, &context,
        [&](bool ok) { told.append(ok); });
    QTRY_COMPARE(told, QList<bool> {false});

    // A context that is gone by then is not called.
    auto gone = std::make_unique<QObject>();
    bool called = false;
    SaveQueue::instance().submit(
        QStringLiteral("/nonexistent/file"), [] { return false; }, gone.get(), [&](bool) { called = true; });
    gone.reset();
    SaveQueue::instance().flush();
    QVERIFY(!called);
}

void TestSaveQueue::closingAProjectWaitsForItsSaves()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.zelt"));
    QVERIFY(XmlStore::writeProject(projectVersion(path, 0)));
    ProjectEditor editor;
    editor.open(projectVersion(path, 0));

    // The writer is held up by another file, so the edit is still queued when close() comes.
    QSemaphore started;
    QSemaphore gate;
    QObject context;
    SaveQueue::instance().submit(
        dir.filePath(QStringLiteral("other")),
        [&] {
            started.release();
            gate.acquire();
            return true;
        },
        &context, [](bool) {});
    started.acquire();
    QVERIFY(editor.change(projectVersion(path, 1), QStringLiteral("name")));
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate.release();
    });
    editor.close();
    opener.join();
    QCOMPARE(rawBytes(path), bytesOf(dir.path(), 1));
}

void TestSaveQueue::killedProcessLeavesASavedState_data()
{
    QTest::addColumn<bool>("kill");
    QTest::newRow("killed at random moments") << true;
    QTest::newRow("ends on its own") << false;
}

void TestSaveQueue::killedProcessLeavesASavedState()
{
    QFETCH(bool, kill);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.zelt"));
    QTemporaryDir scratch;
    QRandomGenerator random(7);
    const int rounds = kill ? 12 : 2;
    for (int round = 0; round < rounds; ++round) {
        QVERIFY(XmlStore::writeProject(projectVersion(path, 0)));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(childVariable),
            QStringLiteral("%1 %2").arg(kill ? QStringLiteral("kill") : QStringLiteral("end"), path));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("editingChild")});
        QVERIFY(child.waitForStarted());
        QByteArray output;
        if (kill) {
            while (!output.contains("edited 3\n") && child.waitForReadyRead(30000))
                output += child.readAllStandardOutput();
            QVERIFY2(output.contains("edited 3\n"), output.constData());
            QThread::msleep(random.bounded(0, 30));
            child.kill();
        }
        QVERIFY(child.waitForFinished(60000));
        output += child.readAllStandardOutput();
        int lastEdit = 0;
        for (const QByteArray &line : output.split('\n')) {
            if (line.startsWith("edited "))
                lastEdit = line.mid(7).toInt();
        }
        const int found = versionIn(path, scratch.path());
        QVERIFY2(found >= 0,
            qPrintable(QStringLiteral("round %1: the file is none of the saved states").arg(round)));
        // Never newer than what was handed over (one edit may be on its way before it is told).
        QVERIFY(found <= lastEdit + 1);
        if (!kill) {
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(found, lastEdit);
        }
    }
}

void TestSaveQueue::editingChild()
{
    const QString task = qEnvironmentVariable(childVariable);
    if (task.isEmpty())
        QSKIP("only run as the child of killedProcessLeavesASavedState");
    const int space = task.indexOf(QLatin1Char(' '));
    const bool untilKilled = task.left(space) == QStringLiteral("kill");
    const QString path = task.mid(space + 1);
    ProjectEditor editor;
    editor.open(projectVersion(path, 0));
    QRandomGenerator random(11);
    for (int version = 1; untilKilled || version <= 300; ++version) {
        if (!editor.change(projectVersion(path, version), QStringLiteral("name")))
            QFAIL("the child could not edit");
        std::printf("edited %d\n", version);
        std::fflush(stdout);
        if (random.bounded(4) == 0)
            QThread::usleep(random.bounded(3000));
    }
    // Returning ends the process: what is still queued is written on the way out.
}

QTEST_GUILESS_MAIN(TestSaveQueue)
#include "tst_savequeue.moc"
