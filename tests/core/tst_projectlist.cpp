/*
 * Checks the helpers behind the list of known projects. They turn dialog paths into shown and
 * internal form, build a new project's path, and load the stored list while dropping entries whose
 * file is gone, falling back to default projects. They also read a project summary from a file's
 * root element, keep the list ordered, and copy a file for Save As. The Windows form is chosen by
 * a bool argument, so both forms run on any platform. Files are made in temporary folders with
 * writeFile.
 */
#include "model/xmlstore.h"
#include "shell/projectlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are created first, so tests can write nested paths such as
    // project/Tamor_68.zelt into a fresh temporary folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // True only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which the compares then catch.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Project listed(const QString &device, const QString &name, const QString &path)
{
    Project project;
    project.setDevice(device);
    project.setName(name);
    project.setPath(path);
    return project;
}

QStringList paths(const QList<Project> &projects)
{
    QStringList result;
    for (const Project &project : projects)
        result.append(project.path());
    return result;
}

// File stems of the default projects, looked for as project/<stem>.zelt inside the data folder.
const QStringList modelNames {QStringLiteral("Tamor_68"), QStringLiteral("VARNOK Sorel")};

} // namespace

class TestProjectList : public QObject
{
    Q_OBJECT

private slots:
    void separators_data();
    void separators();
    void newProjectPath_data();
    void newProjectPath();
    void knownListDropsVanishedFiles();
    void defaultsWhenNothingIsLeft_data();
    void defaultsWhenNothingIsLeft();
    void summaryFromFile();
    void addAndReorder();
    void copyForSaveAs();
};

void TestProjectList::separators_data()
{
    QTest::addColumn<bool>("windows");
    QTest::addColumn<QString>("fromDialog");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("internal");
    // On Windows the dialog's forward slashes are shown as backslashes, and the shown form turns
    // back into the internal one.
    QTest::newRow("windows") << true << "D:/work/keys"
                             << "D:\\work\\keys"
                             << "D:/work/keys";
    // Elsewhere a backslash is part of a name: "a\b" is one file, not a folder and a file.
    QTest::newRow("native") << false << "/home/u/a\\b"
                            << "/home/u/a\\b"
                            << "/home/u/a\\b";
}

void TestProjectList::separators()
{
    QFETCH(bool, windows);
    QFETCH(QString, fromDialog);
    QFETCH(QString, shown);
    QFETCH(QString, internal);
    // The shown form is fed to internalPath, so each row is a round trip.
    const QString field = ProjectList::shownPath(fromDialog, windows);
    QCOMPARE(field, shown);
    QCOMPARE(ProjectList::internalPath(field, windows), internal);
}

void TestProjectList::newProjectPath_data()
{
    QTest::addColumn<bool>("windows");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    // A trailing separator is not doubled, and a drive root already ends in one.
    QTest::newRow("windows") << true << "D:\\work"
                             << "D:\\work\\demo.zelt";
    QTest::newRow("windows trailing") << true << "D:\\work\\"
                                      << "D:\\work\\demo.zelt";
    QTest::newRow("windows drive root") << true << "D:\\"
                                        << "D:\\demo.zelt";
    QTest::newRow("native") << false << "/home/u/work"
                            << "/home/u/work/demo.zelt";
    QTest::newRow("native trailing") << false << "/home/u/work/"
                                     << "/home/u/work/demo.zelt";
    QTest::newRow("native root") << false << "/"
                                 << "/demo.zelt";
    // Without the Windows flag, a trailing backslash belongs to the folder name, so a slash is
    // still added after it.
    QTest::newRow("native backslash is a name") << false << "/tmp/a\\"
                                                << "/tmp/a\\/demo.zelt";
}

void TestProjectList::newProjectPath()
{
    QFETCH(bool, windows);
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QCOMPARE(ProjectList::newProjectPath(folder, QStringLiteral("demo"), windows), path);
}

void TestProjectList::knownListDropsVanishedFiles()
{
    QTemporaryDir data;
    const QString kept = data.filePath(QStringLiteral("mine/kept.zelt"));
    const QString folderNotFile = data.filePath(QStringLiteral("mine/folder.zelt"));
    // The list gets three entries: a file that exists, a path that is a folder though it ends in
    // .zelt, and a path that is gone.
    QVERIFY(writeFile(kept, "<Parameters/>"));
    QVERIFY(QDir().mkpath(folderNotFile));
    // Defaults exist too, but are offered only when nothing of the user's list is left.
    QVERIFY(writeFile(data.filePath(QStringLiteral("project/Tamor_68.zelt")), "<Parameters/>"));
    const QString listFile = data.filePath(QStringLiteral("xml/project.xml"));
    QDir().mkpath(data.filePath(QStringLiteral("xml")));
    QVERIFY(XmlStore::writeProjectList(listFile,
        {listed(QStringLiteral("A"), QStringLiteral("gone"), data.filePath(QStringLiteral("gone.zelt"))),
            listed(QStringLiteral("B"), QStringLiteral("kept"), kept),
            listed(QStringLiteral("C"), QStringLiteral("dir"), folderNotFile)}));

    const QList<Project> projects = ProjectList::initialProjects(listFile, data.path(), modelNames);
    // Only the real file survives, keeping the device and name the list gave it.
    QCOMPARE(paths(projects), QStringList {kept});
    QCOMPARE(projects.at(0).device(), QStringLiteral("B"));
    QCOMPARE(projects.at(0).name(), QStringLiteral("kept"));
}

void TestProjectList::defaultsWhenNothingIsLeft_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("expectedNames");
    QTest::newRow("both") << QStringList {QStringLiteral("Tamor_68"), QStringLiteral("VARNOK Sorel")}
                          << QStringList {QStringLiteral("Tamor 68"), QStringLiteral("VARNOK Sorel")};
    QTest::newRow("second only") << QStringList {QStringLiteral("VARNOK Sorel")}
                                 << QStringList {QStringLiteral("VARNOK Sorel")};
    QTest::newRow("none") << QStringList {} << QStringList {};
}

void TestProjectList::defaultsWhenNothingIsLeft()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, expectedNames);
    QTemporaryDir data;
    for (const QString &stem : present)
        QVERIFY(writeFile(data.filePath(QStringLiteral("project/%1.zelt").arg(stem)), "<Parameters/>"));
    const QString listFile = data.filePath(QStringLiteral("xml/project.xml"));
    // The list names only a missing file, so nothing of it survives and whichever defaults exist
    // under project/ are offered.
    QVERIFY(
        writeFile(listFile, "<project><item device=\"X\" name=\"x\" path=\"/nowhere/x.zelt\"/></project>"));

    const QList<Project> projects = ProjectList::initialProjects(listFile, data.path(), modelNames);
    QStringList names;
    for (const Project &project : projects) {
        // Each default path names a real file and joins its parts without a doubled slash.
        names.append(project.name());
        QVERIFY(QFileInfo(project.path()).isFile());
        QVERIFY2(!project.path().contains(QStringLiteral("//")), qPrintable(project.path()));
    }
    QCOMPARE(names, expectedNames);
    // The stem Tamor_68 becomes the name Tamor 68 with device VARNOK Tamor, and its path is the
    // data folder plus /project/Tamor_68.zelt.
    if (!projects.isEmpty() && present.contains(QStringLiteral("Tamor_68"))) {
        QCOMPARE(projects.at(0).device(), QStringLiteral("VARNOK Tamor"));
        QCOMPARE(projects.at(0).path(), data.path() + QStringLiteral("/project/Tamor_68.zelt"));
    }
    // Sorel comes last whenever it is present.
    if (present.contains(QStringLiteral("VARNOK Sorel")))
        QCOMPARE(projects.last().device(), QStringLiteral("VARNOK Sorel"));
}

void TestProjectList::summaryFromFile()
{
    QTemporaryDir data;
    const QString withLamps = data.filePath(QStringLiteral("lamps.zelt"));
    QVERIFY(writeFile(withLamps,
        "<Parameters device=\"VARNOK Tamor\" name=\"Mine\" p1=\"1\" p2=\"2\" p3=\"3\">"
        "<lamp size=\"3\"><item index=\"0\" value=\"4\"/><item index=\"1\" value=\"9\"/>"
        "</lamp></Parameters>"));
    // Device, name, the three slots and the lamp size come from the root's attributes, and the
    // lamp items from its children; the path is the one passed in.
    Project project = ProjectList::projectFromRoot(XmlStore::readRoot(withLamps), withLamps);
    QCOMPARE(project.device(), QStringLiteral("VARNOK Tamor"));
    QCOMPARE(project.name(), QStringLiteral("Mine"));
    QCOMPARE(project.path(), withLamps);
    QCOMPARE(
        QList<int>({project.p1(), project.p2(), project.p3(), project.lampSize()}), QList<int>({1, 2, 3, 3}));
    QCOMPARE(project.lamps(), QList<LampItem>({LampItem(0, 4), LampItem(1, 9)}));

    const QString noLamps = data.filePath(QStringLiteral("nolamps.zelt"));
    QVERIFY(writeFile(noLamps, "<Parameters device=\"D\" name=\"N\"/>"));
    project = ProjectList::projectFromRoot(XmlStore::readRoot(noLamps), noLamps);
    // Without a lamp element, five lamps with value 0 are made, at indexes 0 to 4.
    QCOMPARE(project.lamps(),
        QList<LampItem>({LampItem(0, 0), LampItem(1, 0), LampItem(2, 0), LampItem(3, 0), LampItem(4, 0)}));
}

void TestProjectList::addAndReorder()
{
    QList<Project> projects {listed(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("/p/a.zelt")),
        listed(QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("/p/b.zelt")),
        listed(QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("/p/c.zelt"))};
    // Opening a known file keeps the order; a new one goes first.
    QVERIFY(!ProjectList::addIfMissing(
        projects, listed(QStringLiteral("B"), QStringLiteral("other name"), QStringLiteral("/p/b.zelt"))));
    // Matching is by path: B under another name counts as known, the call returns false and the
    // order stays.
    QCOMPARE(paths(projects),
        QStringList({QStringLiteral("/p/a.zelt"), QStringLiteral("/p/b.zelt"), QStringLiteral("/p/c.zelt")}));
    QVERIFY(ProjectList::addIfMissing(
        projects, listed(QStringLiteral("D"), QStringLiteral("d"), QStringLiteral("/p/d.zelt"))));
    QCOMPARE(projects.first().path(), QStringLiteral("/p/d.zelt"));

    // After D went first the list is d, a, b, c, so position 3 is c, which moves to the front.
    ProjectList::moveToFront(projects, 3);
    QCOMPARE(paths(projects),
        QStringList({QStringLiteral("/p/c.zelt"), QStringLiteral("/p/d.zelt"), QStringLiteral("/p/a.zelt"),
            QStringLiteral("/p/b.zelt")}));
    // Positions 4 and -1 are out of range and leave the list as it was.
    ProjectList::moveToFront(projects, 4);
    ProjectList::moveToFront(projects, -1);
    QCOMPARE(projects.first().path(), QStringLiteral("/p/c.zelt"));
}

void TestProjectList::copyForSaveAs()
{
    QTemporaryDir data;
    const QString source = data.filePath(QStringLiteral("source.zelt"));
    const QByteArray content("<Parameters device=\"D\" name=\"N\"/>\n");
    QVERIFY(writeFile(source, content));
    const QDateTime sourceTime = QFileInfo(source).lastModified();

    using R = ProjectList::CopyResult;
    // A target that names the source, even through /./, is refused as SameFile, and the source
    // keeps both its bytes and its modification time.
    QCOMPARE(ProjectList::copyProjectFile(source, source, false), R::SameFile);
    QCOMPARE(ProjectList::copyProjectFile(source, data.path() + QStringLiteral("/./source.zelt"), false),
        R::SameFile);
    QCOMPARE(readFile(source), content);
    QCOMPARE(QFileInfo(source).lastModified(), sourceTime);

    const QString fresh = data.filePath(QStringLiteral("copy.zelt"));
    QCOMPARE(ProjectList::copyProjectFile(source, fresh, false), R::Copied);
    QCOMPARE(readFile(fresh), content);

    // The user confirmed replacing an existing file in the save dialog: it is replaced.
    const QString existing = data.filePath(QStringLiteral("existing.zelt"));
    // The old content is longer, so any leftover bytes would show if the copy did not replace the
    // whole file.
    QVERIFY(writeFile(existing, "old and longer than the new content, to catch a partial overwrite"));
    QCOMPARE(ProjectList::copyProjectFile(source, existing, false), R::Copied);
    QCOMPARE(readFile(existing), content);

    // A missing source gives NoSource; a target inside folders that do not exist gives Failed.
    QCOMPARE(ProjectList::copyProjectFile(data.filePath(QStringLiteral("missing.zelt")), fresh, false),
        R::NoSource);
    QCOMPARE(ProjectList::copyProjectFile(source, data.filePath(QStringLiteral("no/such/dir/x.zelt")), false),
        R::Failed);

    // On Windows the dialog's backslashes name the same file.
    const QString windowsTarget
        = QString(data.path() + QStringLiteral("/win.zelt")).replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Runs only when the temporary path holds no backslash of its own, so every backslash in the
    // target came from the replace above.
    if (!data.path().contains(QLatin1Char('\\'))) {
        // With the Windows flag, the backslash path names win.zelt in the data folder, which then
        // holds the content.
        QCOMPARE(ProjectList::copyProjectFile(source, windowsTarget, true), R::Copied);
        QCOMPARE(readFile(data.filePath(QStringLiteral("win.zelt"))), content);
    }
}

QTEST_GUILESS_MAIN(TestProjectList)
#include "tst_projectlist.moc"
