#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// A verb of the command-line tool. Each verb's file registers itself with a static Command, so
// adding a verb means adding one file.
class Command
{
public:
    using Run = int (*)(const QStringList &args, QTextStream &out, QTextStream &err);

    Command(const char *name, const char *synopsis, Run run);

    static const Command *find(const QString &name);
    static QStringList synopses();

    QString name() const { return QString::fromLatin1(m_name); }
    int run(const QStringList &args, QTextStream &out, QTextStream &err) const
    {
        return m_run(args, out, err);
    }

private:
    const char *m_name;
    const char *m_synopsis;
    Run m_run;
};

// Text from a file or a keyboard, fit for a terminal: control characters (escape sequences
// among them), and the marks that reverse the direction of text, are shown as \xNN or \u{NNNN}
// instead of acting on the terminal.
QString printable(const QString &text);

// Exit codes shared by every verb.
enum ExitCode { ExitOk = 0, ExitInputWrong = 1, ExitUsage = 2 };
