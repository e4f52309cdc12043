// The known-project list as the program reads it at every start: any content reads without a
// crash; a list that cannot be read gives the default projects and says why; entries naming no
// file are dropped; and a list that was saved reads back the same.
#include "fuzzsupport.h"
#include "model/xmlstore.h"
#include "shell/projectlist.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzSupport::writeInput(data, size);
    ReadError error;
    const std::optional<QList<Project>> read = XmlStore::loadProjectList(path, &error);
    if (read.has_value() == error.isSet() || (error.isSet() && error.path != path))
        FuzzSupport::fail("the reader's verdict and its reason disagree", error.text());
    ReadError startError;
    const QList<Project> started = ProjectList::initialProjects(path, FuzzSupport::scratchPath("data"), {}, &startError);
    if (startError.isSet() != error.isSet() || (!read && !started.isEmpty()))
        FuzzSupport::fail("the start-up list differs from the list read");
    const QList<Project> projects = read.value_or(QList<Project>());
    for (const Project &project : projects) {
        if (!QFileInfo(project.path()).isFile())
            FuzzSupport::fail("a listed project names no file", project.path());
    }
    const QString saved = FuzzSupport::scratchPath("project.xml");
    if (!XmlStore::writeProjectList(saved, projects))
        FuzzSupport::fail("the list could not be saved");
    ReadError savedError;
    if (XmlStore::loadProjectList(saved, &savedError) != projects || savedError.isSet())
        FuzzSupport::fail("a saved list reads back differently");
    return 0;
}
