#pragma once

#include <QString>
#include <QVector>

// The undo history of one open file. A step keeps the whole value before and after the change:
// the model is built from implicitly shared Qt values, so a snapshot costs a reference count and
// only what a change touched is ever copied, and a restored value cannot drift from what was
// saved. Recording a step after an undo drops the steps that could have been redone.
template <typename T>
class EditHistory
{
public:
    // The oldest steps are dropped once more than limit are held.
    explicit EditHistory(int limit = 200) : m_limit(limit < 1 ? 1 : limit) { }

    void record(const QString &name, const T &before, const T &after)
    {
        m_steps.resize(m_next);
        m_steps.append(Step { name, before, after });
        if (m_steps.size() > m_limit)
            m_steps.remove(0, m_steps.size() - m_limit);
        m_next = m_steps.size();
    }

    bool canUndo() const { return m_next > 0; }
    bool canRedo() const { return m_next < m_steps.size(); }
    // The name of the step an undo or redo would take back or do again; empty when there is none.
    QString undoName() const { return canUndo() ? m_steps.at(m_next - 1).name : QString(); }
    QString redoName() const { return canRedo() ? m_steps.at(m_next).name : QString(); }

    // The value to restore; only valid when canUndo() / canRedo().
    T undo()
    {
        Q_ASSERT(canUndo());
        return m_steps.at(--m_next).before;
    }
    T redo()
    {
        Q_ASSERT(canRedo());
        return m_steps.at(m_next++).after;
    }

    void clear()
    {
        m_steps.clear();
        m_next = 0;
    }
    int size() const { return m_steps.size(); }
    int limit() const { return m_limit; }

private:
    struct Step
    {
        QString name;
        T before;
        T after;
    };
    QVector<Step> m_steps;
    int m_next = 0; // steps before this index are done, the rest undone
    int m_limit;
};
