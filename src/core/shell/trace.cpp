/*
 * Writes one debug line: the local time to the millisecond, the given file label, the line number
 * and the text.
 */
#include "trace.h"

#include <QDateTime>
#include <QDebug>

namespace Trace {

void line(const char *file, int lineNumber, const QString &text)
{
    qDebug() << QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss.zzz")) << file
             << lineNumber << qUtf8Printable(text);
}

} // namespace Trace
