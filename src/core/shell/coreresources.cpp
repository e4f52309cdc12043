/*
 * Registers the core resource bundle once per process, however often initCoreResources runs.
 */
#include "coreresources.h"

#include <QtGlobal>

static void registerCoreBundle()
{
    Q_INIT_RESOURCE(core);
}

void initCoreResources()
{
    static const bool registered = [] {
        registerCoreBundle();
        return true;
    }();
    Q_UNUSED(registered)
}
