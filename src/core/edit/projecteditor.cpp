/*
 * Keeps the open project and its undo history, and writes every new value to the project file on
 * the writer thread of SaveQueue. Each change, undo and redo goes through save(), and the queued
 * result comes back to saved(), which tracks whether writes are failing.
 */
#include "projecteditor.h"

#include "model/xmlstore.h"
#include "shell/savequeue.h"
#include "shell/atomicfile.h"

#include <QFile>

ProjectEditor::ProjectEditor(QObject *parent) : QObject(parent)
{
}

void ProjectEditor::open(const Project &project)
{
    m_project = project;
    // Pairs with m_openedBytes: save() writes those bytes back only while the current value equals
    // this one.
    m_opened = project;
    m_openedBytes.clear();
    SaveQueue::instance().waitFor(project.path());
    QFile file(project.path());
    if (file.open(QIODevice::ReadOnly))
        m_openedBytes = file.readAll();
    m_open = true;
    m_saveFailed = false;
    m_history.clear();
    emit historyChanged();
}

void ProjectEditor::close()
{
    // The last edits reach the disk before the project is let go.
    SaveQueue::instance().flush();
    m_open = false;
    m_project = Project();
    m_opened = Project();
    m_openedBytes.clear();
    m_history.clear();
    emit historyChanged();
}

bool ProjectEditor::change(const Project &after, const QString &stepName)
{
    // A closed editor takes no change.
    if (!m_open || after == m_project)
        return false;
    const Project before = m_project;
    m_project = after;
    save();
    m_history.record(stepName, before, after);
    emit changed();
    emit historyChanged();
    return true;
}

void ProjectEditor::changeWithoutStep(const Project &after)
{
    if (!m_open || after == m_project)
        return;
    m_project = after;
    save();
    emit changed();
}

void ProjectEditor::undo()
{
    if (m_open && m_history.canUndo())
        restore(m_history.undo());
}

void ProjectEditor::redo()
{
    if (m_open && m_history.canRedo())
        restore(m_history.redo());
}

void ProjectEditor::restore(const Project &value)
{
    m_project = value;
    save();
    emit restored();
    emit historyChanged();
}

void ProjectEditor::save()
{
    // The snapshot is cheap (implicitly shared values); serialising and the synced write happen
    // on the writer thread, so an edit never holds up the window.
    const Project value = m_project;
    // When the value equals the one opened, as after undoing every step, the file's original bytes
    // are written back instead of a fresh serialisation; with no bytes read, it serialises.
    const QByteArray opened = !m_openedBytes.isEmpty() && m_project == m_opened ? m_openedBytes : QByteArray();
    const QString path = value.path();
    SaveQueue::instance().submit(
        path,
        [value, opened] {
            return opened.isEmpty() ? XmlStore::writeProject(value) : AtomicFile::write(value.path(), opened);
        },
        this, [this, path](bool written) { saved(path, written); });
}

void ProjectEditor::saved(const QString &path, bool written)
{
    if (written) {
        // savedAgain() comes only on the first good write after a failure, not after every write.
        if (m_saveFailed) {
            m_saveFailed = false;
            emit savedAgain();
        }
        return;
    }
    m_saveFailed = true;
    emit saveFailedAt(path);
}
