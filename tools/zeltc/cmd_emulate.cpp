/*
 * Parses the emulate arguments into a VirtualKeyboard, refuses a path that exists and is not a
 * socket, then serves the keyboard through an EmulatorServer while the Qt event loop runs. The
 * loop ends when the server emits unplugged, or when SIGINT or SIGTERM arrive. The signal handler
 * only writes a byte to a socket pair, and a notifier on the other end quits the loop from normal
 * code. With --memory, the keyboard's memory is saved before serving, after each finished signal
 * and once more after the loop; the exit code shows whether every save worked.
 */
#include "command.h"
#include "device/emulatorserver.h"
#include "device/virtualkeyboard.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTextStream>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// zeltc emulate: a keyboard in software on a local socket, for the "socket:PATH" back end of
// another process (ZELT_HID_BACKEND=socket:PATH). Runs until interrupted or unplugged by a fault.

namespace {

// Returns ExitUsage so that each caller can write "return usage(...)" to stop at once.
int usage(QTextStream &err, const QString &problem)
{
    err << "zeltc emulate: " << problem << '\n'
        << "usage: zeltc emulate --socket PATH [--model CODE] [--latency-ms N] [--fault FAULT]... "
           "[--verify-seed N] [--memory FILE]\n"
        << "  FAULT: " << VirtualKeyboard::faultSyntax() << '\n';
    return ExitUsage;
}

// QSaveFile replaces the file only on commit, so a failed or short write leaves the previous
// memory file as it was. The error is flushed at once because the event loop may keep running for
// a long time.
bool saveMemory(const QString &path, const QByteArray &memory, QTextStream &err)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(memory) == memory.size() && file.commit())
        return true;
    err << "zeltc emulate: cannot write " << path << ": " << file.errorString() << '\n';
    err.flush();
    return false;
}

#ifdef Q_OS_UNIX
// Both ends stay -1 until socketpair succeeds, and the handlers are installed only after that.
int signalPipe[2] = {-1, -1};

// Runs in signal context, so it only calls write(), which is async-signal-safe. The result is
// ignored: if the buffer is full, a byte is already waiting to wake the notifier.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}
#endif

int runEmulate(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString socketPath;
    QString memoryPath;
    // Options set the keyboard directly while parsing; the server below gets the same object, and
    // this function still reads its model code and memory later.
    auto keyboard = std::make_shared<VirtualKeyboard>();
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Every accepted option takes a value, so anything else is rejected, a bare word or --help
        // among them. For example, a trailing "--fault" gives "--fault needs a value".
        const bool takesValue = arg == QLatin1String("--socket") || arg == QLatin1String("--model")
            || arg == QLatin1String("--latency-ms") || arg == QLatin1String("--fault")
            || arg == QLatin1String("--verify-seed") || arg == QLatin1String("--memory");
        if (!takesValue)
            return usage(err, QStringLiteral("unknown argument %1").arg(arg));
        if (i + 1 >= args.size())
            return usage(err, QStringLiteral("%1 needs a value").arg(arg));
        const QString value = args.at(++i);
        bool ok = true;
        if (arg == QLatin1String("--socket")) {
            socketPath = value;
        } else if (arg == QLatin1String("--model")) {
            // The setter runs even when the value is bad. No harm follows, because the check after
            // the branch then returns ExitUsage before the keyboard is used.
            ok = !value.isEmpty() && value.size() <= 255;
            keyboard->setModelCode(value);
        } else if (arg == QLatin1String("--latency-ms")) {
            const int latency = value.toInt(&ok);
            // "abc" fails the conversion and "20000" fails the range; both end in "bad value for
            // --latency-ms".
            ok = ok && latency >= 0 && latency <= 10000;
            keyboard->setLatency(latency);
        } else if (arg == QLatin1String("--verify-seed")) {
            keyboard->setVerifySeed(value.toUInt(&ok));
        } else if (arg == QLatin1String("--memory")) {
            memoryPath = value;
        } else {
            // --fault may be repeated; each one adds a fault, and a bad one returns the parser's
            // own message.
            VirtualKeyboard::Fault fault;
            QString problem;
            if (!VirtualKeyboard::parseFault(value, &fault, &problem))
                return usage(err, problem);
            keyboard->addFault(fault);
        }
        // Checked after the branch, so model, latency and seed share one message form.
        if (!ok)
            return usage(err, QStringLiteral("bad value for %1: %2").arg(arg, value));
    }
    if (socketPath.isEmpty())
        return usage(err, QStringLiteral("no socket given (--socket PATH)"));

    // The server replaces a socket nobody listens on; anything else at that name is not ours
    // to remove.
#ifdef Q_OS_UNIX
    struct stat existing;
    // lstat does not follow symlinks, so a symlink at the path counts as not a socket and is left
    // alone. A path that does not exist passes this check.
    if (::lstat(QFile::encodeName(socketPath).constData(), &existing) == 0 && !S_ISSOCK(existing.st_mode)) {
        err << "zeltc emulate: " << printable(socketPath) << " exists and is not a socket; it was left as it is\n";
        return ExitInputWrong;
    }
#endif
    EmulatorServer server(keyboard);
    QString problem;
    if (!server.listen(socketPath, &problem)) {
        err << "zeltc emulate: " << problem << '\n';
        return ExitInputWrong;
    }
    // Starts true so that a run without --memory exits with ExitOk.
    bool memoryWritten = true;
    if (!memoryPath.isEmpty()) {
        // The memory file always shows what the keyboard holds after the last download.
        memoryWritten = saveMemory(memoryPath, keyboard->memory(), err);
        QObject::connect(&server, &EmulatorServer::finished,
            [&] { memoryWritten = saveMemory(memoryPath, keyboard->memory(), err) && memoryWritten; });
    }
    QObject::connect(&server, &EmulatorServer::unplugged, qApp, [&] {
        out << "unplugged\n";
        out.flush();
        QCoreApplication::quit();
    });

#ifdef Q_OS_UNIX
    std::unique_ptr<QSocketNotifier> interrupt;
    // If socketpair fails, no handlers are installed, and an interrupt ends the process without
    // the final memory save.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        interrupt = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(interrupt.get(), &QSocketNotifier::activated, qApp, &QCoreApplication::quit);
        // Installed only after the notifier exists, so a signal always has a write end and a
        // reader.
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }
#endif

    out << "emulating \"" << keyboard->modelCode() << "\" on " << socketPath << '\n';
    out.flush();
    // Blocks until unplugged or a signal calls quit.
    QCoreApplication::exec();
    // Closing comes before the last save, which then records the memory as it stands once serving
    // has ended.
    server.close();
    if (!memoryPath.isEmpty())
        memoryWritten = saveMemory(memoryPath, keyboard->memory(), err) && memoryWritten;
    return memoryWritten ? ExitOk : ExitInputWrong;
}

// Constructing this static object registers the verb with the command table.
const Command emulate("emulate",
    "emulate --socket PATH [--model CODE] [--latency-ms N] [--fault FAULT]... "
    "[--verify-seed N] [--memory FILE]",
    runEmulate);

} // namespace
