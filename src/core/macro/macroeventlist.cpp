/*
 * Exposes the edited macro's events to views as a five-column, read-only table. Every edit first
 * finds a row's partner through `findPartner`, matching by key code with the state choosing the
 * search direction, and then changes both rows. Each list change is wrapped in the matching
 * `begin`/`end` model calls so attached views stay in step. A move runs through `canMove` and then
 * `move`, which uses `moveRow` for a one-block pair and two `swapRows` for a split one.
 */
#include "macroeventlist.h"

namespace {

// States are compared exactly; an event with any other state, such as an empty one, has no
// partner.
const QString downState = QStringLiteral("down");
const QString upState = QStringLiteral("up");

} // namespace

MacroEventList::MacroEventList(QObject *parent) : QAbstractTableModel(parent) { }

int MacroEventList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_events.size();
}

int MacroEventList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MacroEventList::data(const QModelIndex &index, int role) const
{
    // Only the display and edit roles carry data; a row out of range gives an empty variant
    // instead of reading past the list.
    if (!index.isValid() || !isValidRow(index.row()) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const MacroEvent &event = m_events.at(index.row());
    switch (index.column()) {
    case DelayColumn: return event.delay();
    case TypeColumn: return event.type();
    case NameColumn: return event.name();
    case KeyCodeColumn: return event.keyCode();
    case StateColumn: return event.state();
    default: return QVariant();
    }
}

QVariant MacroEventList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case DelayColumn: return QStringLiteral("delay");
    case TypeColumn: return QStringLiteral("type");
    case NameColumn: return QStringLiteral("name");
    case KeyCodeColumn: return QStringLiteral("keyCode");
    case StateColumn: return QStringLiteral("state");
    default: return QVariant();
    }
}

void MacroEventList::setEvents(const QList<MacroEvent> &events)
{
    // A reset, because the whole list is replaced and no row mapping to the old rows exists.
    beginResetModel();
    m_events = events;
    endResetModel();
}

int MacroEventList::findPartner(int row) const
{
    if (!isValidRow(row))
        return -1;
    const MacroEvent &event = m_events.at(row);
    const int code = event.keyCode();
    // A press looks forward first and falls through to the backward scan below. For example, with
    // rows [A down, A down], row 1 finds no later A and pairs with row 0.
    if (event.state() == downState) {
        for (int i = row + 1; i < m_events.size(); ++i) {
            if (m_events.at(i).keyCode() == code)
                return i;
        }
    } else if (event.state() != upState) {
        return -1;
    }
    // A release reaches only this backward scan, and so does a press with no later match.
    for (int i = row - 1; i >= 0; --i) {
        if (m_events.at(i).keyCode() == code)
            return i;
    }
    return -1;
}

int MacroEventList::insertPair(int selectedRow)
{
    const QString key = QStringLiteral("key");
    const MacroEvent press(0, key, QString(), 0, downState);
    const MacroEvent release(0, key, QString(), 0, upState);
    const bool atEnd = !isValidRow(selectedRow);
    // The pair goes after the later of the selection and its partner. For example, a press at row
    // 2 whose release is at row 5 gives first = 6; with 4 rows and no selection, first = 4.
    const int first = atEnd ? m_events.size() : pairRows(selectedRow).second + 1;
    beginInsertRows(QModelIndex(), first, first + 1);
    // Both inserts use the same position, so inserting the release first leaves the press above
    // it.
    m_events.insert(first, release);
    m_events.insert(first, press);
    endInsertRows();
    // For 4 rows with no selection this returns 5, the new release; after a selection it returns
    // first, the new press.
    return atEnd ? first + 1 : first;
}

void MacroEventList::append(const MacroEvent &event)
{
    const int row = m_events.size();
    beginInsertRows(QModelIndex(), row, row);
    m_events.append(event);
    endInsertRows();
}

bool MacroEventList::removeWithPartner(int row)
{
    if (!isValidRow(row))
        return false;
    const int partner = findPartner(row);
    // The later row goes first so that the earlier one keeps its place.
    const int later = qMax(row, partner);
    const int earlier = qMin(row, partner);
    beginRemoveRows(QModelIndex(), later, later);
    m_events.removeAt(later);
    endRemoveRows();
    // With no partner, earlier is -1 and only the row itself was removed.
    if (earlier >= 0) {
        beginRemoveRows(QModelIndex(), earlier, earlier);
        m_events.removeAt(earlier);
        endRemoveRows();
    }
    return true;
}

void MacroEventList::clear()
{
    setEvents(QList<MacroEvent>());
}

std::pair<int, int> MacroEventList::pairRows(int row) const
{
    const int partner = findPartner(row);
    if (partner < 0)
        return {row, row};
    return {qMin(row, partner), qMax(row, partner)};
}

bool MacroEventList::canMove(int row, int step) const
{
    if (!isValidRow(row))
        return false;
    const auto [first, last] = pairRows(row);
    const int code = m_events.at(row).keyCode();
    // The events the pair passes: the one beside the block when the pair is one block,
    // otherwise the one beside each end.
    QList<int> passed;
    if (step < 0) {
        passed.append(first - 1);
        if (last > first + 1)
            passed.append(last - 1);
    } else {
        passed.append(last + 1);
        if (last > first + 1)
            passed.append(first + 1);
    }
    for (int other : qAsConst(passed)) {
        // An invalid row means the pair is already at the top or bottom. A neighbour with the same
        // code would become the new partner after the move.
        if (!isValidRow(other) || m_events.at(other).keyCode() == code)
            return false;
    }
    return true;
}

void MacroEventList::move(int row, int step)
{
    const auto [first, last] = pairRows(row);
    // For example, a pair at rows 3 and 4 moving up gets `moveRow(2, 4)`, so the pair ends at rows
    // 2 and 3. A lone event at row 5 moving up gets `moveRow(4, 5)`.
    if (last <= first + 1) {
        // Press and release side by side, or a lone event: the neighbour goes to the other side.
        if (step < 0)
            moveRow(first - 1, last);
        else
            moveRow(last + 1, first);
        return;
    }
    // Here last is at least first + 2, so the two swaps touch separate rows. For example, a press
    // at row 3 and its release at row 6 moving up swap rows 2 and 3, then 5 and 6, leaving the
    // pair at rows 2 and 5.
    if (step < 0) {
        swapRows(first - 1);
        swapRows(last - 1);
    } else {
        swapRows(last);
        swapRows(first);
    }
}

bool MacroEventList::canMoveUp(int row) const
{
    return canMove(row, -1);
}

bool MacroEventList::canMoveDown(int row) const
{
    return canMove(row, 1);
}

bool MacroEventList::moveUp(int row)
{
    if (!canMoveUp(row))
        return false;
    move(row, -1);
    return true;
}

bool MacroEventList::moveDown(int row)
{
    if (!canMoveDown(row))
        return false;
    move(row, 1);
    return true;
}

void MacroEventList::swapRows(int upper)
{
    // Moving the lower row above the upper one is the same swap for the view.
    beginMoveRows(QModelIndex(), upper + 1, upper + 1, QModelIndex(), upper);
    m_events.swapItemsAt(upper, upper + 1);
    endMoveRows();
}

void MacroEventList::moveRow(int from, int to)
{
    if (from == to)
        return;
    // The model's destination counts rows before the move; the list's, after it.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    m_events.move(from, to);
    endMoveRows();
}

bool MacroEventList::setDelay(int row, int delay)
{
    if (!isValidRow(row))
        return false;
    // The delay is stored without any range check, and only that one cell is reported changed.
    m_events[row].setDelay(delay);
    const QModelIndex cell = index(row, DelayColumn);
    emit dataChanged(cell, cell);
    return true;
}

QList<int> MacroEventList::setKey(int row, const QString &type, const QString &name, int keyCode)
{
    QList<int> rows;
    if (!isValidRow(row))
        return rows;
    // The partner is found by the old code, before it changes.
    const int partner = findPartner(row);
    rows.append(row);
    if (partner >= 0)
        rows.append(partner);
    // Both rows get the same type, name and code while each keeps its state. The whole row is
    // reported because three of its columns change.
    for (int changed : qAsConst(rows)) {
        MacroEvent &event = m_events[changed];
        event.setType(type);
        event.setName(name);
        event.setKeyCode(keyCode);
        emit dataChanged(index(changed, 0), index(changed, ColumnCount - 1));
    }
    return rows;
}
