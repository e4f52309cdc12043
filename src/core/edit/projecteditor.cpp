#include "projecteditor.h"

#include "model/xmlstore.h"
#include "shell/atomicfile.h"

#include <QFile>

ProjectEditor::ProjectEditor(QObject *parent) : QObject(parent)
{
}

void ProjectEditor::open(const Project &project)
{
    m_project = project;
    m_opened = project;
    m_openedBytes.clear();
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
    m_open = false;
    m_project = Project();
    m_opened = Project();
    m_openedBytes.clear();
    m_history.clear();
    emit historyChanged();
}

bool ProjectEditor::change(const Project &after, const QString &stepName)
{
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
    const bool written = !m_openedBytes.isEmpty() && m_project == m_opened
        ? AtomicFile::write(m_project.path(), m_openedBytes)
        : XmlStore::writeProject(m_project);
    if (written) {
        if (m_saveFailed) {
            m_saveFailed = false;
            emit savedAgain();
        }
        return;
    }
    m_saveFailed = true;
    emit saveFailedAt(m_project.path());
}
