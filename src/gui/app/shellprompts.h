#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// The modal questions and file choosers of the shell, and the hand-over of web links to the
// browser, in one place. The program uses the standard Qt dialogs; tests put their own answers
// in so that a window can be driven without a person at the screen.
namespace ShellPrompts {

using Question = std::function<bool(QWidget *parent, const QString &title, const QString &text)>;
// parent, title, start folder, filter
using FileChooser = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;
// parent, title, start folder
using FolderChooser = std::function<QString(QWidget *, const QString &, const QString &)>;
using UrlOpener = std::function<bool(const QUrl &)>;
using Notice = std::function<void(QWidget *parent, const QString &title, const QString &text)>;

// A Yes/No question box; true for Yes. Where Yes would lose something, No is the default
// answer (yesIsDefault false).
bool question(QWidget *parent, const QString &title, const QString &text, bool yesIsDefault = true);
QString saveFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter);
QString openFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter);
QString existingFolder(QWidget *parent, const QString &title, const QString &folder);
bool openUrl(const QUrl &url);
// A warning box the user closes with OK: something they must know has happened.
void notice(QWidget *parent, const QString &title, const QString &text);

// Replace a prompt; an empty function restores the standard one.
void setQuestion(Question question);
void setSaveFileChooser(FileChooser chooser);
void setOpenFileChooser(FileChooser chooser);
void setFolderChooser(FolderChooser chooser);
void setUrlOpener(UrlOpener opener);
void setNotice(Notice notice);

} // namespace ShellPrompts
