/*
 * Implements the download command: its one argument is read as an image file when its suffix is hd
 * in any case, and is otherwise loaded and compiled as a project, giving the image bytes and the
 * device name. The keyboard of that name is looked up, then a DataThread sends the image while a
 * local event loop runs. Its signals, connected with the application object as context, update a
 * ProgressView and record success or the failure text. After the thread finishes, queued signals
 * are delivered before the result is judged, so only downSuccess leads to ExitOk.
 */
#include "command.h"
#include "compiler/compiler.h"
#include "compiler/hdfile.h"
#include "device/datathread.h"
#include "device/devicediscovery.h"
#include "device/hidtransport.h"
#include "projectinput.h"
#include "shell/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// zeltc download: writes an image file or a freshly compiled project into the keyboard of its
// model, with the progress and the status texts of the download dialog.

namespace {

int usage(QTextStream &err, const QString &problem)
{
    err << "zeltc download: " << printable(problem) << '\n'
        << "usage: zeltc download IMAGE.hd|PROJECT.zelt " << ProjectInputs::optionSynopsis() << '\n';
    return ExitUsage;
}

// The dialog's status text of a key, in English, as the language file has it.
QString statusText(const char *key, const char *fallback)
{
    // Falls back to the built-in text when the English language file lacks the key, so the status
    // line still has text.
    const QString text = langText(Language::languageText(QStringLiteral("en")), QLatin1String(key));
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

// Progress and status on the terminal: a bar redrawn in place on a terminal, one line per
// status change otherwise (logs, pipes).
class ProgressView
{
public:
    explicit ProgressView(QTextStream &out) : m_out(out)
    {
#ifdef Q_OS_UNIX
        // Only Unix checks for a terminal; elsewhere the output is always one line per status
        // change.
        m_terminal = ::isatty(STDOUT_FILENO) == 1;
#endif
    }

    void show(int percent, const QString &status)
    {
        // Repeated calls with the same percent and status print nothing, so frequent chunk signals
        // do not flood the output.
        if (percent == m_percent && status == m_status)
            return;
        const bool statusChanged = status != m_status;
        m_percent = percent;
        m_status = status;
        if (m_terminal) {
            constexpr int Width = 40;
            // Example: 65 percent fills 65 * 40 / 100 = 26 of the 40 cells, the integer division
            // rounding down.
            const int filled = percent * Width / 100;
            // The carriage return redraws the same line, and the trailing escape erases whatever a
            // longer earlier status left to the right.
            m_out << '\r' << '[' << QString(filled, QLatin1Char('#'))
                  << QString(Width - filled, QLatin1Char('.')) << "] "
                  << QStringLiteral("%1%").arg(percent, 3) << "  " << status << "\x1b[K";
        } else if (statusChanged) {
            // Without a terminal only status changes print, so steps in percent alone leave no
            // line in a log.
            m_out << QStringLiteral("%1%").arg(percent, 3) << "  " << status << '\n';
        }
        m_out.flush();
    }

    void end()
    {
        if (m_terminal)
            m_out << '\n';
        m_out.flush();
    }

private:
    QTextStream &m_out;
    bool m_terminal = false;
    int m_percent = -1;
    QString m_status;
};

int runDownload(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    ProjectInputOptions options;
    QString problem;
    if (!ProjectInputs::takeOptions(args, options, &problem))
        return usage(err, problem);
    // Options were taken already, so any dash-prefixed argument left is unknown; a lone dash
    // passes as a file name.
    for (const QString &arg : qAsConst(args)) {
        if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1)
            return usage(err, QStringLiteral("unknown option %1").arg(arg));
    }
    if (args.size() != 1)
        return usage(err,
            args.isEmpty() ? QStringLiteral("no image or project file given")
                           : QStringLiteral("more than one file given"));
    const QString path = args.first();

    QString device;
    QByteArray image;
    if (QFileInfo(path).suffix().compare(QLatin1String("hd"), Qt::CaseInsensitive) == 0) {
        const HdFile::ReadResult file = HdFile::read(path);
        if (!file.ok) {
            err << "zeltc download: " << printable(QDir::toNativeSeparators(path)) << ": " << printable(file.error)
                << '\n';
            return ExitInputWrong;
        }
        device = file.device;
        image = file.image.bytes();
    } else {
        options.projectPath = path;
        const std::optional<ProjectInput> input = ProjectInputs::load(options, &problem);
        if (!input) {
            err << "zeltc download: " << printable(problem) << '\n';
            return ExitInputWrong;
        }
        Compiler compiler;
        const CompileResult result = compiler.compile(input->project, input->matching, input->macros);
        if (!result.ok()) {
            err << "zeltc download: " << printable(QDir::toNativeSeparators(path))
                << " does not fit the keyboard; nothing was written:\n";
            for (const CompileRefusal &refusal : result.refusals)
                err << "  " << printable(refusal.text()) << '\n';
            return ExitInputWrong;
        }
        device = input->project.device();
        image = result.image.bytes();
    }

    DeviceHandle handle;
    if (!DeviceDiscovery::findDevice(device, &handle)) {
        err << "zeltc download: no keyboard \"" << printable(device) << "\" found (" << HidTransport::instance()->name()
            << "). Check the cable and, on Linux, the udev "
            << "rule 60-varnok-zelt.rules; \"zeltc devices\" lists what answers.\n";
        return ExitInputWrong;
    }

    DataThread thread;
    thread.setData(image);
    thread.setDevice(handle.get());
    ProgressView view(out);
    int percent = 0;
    QString status = statusText("ereasing", "Ereasing!");
    QString failure;
    bool succeeded = false;
    // A failure shows at 0 percent and keeps its text for the final error message.
    const auto fail = [&](const char *key, const char *fallback) {
        failure = statusText(key, fallback);
        view.show(0, failure);
    };
    // Progress as the download dialog computes it, with its single-precision factors.
    QObject::connect(&thread, &DataThread::clearSuccess, qApp, [&] {
        status = statusText("ereaseSuccess", "Erease Success!Writing...");
        view.show(percent = 5, status);
    });
    QObject::connect(&thread, &DataThread::writeSuccess, qApp, [&](int page, int number) {
        // The status turns to verifying only when page 99, number 16 arrives; every other write
        // keeps the current status.
        if (page == 99 && number == 16)
            status = statusText("writeSuccess", "Write success，Verifying...");
        // Example: page 50 gives 50 * 0.6 + 5 = 35 percent, and page 99 gives 64.4, truncated to
        // 64, so writing spans 5 to 64.
        view.show(percent = static_cast<int>(static_cast<float>(page) * 0.6f + 5), status);
    });
    QObject::connect(&thread, &DataThread::checkSuccess, qApp, [&](int page, int number) {
        if (page == 99 && number == 15)
            status = statusText("verifySuccess", "Verify success!");
        // Example: page 99 gives 99 * 0.35 + 65 = 99.65, truncated to 99; only downSuccess shows
        // 100.
        view.show(percent = static_cast<int>(static_cast<float>(page) * 0.35f + 65), status);
    });
    QObject::connect(&thread, &DataThread::clearError, qApp, [&] { fail("ereaseFail", "Erease fail!"); });
    QObject::connect(&thread, &DataThread::writeError, qApp, [&] { fail("writeFail", "Write fail!"); });
    QObject::connect(&thread, &DataThread::checkError, qApp, [&] { fail("verifyFail", "Verify fail!"); });
    QObject::connect(&thread, &DataThread::downSuccess, qApp, [&] {
        succeeded = true;
        view.show(100, statusText("updateSuccess", "Update success!"));
    });

    view.show(0, status);
    QEventLoop loop;
    // The loop returns when the thread's run ends, not at the first signal, so every stage of the
    // download is seen.
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread.start();
    loop.exec();
    // Signals queued before the thread ended are delivered before the verdict.
    QCoreApplication::sendPostedEvents();
    view.end();
    // The device handle is released before the verdict is printed and returned, on success and on
    // failure alike.
    handle.reset();

    if (!succeeded) {
        // With neither an error signal nor success, the thread ended without a verdict, which is
        // reported as the keyboard no longer answering.
        err << "zeltc download: "
            << (failure.isEmpty() ? QStringLiteral("the keyboard stopped answering") : failure)
            << " The keyboard may hold an incomplete configuration; download again.\n";
        return ExitInputWrong;
    }
    return ExitOk;
}

const Command download("download",
    "download IMAGE.hd|PROJECT.zelt [--device NAME] [--matching FILE] "
    "[--macros FILE] [--data DIR]",
    runDownload);

} // namespace
