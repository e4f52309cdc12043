#pragma once

#include "edit/edithistory.h"
#include "macro/macro.h"
#include "shell/readerror.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// The one editing object of the macro store. Every change of the user's macros comes here as
// a whole new table with a step name: the editor applies it, saves the store, records an undo
// step and tells the views, which redraw from macros(). Undo and redo are saved the same way,
// so the file on disk always matches what the page shows. The table is built from implicitly
// shared values, so a step costs little more than a reference count.
//
//     MacroEditor editor;
//     editor.open(DataPaths::macroStorePath());
//     QList<Macro> table = editor.macros();
//     table[0].setName(QStringLiteral("Login"));
//     editor.change(QStringLiteral("Rename Macro1"), table);
//     editor.undo();    // the store holds Macro1 again
//
// A store that exists but cannot be read is never written over unseen: the editor starts
// empty, readError() says why, and a copy of the file is kept beside it before the first save.
class MacroEditor : public QObject
{
    Q_OBJECT

public:
    explicit MacroEditor(QObject *parent = nullptr);

    // Reads the store at path (a missing file is an empty store) and starts a new history.
    // False when the file could not be read.
    bool open(const QString &path);
    QString path() const { return m_path; }
    // Why the store could not be read when it was opened; not set when it was read.
    ReadError readError() const { return m_readError; }
    // Where the unreadable store was copied before it was first written over; empty until then.
    QString keptCopy() const { return m_keptCopy; }

    QList<Macro> macros() const { return m_macros; }
    // The row of the macro with this index, or -1.
    int rowOf(int macroIndex) const;

    // Takes one change of the whole table, named for the Edit menu ("Delete Macro2"). A table
    // equal to the current one is no change. The store is written on the writer thread of
    // SaveQueue; a failed write comes back as saveFailed(), and the change is kept and can be
    // undone. False at once when the store may not be written at all (no copy of an
    // unreadable store could be kept).
    bool change(const QString &stepName, const QList<Macro> &after);

    // The index a new or imported macro takes: the smallest one from 1 that no macro carries
    // and no key of the open project names, so that those keys never start playing it.
    int nextIndex() const;
    // The macro as it joins the table: it takes nextIndex(), an empty name becomes namePrefix
    // followed by that index, and a name another macro carries gets the first free suffix.
    Macro newMacro(Macro macro, const QString &namePrefix) const;
    // The name a rename of the macro at row gives it: trimmed, with a suffix when another
    // macro carries it.
    QString renamed(int row, const QString &wanted) const;
    // Keys of the open project that play each macro, described for the user. The list for a
    // macro is empty when no key plays it.
    void setMacroUsers(const QMap<int, QStringList> &keysByMacroIndex);
    QStringList macroUsers(int macroIndex) const { return m_users.value(macroIndex); }

    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // The step an undo or redo acts on ("Delete Macro2"); empty when there is none.
    QString undoName() const { return m_history.undoName(); }
    QString redoName() const { return m_history.redoName(); }

public slots:
    void undo();
    void redo();

signals:
    // The steps that can be undone or redone, or their names, have changed.
    void historyChanged();
    // The table has changed; views redraw from macros().
    void changed();
    // The store at path could not be written; the table in memory keeps the change.
    void saveFailed(QString path);
    // The unreadable store was copied to copyPath, just before it was first written over.
    void unreadableKept(QString copyPath);
    // Comes before an undo or redo, so that a view can first hand over work in progress
    // (a recording) as a step of its own.
    void aboutToRestore();

private:
    void restore(const QList<Macro> &value);
    // The only place the store is written: it hands a snapshot to the writer thread.
    bool save();

    QString m_path;
    QList<Macro> m_macros;
    EditHistory<QList<Macro>> m_history;
    QMap<int, QStringList> m_users;
    ReadError m_readError;
    bool m_unreadable = false; // the file holds what could not be read and has not been copied
    QString m_keptCopy;
};
