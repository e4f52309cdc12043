// Load time and peak memory of the readers from a typical file to 100 times one and up to the
// largest file each reader accepts: a project (10 profiles typical, 1,000 the limit), the macro
// store (100 macros of 20 events typical, 10,000 the limit) and the known-project list (10
// entries typical, 1,000 the limit). Reports the median and the spread (min..max) of several
// loads, the time per entry (flat when the work is linear in the file) and the peak resident
// memory of the process after each size. Ends with the time to refuse hostile files.
#include "benchstats.h"
#include "macro/macrostore.h"
#include "model/modelrules.h"
#include "model/xmlstore.h"
#include "shell/projectlist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

long peakRssMb()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

BenchStats::Summary time(const std::function<void()> &load, int rounds)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        load();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return BenchStats::summarize(ms);
}

void report(const char *what, int entries, const QString &path, const BenchStats::Summary &stats)
{
    std::printf("%-14s %7d  %10lld  %9.2f  %8.2f..%-8.2f  %8.2f  %6ld\n", what, entries,
        QFileInfo(path).size(), stats.median, stats.low, stats.high, stats.median * 1000.0 / entries,
        peakRssMb());
}

Project project(const QString &path, int profileCount)
{
    Matching matching;
    matching.setDevice(QStringLiteral("VARNOK Tamor"));
    matching.setLamp(3);
    Project project = ModelRules::newProject(matching, QStringLiteral("bench"), path);
    QList<Profile> profiles;
    for (int p = 1; p <= profileCount; ++p) {
        Profile profile = ModelRules::newProfile(p, matching);
        for (int layer = 1; layer <= 4; ++layer) {
            QMap<int, Keyboard> keys;
            for (int i = 0; i < 60; ++i) {
                Keyboard key;
                key.setIndex(i);
                key.setMode(1);
                key.setValue(QString::number(65 + i % 26));
                keys.insert(i, key);
            }
            profile.setLayer(layer, keys);
        }
        profiles.append(profile);
    }
    project.setProfiles(profiles);
    return project;
}

QList<Macro> macros(int count)
{
    QList<Macro> list;
    for (int m = 1; m <= count; ++m) {
        Macro macro;
        macro.setIndex(m);
        macro.setName(QStringLiteral("Macro%1").arg(m));
        QList<MacroEvent> events;
        for (int e = 0; e < 20; ++e)
            events.append(MacroEvent(10, QStringLiteral("key"), QStringLiteral("A"), 65,
                e % 2 ? QStringLiteral("up") : QStringLiteral("down")));
        macro.setEvents(events);
        list.append(macro);
    }
    return list;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    std::printf("reader         entries       bytes  median ms  spread ms          us/entry  peak MB\n");

    for (const int count : {10, 100, 300, 1000}) {
        Project written = project(dir.filePath(QStringLiteral("p%1.zelt").arg(count)), count);
        XmlStore::writeProject(written);
        const BenchStats::Summary stats
            = time([&] { XmlStore::loadProject(written, nullptr); }, count >= 1000 ? 5 : 11);
        report("project", count, written.path(), stats);
    }
    for (const int count : {100, 1000, 10000}) {
        const QString path = dir.filePath(QStringLiteral("macro%1.xml").arg(count));
        MacroStore::saveMacros(path, macros(count));
        const BenchStats::Summary stats
            = time([&] { MacroStore::loadMacroStore(path, nullptr); }, count >= 10000 ? 5 : 11);
        report("macro store", count, path, stats);
    }
    for (const int count : {10, 100, 1000}) {
        const QString path = dir.filePath(QStringLiteral("list%1.xml").arg(count));
        QList<Project> listed;
        for (int i = 0; i < count; ++i) {
            Project entry;
            entry.setDevice(QStringLiteral("VARNOK Tamor"));
            entry.setName(QStringLiteral("Project %1").arg(i));
            // Every entry names the same existing file, as a list of real projects would.
            entry.setPath(dir.filePath(QStringLiteral("p10.zelt")));
            listed.append(entry);
        }
        XmlStore::writeProjectList(path, listed);
        const BenchStats::Summary stats
            = time([&] { ProjectList::initialProjects(path, dir.path(), {}, nullptr); }, 11);
        report("project list", count, path, stats);
    }

    // What is refused is refused before it costs anything.
    const QString zero = dir.filePath(QStringLiteral("zero.xml"));
    QFile::link(QStringLiteral("/dev/zero"), zero);
    const QString deep = dir.filePath(QStringLiteral("deep.xml"));
    QFile deepFile(deep);
    deepFile.open(QIODevice::WriteOnly);
    deepFile.write(QByteArray("<a>").repeated(25000) + QByteArray("</a>").repeated(25000));
    deepFile.close();
    const QString huge = dir.filePath(QStringLiteral("huge.xml"));
    QFile hugeFile(huge);
    hugeFile.open(QIODevice::WriteOnly);
    hugeFile.resize(XmlTree::maxFileSize + 1);
    hugeFile.close();
    std::printf("\nrefused file              median ms  spread ms\n");
    for (const auto &refused : {std::make_pair("link to /dev/zero", zero), std::make_pair("25,000 levels", deep),
             std::make_pair("64 MB + 1 byte", huge)}) {
        const BenchStats::Summary stats
            = time([&] { MacroStore::loadMacroStore(refused.second, nullptr); }, 11);
        std::printf("%-24s  %9.3f  %8.3f..%-8.3f\n", refused.first, stats.median, stats.low, stats.high);
    }
    std::printf("peak MB at the end: %ld\n", peakRssMb());
    return 0;
}
