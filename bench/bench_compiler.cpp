// Compile time of the largest project the image can hold, against an empty project compiled in
// the same run. Run by hand: bench_compiler [repetitions].

#include "benchstats.h"
#include "compiler/compiler.h"
#include "compiler/lightingtables.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

// Builds a layout of 192 keys in 8 rows of 24, each 34 units square on a 36-unit pitch from an
// origin of 10; index 50 gives column 50 % 24 = 2 and row 50 / 24 = 2, so x = y = 10 + 2 * 36 =
// 82.
Matching fullLayout()
{
    Matching matching;
    matching.setDevice(QStringLiteral("BENCH"));
    matching.setWidth(900);
    matching.setHeight(300);
    QList<LayoutKey> keys;
    for (int index = 0; index < 192; ++index) {
        LayoutKey key;
        key.setIndex(index);
        key.setX(10 + (index % 24) * 36);
        key.setY(10 + (index / 24) * 36);
        key.setWidth(34);
        key.setHeight(34);
        keys << key;
    }
    matching.setKeys(keys);
    return matching;
}

// Each colour channel is wrapped modulo 256 so it stays a valid component, and the stops sit 13
// apart from 0 to 247; the seed shifts the colours so no two lights get the same ribbon.
QList<RibItem> twentyStops(int seed)
{
    QList<RibItem> stops;
    for (int i = 0; i < 20; ++i)
        stops << RibItem(
            QColor((i * 37 + seed) % 256, (i * 91 + seed) % 256, (i * 13 + seed) % 256), QPoint(i * 13, 0));
    return stops;
}

// The case is picked by (index + layer) % 6, so each layer moves the same key to the next case.
// Index 5 on layer 1 gives case 0, mode 1, value 65 + 5 = 70.
Keyboard assignment(int index, int layer)
{
    Keyboard key;
    key.setIndex(index);
    key.setRepeat(1);
    // Only case 2 sets a repeat of 3; every other case keeps the repeat of 1 set above.
    switch ((index + layer) % 6) {
    case 0:
        key.setMode(1);
        key.setValue(QString::number(65 + index % 26));
        break;
    case 1:
        key.setMode(2);
        key.setValue(QStringLiteral("162,160,%1").arg(65 + index % 26));
        break;
    case 2:
        key.setMode(3);
        key.setModule(1);
        key.setValue(QString::number(1 + index % 30));
        key.setRepeat(3);
        break;
    case 3:
        key.setMode(4);
        key.setModule(3);
        key.setValue(QStringLiteral("233"));
        break;
    case 4:
        key.setMode(5);
        key.setModule(11);
        key.setValue(QStringLiteral("1"));
        break;
    default:
        key.setMode(8);
        key.setModule(32);
        key.setValue(QStringLiteral("3"));
        break;
    }
    return key;
}

// Fills every slot the benchmark uses: 3 profiles, each with 4 layers of all 192 keys and 10
// lights, giving 2,304 key assignments in all.
Project maximalProject()
{
    QList<Profile> profiles;
    for (int p = 1; p <= 3; ++p) {
        Profile profile;
        profile.setIndex(p);
        for (int layer = 1; layer <= 4; ++layer) {
            QMap<int, Keyboard> keys;
            for (int index = 0; index < 192; ++index)
                keys.insert(index, assignment(index, layer));
            profile.setLayer(layer, keys);
        }
        QList<LightSetting> lights;
        for (int i = 0; i < 10; ++i) {
            LightSetting setting;
            setting.setIndex(i);
            setting.setState(1);
            setting.setMode(i < 5 ? i % 2 : 0); // radar and wave in turn; strip wave
            setting.setDirection(i % 4);
            setting.setWidth(4);
            setting.setCenter(QPoint(450, 150));
            // The seed i * 7 + p differs for every light of every profile, so each of the 30
            // ribbons is distinct.
            setting.setRibbon(twentyStops(i * 7 + p));
            lights << setting;
        }
        profile.setLights(lights);
        profiles << profile;
    }
    Project project;
    project.setDevice(QStringLiteral("BENCH"));
    project.setProfiles(profiles);
    project.setP1(1);
    project.setP2(2);
    project.setP3(3);
    project.setLampSize(5);
    project.setLamps({LampItem(0, 1), LampItem(1, 2), LampItem(2, 4), LampItem(3, 8), LampItem(4, 16)});
    return project;
}

// Makes 30 macros of 127 events each. Key events use codes 65 to 90, and down and up alternate
// with the parity of the event.
QList<Macro> maximalMacros()
{
    QList<Macro> macros;
    for (int m = 1; m <= 30; ++m) {
        QList<MacroEvent> events;
        for (int e = 0; e < 127; ++e)
            events << MacroEvent(e % 5, e % 3 ? QStringLiteral("key") : QStringLiteral("mouse"), QString(),
                e % 3 ? 65 + e % 26 : 240 + e % 3, e % 2 ? QStringLiteral("up") : QStringLiteral("down"));
        Macro macro;
        macro.setIndex(m);
        macro.setEvents(events);
        macros << macro;
    }
    return macros;
}

// Wall time of one call, in microseconds, over the repetitions.
BenchStats::Summary microseconds(const std::function<void()> &work, int repetitions)
{
    std::vector<double> times;
    // Reserving first keeps the vector from reallocating between timings.
    times.reserve(repetitions);
    for (int i = 0; i < repetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    return BenchStats::summarize(times);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument reads as 0 and is raised to 1. With no argument there are 200
    // repetitions.
    const int repetitions = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    QTextStream out(stdout);

    const Matching matching = fullLayout();
    const Project maximal = maximalProject();
    const QList<Macro> macros = maximalMacros();
    Project empty;
    empty.setDevice(QStringLiteral("BENCH"));

    {
        Compiler check;
        const CompileResult result = check.compile(maximal, matching, macros);
        if (!result.ok()) {
            out << "the maximal project was refused: " << result.refusals.first().text() << '\n';
            return 1;
        }
    }

    // One byte from each result is added to this and printed as the checksum. The output is
    // therefore used, and the compiles cannot be treated as dead work.
    int sink = 0;
    const BenchStats::Summary baselineRuns = microseconds(
        [&] {
            // A new compiler for each call means no state carries over from one run to the next.
            Compiler compiler;
            sink += compiler.compile(empty, matching, {}).image.at(DownloadImage::LampOffset);
        },
        repetitions);
    const BenchStats::Summary fullRuns = microseconds(
        [&] {
            Compiler compiler;
            sink += compiler.compile(maximal, matching, macros).image.at(DownloadImage::MacroOffset);
        },
        repetitions);
    // By the rule above, light 1 is a wave on the keys and light 6 is the strip's wave. The
    // preview frame is built from both of them.
    const LightSetting wave = maximal.profiles().first().lights().at(1);
    const BenchStats::Summary previewRuns = microseconds(
        [&] {
            sink += LightingTables::previewFrame(wave, maximal.profiles().first().lights().at(6), matching)
                        .at(0);
        },
        repetitions);

    // The ratios compare medians, so a single slow repetition does not move them.
    const double baseline = baselineRuns.median;
    const double full = fullRuns.median;
    const double preview = previewRuns.median;
    out << "repetitions: " << repetitions << "; us, median (lowest .. highest, middle half)\n";
    out << "empty project compile:   " << BenchStats::describe(baselineRuns, 1) << " (baseline)\n";
    out << "maximal project compile: " << BenchStats::describe(fullRuns, 1) << "\n"
        << "                         = " << QString::number(full / 1000.0, 'f', 3) << " ms, "
        << QString::number(full / baseline, 'f', 1) << " x baseline (target below 2 ms)\n";
    out << "one preview frame:       " << BenchStats::describe(previewRuns, 1) << ", "
        << QString::number(preview / baseline, 'f', 2) << " x baseline\n";
    out << "(checksum " << sink << ")\n";
    return 0;
}
