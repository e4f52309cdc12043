// Undo on the large project (50 profiles): one undo or one redo against an ordinary edit, each
// including handing the project to the writer thread (bench_savestall times the stall and the
// way to the disk), and what 200 steps of history add to the resident memory. The edits are
// what a user makes: one key of one profile at a time.
#include "benchstats.h"
#include "edit/projecteditor.h"
#include "largeproject.h"
#include "model/xmlstore.h"
#include "shell/savequeue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

// Resident set size in kilobytes: the second field of statm counts resident pages.
qint64 residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE) / 1024;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const Project large = makeProject(dir.filePath(QStringLiteral("large.zelt")), 50);
    XmlStore::writeProject(large);

    ProjectEditor editor;
    editor.open(large);
    const qint64 before = residentKb();
    constexpr int steps = 200;
    std::vector<double> edits, undos, redos;
    const auto timed = [](std::vector<double> &into, const std::function<void()> &work) {
        QElapsedTimer timer;
        timer.start();
        work();
        into.push_back(timer.nsecsElapsed() / 1e3);
    };
    for (int i = 0; i < steps; ++i)
        timed(edits,
            [&] { editor.change(editedKey(editor.project(), i, i % 100, i), QStringLiteral("edit")); });
    const qint64 after = residentKb();

    // Undo and redo alternate, and edits are timed again afterwards, so that a machine whose
    // load drifts during the run weighs on all three alike.
    constexpr int rounds = 50;
    for (int i = 0; i < rounds; ++i) {
        timed(undos, [&] { editor.undo(); });
        timed(redos, [&] { editor.redo(); });
    }
    for (int i = 0; i < rounds; ++i) {
        timed(edits, [&] {
            editor.change(editedKey(editor.project(), i, i % 100, steps + i), QStringLiteral("edit"));
        });
    }
    const double editMs = BenchStats::median(edits);

    // Every save on disk before the sizes are read and the temporary folder goes.
    SaveQueue::instance().flush();
    using BenchStats::describe;
    std::printf("large project, 50 profiles, %d steps of history held: %d\n", steps, editor.historySize());
    std::printf("us per step, median (lowest .. highest, middle half)\n");
    std::printf("edit  %s (apply, hand to the writer, record)\n", qPrintable(describe(edits)));
    std::printf(
        "undo  %s  ratio to edit %.2f\n", qPrintable(describe(undos)), BenchStats::median(undos) / editMs);
    std::printf(
        "redo  %s  ratio to edit %.2f\n", qPrintable(describe(redos)), BenchStats::median(redos) / editMs);
    std::printf("history adds %.1f MB resident (target: below 20 MB)\n", (after - before) / 1024.0);
    return 0;
}
