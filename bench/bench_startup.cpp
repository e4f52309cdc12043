// Start-up of the desktop program as a user starts it, side by side with a bare Qt window (a
// QMainWindow with a menu bar and a label) built into this benchmark: the time from starting
// the process to the first painted window, and the resident memory at that moment. Runs under
// the display in DISPLAY, or starts its own Xvfb. Reports medians and ratios; never fails.
// The two programs run in turns, so the ratio of each pair is also reported: on a shared machine
// its median follows a changing load better than the ratio of the two medians.
//
//   bench_startup [PATH/TO/varnok-zelt] [RUNS]
#include "app/startupreport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

int bareWindow(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Quit"));
    window.setCentralWidget(new QLabel(QStringLiteral("bare window")));
    window.resize(1280, 710);
    StartupReport::watch(&window);
    window.show();
    return app.exec();
}

struct Sample
{
    double ms = -1;
    double rssMb = -1;
};

Sample runOnce(const QString &program, const QStringList &args, const QProcessEnvironment &env,
    const QString &reportFile)
{
    QFile::remove(reportFile);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    const qint64 start = monotonicNs();
    process.start(program, args);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    QFile report(reportFile);
    if (!report.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = report.readAll().trimmed().split(' ');
    Sample sample;
    sample.ms = (fields.value(0).toLongLong() - start) / 1e6;
    sample.rssMb = fields.value(1).toLongLong() / 1024.0;
    return sample;
}

double median(QVector<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--bare-window") == 0)
        return bareWindow(argc, argv);

    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString self = QCoreApplication::applicationFilePath();
    QString program = args.value(1);
    if (program.isEmpty())
        program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/varnok-zelt"));
    const int runs = qMax(1, args.value(2, QStringLiteral("7")).toInt());
    if (!QFile::exists(program)) {
        std::fprintf(stderr, "bench_startup: %s not found\n", qPrintable(program));
        return 0;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess xvfb;
    if (env.value(QStringLiteral("DISPLAY")).isEmpty()) {
        int display = 150;
        while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
            ++display;
        xvfb.start(QStringLiteral("Xvfb"),
            {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!xvfb.waitForStarted()) {
            std::fprintf(stderr, "bench_startup: no DISPLAY and Xvfb cannot be started\n");
            return 0;
        }
        QThread::msleep(700);
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
    }
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QTemporaryDir scratch;
    const QString reportFile = scratch.filePath(QStringLiteral("report"));
    env.insert(QStringLiteral("ZELT_STARTUP_REPORT"), reportFile);
    env.insert(QStringLiteral("ZELT_STARTUP_EXIT"), QStringLiteral("1"));
    // A data folder of its own, laid down by the first run like a first start would.
    env.insert(QStringLiteral("ZELT_DATA_DIR"), scratch.filePath(QStringLiteral("data")));
    // Each run is a new process: the single-instance guard must not see the previous one.
    QVector<double> appMs, appMb, bareMs, bareMb, pairRatio, pairMb;
    runOnce(program, {}, env, reportFile); // warm-up: page cache, font cache, data folder
    runOnce(self, {QStringLiteral("--bare-window")}, env, reportFile);
    for (int i = 0; i < runs; ++i) {
        const Sample bare = runOnce(self, {QStringLiteral("--bare-window")}, env, reportFile);
        const Sample zelt = runOnce(program, {}, env, reportFile);
        if (bare.ms >= 0) {
            bareMs.append(bare.ms);
            bareMb.append(bare.rssMb);
        }
        if (zelt.ms >= 0) {
            appMs.append(zelt.ms);
            appMb.append(zelt.rssMb);
        }
        if (bare.ms > 0 && zelt.ms >= 0) {
            pairRatio.append(zelt.ms / bare.ms);
            pairMb.append(zelt.rssMb - bare.rssMb);
        }
    }
    if (xvfb.state() != QProcess::NotRunning) {
        xvfb.terminate();
        xvfb.waitForFinished(3000);
    }
    const double ta = median(appMs), tb = median(bareMs), ma = median(appMb), mb = median(bareMb);
    const auto range = [](QVector<double> values) {
        std::sort(values.begin(), values.end());
        return values.isEmpty()
            ? QByteArray("-")
            : QByteArray::number(values.first(), 'f', 1) + ".." + QByteArray::number(values.last(), 'f', 1);
    };
    std::printf("start-up to first painted window, median of %d runs\n", runs);
    std::printf(
        "  bare Qt window : %8.1f ms  %7.1f MB resident   (%s ms)\n", tb, mb, range(bareMs).constData());
    std::printf(
        "  varnok-zelt    : %8.1f ms  %7.1f MB resident   (%s ms)\n", ta, ma, range(appMs).constData());
    if (ta > 0 && tb > 0)
        std::printf(
            "  ratio          : %8.2f x   %+7.1f MB   (targets: <= 1.30 x, <= +15 MB)\n", ta / tb, ma - mb);
    if (!pairRatio.isEmpty())
        std::printf("  pairwise       : %8.2f x   %+7.1f MB   (median of %d pairs, ratios %s)\n",
            median(pairRatio), median(pairMb), int(pairRatio.size()), range(pairRatio).constData());
    return 0;
}
