#include "atomicfile.h"

#include <QSaveFile>

namespace AtomicFile {

namespace {

bool writeOnce(const QString &path, const QByteArray &bytes, QString *errorText)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            break;
        done += written;
    }
    if (done != bytes.size()) {
        if (errorText)
            *errorText = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool write(const QString &path, const QByteArray &bytes, QString *errorText)
{
    // The sync before the rename is not restarted when a signal interrupts it, so one failure
    // may be a passing one; a full disk or a refused folder fails the second time as well. The
    // target is untouched by a failed attempt either way.
    return writeOnce(path, bytes, errorText) || writeOnce(path, bytes, errorText);
}

} // namespace AtomicFile
