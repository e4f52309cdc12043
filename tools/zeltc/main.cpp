#include "command.h"
#include "shell/language.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <vector>

namespace {

std::vector<const Command *> &registry()
{
    static std::vector<const Command *> commands;
    return commands;
}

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
    registry().push_back(this);
}

const Command *Command::find(const QString &name)
{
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

QString printable(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7F && u <= 0x9F);
        const bool direction = (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E
            || u == 0x200F || u == 0x061C;
        if (control)
            shown += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else if (direction)
            shown += QStringLiteral("\\u{%1}").arg(u, 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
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
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))
        return usage(err);
    if (args.first() == QLatin1String("--version")) {
        out << "zeltc " << ZELT_VERSION << '\n';
        return ExitOk;
    }
    const Command *command = Command::find(args.first());
    if (!command) {
        err << "zeltc: unknown command \"" << printable(args.first()) << "\"\n";
        return usage(err);
    }
    return command->run(args.mid(1), out, err);
}
