// The known-project list: any content reads without a crash, entries naming no file are dropped,
// and a list that was saved reads back the same.
#include "fuzzsupport.h"
#include "model/xmlstore.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<Project> projects = XmlStore::readProjectList(FuzzSupport::writeInput(data, size));
    for (const Project &project : projects) {
        if (!QFileInfo(project.path()).isFile())
            FuzzSupport::fail("a listed project names no file", project.path());
    }
    const QString saved = FuzzSupport::scratchPath("project.xml");
    if (!XmlStore::writeProjectList(saved, projects))
        FuzzSupport::fail("the list could not be saved");
    if (XmlStore::readProjectList(saved) != projects)
        FuzzSupport::fail("a saved list reads back differently");
    return 0;
}
