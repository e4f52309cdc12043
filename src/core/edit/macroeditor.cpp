/*
 * Holds the macro table in memory and keeps the store file in step with it. open() loads the table
 * and empties the history; change(), undo() and redo() each swap in a whole table and end in
 * save(), which queues a snapshot on SaveQueue and reports a failed write later through
 * saveFailed(). A store that could not be read is flagged at open, and the first save copies it
 * aside before anything is written.
 */
#include "macroeditor.h"

#include "macro/macrorules.h"
#include "macro/macrostore.h"
#include "model/modelrules.h"
#include "shell/savequeue.h"
#include "shell/trace.h"
#include "shell/unreadablecopy.h"

#include <QDir>
#include <QFileInfo>

MacroEditor::MacroEditor(QObject *parent) : QObject(parent) { }

bool MacroEditor::open(const QString &path)
{
    m_path = path;
    m_readError = ReadError();
    m_unreadable = false;
    m_keptCopy.clear();
    // No value comes back when the file could not be read; the editor then starts from an empty
    // table and m_unreadable stays set until a copy is kept.
    const std::optional<QList<Macro>> macros = MacroStore::loadMacroStore(path, &m_readError);
    m_macros = macros.value_or(QList<Macro>());
    m_unreadable = !macros.has_value();
    if (m_unreadable)
        Trace::line("macroeditor", __LINE__, QStringLiteral("macro store unreadable: ") + m_readError.text());
    m_history.clear();
    emit changed();
    emit historyChanged();
    return !m_unreadable;
}

int MacroEditor::rowOf(int macroIndex) const
{
    for (int row = 0; row < m_macros.size(); ++row) {
        if (m_macros.at(row).index() == macroIndex)
            return row;
    }
    return -1;
}

bool MacroEditor::change(const QString &stepName, const QList<Macro> &after)
{
    // An equal table returns true without recording a step, so the Edit menu never offers an undo
    // that changes nothing.
    if (after == m_macros)
        return true;
    const QList<Macro> before = m_macros;
    m_macros = after;
    m_history.record(stepName, before, after);
    const bool saved = save();
    emit changed();
    emit historyChanged();
    return saved;
}

int MacroEditor::nextIndex() const
{
    // Indexes that keys still name count as used even with no macro behind them; with macros 1 and
    // 2 and a key naming 4, the next index is 3.
    QList<int> used = m_users.keys();
    for (const Macro &macro : m_macros)
        used.append(macro.index());
    return ModelRules::smallestFreeIndex(used);
}

Macro MacroEditor::newMacro(Macro macro, const QString &namePrefix) const
{
    macro.setIndex(nextIndex());
    if (macro.name().trimmed().isEmpty())
        macro.setName(namePrefix + QString::number(macro.index()));
    macro.setName(MacroRules::uniqueName(macro.name(), MacroRules::namesOf(m_macros)));
    return macro;
}

QString MacroEditor::renamed(int row, const QString &wanted) const
{
    return MacroRules::uniqueName(wanted.trimmed(), MacroRules::namesOf(m_macros, row));
}

void MacroEditor::setMacroUsers(const QMap<int, QStringList> &keysByMacroIndex)
{
    m_users.clear();
    for (auto it = keysByMacroIndex.cbegin(); it != keysByMacroIndex.cend(); ++it) {
        // Empty lists are dropped, so an index that no key plays is not held back from
        // nextIndex().
        if (!it.value().isEmpty())
            m_users.insert(it.key(), it.value());
    }
}

void MacroEditor::undo()
{
    // Sent before the history is checked, so a recording handed over in reply becomes the step
    // this undo takes back.
    emit aboutToRestore();
    if (m_history.canUndo())
        restore(m_history.undo());
}

void MacroEditor::redo()
{
    emit aboutToRestore();
    if (m_history.canRedo())
        restore(m_history.redo());
}

void MacroEditor::restore(const QList<Macro> &value)
{
    m_macros = value;
    save();
    emit changed();
    emit historyChanged();
}

bool MacroEditor::save()
{
    if (m_path.isEmpty())
        return false;
    if (m_unreadable) {
        // The user's bytes go aside first; without a copy the store is not written over.
        QString reason;
        m_keptCopy = UnreadableCopy::keep(m_path, &reason);
        if (m_keptCopy.isEmpty()) {
            Trace::line(
                "macroeditor", __LINE__, QStringLiteral("no copy of the unreadable store: ") + reason);
            emit saveFailed(m_path);
            return false;
        }
        // Cleared once the copy exists, so only the first save after open() copies the file.
        m_unreadable = false;
        emit unreadableKept(m_keptCopy);
    }
    // The path and table are copied into the job, so edits made while it waits in the queue do not
    // change what it writes.
    const QString path = m_path;
    const QList<Macro> macros = m_macros;
    SaveQueue::instance().submit(
        path,
        [path, macros] {
            QDir().mkpath(QFileInfo(path).absolutePath());
            return MacroStore::saveMacros(path, macros);
        },
        this, [this, path](bool written) {
            if (!written) {
                Trace::line("macroeditor", __LINE__, QStringLiteral("open for add error!"));
                emit saveFailed(path);
            }
        });
    // True means only that the write was queued; its outcome arrives in the callback above.
    return true;
}
