#pragma once

// Glue to the running desktop that the rest of the program reaches through small interfaces:
// device hot-plug notices and input capture while recording.
namespace Platform {
// A short name of the platform layer in use, for trace lines.
const char *name();
}
