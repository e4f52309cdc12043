/*
 * Wraps a QListWidget of MacroItem rows, one per macro, reporting user selections by row index and
 * passing on rename results. showMacros rebuilds the rows only when their count differs; otherwise
 * it renames the rows not being edited. As in the event panel, the QSignalBlocker silences only
 * the list, not its selection model, so m_syncing is what keeps programmatic current-row changes
 * from emitting rowChosen.
 */
#include "macrolistpanel.h"

#include "macroitem.h"

#include <QListWidget>

MacroListPanel::MacroListPanel(QListWidget *list, QObject *parent) : QObject(parent), m_list(list)
{
    // The arrow keys move the current row as a click does. Focus entering the list marks a
    // current row without selecting it; the page acts on the row the user selected.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current) {
            if (!m_syncing && current.isValid() && m_list->selectionModel()->isSelected(current))
                emit rowChosen(current.row());
        });
}

void MacroListPanel::setScale(double scale)
{
    m_scale = scale;
    // Rows already made are resized here; rows made later take m_scale in addRow.
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setSizeHint(QSize(int(200 * scale), int(30 * scale)));
}

void MacroListPanel::addRow(const Macro &macro)
{
    auto *item = new QListWidgetItem(m_list);
    item->setSizeHint(QSize(int(200 * m_scale), int(30 * m_scale)));
    auto *row = new MacroItem(macro.name(), m_list);
    connect(row, &MacroItem::lineEdit_on_returnPressed, this,
        [this, row](const QString &name) { emit renameReturned(rowOf(row), name); });
    connect(row, &MacroItem::emptyNameRefused, this, &MacroListPanel::emptyNameRefused);
    m_list->setItemWidget(item, row);
}

MacroItem *MacroListPanel::row(int row) const
{
    QListWidgetItem *item = m_list->item(row);
    return item ? qobject_cast<MacroItem *>(m_list->itemWidget(item)) : nullptr;
}

int MacroListPanel::rowOf(const QObject *rowWidget) const
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->itemWidget(m_list->item(row)) == rowWidget)
            return row;
    }
    return -1;
}

void MacroListPanel::showMacros(const QList<Macro> &macros)
{
    const QSignalBlocker blocker(m_list);
    m_syncing = true;
    // With three rows and three macros after a rename, the widgets and any open edit stay as they
    // are. A fourth macro rebuilds every row, which closes an open edit.
    if (m_list->count() != macros.size()) {
        m_list->clear();
        for (const Macro &macro : macros)
            addRow(macro);
    } else {
        for (int row = 0; row < macros.size(); ++row) {
            // A row being renamed keeps the text the user is typing.
            if (MacroItem *item = this->row(row); item && !item->isRenaming())
                item->setName(macros.at(row).name());
        }
    }
    m_syncing = false;
}

void MacroListPanel::showCurrent(int row)
{
    const QSignalBlocker blocker(m_list);
    m_syncing = true;
    m_list->setCurrentRow(row);
    m_syncing = false;
}

void MacroListPanel::setEventCount(int row, int count, int limit, const QString &toolTip)
{
    if (MacroItem *item = this->row(row))
        item->setEventCount(count, limit, toolTip);
}

QString MacroListPanel::eventCountText(int row) const
{
    const MacroItem *item = this->row(row);
    // A missing row gives an empty string.
    return item ? item->eventCountText() : QString();
}

void MacroListPanel::showName(int row, const QString &name)
{
    if (MacroItem *item = this->row(row))
        item->setName(name);
}

void MacroListPanel::startRename(const QModelIndex &index)
{
    // indexWidget yields the row widget for a model index, such as one from a double click; any
    // other widget is ignored.
    if (auto *row = qobject_cast<MacroItem *>(m_list->indexWidget(index)))
        row->startRename();
}
