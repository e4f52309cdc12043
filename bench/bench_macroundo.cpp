// Edits, undoes and redoes a large macro store through the macro editor: 200 macros of 127
// events each, every step saved as the program saves it. Reports milliseconds per ordinary edit
// (the baseline of this run), per undo and per redo with their ratio to an edit, as medians of
// the steps with the spread, and how much resident memory 200 steps of history add.
#include "benchstats.h"
#include "edit/macroeditor.h"
#include "macro/macrorules.h"
#include "shell/savequeue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

QList<Macro> makeStore(int macroCount)
{
    QList<Macro> macros;
    for (int m = 0; m < macroCount; ++m) {
        Macro macro;
        macro.setIndex(m + 1);
        macro.setName(QStringLiteral("Macro%1").arg(m + 1));
        QList<MacroEvent> events;
        for (int e = 0; e < MacroRules::maxEvents(); ++e) {
            events.append(MacroEvent(e % 300, QStringLiteral("key"), QStringLiteral("A"), 65 + e % 26,
                e % 2 ? QStringLiteral("up") : QStringLiteral("down")));
        }
        macro.setEvents(events);
        macros.append(macro);
    }
    return macros;
}

// Resident memory in kilobytes, from the kernel's view of this process.
long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * 4 : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    MacroEditor editor;
    editor.open(dir.filePath(QStringLiteral("macro.xml")));
    editor.change(QStringLiteral("load"), makeStore(200));

    constexpr int steps = 200;
    std::vector<double> edits, undos, redos;
    const auto timed = [](std::vector<double> &into, const std::function<void()> &work) {
        QElapsedTimer timer;
        timer.start();
        work();
        into.push_back(double(timer.nsecsElapsed()) / 1e3);
    };
    const long before = residentKb();
    for (int i = 0; i < steps; ++i) {
        // An ordinary edit: one event's delay in one macro.
        QList<Macro> table = editor.macros();
        QList<MacroEvent> events = table.at(i % table.size()).events();
        events[i % events.size()].setDelay(1000 + i);
        table[i % table.size()].setEvents(events);
        timed(edits, [&] { editor.change(QStringLiteral("Edit Event"), table); });
    }
    const long after = residentKb();
    for (int i = 0; i < steps; ++i)
        timed(undos, [&] { editor.undo(); });
    for (int i = 0; i < steps; ++i)
        timed(redos, [&] { editor.redo(); });
    const double editMs = BenchStats::median(edits);

    // Every save on disk before the sizes are read and the temporary folder goes.
    SaveQueue::instance().flush();
    using BenchStats::describe;
    std::printf("macro store: 200 macros x %d events, %lld bytes\n", MacroRules::maxEvents(),
        static_cast<long long>(QFile(editor.path()).size()));
    std::printf("us per step, median (lowest .. highest, middle half)\n");
    std::printf("edit  %s (baseline)\n", qPrintable(describe(edits)));
    std::printf("undo  %s (%.2f x edit)\n", qPrintable(describe(undos)), BenchStats::median(undos) / editMs);
    std::printf("redo  %s (%.2f x edit)\n", qPrintable(describe(redos)), BenchStats::median(redos) / editMs);
    std::printf("history of %d steps: %.1f MB resident added\n", steps, double(after - before) / 1024.0);
    return 0;
}
