/*
 * Implements the build command: it takes the shared project options and an output name from the
 * arguments, loads the project, checks that the output may be written, compiles, and writes the
 * image file with the device name. Each failure stops at its step and prints to err, returning
 * ExitUsage for argument problems and ExitInputWrong for anything later. Only a compile without
 * refusals reaches the file write.
 */
#include "command.h"
#include "compiler/compiler.h"
#include "compiler/hdfile.h"
#include "projectinput.h"
#include "shell/atomicfile.h"

#include <QDir>
#include <QStringList>
#include <QTextStream>

// zeltc build: compiles a project into an image file, as Build in the desktop program does.

namespace {

int usage(QTextStream &err, const QString &problem)
{
    err << "zeltc build: " << printable(problem) << '\n'
        << "usage: zeltc build PROJECT.zelt " << ProjectInputs::optionSynopsis() << " -o OUT.hd\n";
    return ExitUsage;
}

int runBuild(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // A modifiable copy is handed to the take calls in turn: options first, then -o or --output,
    // then the project path.
    QStringList args = arguments;
    ProjectInputOptions options;
    QString problem;
    if (!ProjectInputs::takeOptions(args, options, &problem))
        return usage(err, problem);

    QString output;
    if (!ProjectInputs::takeValues(args,
            {{QStringLiteral("-o"), &output, QStringLiteral("a file name")},
                {QStringLiteral("--output"), &output, QStringLiteral("a file name")}},
            &problem)
        || !ProjectInputs::takeProjectPath(args, &options.projectPath, &problem))
        return usage(err, problem);
    // A missing -o is a usage error, caught before any project file is read.
    if (output.isEmpty())
        return usage(err, QStringLiteral("no output file given (-o OUT.hd)"));

    const std::optional<ProjectInput> input = ProjectInputs::load(options, &problem);
    if (!input) {
        err << "zeltc build: " << printable(problem) << '\n';
        return ExitInputWrong;
    }

    if (!ProjectInputs::outputIsFree(*input, output, "build", err))
        return ExitInputWrong;

    Compiler compiler;
    const CompileResult result = compiler.compile(input->project, input->matching, input->macros);
    // A refused compile prints every refusal and writes nothing, so whatever is already at the
    // output path stays as it was.
    if (!result.ok()) {
        err << "zeltc build: " << printable(options.projectPath) << " does not fit the keyboard; nothing was written:\n";
        for (const CompileRefusal &refusal : result.refusals)
            err << "  " << printable(refusal.text()) << '\n';
        return ExitInputWrong;
    }

    QString writeError;
    if (!HdFile::write(output, input->project.device(), result.image, &writeError)) {
        err << "zeltc build: cannot write " << printable(QDir::toNativeSeparators(output)) << ": "
            << printable(writeError) << '\n';
        return ExitInputWrong;
    }
    out << "wrote " << printable(QDir::toNativeSeparators(output)) << " for \"" << printable(input->project.device())
        << "\"\n";
    return ExitOk;
}

const Command build("build",
    "build PROJECT.zelt [--device NAME] [--matching FILE] [--macros FILE] [--data DIR] -o OUT.hd", runBuild);

} // namespace
