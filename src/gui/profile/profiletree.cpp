/*
 * Builds the profile tree from a project and reads back what each row stands for. rebuild clears
 * the model and stores in every row its kind and its profile's position, plus the editor page for
 * page rows; the static readers decode these for the page. Each profile row gets a TreeItem index
 * widget for its name, arrow and in-place rename. Rows are found by position under the single top
 * row, so positions hold only until the next rebuild.
 */
#include "profiletree.h"

#include "model/modelrules.h"
#include "treeitem.h"

#include <QLineEdit>
#include <QStandardItemModel>

namespace {

// Item data telling the rows apart: profiles carry "1", their page rows "2".
constexpr int RowKindRole = Qt::UserRole;
// Position of the row's profile in the project's list.
constexpr int PositionRole = Qt::UserRole + 1;
// Which editor page a page row opens.
constexpr int PageRole = Qt::UserRole + 2;

// Kinds are stored and compared as strings. The top project row stores none, so it reads as Other.
const QString profileKind = QStringLiteral("1");
const QString pageKind = QStringLiteral("2");

QStandardItem *pageRow(const QString &caption, int position, DeviceControl::Page page)
{
    auto *row = new QStandardItem(caption);
    row->setEditable(false);
    row->setData(pageKind, RowKindRole);
    row->setData(position, PositionRole);
    row->setData(int(page), PageRole);
    return row;
}

} // namespace

// Editing through the model is off and a double click no longer expands, which leaves double
// clicks to the page; it opens the TreeItem rename editor instead.
ProfileTree::ProfileTree(QWidget *parent) : QTreeView(parent), m_model(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("treeView"));
    setModel(m_model);
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    // Profile rows draw their own arrow.
    setStyleSheet(QStringLiteral("QTreeView::branch{image:none;border-image:none;}QTreeView::item{height:24px;}"));
    setMinimumWidth(240);
}

void ProfileTree::rebuild(const Project &project, bool lighting, double scale, const QString &keysCaption,
    const QString &lightingCaption)
{
    m_model->clear();
    auto *top = new QStandardItem(project.name());
    top->setEditable(false);
    m_model->appendRow(top);
    const QList<Profile> profiles = project.profiles();
    // Profile rows carry no text of their own; the TreeItem set over them below shows the name.
    for (int position = 0; position < profiles.size(); ++position) {
        auto *row = new QStandardItem;
        row->setEditable(false);
        row->setData(profileKind, RowKindRole);
        row->setData(position, PositionRole);
        // The keys row is appended first, and openProfileRow relies on that when it makes child 0
        // current.
        row->appendRow(pageRow(keysCaption, position, DeviceControl::Page::Keys));
        if (lighting)
            row->appendRow(pageRow(lightingCaption, position, DeviceControl::Page::Lighting));
        top->appendRow(row);
    }
    expand(top->index());
    for (int position = 0; position < profiles.size(); ++position) {
        auto *item = new TreeItem(position);
        // Object names count from 1: position 0 is treeItem1.
        item->setObjectName(QStringLiteral("treeItem%1").arg(position + 1));
        item->setScale(scale);
        item->setText(profiles.at(position).name());
        // The row names its profile by index: a position can mean another profile by the time
        // the edit ends.
        const int profileIndex = profiles.at(position).index();
        connect(item, &TreeItem::editFinished, this,
            [this, profileIndex](int, const QString &name) { emit renameRequested(profileIndex, name); });
        setIndexWidget(profileRow(position), item);
    }
    // A negative position, meaning no current profile, leaves every profile row collapsed.
    const int current = ModelRules::currentProfilePosition(project);
    if (current >= 0) {
        const QModelIndex row = profileRow(current);
        expand(row);
        if (TreeItem *item = treeItemAt(row))
            item->setExpanded(true);
        setCurrentIndex(row);
    }
}

ProfileTree::RowKind ProfileTree::rowKind(const QModelIndex &index)
{
    const QString kind = index.data(RowKindRole).toString();
    if (kind == profileKind)
        return RowKind::Profile;
    if (kind == pageKind)
        return RowKind::Page;
    return RowKind::Other;
}

int ProfileTree::rowPosition(const QModelIndex &index)
{
    // A row without this data, such as the top row, reads as 0, so rowKind has to be checked
    // first.
    return index.data(PositionRole).toInt();
}

DeviceControl::Page ProfileTree::rowPage(const QModelIndex &index)
{
    return DeviceControl::Page(index.data(PageRole).toInt());
}

QModelIndex ProfileTree::profileRow(int position) const
{
    const QModelIndex top = m_model->index(0, 0);
    // Without a top row, or for a position past the last profile, the index is invalid; treeItemAt
    // then finds no widget, so showProfileName does nothing.
    return top.isValid() ? m_model->index(position, 0, top) : QModelIndex();
}

TreeItem *ProfileTree::treeItemAt(const QModelIndex &index) const
{
    return qobject_cast<TreeItem *>(indexWidget(index));
}

void ProfileTree::openProfileRow(int position)
{
    const QModelIndex row = profileRow(position);
    expand(row);
    if (TreeItem *item = treeItemAt(row))
        item->setExpanded(true);
    // Child 0 is the keys page row, so the profile opens on its key page.
    setCurrentIndex(m_model->index(0, 0, row));
}

void ProfileTree::showExpanded(const QModelIndex &index, bool expanded)
{
    if (TreeItem *item = treeItemAt(index))
        item->setExpanded(expanded);
}

void ProfileTree::startRenaming(const QModelIndex &index)
{
    if (rowKind(index) != RowKind::Profile)
        return;
    if (TreeItem *item = treeItemAt(index))
        item->setEditing(true);
}

void ProfileTree::showProfileName(int position, const QString &name)
{
    if (TreeItem *item = treeItemAt(profileRow(position)))
        item->setText(name);
}

QList<QPair<int, QString>> ProfileTree::endRenaming(const QList<Profile> &profiles)
{
    QList<QPair<int, QString>> typed;
    for (int position = 0; position < profiles.size(); ++position) {
        TreeItem *item = treeItemAt(profileRow(position));
        if (!item || !item->isEditing())
            continue;
        // The text is read before the editor closes. setEditing(false) emits nothing, and a later
        // editingFinished finds m_editing false, so these names come back only in the returned
        // list and not also through renameRequested.
        const QString name = item->lineEdit()->text();
        item->setEditing(false);
        typed.append({profiles.at(position).index(), name});
    }
    return typed;
}

int ProfileTree::currentPosition(int fallback) const
{
    const QModelIndex current = selectionModel()->currentIndex();
    // A page row counts as its profile's position; the top row, or no current row, gives fallback.
    if (current.isValid() && rowKind(current) != RowKind::Other)
        return rowPosition(current);
    return fallback;
}
