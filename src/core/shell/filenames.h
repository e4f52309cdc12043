#pragma once

#include <QString>

// Names of files the user picks in a save dialog.
namespace FileNames {

// The path with the suffix (".hd", ".zelt") appended when it does not already end in it, in
// any letter case: a file saved without its suffix is invisible to the dialogs that filter by it.
QString withSuffix(const QString &path, const QString &suffix);

} // namespace FileNames
