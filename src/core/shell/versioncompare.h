#pragma once

#include <QString>
#include <QStringList>

// Decides whether a version offered by the update server is newer than the running one.
// Versions are four dot-separated decimal numbers; shorter ones are padded with zeros.
namespace VersionCompare {

// The version split at "." (empty parts kept) and padded with "0" to four parts.
QStringList fourParts(const QString &version);

// True only when the first differing part of the offered version is greater. A part that is
// not a number counts as 0, so garbage never looks newer than a real version.
bool isNewer(const QString &offered, const QString &running);

// The running program's version as four dot-separated numbers ("1.0.2.5").
QString applicationVersion();

} // namespace VersionCompare
