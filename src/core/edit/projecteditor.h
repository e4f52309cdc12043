#pragma once

#include "edithistory.h"
#include "model/project.h"

#include <QObject>
#include <QString>

// The one editing object of the open project. Every change the user makes reaches the project
// through here: the new value is applied, the project file is saved at once (atomically, on the
// writer thread of SaveQueue; flush() there waits for it) and the
// change becomes one named undo step. Undo and redo put a whole earlier value back and save it
// too, so the file always matches what is shown. Views redraw from project() when told.
class ProjectEditor : public QObject
{
    Q_OBJECT

public:
    explicit ProjectEditor(QObject *parent = nullptr);

    // A freshly read project: nothing is saved and the history starts empty. The file's bytes
    // are kept, so that undoing every step gives the user's file back exactly as it was, even
    // where it was written by another program or version.
    void open(const Project &project);
    // The history ends with the project.
    void close();
    bool isOpen() const { return m_open; }
    Project project() const { return m_project; }

    // Applies and saves a change as one undo step named for the Edit menu. A value equal to the
    // current one changes nothing and records nothing; false then.
    bool change(const Project &after, const QString &stepName);
    // Applies and saves a change that is not an edit of its own (which profile is shown): no
    // undo step is recorded for it.
    void changeWithoutStep(const Project &after);

    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    QString undoName() const { return m_history.undoName(); }
    QString redoName() const { return m_history.redoName(); }
    void undo();
    void redo();
    int historySize() const { return m_history.size(); }

    // Whether the last save failed; the value is kept and the next save writes it.
    bool saveFailed() const { return m_saveFailed; }

signals:
    // The project changed through change() or changeWithoutStep(); the caller has drawn it.
    void changed();
    // Undo or redo replaced the value: every view redraws from project().
    void restored();
    void historyChanged();
    void saveFailedAt(QString path);
    void savedAgain();

private:
    // Every write of the project file goes through here, so that it can move off the GUI
    // thread without touching the callers.
    void save();
    void saved(const QString &path, bool written);
    void restore(const Project &value);

    Project m_project;
    Project m_opened;
    QByteArray m_openedBytes;
    EditHistory<Project> m_history;
    bool m_open = false;
    bool m_saveFailed = false;
};
