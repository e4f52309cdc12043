// The update server's reply: any body parses without a crash; a reply that is not an update
// description offers nothing; the offered version is compared without a crash and is never
// newer than itself.
#include "fuzzsupport.h"
#include "shell/versioncompare.h"
#include "shell/versionthread.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    const UpdateOffer offer = VersionThread::parseReply(FuzzSupport::bytes(data, size), &error);
    if (!error.isEmpty() && (!offer.versionName.isEmpty() || !offer.download.isEmpty()))
        FuzzSupport::fail("a malformed reply still offered something");
    if (VersionCompare::fourParts(offer.versionName).size() < 4)
        FuzzSupport::fail("a version split into fewer than four parts");
    if (VersionCompare::isNewer(offer.versionName, offer.versionName))
        FuzzSupport::fail("a version is newer than itself", offer.versionName);
    const QString running = VersionCompare::applicationVersion();
    if (VersionCompare::isNewer(offer.versionName, running)
        && VersionCompare::isNewer(running, offer.versionName))
        FuzzSupport::fail("two versions are each newer than the other", offer.versionName);
    return 0;
}
