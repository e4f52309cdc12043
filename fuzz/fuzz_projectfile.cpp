// A project file as a user might hand it over (damaged, hand-edited, from another program):
// reading it never crashes; what was read compiles or is refused cleanly; saving it and reading
// it back gives the same project. The input is also taken as a typed-in name, which must not
// make the saved file unreadable.
#include "compiler/compiler.h"
#include "fuzzsupport.h"
#include "model/xmlstore.h"

namespace {

Project roundTrip(const Project &project, const char *file)
{
    Project copy = project;
    copy.setPath(FuzzSupport::scratchPath(file));
    if (!XmlStore::writeProject(copy))
        FuzzSupport::fail("the project could not be saved");
    return XmlStore::readProject(copy);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Project listed;
    listed.setDevice(QStringLiteral("VARNOK Tamor"));
    listed.setPath(FuzzSupport::writeInput(data, size));
    ReadError error;
    const std::optional<Project> loaded = XmlStore::loadProject(listed, &error);
    if (loaded.has_value() == error.isSet() || (error.isSet() && error.path != listed.path()))
        FuzzSupport::fail("the reader's verdict and its reason disagree", error.text());
    // Open Project reads the summary through the DOM; it must survive the same input.
    XmlStore::readRoot(listed.path());
    const Project project = XmlStore::readProject(listed);

    Compiler compiler;
    const CompileResult result = compiler.compile(project, FuzzSupport::seedMatching(), {});
    if (!result.ok() && result.image.bytes() != QByteArray(DownloadImage::Size, '\0'))
        FuzzSupport::fail("a refused compile left bytes in the image");

    // Stable after one save: what is saved is what is read back.
    const Project saved = roundTrip(project, "saved.zelt");
    Project again = roundTrip(saved, "again.zelt");
    again.setPath(saved.path());
    if (again != saved)
        FuzzSupport::fail("a saved project reads back differently");

    // Whatever a user types as a name, the file stays readable.
    Project named = FuzzSupport::seedProject();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    named.setName(text);
    QList<Profile> profiles = named.profiles();
    if (!profiles.isEmpty()) {
        profiles.first().setName(text);
        named.setProfiles(profiles);
    }
    const Project reread = roundTrip(named, "named.zelt");
    if (reread.profiles().size() != named.profiles().size())
        FuzzSupport::fail("a typed-in name made the saved project unreadable");
    return 0;
}
