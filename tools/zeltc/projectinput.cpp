#include "projectinput.h"

#include "macro/macrostore.h"
#include "model/xmlstore.h"
#include "shell/datapaths.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace ProjectInputs {

namespace {

// The XML store reads a damaged file as an empty one, which is right for the desktop program;
// here the user must learn which file is broken and where.
bool checkXml(const QString &path, const QString &what, QString *error, QString *rootName = nullptr)
{
    QFile file(path);
    if (!file.exists()) {
        *error = QStringLiteral("%1 %2 does not exist").arg(what, path);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1 %2: %3").arg(what, path, file.errorString());
        return false;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(&file, &message, &line, &column)) {
        *error = QStringLiteral("%1 %2 is not well-formed XML (line %3, column %4: %5)")
                     .arg(what, path)
                     .arg(line)
                     .arg(column)
                     .arg(message);
        return false;
    }
    if (rootName)
        *rootName = document.documentElement().tagName();
    return true;
}

std::optional<Matching> findMatching(const QString &device, QString *error)
{
    QStringList folders = {DataPaths::matchingFolder()};
    // A data folder that was never set up still finds the models shipped with the program.
    const QString seed = DataPaths::seedFolder();
    if (!seed.isEmpty() && !QFileInfo::exists(DataPaths::matchingFolder()))
        folders << seed + QStringLiteral("/matching");
    QStringList known;
    for (const QString &folder : folders) {
        for (const Matching &matching : XmlStore::readMatchings(folder)) {
            if (matching.device() == device)
                return matching;
            if (!matching.device().isEmpty())
                known << matching.device();
        }
    }
    *error = QStringLiteral("no device description for \"%1\" in %2 (known: %3); pass --matching FILE "
                            "or --data DIR")
                 .arg(device, QDir::toNativeSeparators(folders.first()),
                     known.isEmpty() ? QStringLiteral("none") : known.join(QStringLiteral(", ")));
    return std::nullopt;
}

} // namespace

QString optionSynopsis()
{
    return QStringLiteral("[--device NAME] [--matching FILE] [--macros FILE] [--data DIR]");
}

bool takeOptions(QStringList &args, ProjectInputOptions &options, QString *error)
{
    const QList<QPair<QString, QString *>> known = {
        {QStringLiteral("--device"), &options.device},
        {QStringLiteral("--matching"), &options.matchingPath},
        {QStringLiteral("--macros"), &options.macrosPath},
        {QStringLiteral("--data"), &options.dataFolder},
    };
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        bool taken = false;
        for (const auto &option : known) {
            if (arg == option.first) {
                if (i + 1 >= args.size()) {
                    *error = QStringLiteral("%1 needs a value").arg(option.first);
                    return false;
                }
                *option.second = args.at(++i);
                taken = true;
            } else if (arg.startsWith(option.first + QLatin1Char('='))) {
                *option.second = arg.mid(option.first.size() + 1);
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

std::optional<ProjectInput> load(const ProjectInputOptions &options, QString *error)
{
    if (!options.dataFolder.isEmpty()) {
        if (!QFileInfo(options.dataFolder).isDir()) {
            *error = QStringLiteral("data folder %1 does not exist").arg(options.dataFolder);
            return std::nullopt;
        }
        DataPaths::setDataFolderOverride(QFileInfo(options.dataFolder).absoluteFilePath());
    }

    QString rootName;
    if (!checkXml(options.projectPath, QStringLiteral("project file"), error, &rootName))
        return std::nullopt;
    if (rootName != QLatin1String("Parameters")) {
        *error = QStringLiteral("%1 is not a project file (its root element is \"%2\", not \"Parameters\")")
                     .arg(options.projectPath, rootName);
        return std::nullopt;
    }
    const QString device = options.device.isEmpty()
        ? XmlStore::readRoot(options.projectPath).attribute(QStringLiteral("device"))
        : options.device;
    if (device.isEmpty()) {
        *error
            = QStringLiteral("project file %1 names no device; pass --device NAME").arg(options.projectPath);
        return std::nullopt;
    }

    ProjectInput input;
    Project listed;
    listed.setDevice(device);
    listed.setPath(QFileInfo(options.projectPath).absoluteFilePath());
    input.project = XmlStore::readProject(listed);
    input.project.setDevice(device);

    if (!options.matchingPath.isEmpty()) {
        if (!checkXml(options.matchingPath, QStringLiteral("device description"), error))
            return std::nullopt;
        input.matching = XmlStore::readMatching(options.matchingPath);
    } else {
        const std::optional<Matching> matching = findMatching(device, error);
        if (!matching)
            return std::nullopt;
        input.matching = *matching;
    }

    const QString macros = options.macrosPath.isEmpty() ? DataPaths::macroStorePath() : options.macrosPath;
    // Without a macro store there are simply no macros; a named file must be there.
    if (!options.macrosPath.isEmpty() || QFileInfo::exists(macros)) {
        if (!checkXml(macros, QStringLiteral("macro file"), error))
            return std::nullopt;
        input.macros = MacroStore::loadMacroFile(macros);
    }
    return input;
}

} // namespace ProjectInputs
