// A save that cannot finish (the disk fills up, the program is killed part-way) leaves the user
// with the file as it was before: for the project file, the macro store and an ".hd" image.
#include "compiler/hdfile.h"
#include "macro/macrostore.h"
#include "model/xmlstore.h"
#include "testsupport.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <cstdio>

namespace {

// Chooses which writer save() calls and which reader versionIn() compares with.
enum class FileKind { Project, MacroStore, Image };

// Two versions of each file: 0 is small, 1 large enough that writing it takes a while.
Project projectVersion(const QString &path, int version)
{
    // Both versions share device, path and header fields and differ in name, the first lamp, key
    // values, colours and counts, so versionIn can tell them apart.
    Project project;
    project.setDevice(QStringLiteral("VARNOK Tamor"));
    project.setPath(path);
    project.setName(QStringLiteral("Version %1").arg(version));
    project.setCurrent(1);
    project.setP1(1);
    project.setLampSize(3);
    project.setLamps({LampItem(0, version), LampItem(1, 2), LampItem(2, 4)});
    QList<Profile> profiles;
    // Version 1 has 150 profiles with 4 layers of 60 keys each, against 2 profiles with 3 keys
    // each for version 0.
    const int profileCount = version == 0 ? 2 : 150;
    for (int p = 1; p <= profileCount; ++p) {
        Profile profile;
        profile.setIndex(p);
        profile.setName(QStringLiteral("Profile %1 of version %2").arg(p).arg(version));
        for (int layer = 1; layer <= 4; ++layer) {
            QMap<int, Keyboard> keys;
            for (int k = 21; k < 21 + (version == 0 ? 3 : 60); ++k) {
                Keyboard key;
                key.setIndex(k);
                key.setMode(1);
                // The value cycles through 26 numbers from 65, shifted by profile and version, so
                // the two versions' keys differ.
                key.setValue(QString::number(65 + (k + p + version) % 26));
                key.setRepeat(1);
                keys.insert(k, key);
            }
            profile.setLayer(layer, keys);
        }
        QList<LightSetting> lights;
        for (int i = 0; i < 10; ++i) {
            LightSetting light;
            light.setIndex(i);
            light.setState(1);
            light.setMode(i % 4);
            light.setRgb1(QColor(p % 256, version, i));
            light.setRgb2(QColor(0, 255, i));
            light.setRibbon(
                {RibItem(QColor(255, 0, 0), QPoint(0, 0)), RibItem(QColor(0, 0, 255), QPoint(215, 0))});
            lights.append(light);
        }
        profile.setLights(lights);
        profiles.append(profile);
    }
    project.setProfiles(profiles);
    return project;
}

QList<Macro> macroVersion(int version)
{
    QList<Macro> macros;
    // 300 macros of 60 events each against 2, so the large store takes long enough to write to be
    // interrupted.
    const int count = version == 0 ? 2 : 300;
    for (int m = 1; m <= count; ++m) {
        Macro macro;
        macro.setIndex(m);
        macro.setName(QStringLiteral("Macro %1 of version %2").arg(m).arg(version));
        QList<MacroEvent> events;
        for (int e = 0; e < 60; ++e) {
            events.append(MacroEvent(e + version, QStringLiteral("key"), QStringLiteral("A"), 65,
                e % 2 ? QStringLiteral("up") : QStringLiteral("down")));
        }
        macro.setEvents(events);
        macros.append(macro);
    }
    return macros;
}

DownloadImage imageVersion(int version)
{
    QByteArray bytes(DownloadImage::Size, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i + version * 77) % 251);
    return DownloadImage(bytes);
}

// Returns the writer's own success flag; fullDiskKeepsPreviousFile needs it to be false when the
// write could not finish.
bool save(FileKind kind, const QString &path, int version)
{
    switch (kind) {
    case FileKind::Project: return XmlStore::writeProject(projectVersion(path, version));
    case FileKind::MacroStore: return MacroStore::saveMacros(path, macroVersion(version));
    case FileKind::Image:
        return HdFile::write(path, QStringLiteral("Version %1").arg(version), imageVersion(version));
    }
    // Reached only for a value outside the enum, such as one cast in writerChild from a malformed
    // environment variable.
    return false;
}

// Which version the file holds in full, read as the program reads it; -1 when it holds neither.
int versionIn(FileKind kind, const QString &path)
{
    // Tries version 0, then 1, and returns the first that compares equal in full; a single
    // differing field rules a version out.
    for (int version = 0; version < 2; ++version) {
        switch (kind) {
        case FileKind::Project: {
            Project listed;
            // Device and path are set before reading because projectVersion sets them too, and the
            // comparison covers the whole Project.
            listed.setDevice(QStringLiteral("VARNOK Tamor"));
            listed.setPath(path);
            if (XmlStore::readProject(listed) == projectVersion(path, version))
                return version;
            break;
        }
        case FileKind::MacroStore:
            if (MacroStore::loadMacroFile(path) == macroVersion(version))
                return version;
            break;
        case FileKind::Image: {
            const HdFile::ReadResult read = HdFile::read(path);
            // An image counts only when the read succeeds and both the device name and every byte
            // match.
            if (read.ok && read.device == QStringLiteral("Version %1").arg(version)
                && read.image.bytes() == imageVersion(version).bytes())
                return version;
            break;
        }
        }
    }
    return -1;
}

// Its value, "<kind number> <path>", turns the writerChild slot into the child writer.
const char *const writerVariable = "ZELT_CRASHSAFETY_WRITER";

} // namespace

// Registers FileKind so it can be a QTest data column.
Q_DECLARE_METATYPE(FileKind)

class TestCrashSafety : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskKeepsPreviousFile_data();
    void fullDiskKeepsPreviousFile();
    void killedWriterKeepsPreviousFile_data();
    void killedWriterKeepsPreviousFile();
    // Not a test of its own: the child process that killedWriterKeepsPreviousFile kills.
    void writerChild();
};

// Both tests use these rows; killedWriterKeepsPreviousFile_data calls this function.
void TestCrashSafety::fullDiskKeepsPreviousFile_data()
{
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("project file") << FileKind::Project << QStringLiteral("Tamor_68.zelt");
    QTest::newRow("macro store") << FileKind::MacroStore << QStringLiteral("macro.xml");
    QTest::newRow("image file") << FileKind::Image << QStringLiteral("Tamor_68.hd");
}

void TestCrashSafety::fullDiskKeepsPreviousFile()
{
    ZELT_SKIP_WITHOUT_FULL_DISK();
    QFETCH(FileKind, kind);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Version 0 is the baseline; before holds its exact bytes for comparison after each failed
    // save.
    QVERIFY(save(kind, path, 0));
    const QByteArray before = TestSupport::readAll(path);
    QCOMPARE(versionIn(kind, path), 0);

    // No room at all, room for half the file, room for all but its last byte (the new version
    // is never the shorter one).
    for (const qint64 room : {qint64(0), qint64(before.size() / 2), qint64(before.size() - 1)}) {
        {
            // The limit lives only in the inner block, so it ends before the file is read back and
            // before the final unlimited save.
            FileSizeLimit limit(room);
            QVERIFY2(!save(kind, path, 1), "a save that could not be finished reported success");
        }
        QCOMPARE(TestSupport::readAll(path), before);
        QCOMPARE(versionIn(kind, path), 0);
        // Nothing half-written is left beside it either.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {name});
    }
    // Without a limit version 1 saves, which shows the failures above came from the limit.
    QVERIFY(save(kind, path, 1));
    QCOMPARE(versionIn(kind, path), 1);
}

void TestCrashSafety::killedWriterKeepsPreviousFile_data()
{
    fullDiskKeepsPreviousFile_data();
}

void TestCrashSafety::killedWriterKeepsPreviousFile()
{
    QFETCH(FileKind, kind);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Seeded by kind, so each row gets the same kill delays on every run.
    QRandomGenerator random(int(kind) + 1);
    int killedMidWrite = 0;
    for (int round = 0; round < 8; ++round) {
        // Each round starts again from a complete version 0.
        QVERIFY(save(kind, path, 0));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The kind comes first and writerChild splits at the first space, so a path containing
        // spaces still arrives whole.
        environment.insert(QLatin1String(writerVariable), QStringLiteral("%1 %2").arg(int(kind)).arg(path));
        child.setProcessEnvironment(environment);
        // The child's errors show up in this run, while its standard output stays captured for the
        // begin and end lines.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child is this same test executable, asked to run only the writerChild slot.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("writerChild")});
        QVERIFY(child.waitForStarted());
        // Wait until the child has saved once and is in its loop, then kill it at a moment of
        // its own choosing.
        QByteArray output;
        // Each wait is bounded at 30 s; if "end" never comes, the QVERIFY2 below prints whatever
        // the child wrote.
        while (!output.contains("end") && child.waitForReadyRead(30000))
            output += child.readAllStandardOutput();
        QVERIFY2(output.contains("end"), output.constData());
        // bounded excludes the upper bound, so the delay is 1 to 39 ms.
        QThread::msleep(random.bounded(1, 40));
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        // Output buffered before the kill is read too, so the last marker is known.
        output += child.readAllStandardOutput();

        const QList<QByteArray> lines = output.split('\n');
        QByteArray last;
        for (const QByteArray &line : lines) {
            if (line.startsWith("begin") || line.startsWith("end"))
                last = line;
        }
        // A last "begin" means the kill landed inside a save; a last "end" means it landed between
        // two saves.
        if (last.startsWith("begin"))
            ++killedMidWrite;
        // Either way the file must hold one complete version, 0 or 1.
        const int found = versionIn(kind, path);
        QVERIFY2(found == 0 || found == 1,
            qPrintable(QStringLiteral("round %1: the file holds neither version").arg(round)));
    }
    // The kills did land inside saves, so the check above meant something.
    QVERIFY(killedMidWrite > 0);
}

void TestCrashSafety::writerChild()
{
    // Empty when the test runner reaches writerChild as an ordinary test, which is then skipped.
    const QString task = qEnvironmentVariable(writerVariable);
    if (task.isEmpty())
        QSKIP("only run as the child of killedWriterKeepsPreviousFile");
    const int space = task.indexOf(QLatin1Char(' '));
    const FileKind kind = static_cast<FileKind>(task.left(space).toInt());
    const QString path = task.mid(space + 1);
    // Alternates versions 1, 0, 1, ... with no exit; only the parent's kill ends the loop. Each
    // line is flushed at once, because output to a pipe is buffered and the parent reads the
    // markers live.
    for (int version = 1;; version = 1 - version) {
        std::printf("begin %d\n", version);
        std::fflush(stdout);
        if (!save(kind, path, version))
            QFAIL("the child could not save");
        std::printf("end %d\n", version);
        std::fflush(stdout);
    }
}

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
