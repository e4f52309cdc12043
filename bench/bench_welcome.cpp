// The welcome page with a long known-project list: time and peak memory to fill the list with
// 100, 300 and 1,000 projects (the most the list reader accepts) and, beyond, 3,000, to show
// that the time per project stays flat. Each size is filled several times (median with the
// spread); the peak memory is the process's so far.
//
//   bench_welcome [RUNS]
#include "app/pagewelcome.h"
#include "benchstats.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::printf("projects  fill ms, median (lowest .. highest, middle half)           ms/1000  peak MB\n");
    for (const int count : {100, 300, 1000, 3000}) {
        QList<Project> projects;
        for (int i = 0; i < count; ++i) {
            Project project;
            project.setDevice(QStringLiteral("VARNOK Tamor"));
            project.setName(QStringLiteral("Project %1").arg(i));
            project.setPath(QStringLiteral("/home/user/projects/Project %1.zelt").arg(i));
            projects.append(project);
        }
        std::vector<double> fills;
        for (int run = 0; run < runs; ++run) {
            PageWelcome page;
            page.show();
            QElapsedTimer timer;
            timer.start();
            page.setProjectList(projects);
            QCoreApplication::processEvents();
            fills.push_back(timer.nsecsElapsed() / 1e6);
        }
        struct rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        const double ms = BenchStats::median(fills);
        std::printf("%8d  %-62s  %7.1f  %7ld\n", count, qPrintable(BenchStats::describe(fills, 1)),
            ms * 1000 / count, usage.ru_maxrss / 1024);
        std::fflush(stdout);
    }
    return 0;
}
