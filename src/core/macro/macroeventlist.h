#pragma once

#include "macroevent.h"

#include <QAbstractTableModel>
#include <QList>

#include <utility>

// The events of the macro being edited, with the rules that keep a key's press and release
// together: every edit of the event list on the macro page goes through here, so the list
// view only shows what this model holds.
class MacroEventList : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { DelayColumn, TypeColumn, NameColumn, KeyCodeColumn, StateColumn, ColumnCount };

    explicit MacroEventList(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QList<MacroEvent> events() const { return m_events; }
    void setEvents(const QList<MacroEvent> &events);
    int count() const { return m_events.size(); }
    MacroEvent at(int row) const { return m_events.value(row); }
    bool isValidRow(int row) const { return row >= 0 && row < m_events.size(); }

    // The event that pairs with the one at row, or -1. A press pairs with the first later
    // event of the same code, or failing that the nearest earlier one; a release with the
    // nearest earlier event of the same code. States are not compared.
    int findPartner(int row) const;

    // Inserts an empty key press and release after the selected event and its partner, so
    // that it never lands between a key's press and release, or at the end when no row is
    // selected (-1). Returns the row to select: the new press after a selection, the new
    // release at the end.
    int insertPair(int selectedRow);
    // Appends one event (recording).
    void append(const MacroEvent &event);
    // Removes the event and its partner. Returns false when the row does not exist.
    bool removeWithPartner(int row);
    void clear();

    // A move takes the event together with its partner, one row up or down: the event next to
    // the pair changes sides with it, so a press never passes its own release and a pair is
    // never split. A pair does not pass an event of its own key, which would pair them anew.
    bool canMoveUp(int row) const;
    bool canMoveDown(int row) const;
    bool moveUp(int row);
    bool moveDown(int row);

    bool setDelay(int row, int delay);
    // Makes the event at row and its partner events of the given kind, key or button,
    // keeping their states. Returns the rows changed.
    QList<int> setKey(int row, const QString &type, const QString &name, int keyCode);

private:
    // The rows of the event at row and its partner, first the earlier one; both row when it
    // has no partner.
    std::pair<int, int> pairRows(int row) const;
    bool canMove(int row, int step) const;
    void move(int row, int step);
    void swapRows(int upper);
    void moveRow(int from, int to);

    QList<MacroEvent> m_events;
};
