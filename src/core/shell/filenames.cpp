/*
 * Appends a suffix unless already present in any case; empty paths stay empty.
 */
#include "filenames.h"

namespace FileNames {

QString withSuffix(const QString &path, const QString &suffix)
{
    if (path.isEmpty() || path.endsWith(suffix, Qt::CaseInsensitive))
        return path;
    return path + suffix;
}

} // namespace FileNames
