// A full download (erase, 1,600 chunk writes, 1,600 verify exchanges, finish) against the
// in-process keyboard emulator, timed with the protocol's pauses switched off.
//
//  1. Host cost: the download's total time minus the time the same number of bare exchanges
//     (write a report, read its reply) take on the same emulated interface, measured in the same
//     run. Target: below 50 ms for the 3,200 exchanges.
//  2. With 1 ms latency per report in each direction, runs of the download and of the same number
//     of bare exchanges with that latency taken in turn (side by side, so both meet the same
//     machine). The download's time less the emulator's own chunk handling, against the
//     protocol's floor of 3,200 x 2 ms (target: within 5 %), and against the bare exchanges;
//     medians with the spread (lowest and highest run). On a loaded machine the emulator's
//     latency waits end late (its thread is not run on time); that lateness is shown, and the
//     ratio is given both with it and without it, since it is neither the host's nor the protocol's.
//
// Prints numbers; never fails.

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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
    std::vector<double> totals;
    std::vector<double> bare;
    for (int run = 0; run < 7; ++run) {
        kb.keyboard->reset();
        double total = 0;
        if (!download(kb, image, &total)) {
            out << "download failed; no numbers\n";
            return 0;
        }
        totals.push_back(total);
        bare.push_back(bareExchanges(kb));
    }
    const double total = median(totals);
    const double baseline = median(bare);
    const double host = std::max(0.0, total - baseline);
    out << "Download without pauses or latency (median of 7 runs)\n"
        << QStringLiteral("  total                     %1 ms\n").arg(total, 0, 'f', 2)
        << QStringLiteral("  %1 bare exchanges (baseline) %2 ms\n").arg(Exchanges).arg(baseline, 0, 'f', 2)
        << QStringLiteral("  host's own cost           %1 ms  (%2 us per exchange; %3 of the 50 ms target)\n")
               .arg(host, 0, 'f', 2)
               .arg(host * 1000 / Exchanges, 0, 'f', 2)
               .arg(QStringLiteral("%1 %").arg(host / 50 * 100, 0, 'f', 1));

    constexpr int LatencyRuns = 3;
    std::vector<double> latencyTotals;
    std::vector<double> latencyHost;
    std::vector<double> latencyBare;
    std::vector<double> handling;
    std::vector<double> lateness;
    std::vector<double> latencyHostOnTime;
    std::vector<double> bareOnTime;
    for (int run = 0; run < LatencyRuns; ++run) {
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
    const auto spread = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return QStringLiteral("%1 .. %2").arg(values.front(), 0, 'f', 1).arg(values.back(), 0, 'f', 1);
    };
    const double floor = Exchanges * 2.0;
    const double hostTotal = median(latencyHost);
    const double bareMedian = median(latencyBare);
    out << QStringLiteral("Download with 1 ms latency per report (median of %1 runs, lowest .. highest)\n").arg(LatencyRuns)
        << QStringLiteral("  total                     %1 ms  (%2)\n").arg(median(latencyTotals), 0, 'f', 1).arg(spread(latencyTotals))
        << QStringLiteral("  emulator's chunk handling %1 ms\n").arg(median(handling), 0, 'f', 1)
        << QStringLiteral("  total less that handling  %1 ms  (%2)\n").arg(hostTotal, 0, 'f', 1).arg(spread(latencyHost))
        << QStringLiteral("  protocol floor            %1 ms (3,200 x 2 ms)\n").arg(floor, 0, 'f', 0)
        << QStringLiteral("  ratio to floor            %1  (target within 1.05)\n").arg(hostTotal / floor, 0, 'f', 4)
        << QStringLiteral("  bare exchanges, same latency %1 ms  (%2)\n").arg(bareMedian, 0, 'f', 1).arg(spread(latencyBare))
        << QStringLiteral("  ratio to bare exchanges   %1\n").arg(median(latencyTotals) / bareMedian, 0, 'f', 4)
        << QStringLiteral("  emulator's late wake-ups  %1 ms  (%2)\n").arg(median(lateness), 0, 'f', 1).arg(spread(lateness))
        << QStringLiteral("  less those too            %1 ms  (%2)\n")
               .arg(median(latencyHostOnTime), 0, 'f', 1)
               .arg(spread(latencyHostOnTime))
        << QStringLiteral("  ratio to floor, on time   %1  (target within 1.05)\n")
               .arg(median(latencyHostOnTime) / floor, 0, 'f', 4)
        << QStringLiteral("  bare exchanges, on time   %1 ms  (ratio to floor %2)\n")
               .arg(median(bareOnTime), 0, 'f', 1)
               .arg(median(bareOnTime) / floor, 0, 'f', 4);
    return 0;
}
