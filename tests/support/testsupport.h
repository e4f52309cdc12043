#pragma once

#include "macro/macro.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A data folder in a temporary directory, filled from the source tree's seed when asked; the
// process's data folder points at it for the object's lifetime.
class TempDataFolder
{
public:
    explicit TempDataFolder(bool withSeed = true);
    ~TempDataFolder();

    QString path() const { return m_dir.path(); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

namespace TestSupport {
QByteArray readAll(const QString &path);
bool writeAll(const QString &path, const QByteArray &bytes);
// The source tree's data-folder seed.
QString seedFolder();
// A macro that presses and releases A.
Macro letterMacro(int index, const QString &name);
} // namespace TestSupport

// Limits the size of files this process writes, for the object's lifetime: writes beyond the
// limit fail as they would on a full disk (privileged users included).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();

private:
    qint64 m_previous = -1;
};
