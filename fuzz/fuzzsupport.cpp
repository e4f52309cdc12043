#include "fuzzsupport.h"

#include "model/xmlstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

namespace {

// In memory where the system offers it: every save syncs its file, which on a disk costs more
// than the rest of an input. Removed at exit; a crash leaves it behind.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
            ? QStringLiteral("/dev/shm/zelt-fuzz-XXXXXX")
            : QDir::tempPath() + QStringLiteral("/zelt-fuzz-XXXXXX"));
    return dir;
}
bool initialised = false;

// Readers trace every malformed file; at thousands of inputs a second that is noise and time.
void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
}

} // namespace

void initialise()
{
    if (initialised)
        return;
    initialised = true;
    qInstallMessageHandler(quietHandler);
    if (!scratch().isValid())
        fail("no scratch folder");
    seedMatching();
    seedProject();
}

QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
}

QString scratchPath(const char *name)
{
    return scratch().filePath(QLatin1String(name));
}

QString writeInput(const uint8_t *data, size_t size)
{
    const QString path = scratchPath("input");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        fail("cannot write the scratch file", path);
    return path;
}

const Matching &seedMatching()
{
    static const Matching matching
        = XmlStore::readMatching(QStringLiteral(ZELT_FUZZ_SEED_DIR "/matching/VARNOK Tamor.xml"));
    return matching;
}

const Project &seedProject()
{
    static const Project project = [] {
        Project listed;
        listed.setDevice(QStringLiteral("VARNOK Tamor"));
        listed.setPath(QStringLiteral(ZELT_FUZZ_SEED_DIR "/project/Tamor_68.zelt"));
        return XmlStore::readProject(listed);
    }();
    return project;
}

void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "broken promise: %s %s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace FuzzSupport
