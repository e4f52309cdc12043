/*
 * Wraps a QListWidget whose rows are MacroRecordItem widgets, one per event, and turns their
 * signals into row-indexed ones. Rows are found by index through itemWidget and mapped back to an
 * index by search, so a row's index is worked out when its signal fires. Methods that move the
 * selection block the list's signals and set m_syncing. The blocker does not silence the separate
 * selection model, so only user-made changes reach rowChosen. The viewport filter keeps the last
 * press position, which startEditAtClick uses to choose the delay or key edit.
 */
#include "macroeventpanel.h"

#include "macrorecorditem.h"

#include <QListWidget>
#include <QMouseEvent>

MacroEventPanel::MacroEventPanel(QListWidget *list, QObject *parent) : QObject(parent), m_list(list)
{
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A double click opens the edit under the pointer; the click's position tells which.
    m_list->viewport()->installEventFilter(this);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current) {
            // A current index that is not selected, as when focus enters the list, is not
            // reported.
            if (!m_syncing && current.isValid() && m_list->selectionModel()->isSelected(current))
                emit rowChosen(current.row());
        });
}

MacroRecordItem *MacroEventPanel::row(int row) const
{
    QListWidgetItem *item = m_list->item(row);
    // An out-of-range row gives no item, and a row without a MacroRecordItem widget fails the
    // cast; both return null.
    return item ? qobject_cast<MacroRecordItem *>(m_list->itemWidget(item)) : nullptr;
}

int MacroEventPanel::rowOf(const QObject *rowWidget) const
{
    for (int i = 0; i < m_list->count(); ++i) {
        if (row(i) == rowWidget)
            return i;
    }
    return -1;
}

void MacroEventPanel::appendRow(const MacroEvent &event)
{
    auto *item = new QListWidgetItem(m_list);
    // A row takes the scale current when it is made.
    item->setSizeHint(QSize(int(420 * m_scale), int(32 * m_scale)));
    auto *row = new MacroRecordItem(m_list);
    row->setScale(m_scale);
    row->setEvent(event, m_languageText);
    connect(row, &MacroRecordItem::delayEdit_on_returnPressed, this,
        [this, row](int delay) { emit delayReturned(rowOf(row), delay); });
    connect(row, &MacroRecordItem::keyEdit_on_returnPressed, this, &MacroEventPanel::keyReturned);
    connect(row, &MacroRecordItem::itemStartRecord, this, [this, row] { emit keyEditStarted(rowOf(row)); });
    m_list->setItemWidget(item, row);
}

void MacroEventPanel::showEvents(const QList<MacroEvent> &events)
{
    const QSignalBlocker blocker(m_list);
    m_syncing = true;
    m_list->clear();
    for (const MacroEvent &event : events)
        appendRow(event);
    m_syncing = false;
}

void MacroEventPanel::removeLastRow()
{
    // On an empty list, takeItem(-1) returns null and the delete does nothing.
    delete m_list->takeItem(m_list->count() - 1);
}

void MacroEventPanel::showEvent(int row, const MacroEvent &event)
{
    if (MacroRecordItem *item = this->row(row))
        item->setEvent(event, m_languageText);
}

void MacroEventPanel::showSelection(int row, int partner)
{
    const QSignalBlocker blocker(m_list);
    m_syncing = true;
    m_list->clearSelection();
    if (row >= 0) {
        // Select adds to the cleared selection, so the partner set after it is selected too.
        m_list->setCurrentRow(row, QItemSelectionModel::Select);
        if (partner >= 0)
            m_list->item(partner)->setSelected(true);
    }
    m_syncing = false;
}

void MacroEventPanel::scrollToBottom()
{
    m_list->scrollToBottom();
}

void MacroEventPanel::startEditAtClick(int row)
{
    MacroRecordItem *item = this->row(row);
    if (!item)
        return;
    const QRect rect = m_list->visualItemRect(m_list->item(row));
    // visualItemRect and the stored click are both in viewport coordinates, so the difference is
    // the click's x within the row.
    if (item->isOverDelay(m_lastClick.x() - rect.left()))
        item->startDelayEdit();
    else
        item->startKeyEdit();
}

void MacroEventPanel::startKeyEdit(int row)
{
    if (MacroRecordItem *item = this->row(row)) {
        m_list->scrollToItem(m_list->item(row));
        item->startKeyEdit();
    }
}

bool MacroEventPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        m_lastClick = static_cast<QMouseEvent *>(event)->pos();
    // The event is never consumed, so the list still handles the click itself.
    return QObject::eventFilter(watched, event);
}
