// Undo on the large project (50 profiles): one undo or one redo against an ordinary edit, each
// including handing the project to the writer thread (bench_savestall times the stall and the
// way to the disk), and what 200 steps of history add to the resident memory. The edits are
// what a user makes: one key of one profile at a time.
#include "edit/projecteditor.h"
#include "largeproject.h"
#include "model/xmlstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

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
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < steps; ++i)
        editor.change(editedKey(editor.project(), i, i % 100, i), QStringLiteral("edit"));
    const double editFirstMs = timer.nsecsElapsed() / 1e6 / steps;
    const qint64 after = residentKb();

    // Undo and redo alternate, and edits are timed again afterwards, so that a machine whose
    // load drifts during the run weighs on all three alike.
    constexpr int rounds = 50;
    qint64 undoNs = 0;
    qint64 redoNs = 0;
    for (int i = 0; i < rounds; ++i) {
        timer.restart();
        editor.undo();
        undoNs += timer.nsecsElapsed();
        timer.restart();
        editor.redo();
        redoNs += timer.nsecsElapsed();
    }
    const double undoMs = undoNs / 1e6 / rounds;
    const double redoMs = redoNs / 1e6 / rounds;
    timer.restart();
    for (int i = 0; i < rounds; ++i)
        editor.change(editedKey(editor.project(), i, i % 100, steps + i), QStringLiteral("edit"));
    const double editMs = (editFirstMs * steps + timer.nsecsElapsed() / 1e6) / (steps + rounds);

    std::printf("large project, 50 profiles, %d steps of history held: %d\n", steps, editor.historySize());
    std::printf("edit  %7.2f ms (apply, hand to the writer, record)\n", editMs);
    std::printf("undo  %7.2f ms  ratio to edit %.2f\n", undoMs, undoMs / editMs);
    std::printf("redo  %7.2f ms  ratio to edit %.2f\n", redoMs, redoMs / editMs);
    std::printf("history adds %.1f MB resident (target: below 20 MB)\n", (after - before) / 1024.0);
    return 0;
}
