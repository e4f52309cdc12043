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
    QStringList args = arguments;
    ProjectInputOptions options;
    QString problem;
    if (!ProjectInputs::takeOptions(args, options, &problem))
        return usage(err, problem);

    QString output;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("-o") || arg == QLatin1String("--output")) {
            if (i + 1 >= args.size())
                return usage(err, QStringLiteral("%1 needs a file name").arg(arg));
            output = args.at(++i);
        } else if (arg.startsWith(QLatin1String("--output="))) {
            output = arg.mid(9);
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return usage(err, QStringLiteral("unknown option %1").arg(arg));
        } else {
            positional << arg;
        }
    }
    if (positional.size() != 1)
        return usage(err,
            positional.isEmpty() ? QStringLiteral("no project file given")
                                 : QStringLiteral("more than one project file given"));
    if (output.isEmpty())
        return usage(err, QStringLiteral("no output file given (-o OUT.hd)"));
    options.projectPath = positional.first();

    const std::optional<ProjectInput> input = ProjectInputs::load(options, &problem);
    if (!input) {
        err << "zeltc build: " << printable(problem) << '\n';
        return ExitInputWrong;
    }

    if (!ProjectInputs::outputIsFree(*input, output, "build", err))
        return ExitInputWrong;

    Compiler compiler;
    const CompileResult result = compiler.compile(input->project, input->matching, input->macros);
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
