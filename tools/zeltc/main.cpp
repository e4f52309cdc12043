#include "shell/datapaths.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

namespace {

int usage(QTextStream &err)
{
    err << "usage: zeltc build|dump|devices|download|emulate ... (zeltc --help)\n";
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zeltc"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELT_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage(err);
    if (args.first() == QLatin1String("--version")) {
        out << "zeltc " << ZELT_VERSION << '\n';
        return 0;
    }
    return usage(err);
}
