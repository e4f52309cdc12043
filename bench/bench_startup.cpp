// Start-up of the desktop program as a user starts it, side by side with a bare Qt window (a
// QMainWindow with a menu bar and a label) built into this benchmark: the time from starting
// the process to the first painted window, and the resident memory at that moment. Runs under
// the display in DISPLAY, or starts its own Xvfb. Never fails.
//
// Each interface language is measured in turn, chosen through the program's language setting
// file as a user's choice would be; the bare window shows its two texts in the same language,
// so that both pay for the faces that language needs. The programs run in turns, and the ratio
// of each pair is the figure reported (median and spread): on a shared machine it follows a
// changing load better than the ratio of two medians.
//
// The program draws its widgets without OpenGL (it has no OpenGL view), which spares it the
// window system's OpenGL set-up; a bare window with Qt's defaults pays for it. So the bare window
// runs twice: as Qt makes it, and drawing without OpenGL like the program (like for like), which
// shows what the program's own window costs.
//
//   bench_startup [PATH/TO/varnok-zelt] [RUNS] [zh|en]
#include "app/startupreport.h"
#include "benchstats.h"
#include "shell/datapaths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

int bareWindow(int argc, char *argv[], bool chinese, bool rasterOnly)
{
    if (rasterOnly)
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()
        ->addMenu(chinese ? QStringLiteral("文件") : QStringLiteral("File"))
        ->addAction(chinese ? QStringLiteral("退出") : QStringLiteral("Quit"));
    window.setCentralWidget(new QLabel(chinese ? QStringLiteral("空白窗口") : QStringLiteral("bare window")));
    window.resize(1280, 710);
    StartupReport::watch(&window);
    window.show();
    return app.exec();
}

struct Sample
{
    double ms = -1;
    double rssMb = -1;
    double cpuMs = -1;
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
    sample.cpuMs = fields.value(2).toLongLong() / 1e6;
    return sample;
}

// The program's language setting file, written for the runs and put back as it was afterwards:
// a build tree keeps it beside the executable, an installed program under the configuration
// folder that the runs are given.
class LanguageSetting
{
public:
    LanguageSetting(const QString &program, const QString &configFolder)
        : m_path(DataPaths::languageSettingFileFor(
            QFileInfo(program).absolutePath(), configFolder + QStringLiteral("/Varnok Zelt Compiler")))
    {
        QFile file(m_path);
        m_existed = file.open(QIODevice::ReadOnly);
        if (m_existed)
            m_original = file.readAll();
    }

    ~LanguageSetting()
    {
        if (m_existed)
            write(m_original);
        else
            QFile::remove(m_path);
    }

    bool choose(const QString &code) { return write("[language]\r\nlanguage=" + code.toLatin1() + "\r\n"); }

    QString path() const { return m_path; }

private:
    bool write(const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        QFile file(m_path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    QString m_path;
    QByteArray m_original;
    bool m_existed = false;
};

struct Pairs
{
    std::vector<double> ms, mb, cpu, ratio, extraMb, cpuRatio;
};

Pairs pairUp(const std::vector<Sample> &bare, const std::vector<Sample> &zelt)
{
    Pairs pairs;
    for (std::size_t i = 0; i < bare.size() && i < zelt.size(); ++i) {
        if (bare[i].ms <= 0 || zelt[i].ms <= 0)
            continue;
        pairs.ms.push_back(bare[i].ms);
        pairs.mb.push_back(bare[i].rssMb);
        pairs.cpu.push_back(bare[i].cpuMs);
        pairs.ratio.push_back(zelt[i].ms / bare[i].ms);
        pairs.extraMb.push_back(zelt[i].rssMb - bare[i].rssMb);
        if (bare[i].cpuMs > 0)
            pairs.cpuRatio.push_back(zelt[i].cpuMs / bare[i].cpuMs);
    }
    return pairs;
}

void reportPairs(const char *title, const Pairs &pairs, bool target)
{
    using BenchStats::describe;
    std::printf("  %s (%d complete pairs)\n", title, int(pairs.ratio.size()));
    std::printf("    bare window     ms %s\n", qPrintable(describe(pairs.ms, 1)));
    std::printf("                    MB %s\n", qPrintable(describe(pairs.mb, 1)));
    std::printf("                    ms processor %s\n", qPrintable(describe(pairs.cpu, 1)));
    std::printf("    pair ratio       x %s%s\n", qPrintable(describe(pairs.ratio, 2)),
        target ? "   target <= 1.30" : "");
    std::printf("    pair extra      MB %s%s\n", qPrintable(describe(pairs.extraMb, 1)),
        target ? "   target <= +10" : "");
    // What a loaded machine cannot bend: the processor time each spent up to its first paint.
    std::printf("    pair ratio       x %s   (processor time)\n", qPrintable(describe(pairs.cpuRatio, 2)));
}

void report(const QString &language, int runs, const std::vector<Sample> &bare,
    const std::vector<Sample> &bareRaster, const std::vector<Sample> &zelt)
{
    using BenchStats::describe;
    std::vector<double> zeltMs, zeltMb, zeltCpu;
    for (const Sample &sample : zelt) {
        if (sample.ms <= 0)
            continue;
        zeltMs.push_back(sample.ms);
        zeltMb.push_back(sample.rssMb);
        zeltCpu.push_back(sample.cpuMs);
    }
    std::printf("language %s: start-up to the first painted window, %d runs of each\n", qPrintable(language), runs);
    std::printf("  varnok-zelt       ms %s\n", qPrintable(describe(zeltMs, 1)));
    std::printf("                    MB %s\n", qPrintable(describe(zeltMb, 1)));
    std::printf("                    ms processor %s\n", qPrintable(describe(zeltCpu, 1)));
    reportPairs("against a bare Qt window as Qt makes it", pairUp(bare, zelt), true);
    reportPairs("against a bare Qt window drawing without OpenGL, like the program (like for like)",
        pairUp(bareRaster, zelt), false);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--bare-window") == 0)
        return bareWindow(argc, argv, argc > 2 && qstrcmp(argv[2], "zh") == 0,
            argc > 3 && qstrcmp(argv[3], "raster") == 0);

    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString self = QCoreApplication::applicationFilePath();
    QString program = args.value(1);
    if (program.isEmpty())
        program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/varnok-zelt"));
    const int runs = qMax(1, args.value(2, QStringLiteral("9")).toInt());
    const QStringList languages = args.size() > 3 ? QStringList {args.at(3)}
                                                  : QStringList {QStringLiteral("zh"), QStringLiteral("en")};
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
    // Where an installed program (whose own folder is not writable) keeps its language setting.
    const QString configFolder = scratch.filePath(QStringLiteral("config"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
    LanguageSetting setting(program, configFolder);

    for (const QString &language : languages) {
        if (!setting.choose(language)) {
            std::fprintf(stderr, "bench_startup: cannot write %s\n", qPrintable(setting.path()));
            continue;
        }
        const QStringList bareArgs {QStringLiteral("--bare-window"), language};
        const QStringList rasterArgs {QStringLiteral("--bare-window"), language, QStringLiteral("raster")};
        // Warm-up: page cache, font cache, data folder.
        runOnce(program, {}, env, reportFile);
        runOnce(self, bareArgs, env, reportFile);
        runOnce(self, rasterArgs, env, reportFile);
        std::vector<Sample> bare, bareRaster, zelt;
        // Each run is a new process: the single-instance guard must not see the previous one.
        for (int i = 0; i < runs; ++i) {
            bare.push_back(runOnce(self, bareArgs, env, reportFile));
            zelt.push_back(runOnce(program, {}, env, reportFile));
            bareRaster.push_back(runOnce(self, rasterArgs, env, reportFile));
        }
        report(language, runs, bare, bareRaster, zelt);
    }
    if (xvfb.state() != QProcess::NotRunning) {
        xvfb.terminate();
        xvfb.waitForFinished(3000);
    }
    return 0;
}
