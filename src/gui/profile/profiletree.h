#pragma once

#include "keyedit/devicecontrol.h"
#include "model/project.h"

#include <QList>
#include <QPair>
#include <QTreeView>

class QStandardItemModel;
class TreeItem;

// The profile tree of the profile page: one top row for the project, a row per profile carrying
// a TreeItem (name, arrow, in-place rename) and under each profile the rows of its editor pages.
// It draws a project and tells what a row stands for; what a click changes is the page's affair.
class ProfileTree : public QTreeView
{
    Q_OBJECT

public:
    enum class RowKind { Other, Profile, Page };

    explicit ProfileTree(QWidget *parent = nullptr);

    // Draws the project again: the rows of the current profile are expanded and its row made
    // current. lighting adds each profile's lighting row.
    void rebuild(const Project &project, bool lighting, double scale, const QString &keysCaption,
        const QString &lightingCaption);

    static RowKind rowKind(const QModelIndex &index);
    // Position in the project's list of the profile a profile or page row belongs to.
    static int rowPosition(const QModelIndex &index);
    // The editor page a page row opens.
    static DeviceControl::Page rowPage(const QModelIndex &index);

    QModelIndex profileRow(int position) const;
    TreeItem *treeItemAt(const QModelIndex &index) const;
    // Expands the profile's row and makes its first page row current.
    void openProfileRow(int position);
    // The arrow of a profile row follows the row's expansion.
    void showExpanded(const QModelIndex &index, bool expanded);
    // Opens the rename editor of a profile row; other rows have none.
    void startRenaming(const QModelIndex &index);
    void showProfileName(int position, const QString &name);
    // Closes every open rename editor. Returns the profile index and the typed name of each, so
    // that the profile the editor was opened on is renamed even when the rows change next.
    QList<QPair<int, QString>> endRenaming(const QList<Profile> &profiles);
    // The profile the current row stands for (a page row stands for its profile), so that
    // keyboard and mouse agree; fallback when the current row is no profile's.
    int currentPosition(int fallback) const;

signals:
    // A rename editor was closed with name on the profile carrying profileIndex.
    void renameRequested(int profileIndex, QString name);

private:
    QStandardItemModel *m_model;
};
