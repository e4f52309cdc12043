#pragma once

#include "macro/macro.h"

#include <QList>
#include <QObject>

class MacroItem;
class QListWidget;
class QModelIndex;

// The macro list of the macro page: one row a macro, renamed in place. It draws the table it
// is given and tells of what the user does with a row; the page decides what that changes.
class MacroListPanel : public QObject
{
    Q_OBJECT

public:
    MacroListPanel(QListWidget *list, QObject *parent);

    void setScale(double scale);
    // Shows the macros' names; rows are made again only when the count changed, so a row
    // being renamed keeps its edit.
    void showMacros(const QList<Macro> &macros);
    // Marks row current without telling of it (-1: none).
    void showCurrent(int row);
    void setEventCount(int row, int count, int limit, const QString &toolTip);
    QString eventCountText(int row) const;
    // Sets the name a row shows after a rename, with the suffix a duplicate got.
    void showName(int row, const QString &name);
    void startRename(const QModelIndex &index);
    // The row whose widget is rowWidget, or -1.
    int rowOf(const QObject *rowWidget) const;

signals:
    // The user selected row, by mouse or by keyboard.
    void rowChosen(int row);
    void renameReturned(int row, QString name);
    void emptyNameRefused();

private:
    void addRow(const Macro &macro);
    MacroItem *row(int row) const;

    QListWidget *m_list;
    double m_scale = 1.0;
    bool m_syncing = false; // the panel itself moves the view's selection
};
