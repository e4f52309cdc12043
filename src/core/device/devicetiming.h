#pragma once

// The fixed timing of the keyboard protocols: the pauses between the steps of a download and the
// bound on every read. The program always runs with the protocol's values: nothing in the
// environment changes them. Tests and benchmarks shorten the pauses with setPauseScale() and the
// read bound with setReadTimeout(); test programs take the pause factor from ZELT_PAUSE_SCALE
// through their own start-up code, which the shipped programs do not contain.
namespace DeviceTiming {

constexpr int ProtocolReadTimeout = 2000; // ms
constexpr int ProtocolPause = 1000; // ms
// Before the one resend of a refused chunk: a keyboard that refuses is busy for a moment, and
// asking again at once spends the resend while it still is. Not scaled: it is spent at most once
// per download, and a scaled-away pause would hide exactly the fault it is there for.
constexpr int ResendPause = 250; // ms

double pauseScale();
// For benchmarks and tests; the program never calls it.
void setPauseScale(double factor);

// Sleeps for `milliseconds` times the pause factor.
void pause(int milliseconds);
// Sleeps for ResendPause.
void resendPause();

int readTimeout();
// For tests; the program never calls it. A value <= 0 restores the protocol's bound.
void setReadTimeout(int milliseconds);

} // namespace DeviceTiming
