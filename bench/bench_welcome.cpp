// The welcome page with a long known-project list: time and peak memory to fill the list with
// 100, 300 and 1,000 projects (the most the list reader accepts) and, beyond, 3,000, to show
// that the time per project stays flat.
#include "app/pagewelcome.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

#include <sys/resource.h>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::printf("projects  fill ms  ms/1000  peak MB\n");
    for (const int count : {100, 300, 1000, 3000}) {
        QList<Project> projects;
        for (int i = 0; i < count; ++i) {
            Project project;
            project.setDevice(QStringLiteral("VARNOK Tamor"));
            project.setName(QStringLiteral("Project %1").arg(i));
            project.setPath(QStringLiteral("/home/user/projects/Project %1.zelt").arg(i));
            projects.append(project);
        }
        PageWelcome page;
        page.show();
        QElapsedTimer timer;
        timer.start();
        page.setProjectList(projects);
        QCoreApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        struct rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%8d  %7.1f  %7.1f  %7ld\n", count, ms, ms * 1000 / count, usage.ru_maxrss / 1024);
        std::fflush(stdout);
    }
    return 0;
}
