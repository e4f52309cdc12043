/*
 * Dispatches the first argument to a verb registered by a static Command object, and passes the
 * verb the rest of the arguments. Help, a missing verb or an unknown verb print the synopses of
 * all registered verbs.
 */
#include "command.h"
#include "shell/language.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <vector>

namespace {

// A function-local static is built on first use, so Command constructors in other files can
// register before main.cpp's own statics exist.
std::vector<const Command *> &registry()
{
    static std::vector<const Command *> commands;
    return commands;
}

// Lines come in the order the Command objects were constructed.
int usage(QTextStream &err)
{
    err << "usage:\n";
    for (const QString &line : Command::synopses())
        err << "  zeltc " << line << '\n';
    err << "  zeltc --version\n";
    return ExitUsage;
}

} // namespace

Command::Command(const char *name, const char *synopsis, Run run)
    : m_name(name), m_synopsis(synopsis), m_run(run)
{
    // Only the pointer is stored, which is sound because every verb is a static object that lives
    // as long as the program.
    registry().push_back(this);
}

const Command *Command::find(const QString &name)
{
    // Linear search; if two verbs share a name, the first registered wins.
    for (const Command *command : registry()) {
        if (command->name() == name)
            return command;
    }
    return nullptr;
}

QStringList Command::synopses()
{
    QStringList lines;
    for (const Command *command : registry())
        lines << QString::fromLatin1(command->m_synopsis);
    return lines;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zeltc"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELT_VERSION));
    // The tool speaks English; the readers' reasons come from the current language.
    Language::setLanguage(QStringLiteral("en"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Drops the program name, so the first element is the verb.
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))
        return usage(err);
    if (args.first() == QLatin1String("--version")) {
        out << "zeltc " << ZELT_VERSION << '\n';
        return ExitOk;
    }
    const Command *command = Command::find(args.first());
    if (!command) {
        err << "zeltc: unknown command \"" << args.first() << "\"\n";
        return usage(err);
    }
    // The verb gets the arguments after its name, and its return value becomes the process exit
    // code.
    return command->run(args.mid(1), out, err);
}
