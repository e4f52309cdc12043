#include "testsupport.h"

#include "shell/datapaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempDataFolder::TempDataFolder(bool withSeed)
{
    if (withSeed)
        DataPaths::copyTree(TestSupport::seedFolder(), m_dir.path());
    DataPaths::setDataFolderOverride(m_dir.path());
}

TempDataFolder::~TempDataFolder()
{
    DataPaths::setDataFolderOverride(QString());
}

namespace TestSupport {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString seedFolder()
{
    return QStringLiteral(ZELT_SOURCE_DATA_DIR);
}

} // namespace TestSupport
