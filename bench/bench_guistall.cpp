// How long the window's event loop is ever held up by the keyboard: the longest gap between the
// ticks of a 1 ms timer on the GUI thread, during start-up, a plug notice, Download and Preview.
// Two keyboards are tried: a silent interface (one that is listed but never answers, before a
// working keyboard, so each search waits out the full 2,000 ms read bound on it) and a working
// keyboard with 1 ms latency per report. Target: under 50 ms in every case. Also the time to the
// first painted window with and without the silent interface (target: within 1.1 x).
//
// The protocol's 1,000 ms pauses are switched off so a download is dominated by its exchanges.
// Runs offscreen unless a display is set. Medians of the runs with the lowest and highest;
// never fails.
//
// The idle span defaults to one second; give it as long as a download with latency takes (about
// 8,000 ms) to see what the machine alone costs the loop over that time.
//
//   bench_guistall [RUNS] [IDLE_MS]
#include "app/mainwindow.h"
#include "benchstats.h"
#include "compiler/downloadimage.h"
#include "compiler/hdfile.h"
#include "device/devicetiming.h"
#include "device/keyboardaccess.h"
#include "device/virtualkeyboard.h"
#include "device/virtualtransport.h"
#include "device/writedialog.h"
#include "lighting/lightingcontrol.h"
#include "lighting/lightmodetitle.h"
#include "model/modelrules.h"
#include "model/xmlstore.h"
#include "shell/datapaths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

// Ticks every millisecond and remembers the longest time between two ticks.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }

    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }

    // Longest gap in milliseconds, less the tick's own interval.
    double stop()
    {
        m_timer.stop();
        return std::max(0.0, static_cast<double>(m_longest) / 1e6 - 1.0);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Serves the event loop until `done` holds (or 60 s pass).
void serveUntil(const std::function<bool()> &done)
{
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool keyboardIdle()
{
    return !KeyboardAccess::instance()->isBusy();
}

// The keyboards of one case.
void attach(bool silent)
{
    VirtualTransport *transport = VirtualTransport::active();
    transport->reset();
    transport->removeAllKeyboards();
    if (silent) {
        auto mute = transport->addKeyboard(QStringLiteral("PLX68C"));
        VirtualKeyboard::Fault fault;
        fault.kind = VirtualKeyboard::FaultKind::Silent;
        fault.occurrence = -1;
        mute->addFault(fault);
    }
    auto working = transport->addKeyboard(QStringLiteral("PLX68C"));
    working->setLatency(silent ? 0 : 1);
}

struct Sample
{
    double startup = 0;
    double firstWindow = 0;
    double plug = 0;
    double download = 0;
    double preview = 0;
    // The same meter over an idle span (one second unless told): what the machine itself costs the loop right now.
    double idle = 0;
};

Sample runCase(bool silent, const QString &imagePath, const Matching &matching, int idleMs)
{
    Sample sample;
    attach(silent);
    StallMeter meter;

    meter.start();
    QElapsedTimer idle;
    idle.start();
    serveUntil([&] { return idle.elapsed() > idleMs; });
    sample.idle = meter.stop();

    bool searched = false;
    const QMetaObject::Connection found = QObject::connect(
        KeyboardAccess::instance(), &KeyboardAccess::devicesFound, [&searched] { searched = true; });
    QElapsedTimer firstWindow;
    firstWindow.start();
    MainWindow window;
    // From here on the search runs; the first paint of the window is part of what is measured.
    meter.start();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        QTextStream(stderr) << "window not exposed\n";
    sample.firstWindow = static_cast<double>(firstWindow.nsecsElapsed()) / 1e6;
    serveUntil([&searched] { return searched && keyboardIdle(); });
    sample.startup = meter.stop();
    QObject::disconnect(found);

    meter.start();
    window.deviceInterfaceChanged(QStringLiteral("\\\\?\\HID#VID_C5D9&PID_4001&MI_02#8&1&0&0000#{4d1e55b2}"));
    // The notice settles for a quarter of a second before the search starts.
    QElapsedTimer settle;
    settle.start();
    serveUntil([&] { return settle.elapsed() > 300 && keyboardIdle(); });
    sample.plug = meter.stop();

    {
        WriteDialog dialog;
        dialog.setProjectOpen(false);
        dialog.setFileChooser([&imagePath](QWidget *) { return imagePath; });
        dialog.show();
        dialog.findChild<QToolButton *>(QStringLiteral("toolButton"))->click();
        meter.start();
        QElapsedTimer press;
        press.start();
        dialog.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        if (qEnvironmentVariableIsSet("BENCH_DEBUG"))
            QTextStream(stderr) << "press " << press.elapsed() << " ms\n";
        serveUntil([&] { return !dialog.isBusy() && keyboardIdle(); });
        sample.download = meter.stop();
    }

    {
        LightingControl control;
        control.setProfile(ModelRules::newProfile(1, matching), matching);
        control.show();
        control.rows().at(1)->editButton()->click();
        meter.start();
        control.findChild<QPushButton *>(QStringLiteral("btnPreview"))->click();
        serveUntil([&] { return !control.previewRunning() && keyboardIdle(); });
        sample.preview = meter.stop();
    }
    return sample;
}

// With BENCH_DEBUG set: the slowest single event, to find what holds the loop.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!m_debug)
            return QApplication::notify(receiver, event);
        QElapsedTimer clock;
        clock.start();
        const int type = event->type();
        const bool result = QApplication::notify(receiver, event);
        const qint64 spent = clock.nsecsElapsed();
        if (spent > 20000000)
            QTextStream(stderr) << "slow event " << type << " to " << receiver->metaObject()->className() << " "
                                << receiver->objectName() << ": " << spent / 1000000 << " ms\n";
        return result;
    }

private:
    bool m_debug = qEnvironmentVariableIsSet("BENCH_DEBUG");
};

QString summary(const std::vector<double> &values)
{
    return BenchStats::describe(values, 1);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZELT_HID_BACKEND", "virtual");
    qputenv("ZELT_NO_UPDATE_CHECK", "1");
    TimedApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    const int idleMs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 1000;
    QTextStream out(stdout);
    DeviceTiming::setPauseScale(0);

    QTemporaryDir data;
    QTemporaryDir config;
    DataPaths::copyTree(QStringLiteral(ZELT_SOURCE_DATA_DIR), data.path());
    DataPaths::setDataFolderOverride(data.path());
    DataPaths::setLanguageSettingFileOverride(config.filePath(QStringLiteral("language/language.ini")));
    const Matching matching = XmlStore::readMatching(data.filePath(QStringLiteral("matching/VARNOK Tamor.xml")));
    const QString imagePath = data.filePath(QStringLiteral("bench.hd"));
    QString error;
    if (!HdFile::write(imagePath, QStringLiteral("VARNOK Tamor"), DownloadImage(), &error)) {
        out << "cannot write the image file: " << error << '\n';
        return 0;
    }

    std::map<bool, std::vector<Sample>> samples;
    for (int run = 0; run < runs; ++run) {
        // Both cases in turn, so that both meet the same machine.
        for (bool silent : {false, true})
            samples[silent].push_back(runCase(silent, imagePath, matching, idleMs));
    }
    for (bool silent : {true, false}) {
        const std::vector<Sample> &list = samples[silent];
        const auto column = [&list](double Sample::*field) {
            std::vector<double> values;
            for (const Sample &sample : list)
                values.push_back(sample.*field);
            return values;
        };
        out << (silent ? "Silent interface before the keyboard" : "Keyboard with 1 ms latency")
            << QStringLiteral(" (%1 runs; ms, median (lowest .. highest, middle half))\n").arg(runs)
            << "  longest event-loop block, target < 50 ms\n"
            << "    start-up      " << summary(column(&Sample::startup)) << '\n'
            << "    plug notice   " << summary(column(&Sample::plug)) << '\n'
            << "    Download      " << summary(column(&Sample::download)) << '\n'
            << "    Preview       " << summary(column(&Sample::preview)) << '\n'
            << "    idle span     " << summary(column(&Sample::idle)) << "  (the machine's own share)\n"
            << "  first window    " << summary(column(&Sample::firstWindow)) << '\n';
    }
    std::vector<double> ratios;
    for (int run = 0; run < runs; ++run)
        ratios.push_back(samples[true][run].firstWindow / samples[false][run].firstWindow);
    out << QStringLiteral("First window, silent interface / without, pair ratio: %1 (target within 1.1)\n")
               .arg(BenchStats::describe(ratios, 3));
    return 0;
}
