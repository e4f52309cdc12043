/*
 * Path and list rules for projects, plus copying a project file. The separator helpers swap
 * backslashes and slashes only when windows is set. initialProjects reads the stored list through
 * XmlStore and falls back to defaultProjects, which names entries from the device table and keeps
 * only files on disk. addIfMissing and moveToFront keep the newest project first; copyProjectFile
 * waits for queued saves of the source before writing the copy atomically.
 */
#include "projectlist.h"

#include "atomicfile.h"
#include "device/devicetable.h"
#include "model/xmlstore.h"
#include "savequeue.h"

#include <QFile>
#include <QFileInfo>

namespace ProjectList {

QChar separator(bool windows)
{
    return windows ? QLatin1Char('\\') : QLatin1Char('/');
}

QString shownPath(const QString &path, bool windows)
{
    QString shown = path;
    if (windows)
        shown.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return shown;
}

QString internalPath(const QString &path, bool windows)
{
    QString internal = path;
    // With windows false a backslash is an ordinary file-name character and is kept: "a\b" stays
    // "a\b".
    if (windows)
        internal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return internal;
}

QString newProjectPath(const QString &folder, const QString &name, bool windows)
{
    QString base = folder;
    // "D:\work\" and "D:\work" name the same folder; either gives one separator before the
    // name. A root ("/", "C:\") keeps its own separator.
    auto isSeparator
        = [windows](QChar c) { return c == QLatin1Char('/') || (windows && c == QLatin1Char('\\')); };
    // "D:\work\\" becomes "D:\work", giving "D:\work\p.zelt"; a root "/" becomes empty and "C:\"
    // becomes "C:", and the separator appended below restores them: "/p.zelt", "C:\p.zelt".
    while (!base.isEmpty() && isSeparator(base.back()))
        base.chop(1);
    return base + separator(windows) + name + QStringLiteral(".zelt");
}

QList<Project> defaultProjects(const QString &dataFolder, const QStringList &modelNames)
{
    // Loaded once and consulted for every stem.
    const DeviceTable table = DeviceTable::load(dataFolder);
    QList<Project> projects;
    for (const QString &stem : modelNames) {
        // The data folder of a Windows profile may come with backslashes.
        QString path = QStringLiteral("%1/project/%2.zelt").arg(dataFolder, stem);
        // On Windows "C:\data/project/x.zelt" becomes "C:/data/project/x.zelt"; elsewhere the path
        // is unchanged.
        path = internalPath(path);
        // The model of the supported-device table that names this project says how it is
        // listed; a project no model names carries its stem as device and name.
        const KeyboardModel *model = table.modelOfProject(stem);
        Project project;
        project.setDevice(model ? model->name : stem);
        project.setName(model ? model->projectName : stem);
        project.setPath(path);
        // Stems whose file is absent are skipped, so the result keeps the order of modelNames but
        // may be shorter.
        if (QFileInfo(path).isFile())
            projects.append(project);
    }
    return projects;
}

QList<Project> initialProjects(const QString &listFile, const QString &dataFolder,
    const QStringList &modelNames, ReadError *error)
{
    // A failed load and a list with no entries both lead to the defaults; only the failed load
    // fills error.
    QList<Project> projects = XmlStore::loadProjectList(listFile, error).value_or(QList<Project>());
    if (projects.isEmpty())
        projects = defaultProjects(dataFolder, modelNames);
    return projects;
}

QList<Project> initialProjects(
    const QString &listFile, const QString &dataFolder, const QStringList &modelNames)
{
    return initialProjects(listFile, dataFolder, modelNames, nullptr);
}

Project projectFromRoot(const QDomElement &root, const QString &path)
{
    Project project;
    project.setDevice(root.attribute(QStringLiteral("device")));
    project.setName(root.attribute(QStringLiteral("name")));
    project.setPath(path);
    project.setP1(XmlStore::intAttribute(root, QStringLiteral("p1")));
    project.setP2(XmlStore::intAttribute(root, QStringLiteral("p2")));
    project.setP3(XmlStore::intAttribute(root, QStringLiteral("p3")));
    const QDomElement lamp = root.firstChildElement(QStringLiteral("lamp"));
    project.setLampSize(XmlStore::intAttribute(lamp, QStringLiteral("size")));
    QList<LampItem> lamps;
    // Every child element counts as a lamp, whatever its tag.
    for (QDomElement item = lamp.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        LampItem lampItem;
        lampItem.setIndex(XmlStore::intAttribute(item, QStringLiteral("index")));
        lampItem.setValue(XmlStore::intAttribute(item, QStringLiteral("value")));
        lamps.append(lampItem);
    }
    // Also reached when there is no lamp element at all: five lamps with indices 0 to 4, each with
    // value 0.
    if (lamps.isEmpty()) {
        for (int i = 0; i < 5; ++i) {
            LampItem lampItem;
            lampItem.setIndex(i);
            lampItem.setValue(0);
            lamps.append(lampItem);
        }
    }
    project.setLamps(lamps);
    return project;
}

bool addIfMissing(QList<Project> &projects, const Project &project)
{
    // Paths are compared as exact strings, so "a/b.zelt" and "a/./b.zelt" count as different
    // projects.
    for (const Project &known : projects) {
        if (known.path() == project.path())
            return false;
    }
    projects.prepend(project);
    return true;
}

void moveToFront(QList<Project> &projects, int row)
{
    if (row < 0 || row >= projects.size())
        return;
    // Items before row shift down by one: [A, B, C] with row 2 becomes [C, A, B].
    projects.move(row, 0);
}

CopyResult copyProjectFile(const QString &source, const QString &target, bool windows)
{
    const QString to = internalPath(target, windows);
    // Only target is converted, so a source path that is not already in internal form never
    // matches here and falls to the canonical check below.
    if (source == to)
        return CopyResult::SameFile;
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isFile())
        return CopyResult::NoSource;
    // "./a.zelt" and "a.zelt" are one file too; writing it onto itself would gain nothing.
    const QFileInfo targetInfo(to);
    // canonicalFilePath is empty for a file that does not exist, hence the exists check before
    // comparing.
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == sourceInfo.canonicalFilePath())
        return CopyResult::SameFile;
    // The copy holds the last edit, even one the writer has not put on disk yet.
    SaveQueue::instance().waitFor(source);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return CopyResult::Failed;
    const QByteArray bytes = in.readAll();
    // A read that stops partway is reported through error(), not through readAll's result.
    if (in.error() != QFileDevice::NoError)
        return CopyResult::Failed;
    return AtomicFile::write(to, bytes) ? CopyResult::Copied : CopyResult::Failed;
}

} // namespace ProjectList
