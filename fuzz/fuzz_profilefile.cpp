// A profile exchange file (".hp"): any content reads without a crash; an imported profile,
// added to a project and downloaded, compiles or is refused cleanly; once exported, a profile
// imports back as it was exported. (The first export may settle values that have no written
// form, such as an out-of-range colour.)
#include "compiler/compiler.h"
#include "fuzzsupport.h"
#include "model/xmlstore.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ReadError error;
    const std::optional<Profile> profile = XmlStore::loadProfileFile(FuzzSupport::writeInput(data, size), &error);
    if (profile.has_value() == error.isSet())
        FuzzSupport::fail("the reader's verdict and its reason disagree", error.text());
    if (!profile)
        return 0;
    if (profile->index() != 0)
        FuzzSupport::fail("an imported profile kept an index");

    Project project = FuzzSupport::seedProject();
    Profile imported = *profile;
    imported.setIndex(90);
    QList<Profile> profiles = project.profiles();
    profiles.append(imported);
    project.setProfiles(profiles);
    project.setP1(90);
    Compiler compiler;
    const CompileResult result = compiler.compile(project, FuzzSupport::seedMatching(), {});
    if (!result.ok() && result.image.bytes() != QByteArray(DownloadImage::Size, '\0'))
        FuzzSupport::fail("a refused compile left bytes in the image");

    const QString exported = FuzzSupport::scratchPath("exported.hp");
    if (!XmlStore::writeProfileFile(exported, *profile))
        FuzzSupport::fail("the profile could not be exported");
    const std::optional<Profile> first = XmlStore::readProfileFile(exported);
    if (!first)
        FuzzSupport::fail("an exported profile does not import");
    if (!XmlStore::writeProfileFile(exported, *first))
        FuzzSupport::fail("the profile could not be exported");
    const std::optional<Profile> second = XmlStore::readProfileFile(exported);
    if (!second || !(*second == *first))
        FuzzSupport::fail("an exported profile imports differently");
    return 0;
}
