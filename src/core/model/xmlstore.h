#pragma once

#include "matching.h"
#include "project.h"
#include "shell/readerror.h"
#include "xmlelement.h"
#include "xmltree.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

#include <optional>

// Reading and writing the XML documents of the project model: project files, the known-project
// list, device description files, the model summary and the profile exchange file. Stateless.
// Files are read through XmlTree (a fast scanner with Qt's stream reader behind it) and written
// through XmlElement, which keeps attribute order.
// Every writer replaces its target atomically and returns false (after logging) when the file
// could not be written; the target is then left exactly as it was.
namespace XmlStore {

// Counts a file may hold, far over real files: a project of a thousand profiles is some
// megabytes; the welcome page shows every known project as a row of its own (about half a
// millisecond and 40 kB each).
constexpr int maxProfiles = 1000;
constexpr int maxKnownProjects = 1000;

// Parses a file; a file that cannot be read, is not well-formed or nests deeper than our
// readers allow gives an empty document.
QDomDocument readDocument(const QString &path);
QDomElement readRoot(const QString &path);
// Writes the declaration and the element as the document's root, replacing the target
// atomically; logs "open for add error!" and returns false when it cannot.
bool writeDocument(const QString &path, const XmlElement &root);

// Text forms shared by every file.
QString colorText(const QColor &color);
QColor parseColor(const QString &text);
QString pointText(const QPoint &point);
QPoint parsePoint(const QString &text);
// Decimal integer attribute; missing or malformed reads as 0.
int intAttribute(const QDomElement &element, const QString &name);

// The readers below say whether they read: a file that is missing (where a file is needed),
// not a regular file, too large, not well-formed, too deep or over a count limit gives nothing
// and error (when given) says which file, where and why. Callers must not write over a file
// they could not read.

// Project file. writeProject writes to project.path().
bool writeProject(const Project &project);
// Fills a copy of a listed project (device, name, path already set) from its file.
std::optional<Project> loadProject(const Project &listed, ReadError *error);
// The same, giving the listed project unchanged when the file cannot be read.
Project readProject(const Project &listed);

// Profile elements as the project file and the profile exchange file share them.
XmlElement profileElement(const Profile &profile, bool withIndex);
// Reads the layers and lights of one "profile" element; fn flags are derived. When
// defaultRibbon is set, a light setting without stops gets the six default stops. With a
// checker, an over-long or unprintable name or a key index given twice refuses the file.
Profile readProfileElement(const XmlNode &element, bool defaultRibbon);
Profile readProfile(const XmlNode &element, bool defaultRibbon, XmlChecker *check);

// Known-project list; entries whose file no longer exists are dropped. A missing list file is
// an empty list (the first start); an unreadable one is an error.
std::optional<QList<Project>> loadProjectList(const QString &path, ReadError *error);
bool writeProjectList(const QString &path, const QList<Project> &projects);

// One device description file (keys and light-strip positions).
std::optional<Matching> loadMatching(const QString &path, ReadError *error);
// The same, or an empty Matching with only the path set when the file cannot be read.
Matching readMatching(const QString &path);
// Every "*.xml" of a folder, in file-name order.
QList<Matching> readMatchings(const QString &folder);
bool writeMatchingSummary(const QString &path, const QList<Matching> &matchings);

// Profile exchange file (".hp").
bool writeProfileFile(const QString &path, const Profile &profile);
// The first "profile" of the file, index left 0; a file without one is an error.
std::optional<Profile> loadProfileFile(const QString &path, ReadError *error);
std::optional<Profile> readProfileFile(const QString &path);

} // namespace XmlStore
