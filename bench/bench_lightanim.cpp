// What the playing lighting picture costs: CPU time of the whole process per second of wall
// time, in per cent of one core, with the edit page's lighting part at the 1920 x 1080 window
// size (display scale 1.0), while
//   - the page shows the picture paused (the baseline: what the window costs anyway),
//   - the picture plays (target: under 5 % of one core),
//   - the page is hidden behind the key page, and the window is minimised (target: under 1 %).
// Also the frames painted per second while playing. CPU time is CLOCK_PROCESS_CPUTIME_ID.
// Runs offscreen unless a display is set. Medians of the runs with the lowest and highest;
// never fails.
//
//   bench_lightanim [RUNS] [SPAN_MS]
#include "keyedit/devicecontrol.h"
#include "keyedit/deviceview.h"
#include "lighting/lightanimationview.h"
#include "lighting/lightingcontrol.h"
#include "lighting/ribbonpresets.h"
#include "model/modelrules.h"
#include "model/xmlstore.h"
#include "shell/language.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

double processCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

struct Span
{
    double cpuPercent = 0;
    double framesPerSecond = 0;
};

// Serves the event loop for spanMs and reports what it cost.
Span measure(int spanMs, PaintCounter &paints)
{
    QCoreApplication::processEvents();
    paints.count = 0;
    const double cpuStart = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(spanMs, &loop, &QEventLoop::quit);
    loop.exec();
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    Span span;
    span.cpuPercent = (processCpuSeconds() - cpuStart) / seconds * 100.0;
    span.framesPerSecond = paints.count / seconds;
    return span;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString summary(std::vector<double> values, const char *unit)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 %2  (%3 .. %4)")
        .arg(median(values), 6, 'f', 2)
        .arg(QLatin1String(unit))
        .arg(values.front(), 0, 'f', 2)
        .arg(values.back(), 0, 'f', 2);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    const int spanMs = argc > 2 ? std::max(100, QString::fromLocal8Bit(argv[2]).toInt()) : 2000;
    QTextStream out(stdout);

    const Matching matching
        = XmlStore::readMatching(QStringLiteral(ZELT_SOURCE_DATA_DIR "/matching/VARNOK Tamor.xml"));
    if (matching.keys().isEmpty()) {
        out << "cannot read the Tamor's device description\n";
        return 0;
    }
    // A rainbow wave over the keys, the strip in sync with them: every light changes every frame.
    Profile profile = ModelRules::newProfile(1, matching);
    QList<LightSetting> lights = profile.lights();
    lights[0].setState(1);
    lights[0].setMode(1);
    lights[0].setRibbon(RibbonPresets::load().first(1));
    lights[5].setState(0);
    profile.setLights(lights);

    QSettings *english = Language::languageText(QStringLiteral("en"));
    DeviceControl control;
    auto *lighting = new LightingControl;
    lighting->attach(&control);
    control.setLanguage(english, QStringLiteral("en"));
    lighting->setLanguage(english);
    control.setScale(1.0);
    control.setProfile(profile, matching);
    control.showPage(DeviceControl::Page::Lighting);
    control.resize(1920, 1080);
    control.show();
    if (!QTest::qWaitForWindowExposed(&control))
        out << "window not exposed\n";
    LightAnimationView *animation = lighting->animation();
    if (!animation) {
        out << "the lighting page has no animated picture\n";
        return 0;
    }
    PaintCounter paints;
    animation->installEventFilter(&paints);

    std::vector<double> paused, playing, fps, hidden, minimised;
    for (int run = 0; run < runs; ++run) {
        animation->setPlaying(false);
        paused.push_back(measure(spanMs, paints).cpuPercent);

        animation->setPlaying(true);
        const Span play = measure(spanMs, paints);
        playing.push_back(play.cpuPercent);
        fps.push_back(play.framesPerSecond);

        control.showPage(DeviceControl::Page::Keys);
        hidden.push_back(measure(spanMs, paints).cpuPercent);
        control.showPage(DeviceControl::Page::Lighting);

        control.showMinimized();
        minimised.push_back(measure(spanMs, paints).cpuPercent);
        control.showNormal();
    }

    out << QStringLiteral("Lighting picture at 1920x1080, scale 1.0, %1 runs of %2 ms on %3 (median, lowest .. highest)\n")
               .arg(runs)
               .arg(spanMs)
               .arg(QGuiApplication::platformName())
        << "  CPU time per second, % of one core\n"
        << "    page shown, paused (baseline)  " << summary(paused, "%") << '\n'
        << "    playing, target < 5 %          " << summary(playing, "%") << '\n'
        << "    page hidden, target < 1 %      " << summary(hidden, "%") << '\n'
        << "    window minimised, target < 1 % " << summary(minimised, "%") << '\n'
        << "  frames painted per second while playing  " << summary(fps, "fps") << '\n';
    std::vector<double> added;
    for (std::size_t i = 0; i < playing.size(); ++i)
        added.push_back(playing[i] - paused[i]);
    out << "  playing above the baseline       " << summary(added, "%") << '\n';
    return 0;
}
