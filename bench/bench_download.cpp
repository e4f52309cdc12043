// A full download (erase, 1,600 chunk writes, 1,600 verify exchanges, finish) against the
// in-process keyboard emulator, timed with the protocol's pauses switched off.
//
//  1. Host cost: the download's total time less the time spent inside the emulator's handling
//     of the reports (measured by the emulator around each one, in the same run). Target: below
//     50 ms for the 3,200 exchanges.
//  2. With 1 ms latency per report in each direction: the download's time less the emulator's
//     own chunk handling, against the protocol's floor of 3,200 x 2 ms (target: within 5 %). On
//     a loaded machine the emulator's latency waits end late (its thread is not run on time);
//     that lateness is shown, and the ratio is given both with it and without it, since it is
//     neither the host's nor the protocol's. The same number of bare exchanges with that latency
//     runs in turn with the downloads, as a comparison.
//
// Every figure is the median of the runs with the spread. Prints numbers; never fails.
//
//   bench_download [RUNS]

#include "benchstats.h"
#include "device/datathread.h"
#include "device/devicetiming.h"
#include "device/keyboardprotocol.h"
#include "device/virtualkeyboard.h"
#include "device/virtualtransport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

using namespace KeyboardProtocol;

namespace {

constexpr int Exchanges = 2 * ChunkCount;

struct Keyboard
{
    VirtualTransport transport;
    std::shared_ptr<VirtualKeyboard> keyboard = transport.keyboards().first();
    DeviceHandle handle = transport.openPath(transport.enumerate(0xC5D9, 0x4001).at(2).path);
};

QByteArray randomImage()
{
    QByteArray image(ImageSize, '\0');
    QRandomGenerator random(1);
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(random.bounded(256));
    return image;
}

// Seconds of one complete download; false when it did not succeed.
bool download(Keyboard &kb, const QByteArray &image, double *milliseconds)
{
    DataThread thread;
    thread.setData(image);
    thread.setDevice(kb.handle.get());
    bool succeeded = false;
    QObject::connect(&thread, &DataThread::downSuccess, [&] { succeeded = true; });
    QElapsedTimer clock;
    clock.start();
    thread.start();
    thread.wait();
    *milliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    return succeeded && kb.keyboard->memory() == image;
}

// The same number of bare exchanges on the same interface: what the emulator and the transport
// cost without the download's own work.
double bareExchanges(Keyboard &kb)
{
    const QByteArray request = report(Command, GroupIdentify, Identify);
    const auto *bytes = reinterpret_cast<const unsigned char *>(request.constData());
    unsigned char reply[ReportSize];
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < Exchanges; ++i) {
        kb.handle->write(bytes, ReportSize);
        kb.handle->readTimeout(reply, ReportSize, DeviceTiming::readTimeout());
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    DeviceTiming::setPauseScale(0);
#ifdef Q_OS_LINUX
    // Timers of this process (and the download thread, which inherits it) fire on time rather
    // than up to 50 us late, so the emulated latency is what it says.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    const QByteArray image = randomImage();

    Keyboard kb;
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    std::vector<double> totals;
    std::vector<double> emulatorShare;
    std::vector<double> host;
    for (int run = 0; run < runs; ++run) {
        kb.keyboard->reset();
        double total = 0;
        if (!download(kb, image, &total)) {
            out << "download failed; no numbers\n";
            return 0;
        }
        const double emulator = static_cast<double>(kb.keyboard->handlingNanoseconds()) / 1e6;
        totals.push_back(total);
        emulatorShare.push_back(emulator);
        host.push_back(std::max(0.0, total - emulator));
    }
    using BenchStats::describe;
    const double hostMedian = BenchStats::median(host);
    out << QStringLiteral(
        "Download without pauses or latency (%1 runs; median (lowest .. highest, middle half))\n")
               .arg(runs)
        << "  total                      ms " << describe(totals) << '\n'
        << "  emulator's report handling ms " << describe(emulatorShare) << '\n'
        << "  host's own cost            ms " << describe(host) << '\n'
        << QStringLiteral("  host per exchange          %1 us; %2 % of the 50 ms target\n")
               .arg(hostMedian * 1000 / Exchanges, 0, 'f', 2)
               .arg(hostMedian / 50 * 100, 0, 'f', 1);

    const int latencyRuns = std::max(1, runs / 2);
    std::vector<double> latencyTotals;
    std::vector<double> latencyHost;
    std::vector<double> latencyBare;
    std::vector<double> handling;
    std::vector<double> lateness;
    std::vector<double> latencyHostOnTime;
    std::vector<double> bareOnTime;
    for (int run = 0; run < latencyRuns; ++run) {
        kb.keyboard->reset();
        kb.keyboard->setLatency(1);
        double withLatency = 0;
        if (!download(kb, image, &withLatency)) {
            out << "download with latency failed\n";
            return 0;
        }
        const double emulator = static_cast<double>(kb.keyboard->handlingNanoseconds()) / 1e6;
        const double late = static_cast<double>(kb.keyboard->lateNanoseconds()) / 1e6;
        latencyTotals.push_back(withLatency);
        handling.push_back(emulator);
        lateness.push_back(late);
        latencyHost.push_back(withLatency - emulator);
        latencyHostOnTime.push_back(withLatency - emulator - late);
        kb.keyboard->reset();
        kb.keyboard->setLatency(1);
        const double bareTime = bareExchanges(kb);
        latencyBare.push_back(bareTime);
        bareOnTime.push_back(bareTime - static_cast<double>(kb.keyboard->lateNanoseconds()) / 1e6
            - static_cast<double>(kb.keyboard->handlingNanoseconds()) / 1e6);
    }
    const double floor = Exchanges * 2.0;
    const double hostTotal = BenchStats::median(latencyHost);
    const double onTime = BenchStats::median(latencyHostOnTime);
    out << QStringLiteral("Download with 1 ms latency per report (%1 runs)\n").arg(latencyRuns)
        << "  total                      ms " << describe(latencyTotals, 1) << '\n'
        << "  emulator's chunk handling  ms " << describe(handling, 1) << '\n'
        << "  total less that handling   ms " << describe(latencyHost, 1) << '\n'
        << QStringLiteral("  protocol floor             %1 ms (3,200 x 2 ms)\n").arg(floor, 0, 'f', 0)
        << QStringLiteral("  ratio to floor             %1  (target within 1.05)\n")
               .arg(hostTotal / floor, 0, 'f', 4)
        << "  emulator's late wake-ups   ms " << describe(lateness, 1) << '\n'
        << "  less those too             ms " << describe(latencyHostOnTime, 1) << '\n'
        << QStringLiteral("  ratio to floor, on time    %1  (target within 1.05)\n")
               .arg(onTime / floor, 0, 'f', 4)
        << "  comparison: bare exchanges with the same latency\n"
        << "    as run                   ms " << describe(latencyBare, 1) << '\n'
        << "    less handling and late   ms " << describe(bareOnTime, 1) << '\n';
    return 0;
}
