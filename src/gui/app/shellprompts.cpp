/*
 * Each prompt first looks for a replacement function held in a function-local static, one per kind
 * of prompt, and calls it instead of the Qt dialog when one is set. The setters move a new
 * function into that static, so a replacement stays in force for every later call until an empty
 * function is set. The statics are created on first use, so no order of static initialisation
 * between files matters.
 */
#include "shellprompts.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

namespace ShellPrompts {

namespace {

Question &questionOverride()
{
    static Question f;
    return f;
}
FileChooser &saveOverride()
{
    static FileChooser f;
    return f;
}
FileChooser &openOverride()
{
    static FileChooser f;
    return f;
}
FolderChooser &folderOverride()
{
    static FolderChooser f;
    return f;
}
UrlOpener &urlOverride()
{
    static UrlOpener f;
    return f;
}
Notice &noticeOverride()
{
    static Notice f;
    return f;
}

} // namespace

bool question(QWidget *parent, const QString &title, const QString &text, bool yesIsDefault)
{
    // A replacement receives no default answer; yesIsDefault only reaches the standard box.
    if (questionOverride())
        return questionOverride()(parent, title, text);
    // Any result other than Yes, closing the box included, counts as No.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
               yesIsDefault ? QMessageBox::Yes : QMessageBox::No)
        == QMessageBox::Yes;
}

QString saveFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    if (saveOverride())
        return saveOverride()(parent, title, folder, filter);
    return QFileDialog::getSaveFileName(parent, title, folder, filter);
}

QString openFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    if (openOverride())
        return openOverride()(parent, title, folder, filter);
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString existingFolder(QWidget *parent, const QString &title, const QString &folder)
{
    if (folderOverride())
        return folderOverride()(parent, title, folder);
    // A symlinked folder is returned as chosen, not resolved to its target.
    return QFileDialog::getExistingDirectory(
        parent, title, folder, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

bool openUrl(const QUrl &url)
{
    if (urlOverride())
        return urlOverride()(url);
    return QDesktopServices::openUrl(url);
}

void setQuestion(Question f)
{
    questionOverride() = std::move(f);
}
void setSaveFileChooser(FileChooser f)
{
    saveOverride() = std::move(f);
}
void setOpenFileChooser(FileChooser f)
{
    openOverride() = std::move(f);
}
void setFolderChooser(FolderChooser f)
{
    folderOverride() = std::move(f);
}
void setUrlOpener(UrlOpener f)
{
    urlOverride() = std::move(f);
}
void setNotice(Notice f)
{
    noticeOverride() = std::move(f);
}

void notice(QWidget *parent, const QString &title, const QString &text)
{
    // A replacement notice returns at once, so the standard warning box is never shown as well.
    if (noticeOverride()) {
        noticeOverride()(parent, title, text);
        return;
    }
    QMessageBox::warning(parent, title, text);
}

} // namespace ShellPrompts
