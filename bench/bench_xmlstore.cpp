// Loads and saves the large project the benchmarks share (50 profiles, every layer with 100
// assignments, every lighting setting with 20 gradient stops and 100 per-key colours), in
// milliseconds, and against writing the same bytes with a plain atomic write in the same run:
// the save's own cost above the disk, and the load against that write. The rounds alternate so
// that a changing load on the machine weighs on both alike. Medians with the spread; never fails.
//
//   bench_xmlstore [ROUNDS]
#include "benchstats.h"
#include "largeproject.h"
#include "model/xmlstore.h"
#include "shell/atomicfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

double millisecondsOf(const std::function<bool()> &work, bool *ok)
{
    QElapsedTimer timer;
    timer.start();
    *ok = work() && *ok;
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 15;
    QTemporaryDir dir;
    const Project large = makeProject(dir.filePath(QStringLiteral("large.zelt")), 50);
    if (!XmlStore::writeProject(large)) {
        std::printf("cannot write the project; no numbers\n");
        return 0;
    }
    QFile written(large.path());
    written.open(QIODevice::ReadOnly);
    const QByteArray bytes = written.readAll();
    written.close();
    const QString plainPath = dir.filePath(QStringLiteral("plain.zelt"));
    Project listed;
    listed.setPath(large.path());

    bool ok = true;
    std::vector<double> save, load, plain, saveRatio, loadRatio;
    for (int round = 0; round < rounds; ++round) {
        const double plainMs = millisecondsOf([&] { return AtomicFile::write(plainPath, bytes); }, &ok);
        const double saveMs = millisecondsOf([&] { return XmlStore::writeProject(large); }, &ok);
        const double loadMs = millisecondsOf(
            [&] { return XmlStore::readProject(listed).profiles().size() == large.profiles().size(); }, &ok);
        plain.push_back(plainMs);
        save.push_back(saveMs);
        load.push_back(loadMs);
        saveRatio.push_back(saveMs / plainMs);
        loadRatio.push_back(loadMs / plainMs);
    }
    if (!ok)
        std::printf("warning: a save or a load failed; the numbers are not to be trusted\n");

    using BenchStats::describe;
    std::printf(
        "large project: 50 profiles, %lld bytes, %d rounds\n", static_cast<long long>(bytes.size()), rounds);
    std::printf("  plain atomic write of the same bytes  ms %s\n", qPrintable(describe(plain)));
    std::printf("  save                                  ms %s\n", qPrintable(describe(save)));
    std::printf("  load                                  ms %s\n", qPrintable(describe(load)));
    std::printf("  save / plain write (same round)        x %s\n", qPrintable(describe(saveRatio)));
    std::printf("  load / plain write (same round)        x %s\n", qPrintable(describe(loadRatio)));
    std::printf("  target: save and load below 30 ms each\n");
    return 0;
}
