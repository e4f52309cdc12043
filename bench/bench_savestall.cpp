// How long an edit of the large project (50 profiles) holds up the GUI thread now that the
// project file is written on the writer thread: the longest gap between the ticks of a 1 ms
// timer while edits come every 30 ms (target: under 16 ms), the time of one edit call, and how
// long an edit takes to reach the disk (target: within 200 ms). Runs without edits in between
// show how much of the stall is the machine's own. Medians of the runs with the lowest and
// highest; never fails.
//
//   bench_savestall [RUNS]
#include "benchstats.h"
#include "edit/projecteditor.h"
#include "largeproject.h"
#include "model/xmlstore.h"
#include "shell/savequeue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void print(const char *what, const std::vector<double> &values)
{
    std::printf("%-34s ms %s\n", what, qPrintable(BenchStats::describe(values)));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir dir;
    const Project large = makeProject(dir.filePath(QStringLiteral("large.zelt")), 50);
    XmlStore::writeProject(large);
    ProjectEditor editor;
    editor.open(large);

    constexpr int editsPerRun = 40;
    std::vector<double> stalls;
    std::vector<double> quietStalls;
    std::vector<double> editCalls;
    int round = 0;
    // Runs with edits alternate with runs of the same length without, so that what the machine
    // itself holds up the timer by (other work, scheduling) is measured in the same conditions.
    for (int run = 0; run < runs * 2; ++run) {
        const bool editing = run % 2 == 0;
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        int edits = 0;
        QTimer edit;
        edit.setInterval(30);
        QObject::connect(&edit, &QTimer::timeout, [&] {
            if (editing) {
                QElapsedTimer call;
                call.start();
                editor.change(editedKey(editor.project(), round, round % 100, round), QStringLiteral("edit"));
                editCalls.push_back(call.nsecsElapsed() / 1e6);
                ++round;
            }
            if (++edits == editsPerRun)
                app.quit();
        });
        clock.start();
        tick.start();
        edit.start();
        app.exec();
        tick.stop();
        edit.stop();
        SaveQueue::instance().flush();
        (editing ? stalls : quietStalls).push_back(std::max(0.0, longest / 1e6 - 1.0));
    }

    // From the edit to its bytes on disk, the writer idle before each.
    std::vector<double> toDisk;
    for (int i = 0; i < runs * 5; ++i, ++round) {
        QElapsedTimer timer;
        timer.start();
        editor.change(editedKey(editor.project(), round, round % 100, round), QStringLiteral("edit"));
        SaveQueue::instance().flush();
        toDisk.push_back(timer.nsecsElapsed() / 1e6);
    }

    std::printf("large project, 50 profiles, %d runs of %d edits 30 ms apart\n", runs, editsPerRun);
    print("longest GUI-thread stall per run", stalls);
    std::printf("  target: under 16 ms\n");
    print("same, no edits (the machine)", quietStalls);
    print("one edit call on the GUI thread", editCalls);
    print("edit to bytes on disk", toDisk);
    std::printf("  target: within 200 ms\n");
    return 0;
}
