#include "atomicfile.h"

#include "language.h"
#include "savequeue.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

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

void setError(QString *errorText, const QString &text)
{
    if (errorText)
        *errorText = text;
}

} // namespace

bool writableTarget(const QString &path, QString *errorText)
{
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        setError(errorText, langText(QStringLiteral("writeNotRegular")));
        return false;
    }
    return true;
#else
    QString current = QFileInfo(path).absoluteFilePath();
    // Each link on the way to the file is judged as the kernel judges it; a loop ends here.
    for (int hops = 0; hops < 40; ++hops) {
        const QByteArray native = QFile::encodeName(current);
        struct stat info;
        if (::lstat(native.constData(), &info) != 0) {
            if (errno == ENOENT)
                return true; // a new name; a missing folder fails in the write itself
            setError(errorText, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        if (S_ISREG(info.st_mode))
            return true;
        if (!S_ISLNK(info.st_mode)) {
            setError(errorText, langText(QStringLiteral("writeNotRegular")));
            return false;
        }
        const QString folder = QFileInfo(current).absolutePath();
        struct stat folderInfo;
        if (::stat(QFile::encodeName(folder).constData(), &folderInfo) != 0) {
            setError(errorText, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        const bool shared = (folderInfo.st_mode & S_ISVTX) && (folderInfo.st_mode & S_IWOTH);
        if (shared && info.st_uid != ::geteuid() && info.st_uid != folderInfo.st_uid) {
            setError(errorText, langText(QStringLiteral("writeForeignLink")));
            return false;
        }
        const QString target = QFile::symLinkTarget(current);
        if (target.isEmpty()) {
            setError(errorText, langText(QStringLiteral("writeNotRegular")));
            return false;
        }
        current = target;
    }
    setError(errorText, langText(QStringLiteral("writeNotRegular")));
    return false;
#endif
}

bool sameFile(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
#else
    struct stat first;
    struct stat second;
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
#endif
}

bool write(const QString &path, const QByteArray &bytes, QString *errorText)
{
    // A queued save of the same file comes first, so that it never lands over this newer one.
    SaveQueue::instance().waitFor(path);
    if (!writableTarget(path, errorText))
        return false;
    // The sync before the rename is not restarted when a signal interrupts it, so one failure
    // may be a passing one; a full disk or a refused folder fails the second time as well. The
    // target is untouched by a failed attempt either way.
    return writeOnce(path, bytes, errorText) || writeOnce(path, bytes, errorText);
}

} // namespace AtomicFile
