#pragma once

#include "model/project.h"
#include "readerror.h"

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

// The rules of the project lifecycle that need no widget: the known-project list with its
// default projects, the path a new project gets, reading a project's summary from its file,
// and copying a project for "save as".
//
// Paths: on Windows the program speaks "\" to the user and "/" internally; elsewhere "\" is an
// ordinary file-name character and the native "/" is used throughout. The functions that touch
// separators take the platform as a parameter (defaulting to the running one) so that both
// rules can be exercised anywhere.
namespace ProjectList {

#ifdef Q_OS_WIN
constexpr bool windowsPaths = true;
#else
constexpr bool windowsPaths = false;
#endif

// The separator the program shows in paths.
QChar separator(bool windows = windowsPaths);
// A folder as the folder dialog returns it, in the form the folder field shows.
QString shownPath(const QString &path, bool windows = windowsPaths);
// A path from a dialog or the folder field in the form used for files and the project list.
QString internalPath(const QString &path, bool windows = windowsPaths);
// The path of a new project: the folder, exactly one separator, the name and ".zelt".
QString newProjectPath(const QString &folder, const QString &name, bool windows = windowsPaths);

// The default project files of the data folder that exist, in the order of modelNames (their
// stems). The device and name of each come from the model of the supported-device table whose
// default project it is ("Tamor_68": "VARNOK Tamor", "Tamor 68"); a stem no model names is
// its own device and name.
QList<Project> defaultProjects(const QString &dataFolder, const QStringList &modelNames);
// The known projects whose files still exist, or the default projects when none is left.
// A list file that is there but cannot be read also gives the defaults, and error says why:
// the caller must keep that file (UnreadableCopy) before the list is ever written again.
QList<Project> initialProjects(const QString &listFile, const QString &dataFolder,
    const QStringList &modelNames, ReadError *error);
QList<Project> initialProjects(
    const QString &listFile, const QString &dataFolder, const QStringList &modelNames);

// The summary of a project from its file's root element: device, name, download slots and
// lamps (five dark lamps when the file lists none).
Project projectFromRoot(const QDomElement &root, const QString &path);

// Puts the project first unless a project with its path is already listed. True when added.
bool addIfMissing(QList<Project> &projects, const Project &project);
// Moves the project at row to the front; rows outside the list are ignored.
void moveToFront(QList<Project> &projects, int row);

enum class CopyResult { Copied, SameFile, NoSource, Failed };
// Copies the project file at source to target, replacing an existing target atomically
// (the user confirmed the replacement in the save dialog). Copying a file onto itself does
// nothing.
CopyResult copyProjectFile(const QString &source, const QString &target, bool windows = windowsPaths);

} // namespace ProjectList
