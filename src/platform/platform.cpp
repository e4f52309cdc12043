/*
 * Picks the name when compiling: "windows" on Windows, else "linux".
 */
#include "platform.h"

namespace Platform {

const char *name()
{
#if defined(Q_OS_WIN) || defined(_WIN32)
    return "windows";
#else
    return "linux";
#endif
}

} // namespace Platform
