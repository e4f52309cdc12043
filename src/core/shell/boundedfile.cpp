#include "boundedfile.h"

#include "language.h"
#include "savequeue.h"

#include <QFile>
#include <QFileInfo>

namespace BoundedFile {

namespace {

Outcome fail(Outcome outcome, const QString &path, const QString &reason, ReadError *error)
{
    if (error)
        *error = ReadError{path, 0, reason};
    return outcome;
}

} // namespace

Outcome read(const QString &path, qint64 limit, QByteArray *bytes, ReadError *error)
{
    // A save of this file by this process that is still on its way is waited for.
    SaveQueue::instance().waitFor(path);
    const QFileInfo info(path);
    // A dangling link is not "no file yet": writing there would replace the link.
    if (!info.exists() && !info.isSymLink())
        return fail(Outcome::Missing, path, langText(QStringLiteral("readMissing")), error);
    if (!info.isFile())
        return fail(Outcome::Refused, path, langText(QStringLiteral("readNotRegular")), error);
    const QString tooLarge = langText(QStringLiteral("readTooLarge")).arg(limit);
    if (info.size() > limit)
        return fail(Outcome::Refused, path, tooLarge, error);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(Outcome::Refused, path, langText(QStringLiteral("readCannotOpen")).arg(file.errorString()), error);
    // Sized by the file, not by the limit: asking for limit + 1 bytes at once reserves the
    // whole limit (tens of megabytes) for every small file. The file may grow between the look
    // and the read, so the read goes on until the end or one byte over the limit.
    QByteArray read = file.read(info.size() + 1);
    while (file.error() == QFileDevice::NoError && read.size() <= limit) {
        const QByteArray more = file.read(qMin<qint64>(limit + 1 - read.size(), 1 << 20));
        if (more.isEmpty())
            break;
        read += more;
    }
    if (file.error() != QFileDevice::NoError)
        return fail(Outcome::Refused, path, langText(QStringLiteral("readCannotOpen")).arg(file.errorString()), error);
    if (read.size() > limit)
        return fail(Outcome::Refused, path, tooLarge, error);
    *bytes = std::move(read);
    return Outcome::Read;
}

} // namespace BoundedFile
