#include "datapaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace DataPaths {

namespace {

QString &dataOverride()
{
    static QString folder;
    return folder;
}

QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

QString &languageOverride()
{
    static QString path;
    return path;
}

} // namespace

QString dataFolder()
{
    if (!dataOverride().isEmpty())
        return dataOverride();
    const QString env = qEnvironmentVariable("ZELT_DATA_DIR");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        + QStringLiteral("/Varnok Zelt Compiler");
}

void setDataFolderOverride(const QString &folder)
{
    dataOverride() = folder;
}

QString xmlFolder()
{
    return dataFolder() + QStringLiteral("/xml");
}
QString projectListPath()
{
    return dataFolder() + QStringLiteral("/xml/project.xml");
}
QString matchingSummaryPath()
{
    return dataFolder() + QStringLiteral("/xml/matching.xml");
}
QString macroStorePath()
{
    return dataFolder() + QStringLiteral("/xml/macro.xml");
}
QString matchingFolder()
{
    return dataFolder() + QStringLiteral("/matching");
}
QString projectFolder()
{
    return dataFolder() + QStringLiteral("/project");
}
QString pdfFolder()
{
    return dataFolder() + QStringLiteral("/pdf");
}

QString languageSettingFile()
{
    if (!languageOverride().isEmpty())
        return languageOverride();
    // Probed once: the answer does not change while the program runs.
    static const QString path = languageSettingFileFor(QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/Varnok Zelt Compiler"));
    return path;
}

QString languageSettingFileFor(const QString &programFolder, const QString &userFolder)
{
    const QString relative = QStringLiteral("/language/language.ini");
    // Asking the file system for permission bits is not enough: under Program Files an
    // administrator's folder looks writable to a user who cannot write there, and /usr/bin
    // is plainly not writable. Only a file that could be created proves it.
    QTemporaryFile probe(programFolder + QStringLiteral("/.zelt-write-probe-XXXXXX"));
    if (probe.open())
        return programFolder + relative;
    return userFolder + relative;
}

void setLanguageSettingFileOverride(const QString &path)
{
    languageOverride() = path;
}

QString programFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolderOverride(const QString &folder)
{
    programFolderOverride() = folder;
}

QString seedFolder()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        // Installed: <prefix>/bin/varnok-zelt and <prefix>/<datadir>/varnok-zelt/data.
        QDir::cleanPath(appDir + QStringLiteral("/../") + QStringLiteral(ZELT_DATA_SEED_DIR)),
        QStringLiteral(ZELT_DATA_SEED_DIR),
        // A build tree finds the seed in the source tree it was configured from.
        QStringLiteral(ZELT_SOURCE_DATA_DIR),
    };
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate + QStringLiteral("/matching")).isDir())
            return candidate;
    }
    return {};
}

bool copyTree(const QString &from, const QString &to)
{
    const QDir source(from);
    if (!source.exists())
        return false;
    bool ok = QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + source.relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            ok = QDir().mkpath(target) && ok;
        } else if (!QFileInfo::exists(target)) {
            QDir().mkpath(QFileInfo(target).absolutePath());
            ok = QFile::copy(path, target) && ok;
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        }
    }
    return ok;
}

bool installDataFolderIfMissing()
{
    const QString folder = dataFolder();
    if (QFileInfo(folder).isDir())
        return true;
    const QString seed = seedFolder();
    if (seed.isEmpty())
        return false;
    bool ok = copyTree(seed, folder);
    // A build tree keeps what the build generates (the user guides) apart from the sources.
    if (seed == QLatin1String(ZELT_SOURCE_DATA_DIR) && QFileInfo(QStringLiteral(ZELT_BUILD_DATA_DIR)).isDir())
        ok = copyTree(QStringLiteral(ZELT_BUILD_DATA_DIR), folder) && ok;
    return ok;
}

} // namespace DataPaths
