#pragma once

class QWidget;

// Start-up measurement for the benchmarks: when ZELT_STARTUP_REPORT names a file, the first
// paint of the watched window writes the monotonic clock (nanoseconds), the resident set size
// (kB) and the processor time of the process (nanoseconds) into it, and with ZELT_STARTUP_EXIT=1 the program
// then quits. Without the variable nothing is watched.
namespace StartupReport {
void watch(QWidget *window);
}
