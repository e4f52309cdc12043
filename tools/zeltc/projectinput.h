#pragma once

#include "macro/macro.h"
#include "model/matching.h"
#include "model/project.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

#include <optional>

// What the command-line verbs need to compile a project: the project itself, the model of its
// keyboard and the macro table, found the way the desktop program finds them (the data folder)
// unless options name them.
struct ProjectInputOptions
{
    QString projectPath;
    QString device; // --device: overrides the project file's "device"
    QString matchingPath; // --matching: a device description file
    QString macrosPath; // --macros: a macro store file
    QString dataFolder; // --data: another data folder
};

struct ProjectInput
{
    Project project; // device() is the keyboard the image is for
    Matching matching;
    QList<Macro> macros;
    QStringList inputs; // every file read, so that no output replaces one of them
};

namespace ProjectInputs {

// Usage text of the shared options, for synopses.
QString optionSynopsis();

// An option with a value, and what the message calls a missing value.
struct NamedValue
{
    QString name;
    QString *value;
    QString needs = QStringLiteral("a value");
};

// Takes each named option ("--x VALUE" or "--x=VALUE") out of args. Returns false with a message
// when one of them lacks its value.
bool takeValues(QStringList &args, const QList<NamedValue> &named, QString *error);

// Takes --device, --matching, --macros and --data out of args, as takeValues does.
bool takeOptions(QStringList &args, ProjectInputOptions &options, QString *error);

// What is left of the arguments must be the project file alone: no other option, no second file.
bool takeProjectPath(const QStringList &args, QString *path, QString *error);

// Reads everything; on failure says what is wrong and in which file. A project, device
// description or macro store that cannot be read, a device description without the key or
// strip positions the lighting needs, and keys naming macros the store lacks are failures.
std::optional<ProjectInput> load(const ProjectInputOptions &options, QString *error);

// A verb's output must never take the place of a file it was read from: false, with the message
// written to err after the verb's name, when output is one of the inputs.
bool outputIsFree(const ProjectInput &input, const QString &output, const char *verb, QTextStream &err);

} // namespace ProjectInputs
