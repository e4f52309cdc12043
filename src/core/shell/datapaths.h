#pragma once

#include <QString>

// Where the program keeps its files. The data folder is "<documents>/Varnok Zelt Compiler";
// tests and the command-line tool may point it elsewhere.
namespace DataPaths {

QString dataFolder();
// Overrides the data folder for this process (tests, zeltc --data); empty restores the default.
void setDataFolderOverride(const QString &folder);

QString xmlFolder(); // <data>/xml
QString projectListPath(); // <data>/xml/project.xml
QString matchingSummaryPath(); // <data>/xml/matching.xml
QString macroStorePath(); // <data>/xml/macro.xml
QString matchingFolder(); // <data>/matching
QString projectFolder(); // <data>/project
QString pdfFolder(); // <data>/pdf

// The language setting file: beside the executable when that folder is writable, otherwise the
// same relative path under the user's configuration folder.
QString languageSettingFile();
// The rule behind it, on every system: "<programFolder>/language/language.ini" when a file can
// be created in programFolder, else the same relative path under userFolder.
QString languageSettingFileFor(const QString &programFolder, const QString &userFolder);
void setLanguageSettingFileOverride(const QString &path);

// The folder of the running program, where the user guides are looked for when the data folder
// has none. Tests point it at a folder of their own (empty restores the default).
QString programFolder();
void setProgramFolderOverride(const QString &folder);

// The installed seed of the data folder (or the source tree's seed for a build tree), empty
// when none is found.
QString seedFolder();
// Copies the seed into the data folder when the data folder is missing. Returns false when
// a copy was needed and failed.
bool installDataFolderIfMissing();
// Copies a folder tree; files already present in the target are kept.
bool copyTree(const QString &from, const QString &to);

} // namespace DataPaths
