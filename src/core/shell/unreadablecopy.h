#pragma once

#include <QString>

// Before anything is written over a file that could not be read, the user's bytes are kept
// beside it under a name of their own, so that no save, import or list update can lose them.
namespace UnreadableCopy {

// Copies path to a free "PATH.unreadable-YYYYMMDD-HHMMSS" (with "-2", "-3", ... when that name
// is taken) and returns the copy's path; an empty string and the reason in error when nothing
// could be copied (no such file, not a regular file, no room).
QString keep(const QString &path, QString *error);

} // namespace UnreadableCopy
