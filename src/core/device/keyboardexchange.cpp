/*
 * Pairs each request with its reply over any HidDevice. exchange drains stale input and writes the
 * request, then await reads until accept matches, the bound runs out, or a read fails. One clock
 * spans all the reads, so rejected replies use up the remaining wait rather than restarting it.
 */
#include "keyboardexchange.h"

#include "hidtransport.h"

#include <QElapsedTimer>

#include <cstring>

using namespace KeyboardProtocol;

namespace KeyboardExchange {

namespace {

// A keyboard that streams input without end must not keep the host draining for ever.
constexpr int MaxDrainedReports = 64;

} // namespace

void drain(HidDevice *device)
{
    unsigned char discard[ReportSize];
    // Each read has a zero timeout; draining stops at the first empty or failed read, or after 64
    // reports.
    for (int i = 0; i < MaxDrainedReports; ++i) {
        if (device->readTimeout(discard, ReportSize, 0) <= 0)
            return;
    }
}

bool send(HidDevice *device, const unsigned char *request)
{
    return device->write(request, ReportSize) > 0;
}

bool startsWith(const unsigned char *reply, int length, unsigned char b0, unsigned char b1, unsigned char b2)
{
    return length >= 3 && reply[0] == b0 && reply[1] == b1 && reply[2] == b2;
}

Result exchange(HidDevice *device, const unsigned char *request, unsigned char *reply, const Accept &accept,
    int milliseconds)
{
    drain(device);
    if (!send(device, request))
        return Result::Gone;
    return await(device, reply, accept, milliseconds);
}

Result await(HidDevice *device, unsigned char *reply, const Accept &accept, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Example: a 500 ms bound with 120 ms spent on rejected replies leaves 380 ms for the next
        // read; at 0 or less the wait ends as Silent.
        const int left = milliseconds - static_cast<int>(clock.elapsed());
        if (left <= 0)
            return Result::Silent;
        std::memset(reply, 0, ReportSize);
        const int received = device->readTimeout(reply, ReportSize, left);
        if (received < 0)
            return Result::Gone;
        if (received == 0)
            return Result::Silent;
        // A rejected reply is skipped and the loop reads again within the remaining time.
        if (accept(reply, received))
            return Result::Answered;
    }
}

} // namespace KeyboardExchange
