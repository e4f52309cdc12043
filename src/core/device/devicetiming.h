#pragma once

// The fixed timing of the keyboard protocols: the pauses between the steps of a download and the
// bound on every read. The program always runs with the protocol's values. The pauses are
// multiplied by a factor read once from the environment variable ZELT_PAUSE_SCALE (default 1;
// the test environment sets 0 so that a download does not spend four seconds asleep). The read
// bound is never scaled, because a zero bound would turn every slow reply into a failure; tests
// that provoke time-outs shorten it explicitly with setReadTimeout().
namespace DeviceTiming {

constexpr int ProtocolReadTimeout = 2000; // ms
constexpr int ProtocolPause = 1000; // ms

double pauseScale();
// For benchmarks and tests; the program never calls it.
void setPauseScale(double factor);

// Sleeps for `milliseconds` times the pause factor.
void pause(int milliseconds);

int readTimeout();
// For tests; the program never calls it. A value <= 0 restores the protocol's bound.
void setReadTimeout(int milliseconds);

} // namespace DeviceTiming
