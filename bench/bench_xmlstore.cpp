// Loads and saves a large project: 50 profiles, every layer with 100 assignments, every lighting
// setting with 20 gradient stops and 100 per-key colours. Reports milliseconds per load and per
// save, and the same for a one-profile project as the baseline of this run.
#include "largeproject.h"
#include "model/xmlstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

struct Timing
{
    double saveMs = 0;
    double loadMs = 0;
    qint64 bytes = 0;
};

Timing measure(const Project &project, int rounds)
{
    Project listed;
    listed.setPath(project.path());
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        XmlStore::writeProject(project);
    Timing timing;
    timing.saveMs = timer.nsecsElapsed() / 1e6 / rounds;
    timer.restart();
    int profiles = 0;
    for (int i = 0; i < rounds; ++i)
        profiles += XmlStore::readProject(listed).profiles().size();
    timing.loadMs = timer.nsecsElapsed() / 1e6 / rounds;
    timing.bytes = QFileInfo(project.path()).size();
    if (profiles != rounds * project.profiles().size())
        std::fprintf(stderr, "warning: read back %d profiles\n", profiles);
    return timing;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const Timing small = measure(makeProject(dir.filePath(QStringLiteral("small.zelt")), 1), 50);
    const Timing large = measure(makeProject(dir.filePath(QStringLiteral("large.zelt")), 50), 10);
    std::printf("project file  profiles  bytes      save ms  load ms\n");
    std::printf("baseline      1         %-9lld  %7.2f  %7.2f\n", small.bytes, small.saveMs, small.loadMs);
    std::printf("large         50        %-9lld  %7.2f  %7.2f\n", large.bytes, large.saveMs, large.loadMs);
    std::printf("large/baseline ratio: save %.1fx, load %.1fx (target: large below 30 ms each)\n",
                large.saveMs / small.saveMs, large.loadMs / small.loadMs);
    return 0;
}
