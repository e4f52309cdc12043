// What the profile page changes in the open project when the user acts on its tree, its
// profile buttons and its global settings: each change becomes one undo step of the editor.
#include "pageedit.h"

#include "edit/projecteditor.h"
#include "globalsettingspanel.h"
#include "keyedit/devicecontrol.h"
#include "model/modelrules.h"
#include "profiletree.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>

void PageEdit::setDownloadSlot(int slot, int profileIndex)
{
    Project after = project();
    ModelRules::setDownloadSlot(after, slot + 1, profileIndex);
    commit(after, stepName("undoDownloadSlot", QStringLiteral("下载配置 %1"), QStringLiteral("P%1").arg(slot + 1)));
}

void PageEdit::setLampValue(int lamp, int value)
{
    Project after = project();
    ModelRules::setLampValue(after, lamp, value);
    commit(after, stepName("undoIndicator", QStringLiteral("指示灯 %1"), QString::number(lamp + 1)));
}

void PageEdit::selectProfileRow(int position, bool saveCurrent)
{
    Project after = project();
    const QList<Profile> profiles = after.profiles();
    if (position < 0 || position >= profiles.size())
        return;
    m_tree->openProfileRow(position);
    after.setCurrent(profiles.at(position).index());
    deviceControl()->showPage(DeviceControl::Page::Keys);
    deviceControl()->setProfile(profiles.at(position), m_matching);
    // Which profile is shown is no edit of its own: it is saved, but not an undo step.
    if (saveCurrent)
        m_editor->changeWithoutStep(after);
}

void PageEdit::on_treeView_clicked(const QModelIndex &index)
{
    if (!m_loaded || !index.isValid())
        return;
    const ProfileTree::RowKind kind = ProfileTree::rowKind(index);
    const int position = ProfileTree::rowPosition(index);
    if (kind == ProfileTree::RowKind::Profile) {
        selectProfileRow(position, true);
    } else if (kind == ProfileTree::RowKind::Page) {
        // A page row of another profile shows that profile first.
        if (position != ModelRules::currentProfilePosition(project())) {
            selectProfileRow(position, true);
            m_tree->setCurrentIndex(index);
        }
        deviceControl()->showPage(ProfileTree::rowPage(index));
    }
}

void PageEdit::treeCurrentChanged(const QModelIndex &current)
{
    // Mouse clicks and the page's own moves are handled where they happen.
    if (!m_loaded || !m_tree->hasFocus() || QGuiApplication::mouseButtons() != Qt::NoButton
        || !current.isValid())
        return;
    const ProfileTree::RowKind kind = ProfileTree::rowKind(current);
    if (kind == ProfileTree::RowKind::Other)
        return;
    Project after = project();
    const QList<Profile> profiles = after.profiles();
    const int position = ProfileTree::rowPosition(current);
    if (position < 0 || position >= profiles.size())
        return;
    if (position != ModelRules::currentProfilePosition(after)) {
        after.setCurrent(profiles.at(position).index());
        m_editor->changeWithoutStep(after);
        deviceControl()->setProfile(profiles.at(position), m_matching);
    }
    deviceControl()->showPage(
        kind == ProfileTree::RowKind::Page ? ProfileTree::rowPage(current) : DeviceControl::Page::Keys);
}

void PageEdit::on_treeView_expanded(const QModelIndex &index)
{
    m_tree->showExpanded(index, true);
}

void PageEdit::on_treeView_collapsed(const QModelIndex &index)
{
    m_tree->showExpanded(index, false);
}

void PageEdit::on_treeView_doubleClicked(const QModelIndex &index)
{
    m_tree->startRenaming(index);
}

void PageEdit::treeItem_editFinished(int index, QString text)
{
    const QList<Profile> profiles = project().profiles();
    if (index >= 0 && index < profiles.size())
        renameProfile(profiles.at(index).index(), text);
}

void PageEdit::renameProfile(int profileIndex, const QString &name)
{
    Project after = project();
    const QList<Profile> profiles = after.profiles();
    int position = -1;
    for (int i = 0; i < profiles.size(); ++i) {
        if (profiles.at(i).index() == profileIndex)
            position = i;
    }
    if (position < 0)
        return;
    const QString oldName = profiles.at(position).name();
    const QString newName = ModelRules::renameProfile(after, profileIndex, name);
    // A refused name puts the one the profile keeps back on the row.
    m_tree->showProfileName(position, newName);
    if (newName == oldName)
        return;
    if (deviceControl()->profile().index() == profileIndex)
        deviceControl()->setProfileName(newName);
    commit(after, stepName("undoRenameProfile", QStringLiteral("重命名 %1"), oldName));
    // The slot lists name the profile too; the tree keeps its rows (an editor may be open).
    m_settings->fillSlots();
}

void PageEdit::finishRenaming()
{
    // An open rename editor ends before the rows change, and renames the profile it was opened on.
    const QList<QPair<int, QString>> typed = m_tree->endRenaming(project().profiles());
    for (const auto &rename : typed)
        renameProfile(rename.first, rename.second);
}

int PageEdit::selectedProfilePosition() const
{
    return m_tree->currentPosition(ModelRules::currentProfilePosition(project()));
}

void PageEdit::on_btnAdd_clicked()
{
    if (!m_loaded)
        return;
    finishRenaming();
    Project after = project();
    const int index = ModelRules::addProfile(after, m_matching);
    QString name;
    for (const Profile &profile : after.profiles()) {
        if (profile.index() == index)
            name = profile.name();
    }
    commit(after, stepName("undoAddProfile", QStringLiteral("新建 %1"), name));
    rebuildTree();
    showCurrentProfile();
}

void PageEdit::on_btnDelete_clicked()
{
    if (!m_loaded)
        return;
    finishRenaming();
    Project after = project();
    const int position = selectedProfilePosition();
    if (position < 0 || position >= after.profiles().size())
        return;
    const QString name = after.profiles().at(position).name();
    if (!ModelRules::removeProfile(after, position))
        return;
    commit(after, stepName("undoDeleteProfile", QStringLiteral("删除 %1"), name));
    rebuildTree();
    deviceControl()->showPage(DeviceControl::Page::Keys);
    showCurrentProfile();
}

void PageEdit::on_btnImport_clicked()
{
    if (!m_loaded)
        return;
    Profile read;
    QString error;
    const ProfileFiles::Outcome outcome
        = m_files->importProfile(text("import", QStringLiteral("导入")), &read, &error);
    if (outcome == ProfileFiles::Outcome::Failed) {
        // Nothing changes, but the user learns which file it was and what is wrong with it.
        showStatus(text("readFail", QStringLiteral("文件无法读取：")) % QLatin1Char(' ') % error);
        return;
    }
    if (outcome != ProfileFiles::Outcome::Done)
        return;
    finishRenaming();
    Project after = project();
    const Profile added = ModelRules::addImportedProfile(after, read);
    commit(after, stepName("undoImportProfile", QStringLiteral("导入 %1"), added.name()));
    rebuildTree();
    showCurrentProfile();
}

void PageEdit::on_btnExport_clicked()
{
    if (!m_loaded)
        return;
    const Project shown = project();
    const int position = selectedProfilePosition();
    if (position < 0 || position >= shown.profiles().size())
        return;
    QString path;
    const ProfileFiles::Outcome outcome
        = m_files->exportProfile(text("export", QStringLiteral("导出")), shown.profiles().at(position), &path);
    if (outcome == ProfileFiles::Outcome::Failed)
        showStatus(text("saveFail", QStringLiteral("文件无法保存：")) % QLatin1Char(' ') % QDir::toNativeSeparators(path));
}
