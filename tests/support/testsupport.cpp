/*
 * Test helpers: a scoped data folder that points the process's data paths at a temporary
 * directory, file reads and writes that first flush the save queue, builders for macros, key
 * records and emulator faults, a signal tap for downloads, seeded random bytes and a scoped
 * per-process file-size limit. The scoped types undo their setting in their destructors, so their
 * lifetime is how long a test runs under it.
 */
#include "testsupport.h"

#include "device/datathread.h"
#include "shell/datapaths.h"
#include "shell/savequeue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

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
    // Flushing first puts a save still queued for this file on disk before it is read.
    SaveQueue::instance().flush();
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    // A save still queued for this file would land over what the test plants.
    SaveQueue::instance().flush();
    // Parent folders are created, so a test can plant a file in a folder that does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as failure, as does a file that cannot be opened.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString seedFolder()
{
    return QStringLiteral(ZELT_SOURCE_DATA_DIR);
}

Macro letterMacro(int index, const QString &name)
{
    Macro result;
    result.setIndex(index);
    result.setName(name);
    result.setEvents({MacroEvent(0, QStringLiteral("key"), QStringLiteral("A"), 65, QStringLiteral("down")),
        MacroEvent(20, QStringLiteral("key"), QStringLiteral("A"), 65, QStringLiteral("up"))});
    return result;
}

Keyboard assignment(int index, int mode, int module, const QString &value, int repeat)
{
    Keyboard key;
    key.setIndex(index);
    key.setMode(mode);
    key.setModule(module);
    key.setValue(value);
    key.setRepeat(repeat);
    return key;
}

VirtualKeyboard::Fault fault(
    VirtualKeyboard::FaultKind kind, VirtualKeyboard::Exchange exchange, int occurrence, int page, int chunk)
{
    VirtualKeyboard::Fault f;
    f.kind = kind;
    f.exchange = exchange;
    f.occurrence = occurrence;
    f.page = page;
    f.chunk = chunk;
    return f;
}

bool addFaults(VirtualKeyboard *keyboard, const QStringList &texts, QString *error)
{
    QList<VirtualKeyboard::Fault> faults;
    // Every text is parsed before any fault is added, so one bad text leaves the keyboard
    // unchanged.
    for (const QString &text : texts) {
        VirtualKeyboard::Fault f;
        if (!VirtualKeyboard::parseFault(text, &f, error))
            return false;
        faults.append(f);
    }
    for (const VirtualKeyboard::Fault &f : faults)
        keyboard->addFault(f);
    return true;
}

void watchDownload(DataThread *thread, const std::function<void(const QString &name, int page, int number)> &seen)
{
    // The connections have no receiver object, so no receiver's deletion ends them, and each call
    // runs directly in the thread that emits.
    const auto plain = [thread, seen](void (DataThread::*signal)(), const char *name) {
        QObject::connect(thread, signal, [seen, name] { seen(QLatin1String(name), -1, -1); });
    };
    const auto chunk = [thread, seen](void (DataThread::*signal)(int, int), const char *name) {
        QObject::connect(thread, signal, [seen, name](int page, int number) { seen(QLatin1String(name), page, number); });
    };
    plain(&DataThread::clearSuccess, "clearSuccess");
    chunk(&DataThread::writeSuccess, "writeSuccess");
    chunk(&DataThread::checkSuccess, "checkSuccess");
    plain(&DataThread::clearError, "clearError");
    plain(&DataThread::writeError, "writeError");
    plain(&DataThread::checkError, "checkError");
    plain(&DataThread::downSuccess, "downSuccess");
}

QByteArray randomBytes(int size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    // A generator seeded explicitly gives the same sequence for a seed on every run; bounded(256)
    // keeps each byte within 0 to 255.
    QRandomGenerator random(seed);
    for (char &byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

} // namespace TestSupport

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
#ifdef Q_OS_UNIX
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit changes; the old one is kept so the destructor can put it back.
    m_previous = qint64(limit.rlim_cur);
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
#else
    Q_UNUSED(bytes)
#endif
}

bool FileSizeLimit::supported()
{
#ifdef Q_OS_UNIX
    return true;
#else
    return false;
#endif
}

FileSizeLimit::~FileSizeLimit()
{
    // Saves handed over under the limit are written under it.
    SaveQueue::instance().flush();
#ifdef Q_OS_UNIX
    rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_previous);
    setrlimit(RLIMIT_FSIZE, &limit);
#endif
}
