/*
 * Shared groundwork for the verbs that read a project. takeOptions and takeValues remove named
 * options from the argument list, and takeProjectPath requires that exactly the project file is
 * left. load then reads the project, finds its device description, reads the macro store and
 * rejects inputs that would build a wrong image. outputIsFree compares an output with the files
 * load recorded. A --data folder is set as a process-wide override before anything is read, so
 * every later DataPaths lookup uses it.
 */
#include "projectinput.h"
#include "command.h"
#include "shell/atomicfile.h"

#include "macro/macrostore.h"
#include "model/modelrules.h"
#include "model/xmlstore.h"
#include "shell/datapaths.h"
#include "shell/language.h"

#include "keys/functioncatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

namespace ProjectInputs {

namespace {

// Gives messages like "cannot read project file <reader's text>".
QString unreadable(const QString &what, const ReadError &error)
{
    return QStringLiteral("cannot read %1 %2").arg(what, error.text());
}

// The keyboard's lighting needs the key rectangles (radar and wave tables) and, on a model
// with a light strip, the strip's LED positions; an image built without them is silently dark.
bool checkGeometry(const Matching &matching, QString *error)
{
    // A device description with no key rectangles fails here, and nothing is written.
    if (matching.keys().isEmpty()) {
        *error = QStringLiteral("device description %1 describes no keys; nothing was written")
                     .arg(matching.path());
        return false;
    }
    // A non-zero stripLight marks a model with a strip, which must then list strip LED positions.
    if (matching.stripLight() != 0 && matching.stripLeds().isEmpty()) {
        *error = QStringLiteral("device description %1 has a light strip but no strip LED positions; "
                                "nothing was written")
                     .arg(matching.path());
        return false;
    }
    return true;
}

// Keys of the profiles that reach the image must name macros the store holds: otherwise the
// key would be written as an empty macro.
bool checkMacroKeys(const Project &project, const QList<Macro> &macros, const QString &macrosPath, QString *error)
{
    // The set of macro indexes the store holds.
    QSet<int> known;
    for (const Macro &macro : macros)
        known.insert(macro.index());
    QStringList missing;
    // Only the profiles ModelRules chooses for download are checked, on layers 1 to 4. A key whose
    // value is not a number reads as macro 0.
    for (const Profile &profile : ModelRules::downloadProfiles(project)) {
        for (int layer = 1; layer <= 4; ++layer) {
            for (const Keyboard &key : profile.layer(layer)) {
                if (key.mode() == FunctionCatalogue::MacroKey && !known.contains(key.value().toInt()))
                    missing << QStringLiteral("profile %1 layer %2 key %3 names macro %4")
                                   .arg(profile.index())
                                   .arg(layer)
                                   .arg(key.index())
                                   .arg(key.value());
            }
        }
    }
    if (missing.isEmpty())
        return true;
    // The same key can be reported more than once, so duplicates are dropped before the list is
    // joined.
    missing.removeDuplicates();
    *error = QStringLiteral("macros missing from %1: %2; nothing was written")
                 .arg(macrosPath.isEmpty() ? QStringLiteral("the macro store") : macrosPath,
                     missing.join(QStringLiteral(", ")));
    return false;
}

std::optional<Matching> findMatching(const QString &device, QString *error)
{
    // The data folder's matching folder is searched first.
    QStringList folders = {DataPaths::matchingFolder()};
    // A data folder that was never set up still finds the models shipped with the program.
    const QString seed = DataPaths::seedFolder();
    // The shipped seed models are searched only when the matching folder does not exist at all.
    if (!seed.isEmpty() && !QFileInfo::exists(DataPaths::matchingFolder()))
        folders << seed + QStringLiteral("/matching");
    QStringList known;
    QStringList unreadableFiles;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        // Files are read in name order, and the first one whose device matches wins. The .xml test
        // ignores case, so "A.XML" is read too.
        for (const QString &file : dir.entryList(QDir::Files, QDir::Name)) {
            if (!file.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
                continue;
            ReadError readError;
            const std::optional<Matching> matching = XmlStore::loadMatching(dir.filePath(file), &readError);
            // A broken file does not stop the search, but its reason is kept for the error
            // message.
            if (!matching) {
                unreadableFiles << readError.text();
                continue;
            }
            if (matching->device() == device)
                return matching;
            if (!matching->device().isEmpty())
                known << matching->device();
        }
    }
    *error = QStringLiteral("no device description for \"%1\" in %2 (known: %3); pass --matching FILE "
                            "or --data DIR")
                 .arg(device, QDir::toNativeSeparators(folders.first()),
                     known.isEmpty() ? QStringLiteral("none") : known.join(QStringLiteral(", ")));
    // The model's own file may be among those that could not be read.
    if (!unreadableFiles.isEmpty())
        *error += QStringLiteral("; unreadable: ") + unreadableFiles.join(QStringLiteral("; "));
    return std::nullopt;
}

} // namespace

QString optionSynopsis()
{
    return QStringLiteral("[--device NAME] [--matching FILE] [--macros FILE] [--data DIR]");
}

// Builds a new list of the arguments it did not take, and replaces args with it only on success.
// For example, ["a.zelt", "--time=500", "-o", "x.png"] sets time to "500" and output to "x.png",
// and leaves ["a.zelt"]. A repeated option keeps its last value, and "--x=" gives an empty value.
bool takeValues(QStringList &args, const QList<NamedValue> &named, QString *error)
{
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        bool taken = false;
        for (const NamedValue &option : named) {
            if (arg == option.name) {
                if (i + 1 >= args.size()) {
                    *error = QStringLiteral("%1 needs %2").arg(option.name, option.needs);
                    return false;
                }
                *option.value = args.at(++i);
                taken = true;
            } else if (arg.startsWith(option.name + QLatin1Char('='))) {
                *option.value = arg.mid(option.name.size() + 1);
                taken = true;
            }
            if (taken)
                break;
        }
        if (!taken)
            rest << arg;
    }
    args = rest;
    return true;
}

bool takeOptions(QStringList &args, ProjectInputOptions &options, QString *error)
{
    return takeValues(args,
        {{QStringLiteral("--device"), &options.device}, {QStringLiteral("--matching"), &options.matchingPath},
            {QStringLiteral("--macros"), &options.macrosPath}, {QStringLiteral("--data"), &options.dataFolder}},
        error);
}

bool takeProjectPath(const QStringList &args, QString *path, QString *error)
{
    QStringList positional;
    for (const QString &arg : args) {
        // A lone "-" is taken as a positional argument; any other leading dash is an option nobody
        // took.
        if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            *error = QStringLiteral("unknown option %1").arg(arg);
            return false;
        }
        positional << arg;
    }
    // Exactly one positional argument: zero and two or more have separate messages.
    if (positional.size() != 1) {
        *error = positional.isEmpty() ? QStringLiteral("no project file given")
                                      : QStringLiteral("more than one project file given");
        return false;
    }
    *path = positional.first();
    return true;
}

std::optional<ProjectInput> load(const ProjectInputOptions &options, QString *error)
{
    if (!options.dataFolder.isEmpty()) {
        if (!QFileInfo(options.dataFolder).isDir()) {
            *error = QStringLiteral("data folder %1 does not exist").arg(options.dataFolder);
            return std::nullopt;
        }
        // The path is made absolute, so the override does not depend on the working directory.
        DataPaths::setDataFolderOverride(QFileInfo(options.dataFolder).absoluteFilePath());
    }

    ReadError readError;
    XmlTree tree;
    // This tree is read only to check the root element and find the device; loadProject reads the
    // file again below.
    if (!tree.load(options.projectPath, &readError)) {
        *error = unreadable(QStringLiteral("project file"), readError);
        return std::nullopt;
    }
    const QString rootName = tree.root().tagName();
    if (rootName != QLatin1String("Parameters")) {
        *error = QStringLiteral("%1 is not a project file (its root element is \"%2\", not \"Parameters\")")
                     .arg(options.projectPath, rootName);
        return std::nullopt;
    }
    // --device wins over the file's own device attribute.
    const QString device = options.device.isEmpty() ? tree.root().attribute("device") : options.device;
    if (device.isEmpty()) {
        *error
            = QStringLiteral("project file %1 names no device; pass --device NAME").arg(options.projectPath);
        return std::nullopt;
    }

    ProjectInput input;
    Project listed;
    listed.setDevice(device);
    listed.setPath(QFileInfo(options.projectPath).absoluteFilePath());
    std::optional<Project> project = XmlStore::loadProject(listed, &readError);
    if (!project) {
        *error = unreadable(QStringLiteral("project file"), readError);
        return std::nullopt;
    }
    input.project = *project;
    // Set again after loading, so the result names the chosen device whatever the loaded project
    // held.
    input.project.setDevice(device);

    // A --matching file skips the search; it is then the only device description read.
    if (!options.matchingPath.isEmpty()) {
        const std::optional<Matching> matching = XmlStore::loadMatching(options.matchingPath, &readError);
        if (!matching) {
            *error = unreadable(QStringLiteral("device description"), readError);
            return std::nullopt;
        }
        input.matching = *matching;
    } else {
        const std::optional<Matching> matching = findMatching(device, error);
        if (!matching)
            return std::nullopt;
        input.matching = *matching;
    }
    if (!checkGeometry(input.matching, error))
        return std::nullopt;

    // Without a macro store there are simply no macros; a named file must be there.
    const QString macros = options.macrosPath.isEmpty() ? DataPaths::macroStorePath() : options.macrosPath;
    const QFileInfo macrosInfo(macros);
    std::optional<QList<Macro>> read;
    // A named macro file that does not exist is an error, while a missing default store goes to
    // the loader. A dangling symlink also goes to the loader, which gives its own reason.
    if (!options.macrosPath.isEmpty() && !macrosInfo.exists() && !macrosInfo.isSymLink())
        readError = ReadError{macros, 0, langText(QStringLiteral("readMissing"))};
    else
        read = MacroStore::loadMacroStore(macros, &readError);
    if (!read) {
        *error = unreadable(QStringLiteral("macro file"), readError);
        return std::nullopt;
    }
    input.macros = *read;
    if (!checkMacroKeys(input.project, input.macros, macros, error))
        return std::nullopt;
    // The macro path is recorded even when it is the default store, so outputIsFree also protects
    // that file.
    input.inputs = QStringList {options.projectPath, input.matching.path(), macros};
    return input;
}

// Each recorded input is compared with sameFile, and the first match is reported.
bool outputIsFree(const ProjectInput &input, const QString &output, const char *verb, QTextStream &err)
{
    for (const QString &inputPath : input.inputs) {
        if (AtomicFile::sameFile(output, inputPath)) {
            err << "zeltc " << verb << ": the output " << printable(QDir::toNativeSeparators(output))
                << " is the input " << printable(QDir::toNativeSeparators(inputPath)) << "; nothing was written\n";
            return false;
        }
    }
    return true;
}

} // namespace ProjectInputs
