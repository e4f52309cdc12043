#include "unreadablecopy.h"

#include "language.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace UnreadableCopy {

QString keep(const QString &path, QString *error)
{
    const QFileInfo info(path);
    // A device or FIFO has no bytes of the user's to keep, and copying one may never end.
    if (!info.isFile()) {
        if (error)
            *error = langText(info.exists() ? QStringLiteral("readNotRegular") : QStringLiteral("readMissing"));
        return QString();
    }
    const QString base
        = path + QStringLiteral(".unreadable-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString lastError;
    for (int n = 1; n < 1000; ++n) {
        const QString target = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
            continue;
        // QFile::copy never replaces an existing file, so a name taken meanwhile is skipped too.
        QFile source(path);
        if (source.copy(target))
            return target;
        lastError = source.errorString();
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
            continue;
        break;
    }
    if (error)
        *error = lastError;
    return QString();
}

} // namespace UnreadableCopy
