#pragma once

#include "device/virtualkeyboard.h"
#include "macro/macro.h"
#include "model/keyboard.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>

class DataThread;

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
// A key record as the key editor stores it: the key's index and its function.
Keyboard assignment(int index, int mode, int module, const QString &value, int repeat = 0);
// A fault of the keyboard emulator at the occurrence-th report of an exchange (-1: every one).
VirtualKeyboard::Fault fault(VirtualKeyboard::FaultKind kind, VirtualKeyboard::Exchange exchange, int occurrence,
    int page = 0, int chunk = 0);
// Faults in the emulator's text form ("write-late@5"); false, with the reason, for one that does
// not parse (then none is added).
bool addFaults(VirtualKeyboard *keyboard, const QStringList &texts, QString *error);
// Calls seen(name, page, number) for every signal a download sends, named as the signal is:
// "clearSuccess", "writeSuccess", "checkSuccess" (with the chunk's page and number) and the
// endings "clearError", "writeError", "checkError", "downSuccess" (page and number -1). Each is
// connected as a lambda handed to connect() without a context object would be.
void watchDownload(DataThread *thread, const std::function<void(const QString &name, int page, int number)> &seen);
// size bytes that look random (an image's memory, a file's content), the same for a seed on
// every run.
QByteArray randomBytes(int size, quint32 seed);
} // namespace TestSupport

// Limits the size of files this process writes, for the object's lifetime: writes beyond the
// limit fail as they would on a full disk (privileged users included). Only where the system has
// a per-process file-size limit (Unix); a test starts with ZELT_SKIP_WITHOUT_FULL_DISK() so that
// it skips elsewhere instead of failing.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();

    static bool supported();

private:
    qint64 m_previous = -1;
};

#define ZELT_SKIP_WITHOUT_FULL_DISK()                                                                         \
    do {                                                                                                     \
        if (!FileSizeLimit::supported())                                                                     \
            QSKIP("a full disk is stood for by a file-size limit, which this system does not have");        \
    } while (false)
